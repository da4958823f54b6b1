// The random extra powers that ego types, a few kinds and some fixed
// artifacts receive when made. Each adds one ability the object does not have
// yet to its extra flag words (nothing when it has them all).
#pragma once

#include "objects/object_record.h"

// One of the useful lesser powers (feather fall, light, see invisible, slow
// digestion, regeneration, free action, hold life).
void add_extra_power(object_record* object);
// One resistance beyond the four elements: poison, fear, light, dark,
// blindness, confusion, sound, shards, nether, nexus, chaos, disenchantment.
void add_high_resist(object_record* object);
// Poison or one of the four elements.
void add_poison_or_base_resist(object_record* object);
// One of the rarest resistances: light, dark, sound, shards, nether, nexus,
// chaos, disenchantment.
void add_rare_resist(object_record* object);
// Any resistance: the four elements or a high one.
void add_mixed_resist(object_record* object);
// One of the six stats, raised by the object's pval.
void add_stat_plus(object_record* object);
// One of the five elemental brands.
void add_random_brand(object_record* object);
// One of the slays of a kind of monster.
void add_random_slay(object_record* object);
// The special armours' resistances: one or more (each time 1 in 2 more) of a
// rarer resistance, three times in four, or poison or an element.
void add_armour_resists(object_record* object);
