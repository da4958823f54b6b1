// The wilderness map: one square per town or stretch of open country, and
// the surface level built from it. So far the map and its allocation, and in
// place of the surface a plain town: open ground inside its wall with a
// staircase down in the middle; the W lines, the towns' own maps and open
// country join with the surface builder.
#pragma once
#include <cstdint>

struct wilderness_cell {
    int32_t terrain; // terrain type 0..11
    int32_t town;    // town number, 0 open country
    int32_t roads;   // 1 north, 2 south, 4 east, 8 west
    int32_t seed;    // seed of the square's level
    uint8_t level;   // monster and object level of the square
};

// Size of the map from misc.txt (M:WX, M:WY).
extern int32_t wilderness_width;
extern int32_t wilderness_height;

// wilderness_height rows of wilderness_width cells in one zeroed block; null
// before start-up.
extern wilderness_cell** wilderness_map;

// Makes the map (again, releasing the old one); 0.
int allocate_wilderness_map();

// The surface level at 66 x 198, lit by day, with the player on the
// remembered surface position (or on the staircase down while none is set).
void build_surface_level();
