// Magic power of made objects. Only the entry point so far.
#pragma once

#include "objects/object_record.h"

// Adds bonuses, egos and artifacts fitting the level to an object made by
// init_object_from_kind.
void add_magic_to_object(object_record* object, int level, bool allow_artifacts, bool good,
                         bool great, bool cursed);
