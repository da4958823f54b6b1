// The themes of nests and pits by depth, and how the races of a room are
// drawn apart by GOOD and EVIL.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "generation_fixture.h"
#include "monsters/monster_fixture.h"
#include "world/generation/nests_and_pits.h"

namespace {

using NestsAndPits = GenerationTest;

std::set<std::string> themes_drawn(const nest_pit_kind* table, int depth) {
    current_depth = static_cast<int16_t>(depth);
    std::set<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        const nest_pit_kind* kind = pick_nest_kind(table);
        names.insert(kind ? kind->name : "");
    }
    return names;
}

TEST_F(NestsAndPits, ThemesAppearFromTheirMinimumDepth) {
    struct {
        int depth;
        std::set<std::string> nests, pits;
    } cases[] = {
        {4, {""}, {""}},
        {5, {"クローン", "ゼリー"}, {"オーク"}},
        {10, {"クローン", "ゼリー"}, {"オーク"}},
        {19, {"クローン", "ゼリー"}, {"オーク"}},
        {20, {"クローン", "ゼリー"}, {"オーク", "トロル"}},
        {24, {"クローン", "ゼリー"}, {"オーク", "トロル"}},
        {25, {"クローン", "ゼリー", "記号クローン"}, {"オーク", "トロル"}},
        {39, {"クローン", "ゼリー", "記号クローン"}, {"オーク", "トロル"}},
        {40, {"クローン", "ゼリー", "記号クローン"}, {"オーク", "トロル", "ジャイアント"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(themes_drawn(nest_kind_table, c.depth), c.nests) << c.depth;
        EXPECT_EQ(themes_drawn(pit_kind_table, c.depth), c.pits) << c.depth;
    }
}

TEST_F(NestsAndPits, AThemeIsCommonestAtItsMinimumDepth) {
    // The troll pit's share of the pits falls as the level deepens past 20.
    int trolls_at[2] = {};
    for (int k = 0; k < 2; ++k) {
        current_depth = static_cast<int16_t>(k == 0 ? 20 : 39);
        for (int i = 0; i < 4000; ++i) trolls_at[k] += std::string(pick_nest_kind(pit_kind_table)->name) == "トロル";
    }
    EXPECT_GT(trolls_at[0], trolls_at[1]);
}

TEST_F(NestsAndPits, WithoutATheme) {
    make_rock_level(44, 132);
    current_depth = 3;
    EXPECT_FALSE(build_nest());
    EXPECT_FALSE(build_pit());
    EXPECT_EQ(state.centre_count, 0);
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
}

// A nest over a small race table of one symbol: the builder's working
// record, the theme's choice and a level of rock besides what a monster test
// keeps.
struct NestRaceDraws : MonsterTest {
    saved_globals generation{generation_state_ptr, nest_chosen_race, nest_chosen_symbol, cheat_room, cheat_hear,
                             dungeon_align};
    generation_state state{};

    void SetUp() override {
        MonsterTest::SetUp();
        cheat_room = cheat_hear = dungeon_align = 0;
        current_depth = 25; // the symbol clone nest is the commonest theme
    }
    bool build_on_fresh_rock() {
        use_lists(128, 16);
        std::vector<std::string> rows(44, std::string(132, '#'));
        for (std::string& row : rows) row.front() = row.back() = '%';
        rows.front() = rows.back() = std::string(132, '%');
        EXPECT_TRUE(draw_fixture_level(rows));
        state = generation_state{};
        state.block_rows = 44 / room_block_size;
        state.block_columns = 132 / room_block_size;
        generation_state_ptr = &state;
        return build_nest();
    }
};

// Once the rare EVIL race is taken, the common race that is GOOD as well is
// refused, so each later race takes about a hundred draws, now and then
// exactly a hundred. A race taken only on the hundredth draw fails the room,
// which is then never drawn.
TEST_F(NestRaceDraws, ARaceTakenOnlyOnTheLastDrawFailsTheRoom) {
    add_race({.name = "善悪のオーク", .symbol = 'o', .flags = {"GOOD", "EVIL"}});
    add_race({.name = "悪のオーク", .symbol = 'o', .flags = {"EVIL"}, .rarity = 100});
    int failed = 0, built = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The theme is the room's first draw: only the symbol clone nest
        // takes both races.
        seed_random(seed);
        if (std::string(pick_nest_kind(nest_kind_table)->name) != "記号クローン") continue;
        seed_random(seed);
        if (build_on_fresh_rock()) {
            ++built;
            continue;
        }
        ++failed;
        EXPECT_EQ(live_monster_count, 0) << seed;
        EXPECT_EQ(state.centre_count, 0) << seed;
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(built, 5 * failed);
}

} // namespace
