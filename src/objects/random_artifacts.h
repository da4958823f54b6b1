// Random artifacts: ordinary objects given a random set of powers and a made
// name, the power adders they share with named egos, the theme (bias) that
// makes one artifact's powers hang together, the cursed variant, the
// named-ego upgrade and the thrall ring.
#pragma once

#include "objects/object_record.h"

// Themes of artifact_bias; 0 is none.
enum : int {
    bias_none = 0,
    bias_lightning = 1,
    bias_poison = 2,
    bias_fire = 3,
    bias_cold = 4,
    bias_acid = 5,
    bias_strength = 6,
    bias_intelligence = 7,
    bias_wisdom = 8,
    bias_dexterity = 9,
    bias_constitution = 10,
    bias_charisma = 11,
    bias_priestly = 13,
    bias_necromantic = 14,
    bias_law = 15,
    bias_rogue = 16,
    bias_mage = 17,
    bias_warrior = 18,
    bias_ranger = 19,
};

// The theme the adders lean towards while one object is made; an adder that
// finds none may set one from the power it just added. Every entry point
// below that makes a whole object resets it.
extern int artifact_bias;

// Turns the object into a random artifact: powers, bonuses, the four
// ignore flags, perhaps an activation or a curse, and a name (asked of the
// player, who sees the full description first, when made by a scroll; a
// scroll never makes a cursed one). True.
bool create_artifact(object_record* object, bool made_by_scroll);

// One power each, into the object's extra flags, led by artifact_bias.
// A stat-like power (pval), when the object has no pval yet, is given its
// amount by the caller.
void add_random_plus(object_record* object);
void add_random_resistance(object_record* object);
void add_random_misc(object_record* object);
void add_random_slay_or_brand(object_record* object);

// Negates and deepens the bonuses and adds the curses of a cursed artifact.
void curse_random_artifact(object_record* object);

// Makes an ego weapon or armour a named ego: one more ability, a little
// more bonus, perhaps an activation, and a name. False, leaving the object
// as it was, for a class that takes none or when no ability could be added
// (every one it could draw is already there).
bool add_random_ego_ability(object_record* object);

// Makes the ring of tval 45 sval 53 the cursed thrall ring; false, doing
// nothing, for any other object.
bool create_thrall_ring(object_record* object);
