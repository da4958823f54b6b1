#include "monsters/race_choice.h"

#include "data/info_records.h"
#include "data/level_arrays.h"
#include "foundation/random.h"
#include "foundation/weighted_draw.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"
#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

race_filter race_filter_hook = nullptr;
race_filter race_filter_hook2 = nullptr;

namespace {

constexpr race_flag wild_town = race_flag_named("WILD_TOWN");
constexpr race_flag wild_ocean = race_flag_named("WILD_OCEAN");
constexpr race_flag wild_shore = race_flag_named("WILD_SHORE");
constexpr race_flag wild_waste = race_flag_named("WILD_WASTE");
constexpr race_flag wild_grass = race_flag_named("WILD_GRASS");
constexpr race_flag wild_wood = race_flag_named("WILD_WOOD");
constexpr race_flag wild_volcano = race_flag_named("WILD_VOLCANO");
constexpr race_flag wild_mountain = race_flag_named("WILD_MOUNTAIN");
constexpr race_flag can_swim = race_flag_named("CAN_SWIM");
constexpr race_flag aura_fire = race_flag_named("AURA_FIRE");
constexpr race_flag aura_cold = race_flag_named("AURA_COLD");
constexpr race_flag im_fire = race_flag_named("IM_FIRE");

// Terrain features with rules of their own.
constexpr int deep_water = 83;
constexpr int shallow_water = 84;
constexpr int deep_lava = 85;
constexpr int shallow_lava = 86;

bool has(int race, race_flag flag) {
    const race_info* r = race_entry(race);
    return r && race_has(*r, flag);
}

bool not_wild_only(int race) { return race_entry(race) && !has(race, race_wild_only); }

// The allocation entry's race passes both applied filters.
bool passes_filters(int race) {
    if (race <= 0) return false;
    return (!race_filter_hook || race_filter_hook(race)) && (!race_filter_hook2 || race_filter_hook2(race));
}

bool drawable(const race_alloc_entry& entry) {
    const race_info* race = race_entry(entry.race);
    if (!race) return false;
    if (race_at_its_limit(*race) || race_has(*race, race_questor)) return false;
    return !(race_has(*race, race_force_depth) && race->level > current_depth);
}

// The level with its occasional boost.
int boosted_level(int level) {
    if (level <= 0) return level;
    if (ironman_nightmare && random_below(50) == 0) return level * 40 / (static_cast<int>(random_below(40)) + 1) + 1;
    if (random_below(50) == 0) level += 2;
    if (random_below(50) == 0) level += 2;
    return level;
}

}  // namespace

bool race_filter_wild_default(int race) { return not_wild_only(race); }
bool race_filter_wild_kind1(int race) { return has(race, wild_town); }
bool race_filter_wild_kind2(int race) { return has(race, wild_ocean); }
bool race_filter_wild_kind3(int race) { return has(race, wild_shore); }
bool race_filter_wild_kind5(int race) { return has(race, wild_waste); }
bool race_filter_wild_kind6(int race) { return has(race, wild_grass); }
bool race_filter_wild_kind7(int race) { return has(race, wild_wood); }
bool race_filter_wild_kind9(int race) { return has(race, wild_volcano); }
bool race_filter_wild_kind11(int race) { return has(race, wild_mountain); }

bool race_filter_feature_S(int race) { return not_wild_only(race) && has(race, race_aquatic); }

bool race_filter_feature_T(int race) { return not_wild_only(race) && !has(race, aura_fire); }

bool race_filter_feature_UV(int race) {
    return not_wild_only(race) && (has(race, im_fire) || has(race, race_can_fly)) && !has(race, aura_cold);
}

bool race_filter_quest_target(int race) {
    return not_wild_only(race) && !has(race, race_aquatic) && !has(race, race_multiply) &&
           !has(race, race_friendly);
}

race_filter pick_wilderness_race_filter() {
    if (current_depth != 0 || player.current_quest_index != 0) return race_filter_wild_default;
    const int y = player.wilderness_y, x = player.wilderness_x;
    if (!wilderness_map || y < 0 || x < 0 || y >= wilderness_height || x >= wilderness_width)
        return race_filter_wild_default;
    switch (wilderness_map[y][x].terrain) {
    case 1: return race_filter_wild_kind1;
    case 2: return race_filter_wild_kind2;
    case 3: return race_filter_wild_kind3;
    case 5: return race_filter_wild_kind5;
    case 6: return race_filter_wild_kind6;
    case 7: return race_filter_wild_kind7;
    case 9:
    case 10: return race_filter_wild_kind9;
    case 11: return race_filter_wild_kind11;
    default: return race_filter_wild_default;
    }
}

race_filter race_filter_for_grid(int row, int column) {
    if (row < 0 || row >= cave_row_count || column < 0 || column >= cave_column_count || !cave_rows[row])
        return nullptr;
    switch (cave_rows[row][column].cell_feature) {
    case deep_water: return race_filter_feature_S;
    case shallow_water: return race_filter_feature_T;
    case deep_lava:
    case shallow_lava: return race_filter_feature_UV;
    default: return nullptr;
    }
}

bool race_suits_terrain(int feature, int race) {
    const race_info* r = race_entry(race);
    if (!r) return false;
    if (feature == deep_water)
        return race_has(*r, race_aquatic) || race_has(*r, can_swim) || race_has(*r, race_can_fly);
    if (feature == shallow_water) return !race_has(*r, aura_fire);
    if (race_has(*r, race_aquatic) && !race_has(*r, race_can_fly)) return false;
    if (feature == deep_lava || feature == shallow_lava) return race_has(*r, im_fire) || race_has(*r, race_can_fly);
    return true;
}

void apply_race_filters(race_filter filter, race_filter second) {
    race_filter_hook = filter;
    race_filter_hook2 = second;
    for (int i = 0; i < race_alloc_count && race_alloc_table; ++i) {
        race_alloc_entry& entry = race_alloc_table[i];
        entry.filtered_chance = passes_filters(entry.race) ? entry.base_chance : 0;
    }
}

int draw_race_for_level(int level) {
    if (!race_alloc_table) return 0;
    level = boosted_level(level);

    int32_t total = 0;
    int candidates = 0;
    for (; candidates < race_alloc_count; ++candidates) {
        race_alloc_entry& entry = race_alloc_table[candidates];
        if (entry.level > level) break;
        entry.draw_chance = drawable(entry) ? entry.filtered_chance : 0;
        total += entry.draw_chance;
    }
    if (total <= 0) return 0;

    int kept = draw_weighted_entry(race_alloc_table, candidates, total);
    const uint32_t p = random_below(100);
    if (p < 60) {
        const int second = draw_weighted_entry(race_alloc_table, candidates, total);
        if (race_alloc_table[second].level > race_alloc_table[kept].level) kept = second;
    }
    if (p < 10) {
        const int third = draw_weighted_entry(race_alloc_table, candidates, total);
        if (race_alloc_table[third].level > race_alloc_table[kept].level) kept = third;
    }
    return race_alloc_table[kept].race;
}
