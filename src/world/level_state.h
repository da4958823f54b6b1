// The current level's globals.
#pragma once
#include <cstdint>

// The current dungeon level; 0 is the town or the wilderness.
extern int16_t current_depth;

// The player's grid.
extern int16_t player_row;
extern int16_t player_col;

// The first map row and column the map panel shows.
extern int16_t panel_top_row;
extern int16_t panel_left_column;
