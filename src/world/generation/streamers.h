// Decorations laid over a whole dungeon level: mineral streamers through
// the rock, a river from an edge towards the middle, patches of rubble and
// trees, and the blasts that wreck a destroyed level.
#pragma once
#include <cstdint>

// What a decoration must leave alone: permanent walls, staircases and
// shafts, building and shop entrances and the special vault grids.
bool decoration_protected(uint8_t feature);

// A streamer of the vein feature across the rock; one grid in chance holds
// treasure (the feature + 4).
void lay_streamer(uint8_t feature, int treasure_chance);

// A river of the inner feature rimmed with the edge feature, from a level
// edge to a point in the lower right quarter, which becomes a room centre.
void lay_river(uint8_t inner, uint8_t edge);

// One stretch of river, split at a jittered midpoint until short; now and
// then it forks, narrower.
void draw_river_segment(int start_column, int start_row, int end_column, int end_row, uint8_t inner, uint8_t edge,
                        int width);

// Rubble and trees around the grid, lit as a room, now and then with an up
// staircase in the middle.
void scatter_feature_patch(int column, int row);

// One to five blasts that turn circles of the level into rubble-strewn
// ground, killing what stands there.
void blast_level();
