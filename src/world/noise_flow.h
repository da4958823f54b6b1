// The noise flow that monsters hunting by sound follow: a breadth-first fill
// from the player that writes into each grid it reaches the steps back to
// the player (flow_cost) and the number of the fill (flow_stamp).
#pragma once
#include <cstdint>

// The stamp of the latest fill, 1..255; 0 when none ran on this level.
extern int32_t flow_generation;

// One fill from the player's grid, up to 32 steps, through everything but
// rubble, veins and walls (49..63). Only with flow_by_sound or
// ironman_velnokar on, and not while another update holds the temporary list.
void recompute_flow_costs();

// Forgets every fill: all costs and stamps of the level and flow_generation
// back to 0 (when a fill has run).
void clear_flow_costs();
