// Putting map grids on the screen. Only the entry points so far: they draw
// nothing until the grid glyphs and the map panel exist.
#pragma once

// Redraws one map grid when it lies inside the shown panel and the level.
void redraw_grid(int y, int x);
// Redraws the whole shown panel.
void redraw_map();
