// Object kinds: the lookup of a kind by class and sub-kind, a plain object of
// a kind, and the test of kinds good enough for a good drop.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// The first kind from 1 with that tval and sval; with sval 255 one kind of the
// tval at random, each equally likely. 0 when none ("アイテムがない (%d,%d)" for
// an exact pair; nothing is said for 255).
int16_t kind_index_for_tval_sval(int tval, int sval);

// Makes object a plain object of the kind: its base values, quantity 1,
// worthless when the kind costs nothing, cursed when the kind is CURSED. A
// kind outside the table leaves the record free (all zero).
void init_object_from_kind(object_record* object, int kind);

// Whether a kind is good enough for a good drop (the good-object filter).
bool kind_is_worthy(int kind);
