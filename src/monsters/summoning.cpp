/*
 * Puts new monsters on the level near a point, by kind, by fixed race or as a copy of a living
 * one. A summon by kind finds a free grid, stores its request in the shared variables below and
 * hands summon_kind_filter to the race choice before drawing. The filter receives only a race
 * index, so those variables are how it learns the kind and the summoner; they must be set before
 * the filters are applied, and they keep their values afterwards. The fixed-race and copying
 * functions use neither the filter nor the variables.
 */
#include "monsters/summoning.h"

#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"
#include "world/level_state.h"

int summon_kind = 0;
int32_t summoner_index = 0;
int32_t summon_hostile = 0;
uint8_t summon_kin_symbol = 0;

namespace {

constexpr race_flag no_flag = {0, 0};
constexpr race_flag demon = race_flag_named("DEMON");
constexpr race_flag undead = race_flag_named("UNDEAD");
constexpr race_flag dragon = race_flag_named("DRAGON");
constexpr race_flag animal = race_flag_named("ANIMAL");

// One summon kind: the symbols it admits (none: any), a flag the race must
// have (word 0: none) and whether uniques may come.
struct summon_kind_row {
    int kind;
    const char* symbols;
    race_flag flag;
    bool uniques;
};

// Kinds with the same symbols differ in their last field: summon_greater_dragon and
// summon_dragon_common both admit D, but only the first lets uniques through. A new kind needs a
// row here, or the filter refuses every race for it.
constexpr summon_kind_row summon_kind_rows[] = {
    {summon_any, nullptr, no_flag, true},
    {summon_ant, "a", no_flag, false},
    {summon_spider, "S", no_flag, false},
    {summon_hound, "CZ", no_flag, false},
    {summon_hydra, "M", no_flag, false},
    {summon_angel, "A", no_flag, false},
    {summon_demon, nullptr, demon, false},
    {summon_undead, nullptr, undead, false},
    {summon_dragon, nullptr, dragon, false},
    {summon_greater_undead, "LVW", no_flag, true},
    {summon_greater_dragon, "D", no_flag, true},
    {summon_greater_demon, "U", no_flag, true},
    {summon_unique, nullptr, race_unique, true},
    {summon_mould, "m", no_flag, false},
    {summon_bat, "b", no_flag, false},
    {summon_summoner_beast, "Q", no_flag, false},
    {summon_vortex, "v", no_flag, false},
    {summon_treasure, "$", no_flag, false},
    {summon_mimic, "!?=$|", no_flag, false},
    {summon_armoured_demon, "U", race_spell_bit(1, 3), false},
    {summon_kin, nullptr, no_flag, false},
    {summon_animal, nullptr, animal, false},
    {summon_tame_animal, "abcflqrwBCIJKMRS", animal, false},
    {summon_undead_common, "LVW", no_flag, false},
    {summon_dragon_common, "D", no_flag, false},
    {summon_common, nullptr, no_flag, false},
    {summon_elemental, "E", no_flag, true},
};

const summon_kind_row* row_of_kind(int kind) {
    for (const summon_kind_row& row : summon_kind_rows)
        if (row.kind == kind) return &row;
    return nullptr;
}

// strchr also finds the terminating zero, so without the first test a race with symbol 0 would
// match every list.
bool has_symbol(const char* symbols, char symbol) { return symbol != 0 && std::strchr(symbols, symbol) != nullptr; }

// The summoner's side lets the race come.
bool sides_agree(const race_info& race) {
    // For the player, alignment below 0 bars good races, above 0 bars evil ones, and exactly 0
    // bars neither. summon_hostile plays no part in this branch.
    if (summoner_index < 0) {
        if (player.alignment < 0 && race_has(race, race_good)) return false;
        return !(player.alignment > 0 && race_has(race, race_evil));
    }
    const monster_record* summoner = live_monster(summoner_index);
    const race_info* own = summoner ? race_entry(summoner->race) : nullptr;
    // Without a summoner record or its race entry there is no side to compare, so the race passes.
    if (!own) return true;
    if (race_has(*own, race_good) && race_has(race, race_evil)) return false;
    if (race_has(*own, race_evil) && race_has(race, race_good)) return false;
    const bool hostile = !(summoner->status & (status_pet | status_friendly));
    // Allegiance must match too: for a hostile summoner with summon_hostile 0 this compares true
    // with false, so no race passes.
    return hostile == (summon_hostile != 0);
}

bool kind_admits(const race_info& race, int race_index) {
    const summon_kind_row* row = row_of_kind(summon_kind);
    if (!row) return false;
    // This runs before the flag test, so summon_unique has to allow uniques in its row or it could
    // never match.
    if (!row->uniques && race_has(race, race_unique)) return false;
    if (row->symbols && !has_symbol(row->symbols, race.char_)) return false;
    if (row->flag.word != 0 && !race_has(race, row->flag)) return false;
    switch (summon_kind) {
    case summon_kin: {
        const monster_record* summoner = live_monster(summoner_index);
        // The cast gives both sides the type char, so symbols above 127 still match where char is
        // signed. summon_kind_near does not set summon_kin_symbol; it must be set before the call.
        return race.char_ == static_cast<char>(summon_kin_symbol) && !(summoner && summoner->race == race_index);
    }
    case summon_tame_animal:
        return !race_has(race, dragon) && !race_has(race, demon) && !race_has(race, undead) &&
               !race_has(race, race_evil) && race.flags4 == 0 && race.flags5 == 0 && race.flags6 == 0;
    default: return true;
    }
}

}  // namespace

bool summon_kind_filter(int race_index) {
    const race_info* race = race_entry(race_index);
    if (!race || race_has(*race, race_wild_only)) return false;
    return sides_agree(*race) && kind_admits(*race, race_index);
}

bool summon_kind_near(int summoner, int row, int column, int level, int kind, bool with_group, bool friendly,
                      bool pet) {
    int y = 0, x = 0;
    if (!find_free_grid_near(&y, &x, row, column, 2)) return false;
    summoner_index = summoner;
    summon_kind = kind;
    summon_hostile = (friendly || pet) ? 0 : 1;
    // The second filter is made for the grid actually found, not the point asked for, so the
    // search has to come first.
    apply_race_filters(summon_kind_filter, race_filter_for_grid(y, x));
    // Integer division rounds the mean down: depth 10 and level 21 give 31 / 2 = 15, plus 2, so
    // the draw is for level 17.
    const int race = draw_race_for_level((current_depth + level) / 2 + 2);
    if (race == 0) return false;
    return put_monster_with_company(race, false, with_group, friendly, pet, y, x);
}

bool summon_race_near(int row, int column, int race, bool asleep, bool with_group, bool pet) {
    if (race <= 0 || race >= race_info_count) return false;
    int y = 0, x = 0;
    if (!find_free_grid_near(&y, &x, row, column, 2)) return false;
    return put_monster_with_company(race, asleep, with_group, false, pet, y, x);
}

bool clone_monster(int index, bool mark_as_clone, bool friendly, bool pet) {
    const monster_record* original = live_monster(index);
    if (!original) return false;
    // Read before the copy is placed, so the inherited mark reflects the original as it stood.
    const bool of_a_clone = (original->status & status_clone) != 0;
    int y = 0, x = 0;
    if (!find_free_grid_near(&y, &x, original->row, original->column, 1)) return false;
    if (!put_monster_at(y, x, original->race, false, friendly, pet)) return false;
    // last_placed_monster is read straight after the successful placement, before another
    // placement could change it.
    if (mark_as_clone || of_a_clone) monster_list[last_placed_monster].status |= status_clone;
    return true;
}
