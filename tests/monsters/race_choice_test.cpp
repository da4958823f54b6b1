/*
 * Checks how a monster race is chosen for a level and a place. Terrain and the wilderness square
 * decide which filters apply, apply_race_filters turns their answers into the filtered_chance of
 * the allocation entries, and draw_race_for_level draws by those chances, giving 0 when nothing is
 * eligible. These steps share global state (allocation table, filter hooks, depth, modes, random
 * state), so a test adds its races first, then applies filters, then draws. The last test holds
 * draw_race_for_level_until to the results of repeated single draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "monster_fixture.h"

namespace {

struct RaceChoiceTest : MonsterTest {
    void SetUp() override {
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%",
            "%a.@.%",
            "%%%%%%",
        }));
    }

    // How often each race came up in n draws for the level.
    std::map<int, int> draws(int level, int n) {
        // Only results that came up get a key, 0 for no race among them, so size() counts the
        // different results. Reading seen[race] adds a missing key, so size() has to be checked
        // before indexing.
        std::map<int, int> seen;
        for (int i = 0; i < n; ++i) ++seen[draw_race_for_level(level)];
        return seen;
    }
};

// The races differ in the flags that admit or bar them. Wild has WILD_ONLY and so fails the
// default filter, yet passes for town and wood, which it names. The flyer lacks WILD_ONLY and
// passes the default as well as its own shore and mountain.
TEST_F(RaceChoiceTest, PlaceFiltersAdmitTheRacesTheyName) {
    const int plain = add_race({.name = "plain"});
    const int wild = add_race({.name = "wild", .flags = {"WILD_ONLY", "WILD_TOWN", "WILD_WOOD"}});
    const int fish = add_race({.name = "fish", .flags = {"AQUATIC"}});
    const int wild_fish = add_race({.name = "wild fish", .flags = {"AQUATIC", "WILD_ONLY", "WILD_OCEAN"}});
    const int hot = add_race({.name = "hot", .flags = {"AURA_FIRE", "IM_FIRE"}});
    const int flyer = add_race({.name = "flyer", .flags = {"CAN_FLY", "WILD_SHORE", "WILD_MOUNTAIN"}});
    const int frosty_flyer = add_race({.name = "frosty", .flags = {"CAN_FLY", "AURA_COLD", "WILD_VOLCANO"}});
    const int breeder = add_race({.name = "breeder", .flags = {"MULTIPLY", "WILD_WASTE", "WILD_GRASS"}});
    const int friend_ = add_race({.name = "friend", .flags = {"FRIENDLY"}});

    const struct {
        const char* name;
        race_filter filter;
        std::set<int> admitted;
    } cases[] = {
        {"wild default", race_filter_wild_default, {plain, fish, hot, flyer, frosty_flyer, breeder, friend_}},
        {"town", race_filter_wild_kind1, {wild}},
        {"ocean", race_filter_wild_kind2, {wild_fish}},
        {"shore", race_filter_wild_kind3, {flyer}},
        {"waste", race_filter_wild_kind5, {breeder}},
        {"grass", race_filter_wild_kind6, {breeder}},
        {"wood", race_filter_wild_kind7, {wild}},
        {"volcano", race_filter_wild_kind9, {frosty_flyer}},
        {"mountain", race_filter_wild_kind11, {flyer}},
        {"deep water", race_filter_feature_S, {fish}},
        {"shallow water", race_filter_feature_T, {plain, fish, flyer, frosty_flyer, breeder, friend_}},
        {"lava", race_filter_feature_UV, {hot, flyer}},
        {"quest target", race_filter_quest_target, {plain, hot, flyer, frosty_flyer}},
    };
    for (const auto& c : cases) {
        std::set<int> admitted;
        // The range runs from 0, which stands for no race, to one past the last index. A filter
        // must refuse both ends, and the upper one without reading the table.
        for (int r = 0; r <= int(races.size()); ++r)
            if (c.filter(r)) admitted.insert(r);
        EXPECT_EQ(admitted, c.admitted) << c.name;
    }
}

TEST_F(RaceChoiceTest, TerrainAdmitsWhoCanLiveThere) {
    const int plain = add_race({.name = "plain"});
    const int fish = add_race({.name = "fish", .flags = {"AQUATIC"}});
    const int flying_fish = add_race({.name = "flying fish", .flags = {"AQUATIC", "CAN_FLY"}});
    const int swimmer = add_race({.name = "swimmer", .flags = {"CAN_SWIM"}});
    const int hot = add_race({.name = "hot", .flags = {"AURA_FIRE"}});
    const int fireproof = add_race({.name = "fireproof", .flags = {"IM_FIRE"}});
    // CAN_FLY carries the flying fish through all six rows, while the plain fish passes only in
    // water. In lava a fiery aura is not enough: hot has AURA_FIRE without IM_FIRE and is refused,
    // while fireproof has the immunity and passes.
    const struct {
        int feature;
        std::set<int> admitted;
    } cases[] = {
        {1, {plain, flying_fish, swimmer, hot, fireproof}},  // floor: no fish out of water
        {83, {fish, flying_fish, swimmer}},                  // deep water
        {84, {plain, fish, flying_fish, swimmer, fireproof}}, // shallow water: no fiery aura
        {85, {flying_fish, fireproof}},                      // deep lava
        {86, {flying_fish, fireproof}},                      // shallow lava
        {56, {plain, flying_fish, swimmer, hot, fireproof}},  // granite is the grid check's business
    };
    for (const auto& c : cases) {
        std::set<int> admitted;
        for (int r = 1; r < int(races.size()); ++r)
            if (race_suits_terrain(c.feature, r)) admitted.insert(r);
        EXPECT_EQ(admitted, c.admitted) << "feature " << c.feature;
    }
    EXPECT_FALSE(race_suits_terrain(1, 0));
    EXPECT_FALSE(race_suits_terrain(1, 999));
}

// Filters are compared as function pointers, which shows the one chosen without asking it about a
// race. Null means the grid sets no restriction.
TEST_F(RaceChoiceTest, GridsAndPlacesChooseTheirFilters) {
    const fixture_position a = fixture_grid('a');
    const struct {
        int feature;
        race_filter filter;
    } grids[] = {{1, nullptr}, {83, race_filter_feature_S}, {84, race_filter_feature_T},
                 {85, race_filter_feature_UV}, {86, race_filter_feature_UV}, {87, nullptr}};
    for (const auto& g : grids) {
        cave_rows[a.row][a.col].cell_feature = static_cast<uint8_t>(g.feature);
        EXPECT_EQ(race_filter_for_grid(a.row, a.col), g.filter) << g.feature;
    }
    EXPECT_EQ(race_filter_for_grid(-1, 0), nullptr);

    // The surface filter comes from the player's wilderness square.
    wilderness_cell cells[1][13] = {};
    // The map is a list of row pointers, here one row of 13 squares where x equals the terrain
    // number. It points at local arrays, so wilderness_map may be followed only while this test
    // runs.
    wilderness_cell* rows[1] = {cells[0]};
    wilderness_map = rows;
    wilderness_width = 13;
    wilderness_height = 1;
    const race_filter by_terrain[13] = {
        race_filter_wild_default, race_filter_wild_kind1, race_filter_wild_kind2,  race_filter_wild_kind3,
        race_filter_wild_default, race_filter_wild_kind5, race_filter_wild_kind6,  race_filter_wild_kind7,
        race_filter_wild_default, race_filter_wild_kind9, race_filter_wild_kind9, race_filter_wild_kind11,
        race_filter_wild_default};
    current_depth = 0;
    for (int t = 0; t < 13; ++t) {
        cells[0][t].terrain = t;
        player.wilderness_x = t;
        EXPECT_EQ(pick_wilderness_race_filter(), by_terrain[t]) << "terrain " << t;
    }
    // Below the surface, on a quest level, or off the map: the default.
    player.wilderness_x = 1;
    // Square 1 would give race_filter_wild_kind1, so a default answer here comes from the quest
    // number. Each condition is undone before the next is set, so quest, depth and an x of 40,
    // beyond the width of 13, are tested one at a time.
    player.current_quest_index = 3;
    EXPECT_EQ(pick_wilderness_race_filter(), race_filter_wild_default);
    player.current_quest_index = 0;
    current_depth = 4;
    EXPECT_EQ(pick_wilderness_race_filter(), race_filter_wild_default);
    current_depth = 0;
    player.wilderness_x = 40;
    EXPECT_EQ(pick_wilderness_race_filter(), race_filter_wild_default);
}

TEST_F(RaceChoiceTest, FiltersSetTheChancesTheDrawUses) {
    const int plain = add_race({.name = "plain", .rarity = 2});
    const int fish = add_race({.name = "fish", .flags = {"AQUATIC"}, .rarity = 4});
    const int wild = add_race({.name = "wild", .flags = {"WILD_ONLY"}});
    auto chance_of = [&](int race) {
        for (const race_alloc_entry& e : alloc)
            if (e.race == race) return int(e.filtered_chance);
        return -1;
    };
    // With no filter a chance is 100 divided by the rarity: 2 gives 50, 4 gives 25, and wild, with
    // no rarity given, has 100.
    apply_race_filters(nullptr, nullptr);
    EXPECT_EQ(chance_of(plain), 50);
    EXPECT_EQ(chance_of(fish), 25);
    EXPECT_EQ(chance_of(wild), 100);
    // Both filters must admit a race. Plain fails deep water and wild fails the default, so fish
    // alone keeps its 25 and must win the draws that follow.
    apply_race_filters(race_filter_wild_default, race_filter_feature_S);
    EXPECT_EQ(race_filter_hook, race_filter_wild_default);
    EXPECT_EQ(race_filter_hook2, race_filter_feature_S);
    EXPECT_EQ(chance_of(plain), 0);
    EXPECT_EQ(chance_of(fish), 25);
    EXPECT_EQ(chance_of(wild), 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(draw_race_for_level(10), fish);
    // The filters stay until others are applied.
    EXPECT_EQ(draw_race_for_level(10), fish);
    apply_race_filters(race_filter_wild_kind1, nullptr);
    EXPECT_EQ(draw_race_for_level(10), 0);
}

TEST_F(RaceChoiceTest, RacesThatMayNotAppearAreNeverDrawn) {
    const int shallow = add_race({.name = "shallow", .level = 1});
    const int unique = add_race({.name = "unique", .level = 2, .flags = {"UNIQUE"}});
    const int seven = add_race({.name = "seven", .level = 2, .flags = {"UNIQUE_7"}});
    const int questor = add_race({.name = "questor", .level = 2, .flags = {"QUESTOR"}});
    const int forced = add_race({.name = "forced", .level = 12, .flags = {"FORCE_DEPTH"}});
    // One living unique and seven living of the UNIQUE_7 race are enough to bar them. The questor
    // needs no count: its flag bars it, although its level 2 is no obstacle at depth 10.
    races[unique].alive_now = 1;
    races[seven].alive_now = 7;
    current_depth = 10;
    apply_race_filters(nullptr, nullptr);
    // Level 14 would reach the forced race, were it not forced to depth 12.
    const std::map<int, int> seen = draws(14, 400);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.count(shallow), 1u);
    EXPECT_EQ(seen.count(questor), 0u);
    // At depth 12 it appears.
    current_depth = 12;
    EXPECT_GT(draws(14, 400)[forced], 0);
}

TEST_F(RaceChoiceTest, NothingEligibleDrawsNone) {
    add_race({.name = "deep", .level = 20});
    apply_race_filters(nullptr, nullptr);
    EXPECT_EQ(draws(5, 300).count(0), 1u);
    EXPECT_EQ(draws(5, 300).size(), 1u);
    // An empty table too.
    race_alloc_table = nullptr;
    // Only the table pointer is cleared and the count is left as it was, so the draw has to test
    // the pointer before it walks the entries.
    EXPECT_EQ(draw_race_for_level(5), 0);
}

TEST_F(RaceChoiceTest, LevelsAboveZeroAreSometimesRaisedAndDeeperPicksArePreferred) {
    const int town = add_race({.name = "town", .level = 0});
    const int one = add_race({.name = "one", .level = 1});
    const int three = add_race({.name = "three", .level = 3});
    const int five = add_race({.name = "five", .level = 5});
    const int six = add_race({.name = "six", .level = 6});
    apply_race_filters(nullptr, nullptr);
    // Level 0 is never raised.
    std::map<int, int> seen = draws(0, 2000);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[town], 2000);
    // Level 1 reaches 3 with one raise and 5 with both, never 6.
    seen = draws(1, 6000);
    // From level 1 each raise adds 2, giving 3 and then 5. Raises are rare: of 6000 draws fewer
    // than 600 may land on these two races. Level 6 is looked up with count(), which adds no key.
    EXPECT_GT(seen[three], 0);
    EXPECT_GT(seen[five], 0);
    EXPECT_EQ(seen.count(six), 0u);
    EXPECT_LT(seen[three] + seen[five], 6000 / 10);
    // Of two equal chances the deeper wins well over half of the draws.
    seen = draws(1, 6000);
    EXPECT_GT(seen[one], seen[town] * 3 / 2);
    // Nightmare mode sometimes reaches far deeper.
    ironman_nightmare = 1;
    seen = draws(1, 6000);
    EXPECT_GT(seen[six], 0);
}

// A filter of its own, which apply_race_filters must ask about each race.
bool even_races(int race) { return race % 2 == 0; }

// Compares apply_race_filters with a plain recomputation for the 15 x 15 ordered pairs, null and a
// filter paired with itself included. Results must be rebuilt from base_chance: if they started
// from the previous filtered_chance, a race barred by one pair would stay at 0 for the pairs after
// it.
TEST_F(RaceChoiceTest, EveryPairOfFiltersSetsTheChancesTheirAnswersGive) {
    add_race({.name = "plain"});
    add_race({.name = "wild", .level = 1, .flags = {"WILD_ONLY", "WILD_TOWN", "WILD_WOOD"}});
    add_race({.name = "unseen", .level = 1, .rarity = 0}); // no entry of its own
    add_race({.name = "fish", .level = 2, .flags = {"AQUATIC"}});
    add_race({.name = "wild fish", .level = 2, .flags = {"AQUATIC", "WILD_ONLY", "WILD_OCEAN"}});
    add_race({.name = "hot", .level = 3, .flags = {"AURA_FIRE", "IM_FIRE"}});
    add_race({.name = "flyer", .level = 3, .flags = {"CAN_FLY", "WILD_SHORE", "WILD_MOUNTAIN"}});
    add_race({.name = "frosty", .level = 4, .flags = {"CAN_FLY", "AURA_COLD", "WILD_VOLCANO", "IM_FIRE"}});
    add_race({.name = "breeder", .level = 4, .flags = {"MULTIPLY", "WILD_WASTE", "WILD_GRASS"}});
    add_race({.name = "friend", .level = 5, .flags = {"FRIENDLY", "WILD_ONLY", "WILD_GRASS"}});
    // An entry naming a race beyond the table, as a broken table might.
    race_alloc_entry stray{};
    // 999 is odd, so even_races refuses it without a lookup; the other filters have to check the
    // range before they read any flags. With two null filters nothing is asked and the entry keeps
    // its 30.
    stray.race = 999;
    stray.level = 6;
    stray.base_chance = stray.filtered_chance = 30;
    alloc.push_back(stray);
    // push_back may have moved the entries, so the global pointer is taken again, and the count
    // must grow or the stray would be passed over.
    race_alloc_table = alloc.data();
    race_alloc_count = static_cast<int16_t>(alloc.size());

    const race_filter filters[] = {
        nullptr,                  race_filter_wild_default, race_filter_wild_kind1, race_filter_wild_kind2,
        race_filter_wild_kind3,   race_filter_wild_kind5,   race_filter_wild_kind6, race_filter_wild_kind7,
        race_filter_wild_kind9,   race_filter_wild_kind11,  race_filter_feature_S,  race_filter_feature_T,
        race_filter_feature_UV,   race_filter_quest_target, even_races,
    };
    for (size_t a = 0; a < std::size(filters); ++a) {
        for (size_t b = 0; b < std::size(filters); ++b) {
            const race_filter first = filters[a], second = filters[b];
            apply_race_filters(first, second);
            for (const race_alloc_entry& e : alloc) {
                const bool admitted = e.race > 0 && (!first || first(e.race)) && (!second || second(e.race));
                ASSERT_EQ(e.filtered_chance, admitted ? e.base_chance : 0)
                    << "filters " << a << " and " << b << ", race " << e.race;
            }
        }
    }
}

bool never(int, int) { return false; }
bool is_race(int race, int wanted) { return race == wanted; }
bool deeper_than(int race, int level) { return race > 0 && race_info_array[race].level > level; }

// Drawing until a race is taken is the single draws in a row, only sooner:
// the same race, the same numbers drawn and the same draw chances left in
// the table, whatever the level, mode and predicate.
TEST_F(RaceChoiceTest, DrawingUntilOneIsTakenGivesWhatDrawsInARowGive) {
    // Some of these races can't be drawn: unseen has no entry, unique is already alive, questor is
    // barred and forced needs depth 12 while the depth is 10. Wild can come up only while the
    // default filter is off.
    add_race({.name = "town", .level = 0});
    add_race({.name = "one", .level = 1, .rarity = 3});
    add_race({.name = "unseen", .level = 2, .rarity = 0});
    const int unique = add_race({.name = "unique", .level = 3, .flags = {"UNIQUE"}});
    add_race({.name = "questor", .level = 4, .flags = {"QUESTOR"}});
    const int five = add_race({.name = "five", .level = 5, .rarity = 2});
    add_race({.name = "forced", .level = 12, .flags = {"FORCE_DEPTH"}});
    const int wild = add_race({.name = "wild", .level = 20, .flags = {"WILD_ONLY"}});
    add_race({.name = "deep", .level = 40, .rarity = 5});
    races[unique].alive_now = 1;
    current_depth = 10;

    struct predicate {
        bool (*accept)(int, int);
        int context;
    };
    // With is_race and 0 the drawing stops at the first draw that finds nothing, while never runs
    // through all 200 tries. Both give 0, so only the generator state tells them apart. The race
    // wild is also never found under the default filter, which uses up the tries in the same way.
    const predicate predicates[] = {{never, 0}, {is_race, five}, {is_race, wild}, {deeper_than, 10}, {is_race, 0}};
    for (race_filter filter : {race_filter(nullptr), race_filter(race_filter_wild_default)}) {
        for (uint8_t nightmare : {0, 1}) {
            for (uint8_t mode : {0, 1}) {
                for (int level : {-3, 0, 1, 4, 15, 300}) {
                    for (const predicate& p : predicates) {
                        apply_race_filters(filter, nullptr);
                        ironman_nightmare = nightmare;
                        lcg_mode = mode;
                        lcg_state = 4321;
                        seed_random(55);
                        // 77 is a marker. The base chances here are 100, 50, 33 and 20, so an
                        // entry still at 77 shows that a run left it alone, and both runs must
                        // leave the same ones alone.
                        for (race_alloc_entry& e : alloc) e.draw_chance = 77;
                        int in_a_row = 0;
                        for (int i = 0; i < 200; ++i) {
                            const int race = draw_race_for_level(level);
                            if (p.accept(race, p.context)) {
                                in_a_row = race;
                                break;
                            }
                        }
                        // Copied now, because the second run works on the same table and the same
                        // generators.
                        const std::vector<race_alloc_entry> left(alloc);
                        uint32_t words[63];
                        std::copy(random_state, random_state + 63, words);
                        const uint32_t quick = lcg_state;

                        lcg_state = 4321;
                        seed_random(55);
                        for (race_alloc_entry& e : alloc) e.draw_chance = 77;
                        SCOPED_TRACE(::testing::Message() << "level " << level << ", mode " << int(mode)
                                                          << ", nightmare " << int(nightmare));
                        EXPECT_EQ(draw_race_for_level_until(level, 200, p.accept, p.context), in_a_row);
                        // Equal state means equal use of random numbers, so a shortcut may not
                        // save a single one. Both generators are compared, whichever the mode
                        // uses.
                        EXPECT_TRUE(std::equal(random_state, random_state + 63, words));
                        EXPECT_EQ(lcg_state, quick);
                        for (size_t i = 0; i < alloc.size(); ++i)
                            EXPECT_EQ(alloc[i].draw_chance, left[i].draw_chance) << "entry " << i;
                    }
                }
            }
        }
    }
    // No table: no race, and nothing drawn.
    race_alloc_table = nullptr;
    // The loops above end with lcg_mode at 1. It goes back to 0 because random_state is the only
    // generator state compared below.
    lcg_mode = 0;
    seed_random(9);
    for (int i = 0; i < 20; ++i) draw_race_for_level(7);
    uint32_t words[63];
    std::copy(random_state, random_state + 63, words);
    seed_random(9);
    // The reference is the state left by twenty single draws from the same seed, so both ways must
    // treat the missing table alike.
    EXPECT_EQ(draw_race_for_level_until(7, 20, never, 0), 0);
    EXPECT_TRUE(std::equal(random_state, random_state + 63, words));
}

}  // namespace
