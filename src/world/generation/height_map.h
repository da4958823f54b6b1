// The fractal height map that irregular terrain comes from: a rectangle of
// the grid filled with heights by midpoint displacement, then flooded from
// its centre, each height reached turning into a feature. While a region is
// processed each grid's feature byte holds its height (255: not yet set) and
// grid_in_vault marks the grids the flood reached; both are replaced before
// the region is finished.
#pragma once
#include <cstdint>

// The region of the last height map, inclusive.
struct region_bounds_record {
    int32_t left, right, top, bottom;
};
extern region_bounds_record region_bounds;

// Heights up to c1 are deep, up to c2 shallow, up to c3 edge, above it wall.
struct fill_parameters_record {
    int32_t cutoff1, cutoff2, cutoff3;
    uint8_t deep, shallow, edge;
    int32_t filled; // grids the last flood reached
};
extern fill_parameters_record fill_parameters;

// The lake kinds of fill_lake_region: 1 lava, 2 water, 3 floor rimmed with
// rubble, 4 rubble field, 5 the ground of lake rooms.
enum : int { lake_lava = 1, lake_water, lake_rubble_rim, lake_rubble_field, lake_room_ground, lake_kind_count };
struct lake_kind {
    uint8_t deep, shallow, edge;
};
extern const lake_kind lake_kind_table[lake_kind_count]; // row 0 unused

// A height map over the rectangle of the sizes around the centre, the sizes
// kept within 4..254 (and the region within the level); grids on its rim
// stay above the cutoff.
void make_height_map(int centre_row, int centre_column, int x_size, int y_size, int granularity, int roughness,
                     int cutoff);

// Floods the region from the grid through classify_height; the whole fill
// stops at once should it meet the edge of the level. The region's rim is
// never followed, so on a level-wide map (whose rim lies on the level's
// border) the flood stays inside.
void flood_height_region(int start_row, int start_column);

// Turns one height into a feature of fill_parameters and marks it reached;
// whether the flood may go on through it (a grid reached already, or wall,
// stops it).
bool classify_height(int row, int column);

// The region as a cave: heights up to the cutoff floor (glowing when lit, room
// grids with their outer wall when as room, lava specks from depth 20), the
// rest granite. False, the region wiped back to granite, when the flood
// reached fewer than 10 grids.
bool fill_cave_region(int centre_row, int centre_column, int x_size, int y_size, int cutoff, bool lit,
                      bool as_room);

// The region as a lake of the kind with the three cutoffs; the rest granite.
// False, the region wiped back to granite, when fewer than 10 grids were
// reached or the kind is none of the table's.
bool fill_lake_region(int centre_row, int centre_column, int x_size, int y_size, int cutoff1, int cutoff2,
                      int cutoff3, int kind);

// Height maps drawn until one fills: the fills are bounded by this many
// tries, after which the caller makes plain ground instead.
constexpr int height_map_tries = 100;
