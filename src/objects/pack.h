// The carried objects: pack slots, the overflow slot and the equipment.
#pragma once

#include "objects/object_record.h"

constexpr int pack_slot_count = 23;     // slots 0..22 in pack order
constexpr int pack_overflow_slot = 23;
constexpr int equipment_first_slot = 24; // 24..35
constexpr int carried_slot_count = 36;

// carried_slot_count records, zero-filled at start-up.
extern object_record* pack_objects;

extern int16_t pack_count;      // objects in slots 0..23
extern int16_t equipment_count; // filled equipment slots

// The pack passes of the pending work: combining stacks and reordering. Both
// leave the pack as it is until stacking and the pack order exist.
void merge_pack_stacks();
void sort_pack();
