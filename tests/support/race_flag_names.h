// Race flags set by the names the race file writes, for tests and
// benchmarks that make their own races.
#pragma once
#include <cstdint>
#include <string_view>

#include "data/info_flags.h"
#include "data/info_records.h"

// Sets the flag of the race file's name (race or spell flag) on the race;
// false for a name neither table has.
inline bool set_race_flag(race_info& race, std::string_view name) {
    uint32_t* words[9] = {&race.flags1, &race.flags2, &race.flags3, &race.flags4, &race.flags5,
                          &race.flags6, &race.flags7, &race.flags8, &race.flags9};
    flag_position at = find_flag_name(monster_flag_names, name);
    if (at.row >= 0) {
        *words[monster_flag_words[at.row] - 1] |= 1u << at.bit;
        return true;
    }
    at = find_flag_name(monster_spell_flag_names, name);
    if (at.row < 0) return false;
    *words[monster_spell_flag_words[at.row] - 1] |= 1u << at.bit;
    return true;
}
