// The panel: the rectangle of the level that the main terminal shows, right
// of the side panel and below the message line. It scrolls by half screens
// and follows the player; the main terminal's resize and redraw hooks
// rebuild the whole screen.
#pragma once

// Map rows and columns the current terminal shows: its height less the top
// and bottom rows, its width less the side panel's 13 columns and one,
// halved in big-tile mode (each map column takes two cells); 0 when there is
// no room.
int panel_row_count();
int panel_column_count();

// The last shown row and column and the screen shifts, from
// panel_top_row, panel_left_column and the current terminal's size.
void recompute_panel_bounds();

// Moves the panel by dy and dx half screens, clamped to the level, and
// redraws the map; false when nothing moved.
bool scroll_panel(int dy, int dx);

// Moves the panel by half screens once the player comes within 2 rows or 4
// columns of its edge (or keeps the player centred with center_player),
// queuing the map redraw.
void keep_player_in_panel();

// The main terminal's resize hook: once a level exists, a new panel around
// the player and everything recomputed and redrawn.
void main_term_resize_hook();
// The sub-windows' resize hook: once a level exists, the main terminal made
// current and told to re-read its settings, every sub-window's content
// refreshed, the main screen redrawn whole.
void main_term_redraw_hook();
