#include "world/grid_glyphs.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/front_end_services.h"
#include "foundation/random.h"

namespace {

// The symbols objects are drawn with, and the letters monsters are.
constexpr char object_symbols[] = "?/|\\\"!$()_-=[]{},~";
constexpr char monster_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(sizeof object_symbols - 1 == 18 && sizeof monster_letters - 1 == 52);

uint8_t random_colour() { return static_cast<uint8_t>(random_below(15) + 1); }

}  // namespace

const uint8_t lighting_colours[16][2] = {
    {8, 0},   // d
    {11, 2},  // w
    {1, 8},   // s
    {11, 7},  // o
    {4, 4},   // r
    {13, 5},  // g
    {6, 6},   // b
    {15, 4},  // u
    {2, 8},   // D
    {1, 2},   // W
    {12, 6},  // v
    {11, 3},  // y
    {12, 12}, // R
    {13, 5},  // G
    {14, 14}, // B
    {11, 7},  // U
};

void derive_lighting_glyphs(uint8_t attr[3], char chars[3]) {
    if (attr[0] & 0x80) {
        attr[1] = attr[0];
        attr[2] = attr[0];
        chars[1] = static_cast<char>(static_cast<uint8_t>(chars[0]) + 2);
        chars[2] = static_cast<char>(static_cast<uint8_t>(chars[0]) + 1);
        return;
    }
    attr[1] = lighting_colours[attr[0] & 15][0];
    attr[2] = lighting_colours[attr[0] & 15][1];
    chars[1] = chars[0];
    chars[2] = chars[0];
}

char random_monster_symbol() {
    if (random_below(25) == 0) return object_symbols[random_below(18)];
    return monster_letters[random_below(52)];
}

void random_monster_glyph(uint8_t* attr, char* ch) {
    // With no race besides the player's there is no tile to draw from.
    if (graphics_mode && race_info_count > 1) {
        const race_info& race = race_info_array[1 + random_below(race_info_count - 1)];
        *attr = race.display_attr;
        *ch = race.display_char;
        return;
    }
    *ch = random_monster_symbol();
    *attr = random_colour();
}

void random_object_glyph(uint8_t* attr, char* ch) {
    if (graphics_mode && kind_info_count > 1) {
        *ch = kind_info_array[1 + random_below(kind_info_count - 1)].display_char;
        *attr = kind_info_array[1 + random_below(kind_info_count - 1)].display_attr;
        return;
    }
    *ch = object_symbols[random_below(18)];
    *attr = random_colour();
}
