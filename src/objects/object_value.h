// What objects are worth in gold: the full value, the value of an unknown
// object, the value of abilities beyond an object's base, and the value as
// the player knows it (what stores and listings use).
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// The full value of one item; 0 when its kind (or its artifact or ego) costs
// nothing.
int32_t true_value_of_object(const object_record* object);

// The kind's cost when the kind is aware, else a guess by class.
int32_t base_value_of_unknown_object(const object_record* object);

// The value of the flags the object has beyond its kind and its artifact or
// ego, with p scaling the stat-like ones.
int32_t ability_flag_value(const object_record* object, int32_t p);

// 0 for an object known, or sensed, to be worthless or cursed; otherwise its
// full value when known and its unknown value when not, less the discount.
int32_t known_value_of_object(const object_record* object);
