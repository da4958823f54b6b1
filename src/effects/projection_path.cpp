/*
 * Lists the grids a projection crosses and tells whether disintegration can pass between two
 * grids. trace_projection_path steps a projection_walk and stores each grid before testing it, so
 * the grid that stops the path is its last entry.
 */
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
    // This flag covers pets too; with path_stop_at_pet alone the path runs on through monsters
    // that are not pets.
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
    projection_walk walk(y1, x1, y2, x2);
    // The walk begins on the start itself; this step keeps that grid out of the path.
    walk.advance();

    int n = 0;
    while (n < projection_path_capacity && grid_in_level(walk.row, walk.column)) {
        const int y = walk.row, x = walk.column;
        path[n].row = static_cast<uint16_t>(y);
        path[n].column = static_cast<uint16_t>(x);
        ++n;
        // With range 18 a straight line ends at its 18th grid, a pure diagonal at its 12th, as 12
        // + 12 / 2 is 18.
        if (n + walk.slants / 2 >= range) break;
        if (!(flags & path_through_target) && y == y2 && x == x2) break;
        const grid_cell& grid = cave_rows[y][x];
        if (!(flags & path_through_walls) && wall_like(grid.cell_feature)) break;
        if (path_stops_at_monster(grid, flags)) break;
        if (y <= 0 || x <= 0 || y >= level_height - 1 || x >= level_width - 1) break;
        walk.advance();
    }
    return n;
}

bool grid_open_between(int y1, int x1, int y2, int x2) {
    return line_is_open(y1, x1, y2, x2, disintegration_stops_at);
}
