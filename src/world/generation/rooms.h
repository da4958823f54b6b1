// Room placement: the planner that decides which kinds of room a level
// gets, the coarse block grid rooms claim space on, and the drawing and
// stocking helpers every room uses.
#pragma once
#include <cstdint>

// Room kinds, in the order of room_kind_table.
enum : int {
    room_plain,
    room_overlapping,
    room_cross,
    room_inner,
    room_nest,
    room_pit,
    room_small_vault,
    room_large_vault,
    room_fractal_cave,
    room_round,
    room_blob,
    room_lake,
    room_big_patterned,
    room_underground_arcade,
    room_kind_count
};

constexpr int room_depth_band_count = 5;

struct room_kind {
    int16_t weight[room_depth_band_count]; // by depth band
    int16_t min_depth;
    int16_t cost; // taken from the level's budget
};
extern const room_kind room_kind_table[room_kind_count];

// The order in which planned rooms are built: the big and rare ones first.
extern const int room_build_order[room_kind_count];

// How many rooms of each kind a level tries: kinds drawn by the weights of
// a depth band until the level's budget is spent.
void plan_room_kinds(int planned[room_kind_count]);

// Plans and builds the rooms of a level.
void place_rooms();

// Builds one room of the kind; false when it found no space (or the kind is
// unknown).
bool build_room(int kind);

// Claims free blocks for a room of height x width grids (walls included),
// records its centre for the tunnels and opens the rock where it cuts
// across floor. False when no span is free.
bool find_room_space(int* centre_row, int* centre_column, int height, int width);

// Whether a span of blocks may be used: inside the block grid, every block
// free, and with dungeon_align on, starting at a block column that suits
// its width.
bool block_span_free(int block_height, int block_width, int block_row, int block_column);

// Opens the granite of the rectangle when the ring just outside it crosses
// floor three or more times.
void clear_rim_granite(int left, int top, int right, int bottom);

// Rectangles are (top row, left column, bottom row, right column), inclusive.
void mark_room_area(int top, int left, int bottom, int right, bool lit);
// Deep floor has lava specks in it.
void fill_rect(int top, int left, int bottom, int right, uint8_t feature);
void draw_rect_outline(int top, int left, int bottom, int right, uint8_t feature);
void draw_plus(int top, int left, int bottom, int right, uint8_t feature);
// A secret door on the grid.
void place_secret_door_at(int row, int column);
// A closed (or secret) door in the middle of a random side.
void place_door_in_side(int top, int left, int bottom, int right, bool secret);

// Objects (three in four) or gold around the grid.
void vault_objects(int row, int column, int count);
// Hidden traps within the spreads around the grid.
void vault_traps(int row, int column, int row_spread, int column_spread, int count);
// Sleeping monsters a little deeper than the level next to the grid.
void vault_monsters(int row, int column, int count);
