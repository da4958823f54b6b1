/*
 * Reshapes the terrain of a level in the cave grid with streamers, rivers, patches of trees and
 * rubble, and blasted areas. Streamers rewrite granite alone, rivers and the scatter of patches
 * pass over what decoration_protected names, and blasts ask grid_is_changeable instead. A river is
 * split at shifted midpoints until its pieces are short enough to paint, and its end joins the
 * list of generation centres.
 */
#include "world/generation/streamers.h"

#include <cstdlib>

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "world/cave_grid.h"
#include "world/generation/dungeon_builder.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

constexpr int streamer_step_limit = 5000;
constexpr int blast_radius = 15;

bool is_lava(uint8_t f) { return f == feature_glowing_terrain || f == feature_lava; }

}  // namespace

bool decoration_protected(uint8_t f) {
    return (f >= feature_permanent_first && f <= feature_permanent) || f == feature_up_stairs ||
           f == feature_down_stairs || f == feature_up_shaft || f == feature_down_shaft ||
           (f >= feature_building_first && f <= feature_building_last) ||
           (f >= feature_shop_first && f <= feature_shop_last) ||
           (f >= feature_vault_special_first && f <= feature_no_new_monster);
}

void lay_streamer(uint8_t feature, int chance) {
    // The start lies within 10 rows and 15 columns of the level's middle. The direction is drawn
    // once, so the streamer runs straight until it leaves the border.
    int y = level_height / 2 - 10 + static_cast<int>(random_below(21));
    int x = level_width / 2 - 15 + static_cast<int>(random_below(31));
    const int dir = neighbour_direction[random_below(8)];
    for (int step = 0;; ++step) {
        for (int i = 0; i < 5; ++i) {
            int ty, tx;
            do {
                ty = y + static_cast<int>(random_below(5)) - 2;
                tx = x + static_cast<int>(random_below(5)) - 2;
            } while (!grid_in_level(ty, tx));
            uint8_t& f = cave_rows[ty][tx].cell_feature;
            // Only the four granite values are replaced; floor and other rock stay as they are.
            if (f < feature_granite || f > feature_granite + 3) continue;
            f = feature;
            if (random_below(chance) == 0) f = static_cast<uint8_t>(feature + 4);
        }
        if (step + 1 >= streamer_step_limit) {
            if (cheat_room) show_message("警告！ストリーマーを配置できません！");
            return;
        }
        y += direction_dy[dir];
        x += direction_dx[dir];
        if (!grid_inside_border(y, x)) return;
    }
}

void lay_river(uint8_t inner, uint8_t edge) {
    // The end falls in the lower right part of the level, clear of its last row and column: a
    // height of 66 gives rows 34 to 64.
    const int end_row = level_height / 2 + 1 + static_cast<int>(random_below(level_height / 2 - 2));
    const int end_column = level_width / 2 + 1 + static_cast<int>(random_below(level_width / 2 - 2));
    int row, column;
    switch (random_below(4)) {
    case 0:
        row = 1;
        column = 2 + static_cast<int>(random_below(level_width - 2));
        break;
    case 1:
        row = 2 + static_cast<int>(random_below(level_height - 2));
        column = 1;
        break;
    case 2:
        row = 2 + static_cast<int>(random_below(level_height - 2));
        column = level_width - 1;
        break;
    default:
        row = level_height - 1;
        column = 2 + static_cast<int>(random_below(level_width - 2));
        break;
    }
    const int width = 1 + static_cast<int>(random_below(2));
    draw_river_segment(column, row, end_column, end_row, inner, edge, width);
    generation_state& g = *generation_state_ptr;
    append_generation_point(g.centres, g.centre_count, end_row, end_column);
}

