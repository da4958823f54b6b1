// The themes of nests and pits by depth.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "generation_fixture.h"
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

} // namespace
