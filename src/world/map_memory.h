// What the player remembers of the map. Only the memorising rule so far; the
// grid glyphs join with map drawing.
#pragma once

// The light part of seeing a grid: not blind, and the grid lit by the
// player's light, or in view and glowing or monster-lit.
bool player_notices_grid(int y, int x);

struct grid_cell;

// The grid one step from (y, x) towards the player (the grid itself under
// the player): the side a wall is seen from.
const grid_cell& grid_towards_player(int y, int x);

// Every object of the grid's pile gets the seen mark.
void mark_pile_seen(int y, int x);

// Memorises what the player sees at the grid: its objects are marked seen;
// a floor-like grid is memorised when torch-lit with view_torch_grids or
// glowing with view_perma_grids, other open features always, a wall when lit
// or seen from a glowing grid next to it towards the player.
void remember_seen_grid(int y, int x);
