// Whether the player can walk from the start to a way on: the level's
// builders join their rooms by tunnels that may stop short, rivers, blasts
// and walls may cut a level in pieces, so the piece the player starts in is
// checked and given a staircase when it has none.
#pragma once

// The grids the player can cross on foot: open ground (deep water and lava
// too), doors, rubble and trees.
bool walkable_feature(int feature);

// Whether the level allows a staircase down, and one up.
bool level_allows_down_stairs();
bool level_allows_up_stairs();

// Makes sure the player can reach a staircase down (or, where the level
// allows none, one up) by walking: when the piece of the level around the
// player has none, one is put on a free floor grid of it. False when that
// piece has no such grid.
bool make_stairs_reachable();
