// Caves, lakes and shaped rooms: the level-wide cave and lake, and the
// fractal cave, round, blob, lake and big patterned rooms. So far the
// level-wide kinds leave the level as it is and each room kind builds a
// plain room in its place.
#pragma once

void make_cave_level();
void make_lake_level(int kind);

bool build_fractal_cave_room();
bool build_round_room();
bool build_blob_room();
bool build_lake_room();
bool build_big_patterned_room();
