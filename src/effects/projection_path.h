// The straight path a projection takes across the level, and the range of
// the next one.
#pragma once
#include <cstdint>

struct path_grid {
    uint16_t row;
    uint16_t column;
};

constexpr int projection_path_capacity = 512;

// Path flags of trace_projection_path.
constexpr uint32_t path_stop_at_monster = 0x08;
constexpr uint32_t path_through_target = 0x04;
constexpr uint32_t path_stop_at_pet = 0x100;
constexpr uint32_t path_through_walls = 0x2000;

// Greatest path length of the next projections; 0 means 18. Set by the
// aiming and missile code around a call and back to 0 afterwards.
extern int16_t projection_range;

// The grids from the one next to the start towards the target and on past
// it, one per step along the longer axis (a diagonal step counting one and a
// half towards range), into path (projection_path_capacity entries). Each
// grid is stored before it is tested; the walk ends after the grid that
// reaches the range, the target (unless path_through_target), a wall-like
// grid (unless path_through_walls), a monster (path_stop_at_monster) or a pet
// (path_stop_at_pet), or a grid on the level's edge. The number stored; 0
// when the start is the target.
int trace_projection_path(path_grid* path, int range, int start_row, int start_col, int target_row,
                          int target_col, uint32_t flags);
