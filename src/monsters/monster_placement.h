// Placing monsters on the level. Only the entry points so far: they place
// nothing until the monster subsystem fills them.
#pragma once
#include <cstdint>

// The monster-list index of the monster placed last, 0 none.
extern int16_t last_placed_monster;

// A monster of the race on the grid; true when placed.
bool put_monster_at(int row, int column, int race, bool asleep, bool friendly, bool pet);
// A monster drawn for monster_making_level on the grid; true when placed.
bool put_random_monster_at(int row, int column, bool asleep);