void draw_river_segment(int x1, int y1, int x2, int y2, uint8_t inner, uint8_t edge, int w) {
    while (grid_distance(y1, x1, y2, x2) > 4) {
        const int hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
        const int ax = std::abs(hx), ay = std::abs(hy);
        // The shift along one axis grows with the distance along the other: ay = 5 gives -3 to 5.
        // The zero test keeps random_below from being called with 0.
        int jx = hy != 0 ? 2 * static_cast<int>(random_below(ay)) - ay + 2 : 0;
        int jy = hx != 0 ? 2 * static_cast<int>(random_below(ax)) - ax + 2 : 0;
        if (!grid_inside_border(y1 + hy + jy, x1 + hx + jx)) jx = jy = 0;
        const int xm = x1 + hx + jx, ym = y1 + hy + jy;
        draw_river_segment(x1, y1, xm, ym, inner, edge, w);
        draw_river_segment(xm, ym, x2, y2, inner, edge, w);
        if (random_below(50) != 0) return;
        // A fork: narrower, from the midpoint on past the old end.
        --w;
        if (w < 0) return;
        // The new end is eight times as far from the old start as the midpoint: x1 = 10, hx = 5,
        // jx = 1 put the midpoint at 16 and the end at 58. It may lie outside the level, as
        // painting tests each grid.
        const int nx = x1 + 8 * hx + 8 * jx, ny = y1 + 8 * hy + 8 * jy;
        x1 = xm;
        y1 = ym;
        x2 = nx;
        y2 = ny;
    }
    // At distance 0 the loop does not run, so nothing is divided by zero. The end point itself is
    // not stepped on.
    const int d = grid_distance(y1, x1, y2, x2);
    for (int i = 0; i < d; ++i) {
        const int py = y1 + i * (y2 - y1) / d, px = x1 + i * (x2 - x1) / d;
        for (int ty = py - w - 1; ty <= py + w + 1; ++ty) {
            for (int tx = px - w - 1; tx <= px + w + 1; ++tx) {
                if (!grid_inside_border(ty, tx)) continue;
                grid_cell& grid = cave_rows[ty][tx];
                const uint8_t f = grid.cell_feature;
                if (f == inner || f == edge || decoration_protected(f)) continue;
                const int t = grid_distance(ty, tx, py, px);
                // The limit is w - 1, w or w + 1, which frays the banks: for w = 1 a grid at
                // distance 1 passes two rolls in three, one at distance 2 passes one in three and
                // becomes edge.
                if (t > w + static_cast<int>(random_below(3)) - 1) continue;
                grid.cell_feature = t > w ? edge : inner;
                if (is_lava(inner)) grid.cell_info |= grid_glowing;
                // Never a grid for the player to start on.
                grid.cell_info |= grid_in_vault;
            }
        }
    }
}

void scatter_feature_patch(int column, int row) {
    for (int y = row - 3; y <= row + 3; ++y) {
        for (int x = column - 3; x <= column + 3; ++x) {
            if (!grid_inside_border(y, x)) continue;
            const int d = grid_distance(y, x, row, column);
            grid_cell& grid = cave_rows[y][x];
            if (d >= 4 || decoration_protected(grid.cell_feature)) continue;
            // Next to the centre rubble comes 76 times in 100, and a miss goes on to the tree
            // roll, 74 in 100. Grids that miss both keep their feature but are still marked and
            // lit.
            if (d <= 1 && static_cast<int>(random_below(100)) + 1 >= 25) grid.cell_feature = feature_rubble;
            else if (static_cast<int>(random_below(100)) + 1 < 75) grid.cell_feature = feature_trees;
            grid.cell_info |= grid_in_room | grid_glowing;
        }
    }
    if (!ironman_downward && random_below(3) == 0) cave_rows[row][column].cell_feature = feature_up_stairs;
}

void blast_level() {
    if (cheat_room) show_message("破壊された階");
    // The limit is rolled again before each blast: the first is certain, a second follows four
    // times in five, and there are at most five.
    for (int made = 0; made < static_cast<int>(random_below(5)) + 1; ++made) {
        const int cy = 5 + static_cast<int>(random_below(level_height - 10));
        const int cx = 5 + static_cast<int>(random_below(level_width - 10));
        for (int y = cy - blast_radius; y <= cy + blast_radius; ++y) {
            for (int x = cx - blast_radius; x <= cx + blast_radius; ++x) {
                if (!grid_inside_border(y, x) || grid_distance(y, x, cy, cx) > blast_radius) continue;
                grid_cell& grid = cave_rows[y][x];
                // The monster goes even where the grid itself may not be changed; objects are
                // removed only where it may.
                if (grid.cell_monster != 0) remove_monster_by_index(grid.cell_monster);
                if (!grid_is_changeable(y, x)) continue;
                remove_objects_at_grid(y, x);
                const int r = static_cast<int>(random_below(200));
                grid.cell_feature = r < 20   ? feature_granite
                                    : r < 70 ? feature_quartz
                                    : r < 100 ? feature_magma
                                              : feature_floor;
                // The new ground no longer belongs to a room or vault, so those marks go along
                // with its light and the player's memory of it.
                grid.cell_info &= static_cast<uint16_t>(~(grid_memorised | grid_glowing | grid_in_vault | grid_in_room));
            }
        }
    }
}
