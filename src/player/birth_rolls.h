// The rolls of a new character after the choices: base stats (by hand or
// with the autoroller), hit points, age, height and weight, the background
// and social class, gold and the patron god, each roll reviewed on the
// character sheet.
#pragma once
#include <cstdint>

#include "player/player_record.h"
#include "player/player_tables.h"

// Per class the base stats the autoroller rolls for, before the race's and
// class's adjustments.
extern const int32_t autoroller_minimums[player_class_count][stat_count];

// Six base stats of 8..17 each, 73..86 in all, into both the maxima and the
// current values.
void roll_base_stats();
// Height and weight by sex from the race's columns; with roll_age the age too.
void roll_age_height_weight(bool roll_age);
// The background story from the race's first chart, wrapped into the four
// lines, with the social class it gives (1..100).
void roll_history();
// Gold from the social class and the stats: the better the stats, the less;
// at least 100.
void roll_starting_gold();

// The race's hit die plus the class's, and the first level's maximum of it.
void set_hit_die_from_race_and_class();
// The race's experience factor plus the class's, a tenth less with patron 12.
void set_exp_factor_from_patron();

// Rolls the character and lets the player roll again, go back to the roll
// before or accept one. True when a roll was accepted, false to start the
// birth again.
bool roll_and_review_character();
