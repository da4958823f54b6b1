// What a monster carries: its load dropped around it, and an object it takes.
#pragma once
#include <cstdint>

struct monster_record;
struct object_record;

// Drops every carried object, in the order of its chain, near the monster's
// grid (never breaking); the monster then carries nothing.
void drop_monster_loot(monster_record& monster);

// The monster takes a copy of the object: merged into a carried stack it fits
// whole, else first on its chain in a new record (handled, off the floor).
// The carried record's index, 0 when the object list is full or the monster
// is not there.
int16_t give_object_to_monster(int index, const object_record* object);
