#include "monsters/race_choice.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "data/info_records.h"
#include "data/level_arrays.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/weighted_draw.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"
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

// The place filters as tables: a race is admitted when it has none of the
// forbidden flags and, when some are wanted, at least one of those.
// apply_race_filters tests the ones it knows itself, without a call for
// every race of the table. They look at flag words 2, 3, 7 and 8 only.
struct flag_masks {
    uint32_t word2 = 0, word3 = 0, word7 = 0, word8 = 0;
};

consteval flag_masks masks_of(std::initializer_list<race_flag> flags) {
    flag_masks m;
    for (const race_flag& f : flags) {
        switch (f.word) {
        case 2: m.word2 |= f.mask; break;
        case 3: m.word3 |= f.mask; break;
        case 7: m.word7 |= f.mask; break;
        case 8: m.word8 |= f.mask; break;
        default: throw "a place filter flag outside words 2, 3, 7 and 8";
        }
    }
    return m;
}

struct place_rule {
    flag_masks forbidden, wanted;
};

// Only the words a mask names are read: the race records lie far apart, and
// most filters look at one word.
constexpr bool has_any(const race_info& r, const flag_masks& m) {
    uint32_t hit = 0;
    if (m.word2) hit |= r.flags2 & m.word2;
    if (m.word3) hit |= r.flags3 & m.word3;
    if (m.word7) hit |= r.flags7 & m.word7;
    if (m.word8) hit |= r.flags8 & m.word8;
    return hit != 0;
}

constexpr bool rule_admits(const place_rule& rule, const race_info& r) {
    const flag_masks& w = rule.wanted;
    return !has_any(r, rule.forbidden) && ((w.word2 | w.word3 | w.word7 | w.word8) == 0 || has_any(r, w));
}

constexpr place_rule tame{masks_of({race_wild_only}), {}};
consteval place_rule wanting(race_flag flag) { return {{}, masks_of({flag})}; }
constexpr place_rule rule_wild_default = tame;
constexpr place_rule rule_wild_town = wanting(wild_town);
constexpr place_rule rule_wild_ocean = wanting(wild_ocean);
constexpr place_rule rule_wild_shore = wanting(wild_shore);
constexpr place_rule rule_wild_waste = wanting(wild_waste);
constexpr place_rule rule_wild_grass = wanting(wild_grass);
constexpr place_rule rule_wild_wood = wanting(wild_wood);
constexpr place_rule rule_wild_volcano = wanting(wild_volcano);
constexpr place_rule rule_wild_mountain = wanting(wild_mountain);
constexpr place_rule rule_deep_water{masks_of({race_wild_only}), masks_of({race_aquatic})};
constexpr place_rule rule_shallow_water{masks_of({race_wild_only, aura_fire}), {}};
constexpr place_rule rule_lava{masks_of({race_wild_only, aura_cold}), masks_of({im_fire, race_can_fly})};
constexpr place_rule rule_quest_target{masks_of({race_wild_only, race_aquatic, race_multiply, race_friendly}), {}};

// A race index the table does not hold is admitted by no place filter.
bool race_admitted(const place_rule& rule, int race) {
    const race_info* r = race_entry(race);
    return r && rule_admits(rule, *r);
}

// The rule of a place filter, or null for none and for filters of their own.
const place_rule* rule_of(race_filter filter);

// Whether the race passes the filter, whose rule is given when it has one.
bool passes(race_filter filter, const place_rule* rule, int race) {
    if (!filter) return true;
    return rule ? race_admitted(*rule, race) : filter(race);
}

// Whether a race of the table may come from a draw now: no unique at its
// limit, no quest monster, none forced deeper than the current depth.
inline bool drawable(const race_info* race, int depth) {
    if (!race) return false;
    // Most races are none of these, which their flag words alone tell.
    if (!(race_has(*race, race_unique) | race_has(*race, race_unique_7) | race_has(*race, race_questor) |
          race_has(*race, race_force_depth)))
        return true;
    return !(race_at_its_limit(*race) | race_has(*race, race_questor) |
             (race_has(*race, race_force_depth) & (race->level > depth)));
}

// The level with its occasional boost.
int boosted_level(int level) {
    if (level <= 0) return level;
    if (ironman_nightmare && random_below(50) == 0) return level * 40 / (static_cast<int>(random_below(40)) + 1) + 1;
    if (random_below(50) == 0) level += 2;
    if (random_below(50) == 0) level += 2;
    return level;
}

