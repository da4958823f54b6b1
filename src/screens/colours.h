// The colour of each attribute. Only the table so far; the colour editor and
// its preference lines come with the screens that use them.
#pragma once
#include <cstdint>

struct colour_entry {
    uint8_t kind; // the index in the 16-colour palette of Windows
    uint8_t red, green, blue;
};

constexpr int colour_count = 256;
// Entries 0..15 start as the sixteen named colours (0 black, 1 white, 2 slate,
// 3 orange, 4 red, 5 green, 6 blue, 7 umber, 8 dark grey, 9 light grey,
// 10 violet, 11 yellow, 12 light red, 13 light green, 14 light blue, 15 light
// umber); the rest are black.
extern colour_entry colour_table[colour_count];
