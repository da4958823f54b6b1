/*
 * Checks derive_lighting_glyphs, which takes a normal glyph in entry 0 of two parallel arrays and
 * fills entry 1 with its lit form and entry 2 with its dark one. Text changes colour and keeps its
 * character; a tile does the reverse.
 */
#include <gtest/gtest.h>

#include "world/grid_glyphs.h"

TEST(LightingGlyphs, TextTakesTheLitAndDarkColours) {
    struct { uint8_t colour, lit, dark; } cases[] = {
        {0, 8, 0}, {1, 11, 2}, {7, 15, 4}, {11, 11, 3}, {15, 11, 7},
    };
    for (const auto& c : cases) {
        // 99 is no expected colour, so an entry left unwritten fails.
        uint8_t attr[3] = {c.colour, 99, 99};
        char chars[3] = {'#', 0, 0};
        derive_lighting_glyphs(attr, chars);
        EXPECT_EQ(attr[1], c.lit) << int(c.colour);
        EXPECT_EQ(attr[2], c.dark) << int(c.colour);
        EXPECT_EQ(chars[1], '#');
        EXPECT_EQ(chars[2], '#');
    }
}

// The lit and dark tiles sit two and one columns to the right.
TEST(LightingGlyphs, TileKeepsItsRowAndMovesColumn) {
    uint8_t attr[3] = {0x85, 0, 0};
    char chars[3] = {static_cast<char>(0x90), 0, 0};
    derive_lighting_glyphs(attr, chars);
    EXPECT_EQ(attr[1], 0x85);
    EXPECT_EQ(attr[2], 0x85);
    EXPECT_EQ(static_cast<uint8_t>(chars[1]), 0x92);
    EXPECT_EQ(static_cast<uint8_t>(chars[2]), 0x91);
}
