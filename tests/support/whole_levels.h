// Whole levels of several kinds laid on the cave, and walks over them, for
// the tests that hold the view, memory and noise flow on them and the
// benchmarks that time those updates on the same ground.
#pragma once
#include <cstdint>
#include <vector>

#include "support/fixture_level.h"

// open: all floor, its left half lit; pillars: floor with one grid in nine a
// pillar (mostly granite, some rubble, veins, doors, stairs and traps) and a
// few trees and waters; caves: rock smoothed into caves; rooms: the crowded
// level's rooms and corridors without its monsters; small_caves: caves of a
// dungeon level's 44 x 132; no_border: small caves open to the level's edge.
// Every kind but open has one floor grid in five lit; all but no_border lie
// in a permanent border.
enum class map_kind { open, pillars, caves, rooms, small_caves, no_border };

// Lays the level (and, for the rooms, a player and empty monster lists
// whose globals the caller keeps); false when the drawing was refused.
bool lay_whole_level(map_kind kind);

// The grids a player stands on, one per step, from a walk over open ground
// (neither wall-like nor stopping the flow) that starts near the middle,
// mostly steps to a neighbour and now and then jumps, and ends on a grid
// beside the border.
std::vector<fixture_position> walk_over(int steps, uint32_t seed);
