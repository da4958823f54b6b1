// The current level's globals.
#pragma once
#include <cstdint>

// The current dungeon level; 0 is the town or the wilderness.
extern int16_t current_depth;