// The running totals of the draw chances of the entries walked.
std::vector<int32_t> running_totals;

// The entries a draw for the (boosted) level walks: from the start up to the
// first whose level is above it. Each gets its draw chance, and
// running_totals their sums; the number of candidates.
int sum_candidates(int level) {
    if (running_totals.size() < static_cast<size_t>(race_alloc_count)) running_totals.resize(race_alloc_count);
    // Kept in registers: the chances written below are bytes, which the
    // compiler must assume could be any of these.
    race_alloc_entry* const table = race_alloc_table;
    const int count = race_alloc_count;
    race_info* const races = race_info_array;
    const int race_count = race_info_count;
    const int depth = current_depth;
    int32_t* const totals = running_totals.data();
    int32_t total = 0;
    int candidates = 0;
    for (; candidates < count; ++candidates) {
        race_alloc_entry& entry = table[candidates];
        if (entry.level > level) break;
        // A filtered chance of 0 stays 0 whatever the race.
        const uint8_t chance = entry.filtered_chance;
        entry.draw_chance = chance != 0 && drawable(checked_entry(races, race_count, entry.race), depth) ? chance : 0;
        total += entry.draw_chance;
        totals[candidates] = total;
    }
    return candidates;
}

// One race among the candidates by their running totals: 60 % of draws keep
// the deeper of two picks, 10 % the deepest of three. An entry index.
int pick_deeper(const int32_t* totals, int candidates) {
    const int32_t total = totals[candidates - 1];
    int kept = draw_by_running_totals(totals, candidates, total);
    const uint32_t p = random_below(100);
    if (p < 60) {
        const int second = draw_by_running_totals(totals, candidates, total);
        if (race_alloc_table[second].level > race_alloc_table[kept].level) kept = second;
    }
    if (p < 10) {
        const int third = draw_by_running_totals(totals, candidates, total);
        if (race_alloc_table[third].level > race_alloc_table[kept].level) kept = third;
    }
    return kept;
}

}  // namespace

bool race_filter_wild_default(int race) { return race_admitted(rule_wild_default, race); }
bool race_filter_wild_kind1(int race) { return race_admitted(rule_wild_town, race); }
bool race_filter_wild_kind2(int race) { return race_admitted(rule_wild_ocean, race); }
bool race_filter_wild_kind3(int race) { return race_admitted(rule_wild_shore, race); }
bool race_filter_wild_kind5(int race) { return race_admitted(rule_wild_waste, race); }
bool race_filter_wild_kind6(int race) { return race_admitted(rule_wild_grass, race); }
bool race_filter_wild_kind7(int race) { return race_admitted(rule_wild_wood, race); }
bool race_filter_wild_kind9(int race) { return race_admitted(rule_wild_volcano, race); }
bool race_filter_wild_kind11(int race) { return race_admitted(rule_wild_mountain, race); }
bool race_filter_feature_S(int race) { return race_admitted(rule_deep_water, race); }
bool race_filter_feature_T(int race) { return race_admitted(rule_shallow_water, race); }
bool race_filter_feature_UV(int race) { return race_admitted(rule_lava, race); }
bool race_filter_quest_target(int race) { return race_admitted(rule_quest_target, race); }

