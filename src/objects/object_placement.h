// The makers that put things on a level: random objects for the object
// level, gold, a batch of fine objects, the drop that finds a floor grid for
// any object, and hidden floor traps.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// When non-zero, gold is always of this coin kind (capped at 17).
extern int16_t coin_kind_override;

// The trap features a hidden trap may turn out to be; the first is the trap
// door.
constexpr int trap_kind_count = 17;
extern const uint8_t trap_kind_list[trap_kind_count];

// Makes a random object for object_making_level in the record: good objects
// come from the worthy kinds ten levels deeper, and 1 in 10 of them (1 in
// 1000 of the others) may be a special artifact. False when no kind could be
// drawn.
bool create_random_object(object_record* object, bool good, bool great);
// The last touches of an object made with its magic: spikes and ammunition
// that are no artifact come in stacks of 6..42, and the peeking cheat tells
// of one from deeper than the level.
void finish_made_object(object_record* object);

// A random object on an empty floor grid inside the level's border.
void put_random_object_at(int row, int column, bool good, bool great);

// Remakes the object as gold worth about its coin kind's cost by the object
// level; false, leaving the record, when the coin kind is not in the table.
bool create_gold_object(object_record* object);

// Gold on an empty floor grid (lava and water too) inside the border.
void put_gold_at(int row, int column);

// Drops a copy of the object near the grid: it may break first (chance in
// percent; -1 never, and artifacts never break), then lands on the best
// floor grid in sight within distance² 10, merging with a stack that takes
// it. Lava burns staffs, wands and scrolls and water swallows rings.
// Artifacts with no floor near bounce about the level. The object-list index
// where it ended, 0 when it was lost.
int16_t drop_object_near_grid(const object_record* object, int breakage_chance, int row, int column);

// Count good objects (great when asked) dropped near the grid; with known,
// each is identified and its kind made aware.
void drop_fine_objects_near(int row, int column, int count, bool great, bool known);

// A hidden trap on an empty floor grid with no monster, inside the border.
void put_hidden_trap_at(int row, int column);

// A hidden trap becomes one of the trap kinds; never a trap door in the
// arena, on a quest level or on the deepest level.
void reveal_trap_kind_at(int row, int column);
