// The colour of each attribute, which the colour editor changes and "V:"
// preference lines set, and the names of the sixteen text colours.
#pragma once
#include <cstdint>

#include "foundation/colour_codes.h"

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

// The names of colours 0..15 in the editors and the knowledge screens.
extern const char* const colour_names[colour_code_count];
