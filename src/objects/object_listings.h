// Lists of carried and floor objects: the pack and equipment sub-window
// contents, the menu columns the item prompt draws over the right of the map,
// the weight text, the list letters with the tags inscriptions give, and the
// objects of a grid's pile.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// A floor list holds at most this many objects.
constexpr int floor_pile_max = 23;

// The letters of list positions; a label text is this long (and terminated).
constexpr int list_label_count = 52;
extern const char list_letters[list_label_count + 1];

// Modes of find_tagged_slot and build_slot_labels.
constexpr int tag_mode_equipment = 1;
constexpr int tag_mode_pack = 2;

// Mode bits of collect_floor_pile.
constexpr int pile_passing_tester = 0x1;
constexpr int pile_seen_only = 0x2;
constexpr int pile_first_only = 0x4;

// The column of the last pack or equipment menu column (50 at start). A new
// menu is never narrower, so the lists do not jump.
extern int16_t item_list_column;

// The stack's weight in kilograms with one decimal ("%3d.%1d", then " kg"
// with the unit), in white, after blanking from the column to the right edge.
void show_weight_text(const object_record* object, bool with_unit, int row, int column);

// The symbol the map would show for the object's kind: its flavour's look
// while the flavour stands in for it (white and a blank for no kind).
void listing_symbol(const object_record& object, uint8_t* attr, char* ch);

// The pack and equipment sub-window contents, drawn into the current terminal.
void list_pack_contents();
void list_equipment_contents();

// The slot (mode 2: pack 0..22; mode 1: equipment 24..35) whose inscription
// gives the key to the running command ("@" + command + key) or, for a digit,
// to every command ("@" + digit). Only filled slots passing the tester count.
bool find_tagged_slot(int* slot, int key, int mode);

// The same over the first 23 entries of a floor list (object-list indices),
// without the tester; the list position.
bool find_tagged_floor_entry(int* position, int key, const int16_t* objects, int count);

// The 52 labels of a list (list_label_count + 1 bytes): each letter, except
// that a letter a tag gives to another entry moves there and leaves a blank.
void build_slot_labels(char* labels, int mode);
void build_floor_labels(char* labels, const int16_t* objects, int count);

// The item prompt's menu columns of the pack and the equipment objects that
// pass the tester, at the right of the main screen from row 1.
void list_pack_menu();
void list_equipment_menu();

// The objects of a grid's pile, top first, into objects (floor_pile_max
// entries); grids on or outside the level's edge have none. True when any.
bool collect_floor_pile(int16_t* objects, int* count, int row, int column, int mode);

// The menu column of the seen objects of a grid that pass the tester.
void list_floor_menu(int row, int column);
