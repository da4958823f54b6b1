// The wilderness map: one square per town or stretch of open country, the W
// lines of the wilderness file that fill it, and the surface level built
// from it: a town's own map or seeded open country with its roads, the
// edges of the neighbouring squares in the outer ring, and day or night.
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

// Road bits of wilderness_cell::roads.
constexpr int32_t road_north = 1;
constexpr int32_t road_south = 2;
constexpr int32_t road_east = 4;
constexpr int32_t road_west = 8;

// What a letter of a W:D row makes of its square (W:F lines).
constexpr int wilderness_name_size = 34;
struct wilderness_letter {
    int32_t terrain;
    int32_t town;
    uint8_t level;
    uint8_t roads;
    char name[wilderness_name_size]; // the town's name; it must fit the town record's
};
extern wilderness_letter wilderness_letter_table[256];

// Terrain types 0..11 and the heights 0..17 of open country.
constexpr int terrain_type_count = 12;
constexpr int terrain_height_count = 18;
// The feature of each height of each terrain type.
extern const uint8_t terrain_height_features[terrain_type_count][terrain_height_count];

// Makes the map (again, releasing the old one) and hands the map language's
// W lines to parse_wilderness_line; 0.
int allocate_wilderness_map();

// One W line, whole ("W:F:...", "W:D:...", "W:P:..."), with the map reader's
// start column, column limit and current row and column: 0, or 1 for a
// number that does not fit its field, 6 for an unknown kind, 8 for a value
// or row outside the map, the terrains or the towns, 9 for too few fields.
int parse_wilderness_line(char* line, int start_col, int col_limit, int* row, int* col);

// Every square of the map gets a fresh seed of its own, 0..2^28-1 from the
// normal generator: a new character's wilderness, and the squares a save
// file does not cover.
constexpr uint32_t wilderness_seed_range = 1u << 28;
void draw_wilderness_seeds();

// The square at (y, x); outside the map (or before it is made) a square of
// terrain 0, the impassable edge.
const wilderness_cell& wilderness_square(int y, int x);

// One height from four corner heights (in the feature byte of the grid).
void plasma_point(int h1, int h2, int h3, int h4, int column, int row, int roughness, int maximum);
// Fills the heights of the rectangle between the corners by midpoint
// displacement.
void plasma_fill(int x1, int y1, int x2, int y2, int maximum, int roughness);

// The level as one open-country square of the terrain from the seed; with
// corners only just its four corner grids (what a diagonal neighbour shows).
// The draws come from the quick generator, so a seed always gives the same
// land; the normal sequence is left as it was.
void wilderness_block_terrain(int terrain, int32_t seed, bool corners_only);

// Builds the square at (row, column) of the map into the level: its town's
// map (features only for a neighbour) or its open country, and its roads
// (none when only the terrain is wanted).
void build_wilderness_square(int row, int column, bool neighbour, bool terrain_only);

// The surface level at 66 x 198: the player's square in full, the edges of
// its eight neighbours in the outer ring, day or night light, the player on
// the remembered surface position, and the first monsters.
void build_surface_level();

// Daylight over the whole surface, or the night taking it from open ground,
// water, trees and the outer ring; with remember, every changed grid is
// remembered as the player now sees it.
void light_surface_for_time(bool day, bool remember);
