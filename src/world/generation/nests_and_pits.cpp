#include "world/generation/nests_and_pits.h"

#include "world/generation/basic_rooms.h"

bool build_nest() { return build_plain_room(); }

bool build_pit() { return build_plain_room(); }
