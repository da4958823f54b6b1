// What the player remembers of the map, and what a map grid looks like now.
#pragma once
#include <cstdint>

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

// Set to -1 before a grid_glyph call to learn how strongly the grid shows
// through when grids are merged: the drawn feature's priority for terrain,
// 20 for an object, 30 for a monster, 31 for the player.
extern int32_t map_glyph_priority;
constexpr int32_t map_priority_object = 20;
constexpr int32_t map_priority_monster = 30;
constexpr int32_t map_priority_player = 31;

// The auto-pickup display mode: while map_pickup_filter (action bits: pick
// up, destroy, leave) is not 0, grid_glyph shows only objects whose rule is
// marked for the map and shares a bit with it, and no monsters; it leaves
// the rule that matched and its object (an object-list index, 0 none) in
// map_pickup_rule and map_pickup_object.
extern uint8_t map_pickup_filter;
extern int32_t map_pickup_rule;
extern int16_t map_pickup_object;

// The glyph to draw for a grid (attr, ch) and the terrain alone beneath it
// (terrain_attr, terrain_char): the remembered or seen feature at its light
// level, the top object the player has seen, a visible monster, the player;
// hallucination draws random monsters and objects.
void grid_glyph(int y, int x, uint8_t* attr, char* ch, uint8_t* terrain_attr, char* terrain_char);
