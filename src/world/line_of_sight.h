// Distance, line of sight and the player's sight of a grid: the geometry that
// every subsystem shares. A grid blocks when its feature is wall-like.
#pragma once

// The larger of two axis differences plus half the smaller (rounded down):
// the quick estimate of a distance.
constexpr int approximate_distance(int dy, int dx) {
    dy = dy < 0 ? -dy : dy;
    dx = dx < 0 ? -dx : dx;
    return dy > dx ? dy + dx / 2 : dx + dy / 2;
}

// Distance in grids: the quick estimate refined towards the true length of
// the line, so that it is within one grid of it (mostly above).
int grid_distance(int y1, int x1, int y2, int x2);

// Line of sight between two grids; only the grids strictly between block.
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
