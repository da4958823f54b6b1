// Summoning: the kinds of summons and the filter that enforces a kind and
// the summoner's side, summons of a kind or of one race near a point, and
// cloning a monster beside itself.
#pragma once
#include <cstdint>

// Summon kinds: which races a summon may bring. Any other number admits
// nothing.
enum : int {
    summon_any = 0,
    summon_ant = 11,    // symbol a
    summon_spider = 12, // S
    summon_hound = 13,  // C or Z
    summon_hydra = 14,  // M
    summon_angel = 15,  // A
    summon_demon = 16,
    summon_undead = 17,
    summon_dragon = 18,
    summon_greater_undead = 21, // L, V or W, uniques too
    summon_greater_dragon = 22, // D, uniques too
    summon_greater_demon = 31,  // U, uniques too
    summon_unique = 32,
    summon_mould = 33,          // m
    summon_bat = 34,            // b
    summon_summoner_beast = 35, // Q
    summon_vortex = 36,         // v
    summon_treasure = 37,       // $
    summon_mimic = 38,          // ! ? = $ |
    summon_armoured_demon = 39, // U with bit 3 of the first spell word (rockets)
    summon_kin = 40,            // summon_kin_symbol, not the summoner's race
    summon_animal = 42,
    summon_tame_animal = 43, // spell-less, neither evil nor dragon, demon or undead
    summon_undead_common = 44, // L, V or W
    summon_dragon_common = 45, // D
    summon_common = 46,        // any non-unique race
    summon_elemental = 48,     // E, uniques too
};

// The kind of the summon being drawn.
extern int summon_kind;
// The summoning monster's index, -1 (below 0) for the player, 0 for nobody.
extern int32_t summoner_index;
// 1 when the summoned monster is to be hostile (neither friendly nor a pet).
extern int32_t summon_hostile;
// The symbol of the kin that summon_kin brings.
extern uint8_t summon_kin_symbol;

// Whether the race may answer the current summon: never WILD_ONLY, never of
// the side opposed to the summoner, and of the current kind.
bool summon_kind_filter(int race);

// A race of the kind, drawn for the mean of the current depth and the level
// (plus 2), on a free grid within 2 of the point, with its company.
bool summon_kind_near(int summoner, int row, int column, int level, int kind, bool with_group, bool friendly,
                      bool pet);

// A monster of the race, with its company, on a free grid within 2 of the
// point; never friendly unless a pet.
bool summon_race_near(int row, int column, int race, bool asleep, bool with_group, bool pet);

// A copy of the monster on a free grid beside it, awake; the copy of a clone
// is a clone too.
bool clone_monster(int index, bool mark_as_clone, bool friendly, bool pet);
