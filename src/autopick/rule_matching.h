// Which rule of the list applies to an object, and the rule an object would
// make for itself.
#pragma once

#include "autopick/pickup_rules.h"

struct object_record;

// Index of the first rule the object matches, -1 when none; gold never
// matches.
int find_pickup_rule(const object_record* object);

// The name rules are matched against, folded to lower case, into out
// (object_name_size bytes): no count, no flavour, the inscription in braces.
void folded_object_name(char* out, const object_record* object);

// Whether the rule holds for the object, whose name (inscription included)
// is given folded to lower case.
bool pickup_rule_matches(const object_record* object, const autopick_rule* rule, const char* folded_name);

// Of the dragon armours and the rare weapons and armours.
bool is_rare_kind(const object_record* object);

// A rule picking up objects like this one and marking them on the map, as
// far as the player knows the object; its texts are new.
void make_pickup_rule_from_object(autopick_rule* rule, const object_record* object);
