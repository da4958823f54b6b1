// Projection effect types: the names that preference Z lines give them, the
// colour letters each type is drawn in, and the glyphs of bolts and balls.
#pragma once
#include <cstdint>
#include <string_view>

// Types run 1..95; 95 (a melee strike at range) has no name.
constexpr int effect_type_max = 95;

struct effect_type_name {
    const char* name; // null ends the table
    int16_t number;
};

// In rising number; 76 named types and the ending row.
inline constexpr effect_type_name effect_type_names[] = {
    {"GF_ELEC", 1},
    {"GF_POIS", 2},
    {"GF_ACID", 3},
    {"GF_COLD", 4},
    {"GF_FIRE", 5},
    {"GF_PSY_SPEAR", 9},
    {"GF_MISSILE", 10},
    {"GF_ARROW", 11},
    {"GF_PLASMA", 12},
    {"GF_WATER", 14},
    {"GF_LITE", 15},
    {"GF_DARK", 16},
    {"GF_LITE_WEAK", 17},
    {"GF_DARK_WEAK", 18},
    {"GF_SHARDS", 20},
    {"GF_SOUND", 21},
    {"GF_CONFUSION", 22},
    {"GF_FORCE", 23},
    {"GF_INERTIA", 24},
    {"GF_MANA", 26},
    {"GF_METEOR", 27},
    {"GF_ICE", 28},
    {"GF_CHAOS", 30},
    {"GF_NETHER", 31},
    {"GF_DISENCHANT", 32},
    {"GF_NEXUS", 33},
    {"GF_TIME", 34},
    {"GF_GRAVITY", 35},
    {"GF_KILL_WALL", 40},
    {"GF_KILL_DOOR", 41},
    {"GF_KILL_TRAP", 42},
    {"GF_MAKE_WALL", 45},
    {"GF_MAKE_DOOR", 46},
    {"GF_MAKE_TRAP", 47},
    {"GF_OLD_CLONE", 51},
    {"GF_OLD_POLY", 52},
    {"GF_OLD_HEAL", 53},
    {"GF_OLD_SPEED", 54},
    {"GF_OLD_SLOW", 55},
    {"GF_OLD_CONF", 56},
    {"GF_OLD_SLEEP", 57},
    {"GF_OLD_DRAIN", 58},
    {"GF_AWAY_UNDEAD", 61},
    {"GF_AWAY_EVIL", 62},
    {"GF_AWAY_ALL", 63},
    {"GF_TURN_UNDEAD", 64},
    {"GF_TURN_EVIL", 65},
    {"GF_TURN_ALL", 66},
    {"GF_DISP_UNDEAD", 67},
    {"GF_DISP_EVIL", 68},
    {"GF_DISP_ALL", 69},
    {"GF_DISP_DEMON", 70},
    {"GF_DISP_LIVING", 71},
    {"GF_ROCKET", 72},
    {"GF_NUKE", 73},
    {"GF_MAKE_GLYPH", 74},
    {"GF_STASIS", 75},
    {"GF_STONE_WALL", 76},
    {"GF_DEATH_RAY", 77},
    {"GF_STUN", 78},
    {"GF_HOLY_FIRE", 79},
    {"GF_HELL_FIRE", 80},
    {"GF_DISINTEGRATE", 81},
    {"GF_CHARM", 82},
    {"GF_CONTROL_UNDEAD", 83},
    {"GF_CONTROL_ANIMAL", 84},
    {"GF_PSI", 85},
    {"GF_PSI_DRAIN", 86},
    {"GF_TELEKINESIS", 87},
    {"GF_JAM_DOOR", 88},
    {"GF_DOMINATION", 89},
    {"GF_DISP_GOOD", 90},
    {"GF_JUMP", 91},
    {"GF_JUMP_ATTACK", 92},
    {"GF_GENOCIDE", 93},
    {"GF_SOFTEN", 94},
    {nullptr, 0},
};

namespace effect_type_detail {
// Not constexpr: reaching it while a type is looked up at compile time makes
// a misspelt name a build error.
inline int no_effect_type_of_that_name() { return 0; }
}  // namespace effect_type_detail

// The number of the type named as preference lines name it ("GF_FIRE").
consteval int effect_type_named(std::string_view name) {
    for (const effect_type_name* row = effect_type_names; row->name; ++row)
        if (name == row->name) return row->number;
    return effect_type_detail::no_effect_type_of_that_name();
}

// The melee strike at range has a number but no name.
constexpr int gf_reach_attack = 95;

// The number of the type with exactly that name, 0 when none.
int effect_type_by_name(const char* name);

// Per type number, the string-table index of its colour letters (Z lines),
// 0 for none.
extern uint16_t effect_colour_strings[effect_type_max + 1];

// The glyphs of a projection's path and explosion, written by S lines: five
// blocks of 16, one entry per colour 0..15 in each.
constexpr int bolt_glyph_count = 256;
extern uint8_t bolt_glyph_attrs[bolt_glyph_count];
extern char bolt_glyph_chars[bolt_glyph_count];
constexpr int bolt_glyph_ball = 48;       // a ball, an explosion, a beam's trail
constexpr int bolt_glyph_vertical = 64;
constexpr int bolt_glyph_horizontal = 80;
constexpr int bolt_glyph_rising = 96;     // between up-right and down-left
constexpr int bolt_glyph_falling = 112;   // between up-left and down-right

// The colour 0..15 a type is drawn in: with the 16x16 tiles a fixed colour
// of the type; else white without colour, or one letter drawn at random from
// the type's Z line (white when it has none or the letter is unknown).
int effect_type_colour(int type);

// One of the first n colours of a fixed sequence of bright ones, drawn at
// random (white beyond the sequence).
int random_effect_colour(int n);

// What a missile of the type looks like moving from (py, px) onto (y, x):
// the attribute in the low byte and the character in the high byte; the
// ball glyph when the two grids are the same or the step is no straight one.
uint16_t bolt_glyph(int py, int px, int y, int x, int type);