namespace {

const place_rule* rule_of(race_filter filter) {
    static constexpr struct {
        race_filter filter;
        const place_rule* rule;
    } known[] = {
        {race_filter_wild_default, &rule_wild_default}, {race_filter_wild_kind1, &rule_wild_town},
        {race_filter_wild_kind2, &rule_wild_ocean},     {race_filter_wild_kind3, &rule_wild_shore},
        {race_filter_wild_kind5, &rule_wild_waste},     {race_filter_wild_kind6, &rule_wild_grass},
        {race_filter_wild_kind7, &rule_wild_wood},      {race_filter_wild_kind9, &rule_wild_volcano},
        {race_filter_wild_kind11, &rule_wild_mountain}, {race_filter_feature_S, &rule_deep_water},
        {race_filter_feature_T, &rule_shallow_water},   {race_filter_feature_UV, &rule_lava},
        {race_filter_quest_target, &rule_quest_target},
    };
    for (const auto& k : known)
        if (k.filter == filter) return k.rule;
    return nullptr;
}

}  // namespace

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
    if (!race_alloc_table) return;
    const place_rule* first_rule = rule_of(filter);
    const place_rule* second_rule = rule_of(second);
    if ((filter && !first_rule) || (second && !second_rule)) {
        // A filter of its own is asked about each race.
        for (int i = 0; i < race_alloc_count; ++i) {
            race_alloc_entry& entry = race_alloc_table[i];
            const bool admitted =
                entry.race > 0 && passes(filter, first_rule, entry.race) && passes(second, second_rule, entry.race);
            entry.filtered_chance = admitted ? entry.base_chance : 0;
        }
        return;
    }
    // Place filters and none: both rules tested on each race's flags. No
    // filter admits even an index the race table does not hold.
    const flag_masks none{};
    const flag_masks& wanted_a = first_rule ? first_rule->wanted : none;
    const flag_masks& wanted_b = second_rule ? second_rule->wanted : none;
    flag_masks forbidden;
    for (const place_rule* rule : {first_rule, second_rule}) {
        if (!rule) continue;
        forbidden.word2 |= rule->forbidden.word2;
        forbidden.word3 |= rule->forbidden.word3;
        forbidden.word7 |= rule->forbidden.word7;
        forbidden.word8 |= rule->forbidden.word8;
    }
    const auto wants = [](const flag_masks& m) { return (m.word2 | m.word3 | m.word7 | m.word8) != 0; };
    const bool want_a = wants(wanted_a), want_b = wants(wanted_b);
    const bool need_record = first_rule || second_rule;
    // Kept in registers: the chances written below are bytes, which the
    // compiler must assume could be any of these.
    race_alloc_entry* const table = race_alloc_table;
    const int count = race_alloc_count;
    race_info* const races = race_info_array;
    const int race_count = race_info_count;
    for (int i = 0; i < count; ++i) {
        race_alloc_entry& entry = table[i];
        const race_info* r = checked_entry(races, race_count, entry.race);
        bool admitted;
        if (r) {
            admitted = !has_any(*r, forbidden);
            if (want_a) admitted &= has_any(*r, wanted_a);
            if (want_b) admitted &= has_any(*r, wanted_b);
        } else {
            admitted = entry.race > 0 && !need_record;
        }
        // A product, not a choice: whether a race passes follows no pattern.
        entry.filtered_chance = static_cast<uint8_t>(entry.base_chance * admitted);
    }
}

int draw_race_for_level(int level) {
    if (!race_alloc_table) return 0;
    const int candidates = sum_candidates(boosted_level(level));
    if (candidates == 0 || running_totals[candidates - 1] <= 0) return 0;
    return race_alloc_table[pick_deeper(running_totals.data(), candidates)].race;
}

int draw_race_for_level_until(int level, int tries, bool (*accept)(int race, int context), int context) {
    // Without a table every draw gives none, drawing nothing.
    if (!race_alloc_table) return 0;
    // Nothing changes between the draws, so each entry has the same draw
    // chance in every one of them: the running totals over the whole table
    // serve every boosted level, which takes their first candidates.
    const int count = race_alloc_count;
    std::vector<uint8_t> chances(count);
    std::vector<int32_t> totals(count);
    for (int i = 0, total = 0; i < count; ++i) {
        const race_alloc_entry& entry = race_alloc_table[i];
        chances[i] = entry.filtered_chance != 0 && drawable(race_entry(entry.race), current_depth) ? entry.filtered_chance : 0;
        totals[i] = total += chances[i];
    }
    // candidates_of[l]: the index of the first entry above level l, where
    // the draw's walk stops (levels are bytes).
    constexpr int top_level = 255;
    int candidates_of[top_level + 1];
    for (int l = 0, i = 0, highest = 0; l <= top_level; ++l) {
        for (; i < count && std::max<int>(highest, race_alloc_table[i].level) <= l; ++i)
            highest = std::max<int>(highest, race_alloc_table[i].level);
        candidates_of[l] = i;
    }
    int walked = 0, accepted = 0;
    for (int i = 0; i < tries; ++i) {
        const int boosted = boosted_level(level);
        const int candidates = boosted < 0 ? 0 : boosted > top_level ? count : candidates_of[boosted];
        walked = std::max(walked, candidates);
        const int race =
            candidates == 0 || totals[candidates - 1] <= 0 ? 0 : race_alloc_table[pick_deeper(totals.data(), candidates)].race;
        if (accept(race, context)) {
            accepted = race;
            break;
        }
    }
    // The draw chances as the single draws leave them.
    for (int i = 0; i < walked; ++i) race_alloc_table[i].draw_chance = chances[i];
    return accepted;
}
