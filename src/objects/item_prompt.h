// The item prompt every command asks for an object with: the pack, the
// equipment and the floor under the player, switched between with "/" and
// "-", with or without the menu column, letters and inscription tags, the
// confirmations inscriptions ask for, the object of a repeated command, and
// the pack and equipment sub-windows kept in step. Also the walk-on handling
// of the pile under the player.
#pragma once
#include <cstdint>

// Mode bits of choose_object_prompt.
constexpr int choose_from_equipment = 0x1;
constexpr int choose_from_pack = 0x2;
constexpr int choose_from_floor = 0x4;

// Values of item_list_mode.
constexpr int16_t plain_list_pack = 0;      // choose_object_prompt
constexpr int16_t plain_list_equipment = 1;
constexpr int16_t floor_prompt_list_pack = 2; // choose_object_with_floor_list
constexpr int16_t floor_prompt_list_equipment = 1;
constexpr int16_t floor_prompt_list_floor = 4;

// Both outlive a prompt: the next one opens on the same list.
extern int16_t item_list_shown; // the menu column is shown
extern int16_t item_list_mode;  // the list on offer
// The tag key by which each variant last chose an object during a command, 0
// when the last choice was not by tag.
extern uint8_t previous_item_tag;
extern uint8_t previous_floor_prompt_tag;

// Asks for an object passing the item tester from the lists the mode allows.
// True with *reference a carried slot 0..35 or minus a level object's index
// on the player's grid. With nothing to offer, the error text (when given)
// is shown. With easy_floor the floor-list variant answers. The tester's
// class and hook are cleared whatever the outcome.
bool choose_object_prompt(int* reference, const char* prompt, const char* error, int mode);
// The variant that offers the floor pile as a third list.
bool choose_object_with_floor_list(int* reference, const char* prompt, const char* error, int mode);

// False when the object's inscription asks "!" for the running command and
// the player says no.
bool confirm_inscribed_use(int reference);

// Sub-windows showing the pack show the equipment, and the other way about;
// what they now show is queued for drawing.
void flip_subwindow_pack_equipment();

// Walking onto the pile under the player: gold is taken, the rest named, or,
// with pickup, offered to be picked up one object at a time.
void pick_up_floor_pile(bool pickup);

// The gold of the floor object goes into the purse with its message, and the
// object is gone; nothing for another object.
void take_gold_from_floor(int index);
