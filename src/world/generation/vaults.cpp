#include "world/generation/vaults.h"

#include "world/generation/basic_rooms.h"

bool build_small_vault() { return build_plain_room(); }

bool build_large_vault() { return build_plain_room(); }
