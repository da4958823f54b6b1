// The underground arcade: a block of shop buildings with working entrances,
// floor streets between them and an open square, in a dungeon level. The
// shops it opens are the stores of the last town, reset as it places them.
#pragma once
#include <cstdint>

// A shop's rectangle in the arcade's own coordinates, inclusive.
struct arcade_shop {
    int32_t top, left, bottom, right;
};

// Room kind 13: false when the shops could not be laid out or there was no
// space.
bool build_underground_arcade();

// Lays out count shops that never touch in a height x width area, into
// shops; false when the shared budget of tries ran out first.
bool place_arcade_shops(int width, int height, int count, arcade_shop* shops);

// The streets around the shops, then the buildings with their entrances,
// the arcade's top-left corner at (top, left).
void draw_arcade_shops(int top, int left, const arcade_shop* shops, const int* stores, int count);
