// Lighting and darkening the room the player stands in: a flood fill lists
// the room's grids (and open ground next to it within 18 grids, but no
// corridor) in the level's temporary grid list, then a pass lights or
// darkens the listed grids and their border.
#pragma once

// Offers one grid to the fill: listed unless on the level's edge, already
// listed, or the list is full; a grid outside a room also not with
// only_room, when it is wall-like, farther than 18 grids from the player, or
// looks like a corridor.
void add_room_grid(int row, int col, bool only_room);
// Lights the room around the grid: newly lit monsters may wake.
void light_room_at(int row, int col);
// Darkens the room around the grid; nothing when the grid is not in a room.
// Dark floor is forgotten unless the player's own light still shows it.
void darken_room_at(int row, int col);

// Weak light of the damage and radius around the player, then the room is
// lit; always true.
bool light_area_spell(int damage, int radius);
// Weak darkness of radius 3 around the player, then the room is darkened;
// always true.
bool darken_area_spell();
