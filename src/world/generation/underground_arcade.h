// The underground arcade: a block of working shops around a square in a
// dungeon level. So far it builds a plain room in its place.
#pragma once

bool build_underground_arcade();
