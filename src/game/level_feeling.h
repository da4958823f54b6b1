// How the current level feels: the danger of its monsters and the worth of
// its objects as one feeling code, and the world tick's look at it once the
// player has been on the level long enough.
#pragma once

// The feeling code 1..10: 1 a special object, 2 the deadliest level, down
// to 10 the dullest; 0 on the surface.
int compute_level_danger_feeling();

// Monsters on the grids around the monster's own (the first seven of the
// neighbour steps, inside the level's edge).
int count_adjacent_monsters(int index);

// Every game turn on a dungeon level: after a delay that shortens with
// depth and perception, a new feeling is told once it changed.
void update_level_feeling();
