#include "world/field_of_view.h"

#include <algorithm>

#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// While the scan runs, the grids it puts in view carry the working mark
// instead of grid_in_view, which still tells the view before: the grids
// that come into view and those that leave it are then found in one pass
// over each list.
constexpr uint16_t grid_in_new_view = grid_marked;

inline void add_to_view(int y, int x, uint16_t bits) {
    // The scan's geometry keeps the view below the list's capacity.
    if (append_grid(view_rows, view_cols, view_count, y, x)) cave_rows[y][x].cell_info |= bits;
}

inline bool blocks(int y, int x) { return wall_like(cave_rows[y][x].cell_feature); }

// From the player along (sy, sx) for up to limit grids, each seen easily; a
// wall-like grid is added and ends the ray. The d of that wall, or limit + 1.
int scan_ray(int sy, int sx, int limit) {
    for (int d = 1; d <= limit; ++d) {
        const int y = player_row + sy * d, x = player_col + sx * d;
        if (!grid_in_level(y, x)) break;
        add_to_view(y, x, grid_in_new_view | grid_view_seen);
        if (blocks(y, x)) return d;
    }
    return limit + 1;
}

// One half-octant strip at ring n: m grids going (my, mx) from the grid n
// steps out along both (my, mx) and the side (sy, sx), each checked against
// the two grids before it towards the player. The strip's next limit.
int scan_strip(int n, int m, int limit, int my, int mx, int sy, int sx) {
    const int by = player_row + n * (my + sy), bx = player_col + n * (mx + sx);
    int k = n;
    for (int d = 1; d <= m; ++d) {
        const int y = by + d * my, x = bx + d * mx;
        if (!check_view_grid(y, x, y - my - sy, x - mx - sx, y - my, x - mx)) {
            k = n + d;
        } else if (n + d >= limit) {
            break;
        }
    }
    return k + 1;
}

}  // namespace

bool check_view_grid(int y, int x, int y1, int x1, int y2, int x2) {
    const grid_cell& g1 = cave_rows[y1][x1];
    const grid_cell& g2 = cave_rows[y2][x2];
    const bool open1 = !wall_like(g1.cell_feature), open2 = !wall_like(g2.cell_feature);
    if (!open1 && !open2) return true;
    const bool seen1 = open1 && (g1.cell_info & grid_in_new_view), seen2 = open2 && (g2.cell_info & grid_in_new_view);
    if (!seen1 && !seen2) return true;
    const bool wall = blocks(y, x);
    const bool easy1 = seen1 && (g1.cell_info & grid_view_seen), easy2 = seen2 && (g2.cell_info & grid_view_seen);
    if (easy1 && easy2) {
        add_to_view(y, x, grid_in_new_view | grid_view_seen);
        return wall;
    }
    if (easy1 || (seen1 && seen2)) {
        add_to_view(y, x, grid_in_new_view);
        return wall;
    }
    if (wall) {
        add_to_view(y, x, grid_in_new_view);
        return true;
    }
    if (grids_in_sight(player_row, player_col, y, x)) {
        add_to_view(y, x, grid_in_new_view);
        return false;
    }
    return true;
}

void recompute_field_of_view() {
    const bool reduced = current_depth == 0 && view_reduce_view;
    const int full = reduced ? 10 : 20, over = reduced ? 15 : 30;
    const int py = player_row, px = player_col;

    // The view before, kept in the temporary list while the scan refills
    // the view list.
    const int old_count = view_count;
    std::copy(view_rows, view_rows + old_count, temp_rows);
    std::copy(view_cols, view_cols + old_count, temp_cols);
    temp_count = static_cast<int16_t>(old_count);
    view_count = 0;
    add_to_view(py, px, grid_in_new_view | grid_view_seen);

    const int diagonal = full * 2 / 3;
    scan_ray(1, 1, diagonal);
    scan_ray(1, -1, diagonal);
    scan_ray(-1, 1, diagonal);
    scan_ray(-1, -1, diagonal);
    const int south = scan_ray(1, 0, full);
    const int north = scan_ray(-1, 0, full);
    const int east = scan_ray(0, 1, full);
    const int west = scan_ray(0, -1, full);

    // Each half-octant strip starts where its axis ray stopped.
    int south_east = south, south_west = south, north_east = north, north_west = north;
    int east_south = east, east_north = east, west_south = west, west_north = west;
    const int ymax = level_height - 1, xmax = level_width - 1;
    for (int n = 1; n <= over / 2; ++n) {
        int z = std::min(over - n * 2, full - n);
        while (z + n + n / 2 > full) --z;

        if (py + n < ymax) {
            const int m = std::min(z, ymax - (py + n));
            if (px + n <= xmax && n < south_east) south_east = scan_strip(n, m, south_east, 1, 0, 0, 1);
            if (px - n >= 0 && n < south_west) south_west = scan_strip(n, m, south_west, 1, 0, 0, -1);
        }
        if (py - n > 0) {
            const int m = std::min(z, py - n);
            if (px + n <= xmax && n < north_east) north_east = scan_strip(n, m, north_east, -1, 0, 0, 1);
            if (px - n >= 0 && n < north_west) north_west = scan_strip(n, m, north_west, -1, 0, 0, -1);
        }
        if (px + n < xmax) {
            const int m = std::min(z, xmax - (px + n));
            if (py + n <= ymax && n < east_south) east_south = scan_strip(n, m, east_south, 0, 1, 1, 0);
            if (py - n >= 0 && n < east_north) east_north = scan_strip(n, m, east_north, 0, 1, -1, 0);
        }
        if (px - n > 0) {
            const int m = std::min(z, px - n);
            if (py + n <= ymax && n < west_south) west_south = scan_strip(n, m, west_south, 0, -1, 1, 0);
            if (py - n >= 0 && n < west_north) west_north = scan_strip(n, m, west_north, 0, -1, -1, 0);
        }
    }

    // Grids new to the view are remembered and redrawn, in the order of the
    // list, before those that left it are redrawn, as grids drawn with random
    // glyphs (hallucination, shimmering monsters) need.
    for (int i = 0; i < view_count; ++i) {
        const int y = view_rows[i], x = view_cols[i];
        grid_cell& grid = cave_rows[y][x];
        if (grid.cell_info & grid_in_view) {
            // Still in view: the mark stays until the old list is walked.
            grid.cell_info &= static_cast<uint16_t>(~grid_view_seen);
            continue;
        }
        grid.cell_info = static_cast<uint16_t>((grid.cell_info | grid_in_view) & ~(grid_in_new_view | grid_view_seen));
        remember_seen_grid(y, x);
        redraw_grid(y, x);
    }
    for (int i = 0; i < old_count; ++i) {
        const int y = temp_rows[i], x = temp_cols[i];
        grid_cell& grid = cave_rows[y][x];
        if (grid.cell_info & grid_in_new_view) {
            grid.cell_info &= static_cast<uint16_t>(~grid_in_new_view);
        } else {
            grid.cell_info &= static_cast<uint16_t>(~grid_in_view);
            redraw_grid(y, x);
        }
    }
    temp_count = 0;
}

void clear_view_and_redraw() { forget_set(view_rows, view_cols, &view_count, grid_in_view, true); }
