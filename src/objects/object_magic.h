// How magical a newly made object is: the magic power rolled from the object
// level, the enchantment of each class of object, ego types and their extra
// powers, and the note the peeking cheat shows for what was made.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// Adds bonuses, egos and artifacts fitting the level (capped at 39) to an
// object made by init_object_from_kind. The good and great flags force the
// power up, cursed turns it bad; fixed artifacts are tried only with
// allow_artifacts and are marked created when one is made.
void add_magic_to_object(object_record* object, int level, bool allow_artifacts, bool good,
                         bool great, bool cursed);

// The basic enchantment amount for the level (capped at 39): about
// maximum x level / 40, spread by a quarter of the maximum; 0..maximum.
int roll_magic_bonus(int maximum, int level);

// An ego type worn in the slot, of the quality asked for, no deeper than the
// level, drawn by weight 240 / rarity; 0 when none qualifies or every weight
// is 0.
uint8_t choose_ego_type(int slot, bool good, int level);

// Bonuses, egos and the class's own extras at a power of -3..2.
void enchant_weapon_or_ammo(object_record* object, int level, int power);
void enchant_armour(object_record* object, int level, int power);
void enchant_ring_or_amulet(object_record* object, int level, int power);
// Chests, figures, statues, corpses, lights and devices.
void enchant_other_object(object_record* object);

// While the peeking cheat is on, says what was made: a fixed artifact, a
// random artifact, an ego item or anything else.
void announce_created_object(const object_record* object);
