// Acting on the pickup rules: the inscription a rule gives, the walk-on
// pickup, the destroy decision with the simple-destruction options, and the
// pass that destroys what was marked.
#pragma once

#include "objects/object_record.h"

// A copy of the last object marked for destruction; kind 0 before the first.
extern object_record last_destroyed_object;

// The rules acting on a carried slot (reference >= 0) or a floor object
// (minus its index): its rule's inscription when it has none, and with
// apply_destroy the destroy decision for the floor and the pack slots 0..23
// (never for equipment).
void apply_pickup_rules(int reference, bool apply_destroy);

// The rules' pickup, question and destruction for each object of the pile
// on the grid, before the player is told what lies there.
void pickup_items_by_rules(int row, int column);

// Marks the object for destruction when the rule found for it (an index, or
// -1 for none) or the simple-destruction options ask for it; an artifact is
// named as indestructible instead.
void auto_destroy_decision(object_record* object, int rule_index);

// Destroys the marked carried objects, then the marked ones of the pile
// under the player, naming each.
void destroy_marked_items();
