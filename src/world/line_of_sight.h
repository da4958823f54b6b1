// Distance, line of sight and the player's sight of a grid: the geometry that
// every subsystem shares. A grid blocks when its feature is wall-like.
#pragma once
#include <array>
#include <cstdint>

#include "world/cave_grid.h"

// The larger of two axis differences plus half the smaller (rounded down):
// the quick estimate of a distance.
constexpr int approximate_distance(int dy, int dx) {
    dy = dy < 0 ? -dy : dy;
    dx = dx < 0 ? -dx : dx;
    return dy > dx ? dy + dx / 2 : dx + dy / 2;
}

namespace distance_detail {
// Integer Newton steps from d towards the square root of s; d never
// reaches 0. In the narrower type where the squares fit, whose division is
// the quicker.
template <class T>
constexpr T newton_root(T s, T d) {
    for (T c = (s - d * d) / (2 * d); c != 0; c = (s - d * d) / (2 * d)) d += c;
    return d;
}
}  // namespace distance_detail

// The distance of two grids dy rows and dx columns apart (both >= 0).
constexpr int axis_grid_distance(int dy, int dx) {
    const int d = approximate_distance(dy, dx);
    if (dy == 0 || dx == 0) return d;
    // Every distance on a level: both differences below 2^14, so that the
    // sum of squares and every step stay within 32 bits.
    if (dy < (1 << 14) && dx < (1 << 14)) return distance_detail::newton_root<int32_t>(dy * dy + dx * dx, d);
    return static_cast<int>(distance_detail::newton_root<int64_t>(int64_t(dy) * dy + int64_t(dx) * dx, d));
}

// Every distance within a level's size, worked out once: the monsters'
// searches ask for hundreds a turn.
using grid_distance_row = std::array<uint8_t, cave_column_count>;
extern const std::array<grid_distance_row, cave_row_count> grid_distances;

// Distance in grids: the quick estimate refined towards the true length of
// the line, so that it is within one grid of it (mostly above).
inline int grid_distance(int y1, int x1, int y2, int x2) {
    const int dy = y1 < y2 ? y2 - y1 : y1 - y2, dx = x1 < x2 ? x2 - x1 : x1 - x2;
    if (dy < cave_row_count && dx < cave_column_count) return grid_distances[dy][dx];
    return axis_grid_distance(dy, dx);
}

namespace line_detail {
// The sloped line in terms of its major axis a (which steps every grid, from
// a1 to a2 by sa) and minor axis b (from b1 by sb); blocked(a, b) tests a
// grid. The fraction q tells when the line crosses into the next minor row;
// exactly through a corner, the grid beside it is not tested.
template <class Blocked>
bool slope_clear(int a1, int b1, int a2, int sa, int sb, int major, int minor, Blocked blocked) {
    const int half = major * minor, whole = 2 * half;
    int q = minor * minor;
    const int m = 2 * q;
    int ta = a1 + sa, tb = b1;
    if (q == half) {
        tb += sb;
        q -= whole;
    }
    while (ta != a2) {
        if (blocked(ta, tb)) return false;
        q += m;
        if (q > half) {
            tb += sb;
            if (blocked(ta, tb)) return false;
            q -= whole;
        } else if (q == half) {
            tb += sb;
            q -= whole;
        }
        ta += sa;
    }
    return true;
}
}  // namespace line_detail

// Whether the line of sight between two grids is open when blocks(y, x)
// tells which grids stop it: only the grids strictly between are tested,
// and neighbours always see each other.
template <class Blocks>
bool line_is_open(int y1, int x1, int y2, int x2, Blocks blocks) {
    const int dy = y2 - y1, dx = x2 - x1;
    const int ay = dy < 0 ? -dy : dy, ax = dx < 0 ? -dx : dx;
    if (ax < 2 && ay < 2) return true;

    if (dx == 0) {
        const int step = dy > 0 ? 1 : -1;
        for (int y = y1 + step; y != y2; y += step)
            if (blocks(y, x1)) return false;
        return true;
    }
    if (dy == 0) {
        const int step = dx > 0 ? 1 : -1;
        for (int x = x1 + step; x != x2; x += step)
            if (blocks(y1, x)) return false;
        return true;
    }

    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    if (ax == 1 && ay == 2 && !blocks(y1 + sy, x1)) return true;
    if (ay == 1 && ax == 2 && !blocks(y1, x1 + sx)) return true;

    if (ax >= ay)
        return line_detail::slope_clear(x1, y1, x2, sx, sy, ax, ay, [&](int a, int b) { return blocks(b, a); });
    return line_detail::slope_clear(y1, x1, y2, sy, sx, ay, ax, [&](int a, int b) { return blocks(a, b); });
}

// Line of sight between two grids; only the wall-like grids strictly
// between block.
bool grids_in_sight(int y1, int x1, int y2, int x2);

// The player sees the grid now: not blind, and the grid lit by the player's
// light, or in view and glowing or monster-lit (a wall only from its lit side).
bool player_sees_grid(int y, int x);

// The player cannot see his own grid (blind, or standing in the dark).
bool player_grid_unlit();

// Moves (*y, *x), a point on the line from (y1, x1) towards (y2, x2), one step
// further along it; a missile that flies past its target goes this way.
void extend_line_point(int* y, int* x, int y1, int x1, int y2, int x2);

// A projection from the first grid reaches the second (range projection_range,
// or 18); a target inside a wall counts as reached when the path ends on it.
bool has_clear_projection(int y1, int x1, int y2, int x2);

// A random grid within distance d of (y0, x0), inside the level's border and
// in line of sight of the centre, into (*y, *x). False, leaving them, when
// none turned up in a bounded number of draws (a centre on the border with d
// 0 has none at all).
bool pick_random_nearby_grid(int* y, int* x, int y0, int x0, int d);
