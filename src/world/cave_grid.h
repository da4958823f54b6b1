// The grids of the current level.
#pragma once
#include <cstdint>

struct grid_cell {
    uint16_t cell_info;   // info bits
    uint8_t cell_feature; // terrain feature code
    uint8_t cell_mimic;   // feature shown instead, 0 none
    int16_t cell_object;  // first object of the pile, 0 none
    int16_t cell_monster; // monster standing here, 0 none
    uint16_t cell_special; // quest number of a quest entrance and the like
    uint8_t flow_cost;    // noise-flow steps from the player
    uint8_t flow_stamp;   // fill that last reached the grid, 0 never
};

constexpr int cave_row_count = 66;
constexpr int cave_column_count = 198;

// cave_row_count rows of cave_column_count grids, made zero-filled at
// start-up and kept for the run; a level uses the top-left part.
extern grid_cell* cave_rows[cave_row_count];
