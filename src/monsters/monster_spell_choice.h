// What the two monster spell routines share: the spell numbers and groups,
// the spells dropped against what the player is known to resist, the room
// and path tests, the bolt and ball helpers, the curse of an equipped item,
// the choice of a spell and the grid beside the player to cast at.
#pragma once
#include <cstdint>

#include "monsters/race_flags.h"

// Spell 96 + j is bit j of the first spell word (flags4), 128 + j of the
// second (flags5), 160 + j of the third (flags6). 96..127 are innate.
constexpr int first_monster_spell = 96;
constexpr int first_spell_proper = 128;
constexpr int monster_spell_end = 192;

struct spell_words {
    uint32_t w1, w2, w3;
};

// The groups the choice and the callers narrow the words to.
inline constexpr spell_words spell_group_escape{0, 0, 0x00000630};
inline constexpr spell_words spell_group_attack{~0x1u, 0x07FFFFFFu & ~0x200u, 0x00000002};
inline constexpr spell_words spell_group_summon{0, 0, 0xFFFF0000u};
inline constexpr spell_words spell_group_annoy{0x1, 0xF800FE00u, 0x00007100};
inline constexpr spell_words spell_group_haste{0, 0xC0000000u, 0x00000001};
inline constexpr spell_words spell_group_bolt_like{0x000000F8, 0x07FF0000, 0};

constexpr bool spell_words_meet(const spell_words& a, const spell_words& b) {
    return (a.w1 & b.w1) || (a.w2 & b.w2) || (a.w3 & b.w3);
}

// The words of the spells named, as the race file names them.
template <typename... Names>
consteval spell_words spells_named(Names... names) {
    spell_words words{0, 0, 0};
    for (const char* name : {names...}) {
        const race_flag flag = race_flag_named(name);
        if (flag.word == 4) words.w1 |= flag.mask;
        else if (flag.word == 5) words.w2 |= flag.mask;
        else if (flag.word == 6) words.w3 |= flag.mask;
        else race_flag_detail::no_race_flag_of_that_name();
    }
    return words;
}

// Removes, by chance, the spells the monster knows the player resists
// (learned defences, or the true ones with smart_cheat).
void drop_resisted_monster_spells(int index, uint32_t* w1, uint32_t* w2, uint32_t* w3);

// A free grid in sight of the point, within two grids of it (the square's
// corners excluded), where a summon could stand.
bool has_summon_room_near(int row, int column);

// A path from the start, stopping at a pet or at the first monster, ends on
// the target.
bool projection_path_reaches(int start_row, int start_column, int target_row, int target_column,
                             bool stop_at_pets);

// A monster's bolt at the player, and its ball (a cone for a breath) at a
// grid; a radius of 0 or less is 2, or 3 for a POWERFUL race.
void monster_bolt_at_player(int index, int type, int damage);
void monster_ball_at(int row, int column, int index, int type, int damage, int radius, bool breath);

// With the chance in percent, curses an equipped item; with the heavy
// chance an artifact or ego item gets a heavy curse.
void curse_random_equipment(int chance, int heavy_chance);

// A spell chosen from the words, by purpose for a thinking race; 0 none.
int choose_monster_spell(int index, uint32_t w1, uint32_t w2, uint32_t w3);

// The grid beside the player nearest the monster that a projection from it
// reaches; false when none.
bool find_cast_grid_near_player(int monster_row, int monster_column, int* out_row, int* out_column);

// One spell of the words drawn uniformly; 0 when they are empty.
int draw_monster_spell(uint32_t w1, uint32_t w2, uint32_t w3);

// What a caster without a clear line keeps to cast back at whoever hurt it:
// SHRIEK, nothing of the second word, and of the third all but the doom,
// the teleports of others, darkness, forgetting and bits 6, 7 and 11.
void keep_spells_cast_back(uint32_t* w1, uint32_t* w2, uint32_t* w3);

// Half the time a SMART caster below a tenth of its hit points keeps no
// innate attack and only the spells that may save it; false when that
// leaves nothing of the second and third words.
bool narrow_to_desperate_spells(int index, uint32_t* w1, uint32_t* w2, uint32_t* w3);

// The player saw a monster of the race cast the spell: the lore learns it
// and counts the cast, innate or proper (to at most 255).
void learn_monster_spell(race_info& race, int spell);
// A spell of the race killed the character (counted to at most 32767).
void count_death_caused(race_info& race);
