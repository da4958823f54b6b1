#include "world/generation/shaped_rooms.h"

#include "world/generation/basic_rooms.h"

void make_cave_level() {}

void make_lake_level(int) {}

bool build_fractal_cave_room() { return build_plain_room(); }

bool build_round_room() { return build_plain_room(); }

bool build_blob_room() { return build_plain_room(); }

bool build_lake_room() { return build_plain_room(); }

bool build_big_patterned_room() { return build_plain_room(); }
