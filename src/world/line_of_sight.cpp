#include "world/line_of_sight.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "effects/projection_path.h"
#include "foundation/random.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_memory.h"

namespace {

inline bool blocks_sight(int y, int x) { return wall_like(cave_rows[y][x].cell_feature); }

// Draws before pick_random_nearby_grid settles for the centre: enough that a
// centre shut in by walls with a wide d still finds a neighbour all but always.
constexpr int nearby_grid_draws = 5000;

}  // namespace

constexpr std::array<grid_distance_row, cave_row_count> grid_distances = [] {
    std::array<grid_distance_row, cave_row_count> table{};
    for (int dy = 0; dy < cave_row_count; ++dy)
        for (int dx = 0; dx < cave_column_count; ++dx) table[dy][dx] = static_cast<uint8_t>(axis_grid_distance(dy, dx));
    return table;
}();
static_assert(axis_grid_distance(cave_row_count - 1, cave_column_count - 1) <= UINT8_MAX);

bool grids_in_sight(int y1, int x1, int y2, int x2) {
    // A lambda rather than the function itself, so that the test inlines.
    return line_is_open(y1, x1, y2, x2, [](int y, int x) { return blocks_sight(y, x); });
}

bool player_sees_grid(int y, int x) {
    if (!player_notices_grid(y, x)) return false;
    const grid_cell& grid = cave_rows[y][x];
    if ((grid.cell_info & grid_lit_by_player) || !wall_like(grid.cell_feature)) return true;
    // A wall is seen only from a lit side: the grid one step towards the player.
    return (grid_towards_player(y, x).cell_info & (grid_glowing | grid_lit_by_monster)) != 0;
}

bool player_grid_unlit() { return !player_sees_grid(player_row, player_col); }

void extend_line_point(int* y, int* x, int y1, int x1, int y2, int x2) {
    const int dist = std::max(std::abs(*y - y1), std::abs(*x - x1)) + 1;
    const int dy = std::abs(y2 - y1), dx = std::abs(x2 - x1);
    if (dy == 0 && dx == 0) return;
    if (dy > dx) {
        const int shift = (dist * dx + (dy - 1) / 2) / dy;
        *x = x2 < x1 ? x1 - shift : x1 + shift;
        *y = y2 < y1 ? y1 - dist : y1 + dist;
    } else {
        const int shift = (dist * dy + (dx - 1) / 2) / dx;
        *y = y2 < y1 ? y1 - shift : y1 + shift;
        *x = x2 < x1 ? x1 - dist : x1 + dist;
    }
}

bool has_clear_projection(int y1, int x1, int y2, int x2) {
    path_grid path[projection_path_capacity];
    const int range = projection_range != 0 ? projection_range : 18;
    const int n = trace_projection_path(path, range, y1, x1, y2, x2, 0);
    return n > 0 && path[n - 1].row == y2 && path[n - 1].column == x2;
}

bool pick_random_nearby_grid(int* y, int* x, int y0, int x0, int d) {
    for (int draw = 0; draw < nearby_grid_draws; ++draw) {
        const int ny = y0 - d + static_cast<int>(random_below(2 * d + 1));
        const int nx = x0 - d + static_cast<int>(random_below(2 * d + 1));
        if (ny <= 0 || ny >= level_height - 1 || nx <= 0 || nx >= level_width - 1) continue;
        if (d > 1 && grid_distance(y0, x0, ny, nx) > d) continue;
        if (!grids_in_sight(y0, x0, ny, nx)) continue;
        *y = ny;
        *x = nx;
        return true;
    }
    // The centre always qualifies when it lies inside the border.
    if (y0 <= 0 || y0 >= level_height - 1 || x0 <= 0 || x0 >= level_width - 1) return false;
    *y = y0;
    *x = x0;
    return true;
}
