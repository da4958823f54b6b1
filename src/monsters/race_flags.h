// Race flags by the names the race file gives them: the word and bit of a
// name, looked up when the code is compiled, and the test of a race.
#pragma once
#include <cstdint>
#include <string_view>

#include "data/info_flags.h"
#include "data/info_records.h"

// One flag: word 1..9 stands for flags1..flags9 (4..6 are the spell words).
struct race_flag {
    int word;
    uint32_t mask;
};

namespace race_flag_detail {
// Not constexpr: reaching it while a name is looked up at compile time makes
// a misspelt flag name a build error.
inline int no_race_flag_of_that_name() { return -1; }
}  // namespace race_flag_detail

// The flag named as the race file names it, among the race flags and then
// the spell flags. Filler names ("XXX") find their first place only: name
// such bits with race_spell_bit.
consteval race_flag race_flag_named(std::string_view name) {
    const flag_position at = find_flag_name(monster_flag_names, name);
    if (at.row >= 0) return {monster_flag_words[at.row], 1u << at.bit};
    const flag_position spell = find_flag_name(monster_spell_flag_names, name);
    if (spell.row >= 0) return {monster_spell_flag_words[spell.row], 1u << spell.bit};
    return {race_flag_detail::no_race_flag_of_that_name(), 0};
}

// Bit 0..31 of spell word 1..3 (flags4..flags6).
consteval race_flag race_spell_bit(int spell_word, int bit) { return {3 + spell_word, 1u << bit}; }

constexpr uint32_t race_flag_word(const race_info& race, int word) {
    switch (word) {
    case 1: return race.flags1;
    case 2: return race.flags2;
    case 3: return race.flags3;
    case 4: return race.flags4;
    case 5: return race.flags5;
    case 6: return race.flags6;
    case 7: return race.flags7;
    case 8: return race.flags8;
    case 9: return race.flags9;
    default: return 0;
    }
}

constexpr bool race_has(const race_info& race, race_flag flag) {
    return (race_flag_word(race, flag.word) & flag.mask) != 0;
}

// Gives the race the flag or takes it away (the quest code marks its
// targets QUESTOR for a stay).
constexpr void set_race_flag(race_info& race, race_flag flag, bool on) {
    uint32_t* words[] = {&race.flags1, &race.flags2, &race.flags3, &race.flags4, &race.flags5,
                         &race.flags6, &race.flags7, &race.flags8, &race.flags9};
    if (flag.word < 1 || flag.word > 9) return;
    if (on) *words[flag.word - 1] |= flag.mask;
    else *words[flag.word - 1] &= ~flag.mask;
}

// The player learns that the race has the flag: the lore keeps words 1..6.
constexpr void learn_race_flag(race_info& race, race_flag flag) {
    if (flag.word >= 1 && flag.word <= 6) race.known_flags[flag.word - 1] |= flag.mask;
}

// The flags the monster code tests most.
inline constexpr race_flag race_unique = race_flag_named("UNIQUE");
inline constexpr race_flag race_unique_7 = race_flag_named("UNIQUE_7");
inline constexpr race_flag race_questor = race_flag_named("QUESTOR");
inline constexpr race_flag race_multiply = race_flag_named("MULTIPLY");
inline constexpr race_flag race_wild_only = race_flag_named("WILD_ONLY");
inline constexpr race_flag race_friendly = race_flag_named("FRIENDLY");
inline constexpr race_flag race_good = race_flag_named("GOOD");
inline constexpr race_flag race_evil = race_flag_named("EVIL");
inline constexpr race_flag race_aquatic = race_flag_named("AQUATIC");
inline constexpr race_flag race_can_fly = race_flag_named("CAN_FLY");
inline constexpr race_flag race_force_depth = race_flag_named("FORCE_DEPTH");

// Demons, the undead and the nonliving: destroyed rather than killed, with
// no life for a drain to take.
constexpr bool race_is_lifeless(const race_info& race) {
    return race_has(race, race_flag_named("DEMON")) || race_has(race, race_flag_named("UNDEAD")) ||
           race_has(race, race_flag_named("NONLIVING"));
}

// HAS_LITE_1 or HAS_LITE_2: the monster carries a light, and waking it
// lights the grids around it.
constexpr bool race_carries_light(const race_info& race) {
    return race_has(race, race_flag_named("HAS_LITE_1")) || race_has(race, race_flag_named("HAS_LITE_2"));
}

// A carried light or a glow of its own (SELF_LITE_1, SELF_LITE_2): moving
// the monster moves light.
constexpr bool race_sheds_light(const race_info& race) {
    return race_carries_light(race) || race_has(race, race_flag_named("SELF_LITE_1")) ||
           race_has(race, race_flag_named("SELF_LITE_2"));
}

// UNIQUE, QUESTOR and UNIQUE_7 races: another monster's harm leaves them
// alive.
constexpr bool race_spared_by_monsters(const race_info& race) {
    return race_has(race, race_unique) || race_has(race, race_questor) || race_has(race, race_unique_7);
}

// A UNIQUE or UNIQUE_7 race whose live count has reached its maximum: no
// more of it may appear.
constexpr bool race_at_its_limit(const race_info& race) {
    return (race_has(race, race_unique) || race_has(race, race_unique_7)) && race.alive_now >= race.max_alive;
}
