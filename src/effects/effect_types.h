// Projection effect types: the names that preference Z lines give them, the
// colour letters each type is drawn in, and the glyphs of bolts and balls.
#pragma once
#include <cstdint>

// Types run 1..95; 95 (a melee strike at range) has no name.
constexpr int effect_type_max = 95;

struct effect_type_name {
    const char* name; // null ends the table
    int16_t number;
};

// In rising number; 76 named types and the ending row.
extern const effect_type_name effect_type_names[];

// The number of the type with exactly that name, 0 when none.
int effect_type_by_name(const char* name);

// Per type number, the string-table index of its colour letters (Z lines),
// 0 for none.
extern uint16_t effect_colour_strings[effect_type_max + 1];

// The glyphs of a projection's path and explosion, written by S lines.
constexpr int projection_glyph_count = 256;
extern uint8_t projection_glyph_attr[projection_glyph_count];
extern char projection_glyph_char[projection_glyph_count];
