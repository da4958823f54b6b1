// What a projection does to the terrain of a grid: doors, traps, walls,
// light and darkness, runes and stone.
#pragma once

// Changes the grid by the effect type; the damage does not matter. True
// when the player noticed anything.
bool projection_hit_grid(int row, int col, int type);
