// Making a new character: the birth passes over a freshly wiped record, with
// quick start, the choices of sex, race, class and realms, the number of
// extra quests, the rolls, the background, the name and the last
// confirmation; then the quests, the stores and the opening story.
#pragma once
#include <cstdint>

#include "player/player_record.h"

// Set when the player takes quick start in the current pass.
extern uint8_t quick_start_chosen;
// Extra random quests chosen, 0..5.
extern int32_t extra_quest_count;

// Makes a new character, passing again from a fresh wipe until one is
// accepted; resets the stores and shows the opening story. The key that
// closed the story.
uint8_t create_new_character();
// One pass: true when a character was made, false to start again.
bool run_birth_pass();
// Quick start or the choices up to the number of extra quests: true when
// all are made, false to start again.
bool run_birth_choices();
// The race and class menus: false to start again.
bool choose_race();
bool choose_class();
// The first and second realms of the class: false to start again.
bool choose_realms();
// The realm of a mask of allowed realms (bit i: realm i + 1): without a
// question unless both realm 1 and realm 2 are allowed; 0 for none, 255 to
// start again.
uint8_t choose_realm_from_mask(uint8_t mask);
// Takes quests 1 and 2 and the first n random quests (40 on), each with a
// unique target drawn near its level. A quest for which no target can be
// found after many draws is left untaken.
void set_up_new_quests(int n);
// The birth values into the record, and back into the character (the first
// hit-point roll becomes the hit points); with swap the character and the
// record change places.
void store_quick_start_record(quick_start_values* record);
void restore_quick_start_record(bool swap);

// What every birth screen does with 'Q' (the program ends), '?' (help) and
// '=' (the birth options): true when the key was '?' or '='.
bool handle_birth_screen_key(int key);
