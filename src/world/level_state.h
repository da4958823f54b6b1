// The current level's globals.
#pragma once
#include <cstdint>

// Rows and columns of the grid in use (at most 66 x 198).
extern int16_t level_height;
extern int16_t level_width;

// The current dungeon level; 0 is the town or the wilderness.
extern int16_t current_depth;
// The level the current level was made for, and the levels new monsters and
// objects are chosen at.
extern int16_t generation_depth;
extern int16_t monster_making_level;
extern int16_t object_making_level;

// The player's grid.
extern int16_t player_row;
extern int16_t player_col;

// The first map row and column the map panel shows.
extern int16_t panel_top_row;
extern int16_t panel_left_column;
