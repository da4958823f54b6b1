// Placing objects, gold and floor traps on the level. Only the entry points
// so far: they place nothing until the object subsystem fills them.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// When non-zero, gold is always of this coin kind.
extern int16_t coin_kind_override;

// A random object at object_making_level on the grid.
void put_random_object_at(int row, int column, bool good, bool great);
// A hidden trap on the grid.
void put_hidden_trap_at(int row, int column);
// Remakes object as gold; true.
bool create_gold_object(object_record* object);
// Drops object near the grid (chance -1: it never breaks). The object-list
// index where it ended, 0 when it was lost.
int16_t drop_object_near_grid(const object_record* object, int breakage_chance, int row, int column);
