// What a grid looks like: the lit and dark variants of a feature's glyph.
#pragma once
#include <cstdint>

// Light levels of a feature's glyph triples.
inline constexpr int light_level_standard = 0;
inline constexpr int light_level_lit = 1;
inline constexpr int light_level_dark = 2;

// For each text colour 0..15, the colour drawn when lit [0] and when dark [1].
extern const uint8_t lighting_colours[16][2];

// Fills entries 1 and 2 of a feature's glyph triples from entry 0. A tile
// (bit 7 of the attribute) keeps its attribute and takes the tiles two and one
// columns to the right; a text glyph keeps its character and takes the lit
// and dark colours of its colour.
void derive_lighting_glyphs(uint8_t attr[3], char chars[3]);

// What a hallucinating player sees in place of a monster: with tiles, the
// tile of a random race; otherwise, one time in 25 a random object symbol,
// else a random letter, in a random colour 1..15.
void random_monster_glyph(uint8_t* attr, char* ch);
// In place of an object: with tiles, the character of one random kind and
// the attribute of another; otherwise a random object symbol in a random
// colour 1..15.
void random_object_glyph(uint8_t* attr, char* ch);
// The character part of a random text monster glyph, as above.
char random_monster_symbol();
