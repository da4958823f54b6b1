#include "world/generation/underground_arcade.h"

#include "world/generation/basic_rooms.h"

bool build_underground_arcade() { return build_plain_room(); }
