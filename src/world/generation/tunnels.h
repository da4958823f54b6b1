// The tunnels that join the rooms' centres and the doors the builder, the
// rooms and the vaults make. Tunnels only record grids in the generation
// state; the builder then turns them into floor and doors.
#pragma once

// A biased random walk from the start towards the end, at most 2000 steps,
// breaking into rooms through their outer walls and stopping early at a
// corridor far enough from its start.
void dig_tunnel(int start_row, int start_column, int end_row, int end_column);

// A tunnel by midpoint subdivision: pieces no longer than the cutoff are
// drawn as lines of the style. False when it stopped early on open floor.
bool dig_fractal_tunnel(int start_column, int start_row, int end_column, int end_row, int style, int cutoff);

// A straight (style 1) or L-shaped (style 2) piece of tunnel, routed around
// solid walls; *ok is cleared when the rerouting goes too deep.
void draw_tunnel_line(int start_column, int start_row, int end_column, int end_row, int style, int depth,
                      bool* ok);

// One tunnel grid: records rock, breaks outer walls where piercing is allowed,
// and for a solid wall moves the point beside it and returns false.
bool tunnel_step(int* row, int* column, bool may_pierce);

// An open, broken, secret or closed door.
void place_random_door(int row, int column);

// A closed door: 3 in 4 plain, otherwise locked, rarely jammed (and, in
// nightmare mode, now and then the invisible barrier instead).
void place_closed_door_at(int row, int column);
