// The level's monster list. Only what the map files use so far.
#pragma once
#include <cstdint>

// Status bits of a clone and of a pet.
constexpr uint32_t status_clone = 0x400000;
constexpr uint32_t status_pet = 0x800000;

// Removes the monster standing on the grid, if any (so far only its record
// and the grid are cleared).
void remove_monster_at_grid(int row, int column);
