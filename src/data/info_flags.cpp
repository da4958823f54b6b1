/*
 * Checks the name tables at compile time and adds no code to the running program. One group of
 * assertions proves that the tables have no gaps, the other pins chosen names to their bits or
 * codes, so that a dropped or shifted name stops the build.
 */
#include "data/info_flags.h"

namespace {

template <int rows>
constexpr bool every_name_present(const char* const (&table)[rows][32]) {
    for (int row = 0; row < rows; row++)
        for (int bit = 0; bit < 32; bit++)
            if (table[row][bit] == nullptr || table[row][bit][0] == '\0') return false;
    return true;
}

// Code 0 must be the empty string and not null, because find_blow_effect compares against it.
template <int count>
constexpr bool every_code_named(const char* const (&names)[count]) {
    if (names[0] == nullptr || names[0][0] != '\0') return false;
    for (int code = 1; code < count; code++)
        if (names[code] == nullptr || names[code][0] == '\0') return false;
    return true;
}

constexpr bool at(flag_position p, int row, int bit) { return p.row == row && p.bit == bit; }

}  // namespace

// A short initialiser would leave null names that the lookups would pass over.
static_assert(every_name_present(object_flag_names));
static_assert(every_name_present(monster_flag_names));
static_assert(every_name_present(monster_spell_flag_names));
static_assert(every_code_named(blow_method_names));
static_assert(every_code_named(blow_effect_names));

// Bits that the code sets or tests by position.
static_assert(at(find_flag_name(object_flag_names, "IGNORE_ACID"), 2, 20));
static_assert(at(find_flag_name(object_flag_names, "IGNORE_COLD"), 2, 23));
static_assert(at(find_flag_name(object_flag_names, "ACTIVATE"), 2, 24));
static_assert(at(find_flag_name(object_flag_names, "QUESTITEM"), 3, 1));
// XXX1 stands in rows 1 and 2; the search meets row 1 first, so the name cannot reach the later
// bit.
static_assert(at(find_flag_name(object_flag_names, "XXX1"), 1, 6));
static_assert(at(find_flag_name(object_flag_names, "XXX"), 3, 15));
static_assert(at(find_flag_name(monster_flag_names, "QUESTOR"), 0, 1));
static_assert(at(find_flag_name(monster_flag_names, "WILD_TOO"), 4, 31));
static_assert(at(find_flag_name(monster_spell_flag_names, "XXX"), 0, 2));
static_assert(find_blow_method("SHOW") == 24 && find_blow_method("XXX4") == 20);
static_assert(find_blow_effect("EXP_VAMP") == 31 && find_blow_effect("") == 0);
// The method search starts at code 1, so a blow without a method is refused, while an empty effect
// is accepted as 0.
static_assert(find_blow_method("") == -1);
