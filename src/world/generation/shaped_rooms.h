// Caves, lakes and shaped rooms: the level-wide cave and lake from one
// height map over the whole level, and the fractal cave, round, blob, lake
// and big patterned rooms. Each room claims its space first and fails only
// when there is none; a height map that keeps failing to fill gives way,
// after a bounded number of tries, to plain ground (a plain room in the
// room's space, the rock left as it is on a level).
#pragma once

// The whole level as one cave: floor where the heights are low.
void make_cave_level();
// The whole level as one lake of the kind (height_map.h); any other kind is
// refused with a note.
void make_lake_level(int kind);

bool build_fractal_cave_room();
bool build_round_room();
bool build_blob_room();
bool build_lake_room();
bool build_big_patterned_room();

// Marks a room from the grid outwards over floor within the bounds; the
// granite around the floor becomes its outer wall.
void flood_room_marks(int column, int row, bool lit, int left, int top, int right, int bottom);

// A 3 x 3 chamber of inner wall with a secret door around the grid.
void build_inner_chamber(int column, int row);
