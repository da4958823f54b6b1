// The straight path a projection takes across the level, the range of the
// next one, the flag bits every caller of the engine passes, and the line
// test of disintegration.
#pragma once
#include <cstdint>

struct path_grid {
    uint16_t row;
    uint16_t column;
};

constexpr int projection_path_capacity = 512;

// Flag bits of a projection (cast_projection); the path's own among them
// are those of trace_projection_path.
constexpr uint32_t projection_at_target = 0x01;   // no travel: starts and bursts at the target
constexpr uint32_t projection_beam = 0x02;        // every grid of the path is hit
constexpr uint32_t path_through_target = 0x04;    // on past the target to the range
constexpr uint32_t path_stop_at_monster = 0x08;
constexpr uint32_t projection_terrain = 0x10;     // changes the grids
constexpr uint32_t projection_objects = 0x20;     // reaches the objects on the floor
constexpr uint32_t projection_creatures = 0x40;   // reaches the monsters and the player
constexpr uint32_t projection_hidden = 0x80;      // neither travel nor explosion is drawn
constexpr uint32_t path_stop_at_pet = 0x100;
constexpr uint32_t projection_reflectable = 0x800; // a reflecting monster may turn the bolt back
constexpr uint32_t projection_no_grudge = 0x1000;  // the monster hit does not mark its attacker
constexpr uint32_t path_through_walls = 0x2000;

// Greatest path length of the next projections; 0 means 18. Set by the
// aiming and missile code around a call and back to 0 afterwards.
extern int16_t projection_range;

// The steps of a projection's straight line from a start towards a target:
// one grid along the longer axis per step, the shorter axis following when
// the slope's running fraction passes half (every step on a diagonal, whose
// steps thus all count as slants). It depends on nothing but the two grids'
// difference, so that tables of paths can be made from it.
struct projection_walk {
    int row, column;  // the grid reached
    int slants = 0;   // steps that also moved along the shorter axis
    int fraction = 0;
    int half, whole, gain;
    int major_dy, major_dx, minor_dy, minor_dx;

    constexpr projection_walk(int start_row, int start_col, int target_row, int target_col)
        : row(start_row), column(start_col) {
        const int dy = target_row < start_row ? start_row - target_row : target_row - start_row;
        const int dx = target_col < start_col ? start_col - target_col : target_col - start_col;
        const int sy = target_row < start_row ? -1 : 1, sx = target_col < start_col ? -1 : 1;
        const bool by_rows = dy >= dx;
        half = dy * dx;
        whole = 2 * half;
        gain = by_rows ? 2 * dx * dx : 2 * dy * dy;
        major_dy = by_rows ? sy : 0;
        major_dx = by_rows ? 0 : sx;
        minor_dy = by_rows ? 0 : sy;
        minor_dx = by_rows ? sx : 0;
    }
    constexpr void advance() {
        fraction += gain;
        if (fraction > half) {
            row += minor_dy;
            column += minor_dx;
            fraction -= whole;
            ++slants;
        }
        row += major_dy;
        column += major_dx;
    }
};

// The grids of a projection_walk from the one next to the start towards the
// target and on past it, one per step along the longer axis (a diagonal step
// counting one and a half towards range), into path
// (projection_path_capacity entries). Each grid is stored before it is
// tested; the walk ends after the grid that reaches the range, the target (unless path_through_target), a wall-like
// grid (unless path_through_walls), a monster (path_stop_at_monster) or a pet
// (path_stop_at_pet), or a grid on the level's edge. The number stored; 0
// when the start is the target.
int trace_projection_path(path_grid* path, int range, int start_row, int start_col, int target_row,
                          int target_col, uint32_t flags);

// The line of sight as disintegration sees it: only permanent walls, shop
// and building entrances and unchangeable ground strictly between the two
// grids stop it; any other wall lets it through.
bool grid_open_between(int y1, int x1, int y2, int x2);
