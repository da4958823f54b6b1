#include "effects/projection_path.h"

#include <cstdlib>

#include "data/maxima.h"
#include "monsters/monster_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

int16_t projection_range = 0;

namespace {

bool path_stops_at_monster(const grid_cell& grid, uint32_t flags) {
    if (grid.cell_monster <= 0 || !(flags & (path_stop_at_monster | path_stop_at_pet))) return false;
    if (flags & path_stop_at_monster) return true;
    return monster_list && grid.cell_monster < monster_list_capacity &&
           (monster_list[grid.cell_monster].status & status_pet);
}

// What stops a disintegration between two grids.
bool disintegration_stops_at(int y, int x) {
    const uint8_t f = cave_rows[y][x].cell_feature;
    return (f >= feature_permanent_first && f <= feature_permanent) || (f >= feature_shop_first && f <= feature_shop_last) ||
           f == feature_unchangeable || (f >= feature_building_first && f <= feature_building_last);
}

}  // namespace

int trace_projection_path(path_grid* path, int range, int y1, int x1, int y2, int x2, uint32_t flags) {
    if (y1 == y2 && x1 == x2) return 0;
    const int dy = std::abs(y2 - y1), dx = std::abs(x2 - x1);
    const int sy = y2 < y1 ? -1 : 1, sx = x2 < x1 ? -1 : 1;
    const int half = dy * dx, full = 2 * half;

    // One grid along the major axis per step; the minor axis follows when the
    // slope's running fraction passes half (every step on a diagonal, whose
    // steps thus all count as slants).
    int y = y1, x = x1;
    const bool by_rows = dy >= dx;
    int& major = by_rows ? y : x;
    int& minor = by_rows ? x : y;
    const int major_step = by_rows ? sy : sx, minor_step = by_rows ? sx : sy;
    const int m = by_rows ? 2 * dx * dx : 2 * dy * dy;
    int frac = 0, slants = 0;
    auto advance = [&] {
        frac += m;
        if (frac > half) {
            minor += minor_step;
            frac -= full;
            ++slants;
        }
        major += major_step;
    };
    advance();

    int n = 0;
    while (n < projection_path_capacity && grid_in_level(y, x)) {
        path[n].row = static_cast<uint16_t>(y);
        path[n].column = static_cast<uint16_t>(x);
        ++n;
        if (n + slants / 2 >= range) break;
        if (!(flags & path_through_target) && y == y2 && x == x2) break;
        const grid_cell& grid = cave_rows[y][x];
        if (!(flags & path_through_walls) && wall_like(grid.cell_feature)) break;
        if (path_stops_at_monster(grid, flags)) break;
        if (y <= 0 || x <= 0 || y >= level_height - 1 || x >= level_width - 1) break;
        advance();
    }
    return n;
}

bool grid_open_between(int y1, int x1, int y2, int x2) {
    return line_is_open(y1, x1, y2, x2, disintegration_stops_at);
}
