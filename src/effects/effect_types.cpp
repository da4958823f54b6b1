/*
 * Maps effect types to names, colours and the glyphs that draw them in flight. bolt_glyph picks a
 * shape from the direction of the step, adds the number from effect_type_colour and uses the sum
 * as index into two parallel arrays. Colours come from a fixed table for the "new" tile set,
 * otherwise from a string of colour letters per type. Some choices are random, so repeated calls
 * for the same type can differ.
 */
#include "effects/effect_types.h"

#include <cstring>

#include "data/info_records.h"
#include "data/pref_file.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/string_table.h"

int effect_type_by_name(const char* name) {
    if (!name) return 0;
    // The table ends with a row whose name is null. A null or unknown name gives 0.
    for (const effect_type_name* row = effect_type_names; row->name; ++row) {
        if (std::strcmp(row->name, name) == 0) return row->number;
    }
    return 0;
}

// Indexed by effect type up to and including effect_type_max, hence the extra entry. The values
// are handles for interned_string, not text.
uint16_t effect_colour_strings[effect_type_max + 1];

uint8_t bolt_glyph_attrs[bolt_glyph_count];
char bolt_glyph_chars[bolt_glyph_count];

namespace {

// The tile set draws each family of effects in one colour of its own.
int tile_colour(int type) {
    // effect_type_named is evaluated at compile time, as case labels must be constants.
    switch (type) {
    case effect_type_named("GF_FIRE"):
    case effect_type_named("GF_METEOR"):
    case effect_type_named("GF_HOLY_FIRE"):
    case effect_type_named("GF_HELL_FIRE"): return 0;
    case effect_type_named("GF_ELEC"): return 2;
    case effect_type_named("GF_POIS"): return 3;
    case effect_type_named("GF_ACID"):
    case effect_type_named("GF_WATER"): return 4;
    case effect_type_named("GF_DISENCHANT"):
    case effect_type_named("GF_DISINTEGRATE"): return 5;
    case effect_type_named("GF_PSY_SPEAR"):
    case effect_type_named("GF_LITE"):
    case effect_type_named("GF_LITE_WEAK"): return 6;
    case effect_type_named("GF_DARK"):
    case effect_type_named("GF_DARK_WEAK"):
    case effect_type_named("GF_NETHER"):
    case effect_type_named("GF_DEATH_RAY"): return 7;
    case effect_type_named("GF_SHARDS"): return 8;
    case effect_type_named("GF_SOUND"):
    case effect_type_named("GF_FORCE"):
    case effect_type_named("GF_INERTIA"):
    case effect_type_named("GF_TIME"):
    case effect_type_named("GF_GRAVITY"):
    case effect_type_named("GF_PSI"):
    case effect_type_named("GF_PSI_DRAIN"):
    case effect_type_named("GF_TELEKINESIS"):
    case effect_type_named("GF_DOMINATION"):
    case effect_type_named("GF_GENOCIDE"): return 9;
    case effect_type_named("GF_PLASMA"): return 11;
    case effect_type_named("GF_NEXUS"): return 12;
    case effect_type_named("GF_MANA"): return 14;
    case effect_type_named("GF_MISSILE"):
    case effect_type_named("GF_ARROW"):
    case effect_type_named("GF_ROCKET"):
    case effect_type_named("GF_JUMP"):
    case effect_type_named("GF_JUMP_ATTACK"):
    case effect_type_named("GF_SOFTEN"): return 15;
    // The argument is how much of the front of the sequence to draw from: 4 gives 4, 5, 6 or 11,
    // while 2 gives 4 or 5.
    case effect_type_named("GF_CONFUSION"): return random_effect_colour(4);
    case effect_type_named("GF_CHAOS"): return random_effect_colour(15);
    case effect_type_named("GF_NUKE"): return random_effect_colour(2);
    default: return 1;
    }
}

}  // namespace

int random_effect_colour(int n) {
    static constexpr uint8_t sequence[15] = {4, 5, 6, 11, 3, 10, 12, 13, 14, 7, 15, 2, 1, 9, 8};
    const uint32_t r = random_below(n);
    // The sequence holds each of 1 to 15 once. The bound matters for n above 15, where the surplus
    // rolls become 1.
    return r < 15 ? sequence[r] : 1;
}

int effect_type_colour(int type) {
    // Tested before use_color, so the tile set keeps its colours even with colour switched off.
    if (graphics_name && std::strcmp(graphics_name, "new") == 0) return tile_colour(type);
    if (!use_color) return 1;
    if (type < 0 || type > effect_type_max) return 1;
    const char* letters = interned_string(effect_colour_strings[type]);
    const size_t length = letters ? std::strlen(letters) : 0;
    if (length == 0) return 1;
    // One letter is drawn at random, so repeats add weight: in a string such as "rrw", r comes up
    // two times in three. A letter without a colour index falls back to 1 below.
    const int colour = colour_letter_to_index(letters[random_below(static_cast<uint32_t>(length))]);
    return colour >= 0 ? colour : 1;
}

uint16_t bolt_glyph(int py, int px, int y, int x, int type) {
    // Rows grow downwards: a step from (10, 10) to (9, 11) gives -1 on both sides of the rising
    // test, and one to (11, 11) matches falling. Any other slope keeps the ball.
    int base = bolt_glyph_ball; // the same grid, or no straight step
    if (py == y && px == x) base = bolt_glyph_ball;
    else if (px == x) base = bolt_glyph_vertical;
    else if (py == y) base = bolt_glyph_horizontal;
    else if (y - py == px - x) base = bolt_glyph_rising;
    else if (y - py == x - px) base = bolt_glyph_falling;
    const int index = base + effect_type_colour(type);
    // The attribute is the low byte and the character the high one: 0x81 and 0xA2 give 0xA281. The
    // uint8_t cast stops a negative char from spreading its sign over the other bits.
    return static_cast<uint16_t>(bolt_glyph_attrs[index] | static_cast<uint8_t>(bolt_glyph_chars[index]) << 8);
}
