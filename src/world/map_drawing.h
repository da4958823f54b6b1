// Putting map grids on the screen. Only the entry point so far: it draws
// nothing until the grid glyphs and the map panel exist.
#pragma once

// Redraws one map grid when it lies inside the shown panel and the level.
void redraw_grid(int y, int x);
