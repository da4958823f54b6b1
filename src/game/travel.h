// The travel command: a grid chosen on the map, and the map of step costs
// from it over the whole level that the travel step walks down.
#pragma once
#include <cstdint>

#include "world/cave_grid.h"

// Steps from the destination per grid; travel_unreached where the fill
// never came, and travel_unreached more for a grid entered as a wall.
constexpr int32_t travel_unreached = 9999;
extern int32_t travel_costs[cave_row_count][cave_column_count];

// The destination, and the keypad direction of the last step (0..9).
extern int32_t travel_row;
extern int32_t travel_column;
extern int32_t travel_direction;

// Every grid of the level in use becomes unreached.
void clear_travel_costs();

// Stores one grid of the fill and queues it. Grids on or outside the
// border and grids already reached are left alone; a blocking grid is taken
// only in wall mode, as a wall. Returns the wall mode to keep: off once a
// passable grid was taken.
bool push_travel_grid(int row, int column, int32_t cost, bool wall_mode);

// The costs from the destination outwards. A destination inside rock
// spreads through the rock until the first open grid, then only over
// passable grids.
void fill_travel_costs(int row, int column);

// '^O': a grid picked with the map cursor; the following actions walk
// there. Choosing nothing or the player's own grid costs nothing.
void travel_command();
