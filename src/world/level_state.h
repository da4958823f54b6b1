// The current level's globals.
#pragma once
#include <cstdint>

// Rows and columns of the grid in use (at most 66 x 198): 44 x 132 on dungeon
// levels, 66 x 198 on the surface and in the arena; quest maps set their own.
extern int16_t level_height;
extern int16_t level_width;

// The current dungeon level; 0 is the town or the wilderness.
extern int16_t current_depth;
// The deepest dungeon level: no way leads further down.
constexpr int deepest_dungeon_level = 39;
// The level the current level was made for, and the levels new monsters and
// objects are chosen at.
extern int16_t generation_depth;
extern int16_t monster_making_level;
extern int16_t object_making_level;

// The player's grid.
extern int16_t player_row;
extern int16_t player_col;

// A level exists and may be drawn; clear while one is being made.
extern uint8_t level_ready;

// The map panel: the first and last map row and column the main terminal
// shows, and the shifts from map to screen (screen row = map row -
// panel_row_shift; panel_column_shift is panel_left_column - 13).
extern int16_t panel_top_row;
extern int16_t panel_left_column;
extern int16_t panel_bottom_row;
extern int16_t panel_right_column;
extern int16_t panel_row_shift;
extern int16_t panel_column_shift;

// Whether the panel shows the grid.
inline bool grid_in_panel(int row, int col) {
    return row >= panel_top_row && row <= panel_bottom_row && col >= panel_left_column && col <= panel_right_column;
}

// Whether a grid lies inside the level in use. Border walls keep the scans
// inside on levels that have them; this keeps them inside on any other.
inline bool grid_in_level(int row, int col) {
    return row >= 0 && col >= 0 && row < level_height && col < level_width;
}

// Inside the level and off its outer edge, where the border walls stand.
inline bool grid_inside_border(int row, int col) {
    return row > 0 && col > 0 && row < level_height - 1 && col < level_width - 1;
}
