#include "world/field_of_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// What the scan learns of each grid it puts in view is kept beside the
// level, in a box around the player that the view never leaves (20 grids
// along either axis), rather than in the grids' info bits: grid_in_view
// goes on telling the view before until the scan is done, the grids that
// leave the view are found without touching the others, and no working bit
// is left to clear in the grids.
constexpr int view_reach = 20;
constexpr int scan_box_size = 2 * view_reach + 1;
// Not a character type, so that writing a mark is not taken to change
// anything else.
enum scan_mark_bits : uint8_t {
    scan_in_view = 0x1,  // put in view by this scan
    scan_open = 0x2,     // and not wall-like
    scan_easy = 0x4,     // seen easily
};
scan_mark_bits scan_marks[scan_box_size * scan_box_size];
int scan_top, scan_left;

// The grids new to the view, as indices into the view list, in its order;
// then those that left it, as indices into the old list.
int16_t entering_view[view_capacity];
int entering_count;

// The view list's length while the scan fills it, in a plain int, so that
// writing the list's 16-bit entries is not taken to change it.
int scan_count;

inline int mark_index(int y, int x) { return (y - scan_top) * scan_box_size + (x - scan_left); }

// Whether the scan put (y, x) in view; false too outside the box.
inline bool put_in_view(int y, int x) {
    const unsigned row = static_cast<unsigned>(y - scan_top), col = static_cast<unsigned>(x - scan_left);
    const bool inside = (row < scan_box_size) & (col < scan_box_size);
    return inside & ((scan_marks[inside ? row * scan_box_size + col : 0] & scan_in_view) != 0);
}

// Puts the grid at (y, x), whose mark is at index at, in the view list, seen
// easily or not; one not in view before comes into it now and is noted to
// be remembered and redrawn after the scan.
inline void add_to_view(grid_cell& grid, int y, int x, int at, bool wall, bool easy) {
    // The scan's geometry keeps the view below the list's capacity.
    if (scan_count >= view_capacity) return;
    view_rows[scan_count] = static_cast<int16_t>(y);
    view_cols[scan_count] = static_cast<int16_t>(x);
    ++scan_count;
    scan_marks[at] = static_cast<scan_mark_bits>(scan_in_view | (wall ? 0 : scan_open) | (easy ? scan_easy : 0));
    if (!(grid.cell_info & grid_in_view)) {
        grid.cell_info |= grid_in_view;
        entering_view[entering_count++] = static_cast<int16_t>(scan_count - 1);
    }
}

inline bool seen_through(scan_mark_bits m) { return (m & (scan_in_view | scan_open)) == (scan_in_view | scan_open); }

// The scan's step at (y, x), whose mark is at index at and the marks of its
// two grids towards the player at at - near1 and at - near2 (check_view_grid).
inline bool view_step(int y, int x, int at, int near1, int near2) {
    // Seen: put in view by this scan and not wall-like; a wall-like grid
    // sees nothing beyond it.
    const scan_mark_bits m1 = scan_marks[at - near1], m2 = scan_marks[at - near2];
    const bool seen1 = seen_through(m1), seen2 = seen_through(m2);
    if (!seen1 && !seen2) return true;
    grid_cell& grid = cave_rows[y][x];
    const bool wall = wall_like(grid.cell_feature);
    const bool easy1 = seen1 && (m1 & scan_easy), easy2 = seen2 && (m2 & scan_easy);
    if (easy1 && easy2) {
        add_to_view(grid, y, x, at, wall, true);
        return wall;
    }
    if (easy1 || (seen1 && seen2)) {
        add_to_view(grid, y, x, at, wall, false);
        return wall;
    }
    if (wall) {
        add_to_view(grid, y, x, at, wall, false);
        return true;
    }
    if (grids_in_sight(player_row, player_col, y, x)) {
        add_to_view(grid, y, x, at, wall, false);
        return false;
    }
    return true;
}

// From the player along (sy, sx) for up to limit grids, each seen easily; a
// wall-like grid is added and ends the ray. The d of that wall, or limit + 1.
int scan_ray(int sy, int sx, int limit) {
    for (int d = 1; d <= limit; ++d) {
        const int y = player_row + sy * d, x = player_col + sx * d;
        if (!grid_in_level(y, x)) break;
        grid_cell& grid = cave_rows[y][x];
        const bool wall = wall_like(grid.cell_feature);
        add_to_view(grid, y, x, mark_index(y, x), wall, true);
        if (wall) return d;
    }
    return limit + 1;
}

// One half-octant strip at ring n: m grids going (my, mx) from the grid n
// steps out along both (my, mx) and the side (sy, sx), each checked against
// the two grids before it towards the player. The strip's next limit.
int scan_strip(int n, int m, int limit, int my, int mx, int sy, int sx) {
    const int by = player_row + n * (my + sy), bx = player_col + n * (mx + sx);
    // Marks step by these along the strip, and lie these far back towards
    // the player for the two grids before.
    const int step = my * scan_box_size + mx, near1 = step + sy * scan_box_size + sx, near2 = step;
    int at = mark_index(by, bx), k = n;
    for (int d = 1; d <= m; ++d) {
        at += step;
        if (!view_step(by + d * my, bx + d * mx, at, near1, near2)) {
            k = n + d;
        } else if (n + d >= limit) {
            break;
        }
    }
    return k + 1;
}

}  // namespace

bool check_view_grid(int y, int x, int y1, int x1, int y2, int x2) {
    const int at = mark_index(y, x);
    scan_count = view_count;
    const bool blocked = view_step(y, x, at, at - mark_index(y1, x1), at - mark_index(y2, x2));
    view_count = static_cast<int16_t>(scan_count);
    return blocked;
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
    scan_count = 0;
    std::memset(scan_marks, 0, sizeof scan_marks);
    scan_top = py - view_reach;
    scan_left = px - view_reach;
    entering_count = 0;
    add_to_view(cave_rows[py][px], py, px, mark_index(py, px), wall_like(cave_rows[py][px].cell_feature), true);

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

    view_count = static_cast<int16_t>(scan_count);

    // Grids new to the view are remembered and redrawn, in the order of the
    // list, before those that left it are redrawn, as grids drawn with random
    // glyphs (hallucination, shimmering monsters) need.
    for (int i = 0; i < entering_count; ++i) {
        const int y = view_rows[entering_view[i]], x = view_cols[entering_view[i]];
        remember_seen_grid(y, x);
        redraw_grid(y, x);
    }
    // Those that left it, gathered first without a branch on each, whose
    // outcome the walk of the old list could not foresee.
    int leaving_count = 0;
    for (int i = 0; i < old_count; ++i) {
        const int y = temp_rows[i], x = temp_cols[i];
        entering_view[leaving_count] = static_cast<int16_t>(i);
        leaving_count += !put_in_view(y, x);
    }
    for (int i = 0; i < leaving_count; ++i) {
        const int y = temp_rows[entering_view[i]], x = temp_cols[entering_view[i]];
        cave_rows[y][x].cell_info &= static_cast<uint16_t>(~grid_in_view);
        redraw_grid(y, x);
    }
    temp_count = 0;
}

void clear_view_and_redraw() { forget_set(view_rows, view_cols, &view_count, grid_in_view, true); }
