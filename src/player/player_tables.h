// The fixed tables of player races, classes and realms. Only the names so
// far; the adjustments join with character birth.
#pragma once

struct player_race_info {
    const char* name;
    const char* english_name;
};

struct player_class_info {
    const char* name;
    const char* english_name;
};

constexpr int player_race_count = 9;
constexpr int player_class_count = 6;
constexpr int realm_count = 6;

extern const player_race_info player_race_table[player_race_count];
extern const player_class_info player_class_table[player_class_count];
// By realm number; 0 is no magic.
extern const char* const realm_names[realm_count];
