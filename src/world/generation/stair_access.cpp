#include "world/generation/stair_access.h"

#include <cstdint>

#include "foundation/options.h"
#include "foundation/random.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {


struct reach_point {
    uint8_t row, column;
};

// The grids reached by the last fill: reached_stamp[y][x] == fill_stamp.
uint16_t reached_stamp[cave_row_count][cave_column_count];
uint16_t fill_stamp = 0;
reach_point reached[cave_row_count * cave_column_count];
int reached_count = 0;

// Fills the piece of the level around the player in the order of its
// distance in steps; false as soon as it meets a grid of either feature,
// whose piece then needs nothing, true when the whole piece was filled.
bool fill_from_player_unless(uint8_t way, uint8_t shaft) {
    if (++fill_stamp == 0) {
        for (auto& row : reached_stamp)
            for (uint16_t& s : row) s = 0;
        fill_stamp = 1;
    }
    const auto leads_on = [&](int y, int x) {
        const uint8_t f = cave_rows[y][x].cell_feature;
        return f == way || f == shaft;
    };
    reached_count = 0;
    if (leads_on(player_row, player_col)) return false;
    reached_stamp[player_row][player_col] = fill_stamp;
    reached[reached_count++] = {static_cast<uint8_t>(player_row), static_cast<uint8_t>(player_col)};
    for (int i = 0; i < reached_count; ++i) {
        const int y = reached[i].row, x = reached[i].column;
        for (int d = 0; d < 8; ++d) {
            const int ny = y + neighbour_dy[d], nx = x + neighbour_dx[d];
            if (!grid_in_level(ny, nx) || reached_stamp[ny][nx] == fill_stamp) continue;
            if (!walkable_feature(cave_rows[ny][nx].cell_feature)) continue;
            if (leads_on(ny, nx)) return false;
            reached_stamp[ny][nx] = fill_stamp;
            reached[reached_count++] = {static_cast<uint8_t>(ny), static_cast<uint8_t>(nx)};
        }
    }
    return true;
}

}  // namespace

bool walkable_feature(int f) {
    return !wall_like(static_cast<uint8_t>(f)) || (f >= feature_closed_door && f <= feature_rubble) ||
           f == feature_trees;
}

bool level_allows_down_stairs() {
    return current_depth < deepest_dungeon_level && (current_depth <= 1 || level_quest_index(current_depth) == 0);
}

bool level_allows_up_stairs() { return current_depth != 0 && !ironman_downward; }

bool make_stairs_reachable() {
    uint8_t way, shaft;
    if (level_allows_down_stairs()) {
        way = feature_down_stairs;
        shaft = feature_down_shaft;
    } else if (level_allows_up_stairs()) {
        way = feature_up_stairs;
        shaft = feature_up_shaft;
    } else {
        return true;
    }
    // The fill stops at the first way on it meets.
    if (!fill_from_player_unless(way, shaft)) return true;
    int free_grids = 0;
    for (int i = 0; i < reached_count; ++i) {
        const grid_cell& grid = cave_rows[reached[i].row][reached[i].column];
        if (grid.cell_feature == feature_floor && grid.cell_object == 0 && grid.cell_monster == 0) ++free_grids;
    }
    // The player's own grid counts among them; a staircase goes elsewhere.
    if (cave_rows[player_row][player_col].cell_feature == feature_floor) --free_grids;
    if (free_grids <= 0) return false;
    int pick = static_cast<int>(random_below(free_grids));
    for (int i = 0; i < reached_count; ++i) {
        const int y = reached[i].row, x = reached[i].column;
        grid_cell& grid = cave_rows[y][x];
        if (grid.cell_feature != feature_floor || grid.cell_object != 0 || grid.cell_monster != 0) continue;
        if (y == player_row && x == player_col) continue;
        if (pick-- == 0) {
            grid.cell_feature = way;
            return true;
        }
    }
    return false;
}
