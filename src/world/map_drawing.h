// Putting map grids on the screen: one grid, the shown panel, the area
// around the player in a sub-window and the projection path while aiming.
// Every glyph comes from grid_glyph; nothing here refreshes the terminal.
#pragma once
#include <cstdint>

// The attribute as the map shows it when tiles are off: white while the
// player is invulnerable or colour is off, else dark grey in wraith form.
uint8_t monochrome_map_attr(uint8_t attr);

// The screen column of map column x (two cells a column in big-tile mode).
int panel_screen_column(int x);

// Puts the current terminal's cursor on map grid (y, x) and makes it usable,
// when that cell lies on the terminal.
void move_cursor_to_grid(int y, int x);

// Draws one glyph at a map grid inside the panel, with no terrain beneath.
void draw_glyph_at_grid(uint8_t attr, char ch, int y, int x);

// Redraws one map grid when it lies inside the shown panel and the level,
// and asks the map sub-windows for a refresh.
void redraw_grid(int y, int x);
// Redraws the whole shown panel; the map area beyond the level is blanked.
void redraw_map();

// The grids around the player, centred in the current (sub-window) terminal;
// outside the level the glyph of feature 0.
void draw_overhead_subwindow();

// With display_path on, redraws the map and marks the projection path from
// the player to (y, x) with '*': past the target in dark grey, up to the
// first remembered wall.
void draw_target_path(int y, int x);
