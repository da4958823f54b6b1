// What an object's activation does and how it reads: the random activation
// of random artifacts and named egos, the effect of every activation with its
// recharge, and the text the full description shows for it.
#pragma once

#include "objects/object_record.h"

// Draws codes until a row of the table takes one by its chance, then gives
// the object ACTIVATE, that code in xtra2 and no recharge left.
void give_random_activation(object_record* object);

// Carries out the object's activation and sets its recharge. True when it
// took place (the caller spends the turn); false, leaving the recharge
// alone, when the object has no known activation or the player cancelled or
// was refused.
bool run_activation_effect(object_record* object);

// The activation's description, " : " and how often it recharges ("未定義"
// for a code without a row). The text is kept in one buffer that the next
// call overwrites.
const char* activation_description(const object_record* object);

// The activation line of the full description: "なし" without ACTIVATE, else
// the description; "何も起きない", with a message, for a code without a row.
const char* activation_text(const object_record* object);
