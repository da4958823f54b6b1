// Kind lookup and plain objects of a kind. Only what the map files use so
// far; the rest joins with the object subsystem.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// The first kind from 1 with that tval and sval; with sval 255 one kind of the
// tval at random. 0 when none ("アイテムがない (%d,%d)" for an exact pair).
int16_t kind_index_for_tval_sval(int tval, int sval);

// Makes object a plain object of the kind (an index below kind_info_count).
void init_object_from_kind(object_record* object, int kind);
