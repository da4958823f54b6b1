// The side panel left of the map (columns 0..12 of rows 1..22) and the
// status line on the bottom row of the main terminal, one routine per item;
// the game's day and time, and the name of the place the player is in.
// Each routine draws into the current terminal, which is the main one
// whenever the redraw work runs; a text whose first cell lies outside it is
// not drawn, and one that runs past the right edge is cut there.
#pragma once
#include <cstdint>

struct quest_record;

// Titles by class and level: entry (level - 1) / 5 of the class's row.
constexpr int class_title_count = 10;
extern const char* const class_titles[][class_title_count];

// The stat labels of the panel and the character sheet, undrained and drained.
extern const char* const stat_labels[6];
extern const char* const reduced_stat_labels[6];

// One timed state of the status line: its colour and its two words. The rows
// are in the order the line shows them.
struct status_word {
    int (*value)(); // non-zero while the state is active
    uint8_t colour;
    const char* short_word;
    const char* long_word;
};
constexpr int status_word_count = 31;
extern const status_word status_words[status_word_count];

// Light green for a value at its maximum, yellow above the warning level
// (tenths of the maximum), red at or below it.
uint8_t warning_colour(int value, int maximum, int warning_level);

// The six-character form of a stat value: "    %2d" up to 18, " 18/%02d"
// below 18/100, "18/%03d" up to 18/219, "18/***" above; buffer holds at
// least 7 bytes.
void format_stat_value(int value, char* buffer);

// 13 blanks at column 0 of the row, then the text there in light blue.
void draw_side_text(const char* text, int row);

void draw_race_and_class(); // rows 1 and 2
void draw_title_line();     // row 3
void draw_level_line();     // row 4
void draw_experience_line(); // row 5
void draw_gold_line();      // row 6
void draw_stat_line(int stat); // row 8 + stat; a stat outside 0..5 draws nothing
void draw_all_stat_lines();
void draw_armour_line();     // row 15
void draw_hit_point_line();  // row 16
void draw_mana_line();       // row 17, for a class with magic
void draw_monster_health_bar(); // row 18
void draw_cut_field();       // row 19
void draw_stun_field();      // row 20
void draw_hunger_field();    // row 21, column 0
void draw_state_field();     // row 21, column 7: resting, repeating or searching

// The bottom row.
void draw_timed_state_line(); // the active timed states, centred in the columns left of the speed
void draw_speed_field();
void draw_study_field();
void draw_depth_field();

// Race, class, title, level, experience, stats, armour, hit points, mana,
// gold, the depth field and the health bar; the time is drawn after it by
// the redraw work.
void draw_side_panel();

// Game time of game_turn: a day is 100000 game turns, and turn 0 is 6:00 of
// day 1.
void turn_to_day_and_time(int* day, int* hour, int* minute);
// The day and the clock on row 22.
void show_day_and_time();

// The quest record of the quest level the player is on (current_quest_index
// 1..39 naming a record), or null.
const quest_record* current_quest_below_40();
// The name of town current_town_index, or null for 0 or an index outside the
// town list.
const char* current_town_name();
// The name of the current area: the quest's, the dungeon's, the town's or
// the surface's.
const char* area_name_for_level();
