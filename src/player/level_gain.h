// The character's level following its experience, with the stat gain and
// the patron's reward at each new highest level.
#pragma once
#include <cstdint>

// Base experience needed for levels 2..51 (entry k for level k + 2), scaled
// by the character's experience factor; level 50 is the last.
constexpr int player_exp_table_size = 50;
constexpr int player_max_level = 50;
constexpr int32_t player_max_exp = 99999999;
extern const uint32_t player_exp_table[player_exp_table_size];

// 1 while the pending work of a level just gained runs, so that the maxima
// tell how much they grew.
extern int32_t level_up_in_progress;

// Experience needed for the level (2..51) with the character's factor,
// worked out wide; 0 for level 1 and below.
int64_t player_exp_needed(int level);

// Holds the experience to 0..99999999 with the highest at least the current,
// loses levels while the experience falls short of the level and gains them
// while it reaches the next; a new highest level raises a stat (the player
// chooses one every fifth) and brings the patron's reward. A changed level
// reloads the auto-pickup rules.
void check_player_level();

// Asks which stat to raise, with the current maxima, until the choice is
// confirmed, and raises it.
void choose_stat_to_raise();
