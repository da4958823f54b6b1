#include "effects/effect_types.h"

#include <cstring>

int effect_type_by_name(const char* name) {
    if (!name) return 0;
    for (const effect_type_name* row = effect_type_names; row->name; ++row) {
        if (std::strcmp(row->name, name) == 0) return row->number;
    }
    return 0;
}

uint16_t effect_colour_strings[effect_type_max + 1];

uint8_t projection_glyph_attr[projection_glyph_count];
char projection_glyph_char[projection_glyph_count];
