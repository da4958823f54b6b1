// The player's field of view, kept up to date incrementally: each update
// memorises and redraws only the grids that came into or left the view.
#pragma once

// Rebuilds the view list (grid_in_view) around the player: 20 grids along
// the axes and 13 along the diagonals, 10 and 6 on the surface with
// view_reduce_view.
void recompute_field_of_view();

// One step of the view scan: puts (y, x) in view when the two grids between
// it and the player that the scan has handled, (y1, x1) and (y2, x2), let
// the player see it. True when the grid blocks the strip beyond it.
bool check_view_grid(int y, int x, int y1, int x1, int y2, int x2);

// Takes every grid out of the view and redraws it; the view list is emptied.
void clear_view_and_redraw();
