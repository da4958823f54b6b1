// The four basic rooms: a plain room with now and then a decoration,
// overlapping rectangles, a cross and a room inside a room. Each claims its
// space first and fails only when there is none.
#pragma once

bool build_plain_room();
bool build_overlapping_rooms();
bool build_cross_room();
bool build_inner_room();
