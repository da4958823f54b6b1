/*
 * Checks how flavours, the looks that stand in for unidentified object kinds, are dealt out from a
 * seed, and what a kind then reveals about itself. The fixture builds a small kind table of rings,
 * potions, scrolls, a torch and a sword, and deal() stores a seed, runs the assignment and returns
 * a printable snapshot for comparison. The tests read the kind table after a deal, so flavours,
 * awareness and texts all come from the latest seed. Scroll titles are also generated directly,
 * without a deal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "objects/flavours.h"
#include "objects/object_record.h"
#include "support/object_tables.h"
#include "player/player_record.h"
#include "support/saved_globals.h"

namespace {

struct FlavoursTest : ::testing::Test {
    object_tables tables;
    // SetUp, deal() and the generator write these globals, so they are listed here for keeping
    // across a test.
    saved_globals kept{flavour_seed, random_state, lcg_mode, lcg_state};
    // These vectors hold kind indices, not sub-kinds; a flavour is itself the index of the kind
    // whose look is shown.
    std::vector<int> rings, potions, scrolls;
    int fixed_ring = 0, plain_potion = 0, torch = 0, sword = 0;

    void SetUp() override {
        seed_random(5);
        lcg_mode = 0;
        for (const char* look : {"紅玉の", "翡翠の", "真珠の", "鉄の", "骨の"})
            rings.push_back(tables.add_flavoured_kind(45, int(rings.size()), look));
        fixed_ring = tables.add_flavoured_kind(45, 50, "黒玉の");
        set_kind_flag(tables.kinds[fixed_ring], object_flag_named("FIXED_FLAVOR"));
        for (const char* look : {"赤い", "青い", "緑の", "黄色い"})
            potions.push_back(tables.add_flavoured_kind(75, int(potions.size()), look));
        plain_potion = tables.add_kind(75, 40);
        for (int i = 0; i < 40; ++i) scrolls.push_back(tables.add_flavoured_kind(70, i, "*syllables*"));
        torch = tables.add_kind(39, 0);
        sword = tables.add_kind(23, 1);
    }

    // Every kind's flavour and the text it shows.
    std::vector<std::string> deal(uint32_t seed) {
        flavour_seed = seed;
        assign_object_flavours();
        std::vector<std::string> shown;
        // Starts at 1 because index 0 stands for no kind.
        for (size_t k = 1; k < tables.kinds.size(); ++k)
            shown.push_back(std::to_string(tables.kinds[k].flavour) + ":" +
                            flavour_text_of_kind(tables.kinds[k].flavour));
        return shown;
    }

    std::set<int> flavours_of(const std::vector<int>& kinds) const {
        std::set<int> out;
        for (int k : kinds) out.insert(tables.kinds[k].flavour);
        return out;
    }
};

TEST_F(FlavoursTest, TheDealRepeatsFromItsSeedAndLeavesTheNormalSequenceAlone) {
    uint32_t normal[63];
    std::memcpy(normal, random_state, sizeof normal);
    const std::vector<std::string> first = deal(1234);
    EXPECT_EQ(lcg_mode, 0);
    EXPECT_EQ(std::memcmp(normal, random_state, sizeof normal), 0);
    const std::vector<std::string> other = deal(98765);
    EXPECT_NE(other, first);
    // The deal for 98765 came in between, so equality shows that an earlier deal leaves nothing
    // behind that changes a later one.
    EXPECT_EQ(deal(1234), first);
}

TEST_F(FlavoursTest, FlavoursMoveWithinTheirClassOnly) {
    deal(42);
    // Equal sets mean a permutation: five rings must cover five distinct flavours, so a look that
    // was used twice or borrowed from a potion would break the equality.
    EXPECT_EQ(flavours_of(rings), std::set<int>(rings.begin(), rings.end()));
    EXPECT_EQ(flavours_of(potions), std::set<int>(potions.begin(), potions.end()));
    EXPECT_EQ(flavours_of(scrolls), std::set<int>(scrolls.begin(), scrolls.end()));
    EXPECT_EQ(tables.kinds[fixed_ring].flavour, fixed_ring);
    EXPECT_STREQ(flavour_text_of_kind(fixed_ring), "黒玉の");

    // Over a few deals every ring shows some other ring's look at least once.
    std::set<int> moved;
    // One deal may leave a ring with its own look, so moves are gathered over 19 seeds, while the
    // fixed ring is checked after each.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        deal(seed);
        for (int k : rings)
            if (tables.kinds[k].flavour != k) moved.insert(k);
        ASSERT_EQ(tables.kinds[fixed_ring].flavour, fixed_ring) << seed;
    }
    EXPECT_EQ(moved.size(), rings.size());
}

TEST_F(FlavoursTest, KindsWithoutAFlavourAreAwareAndEasyKnowKindsKnownOnceAware) {
    deal(7);
    // It shares class 75 with the flavoured potions, so awareness here follows from having no
    // flavour, not from the class.
    EXPECT_TRUE(tables.kinds[plain_potion].aware);
    EXPECT_TRUE(tables.kinds[sword].aware);
    EXPECT_FALSE(tables.kinds[potions[0]].aware);
    EXPECT_TRUE(tables.kinds[potions[0]].aware_means_known);
    EXPECT_FALSE(tables.kinds[rings[0]].aware_means_known);
    EXPECT_TRUE(tables.kinds[torch].aware_means_known);
    EXPECT_FALSE(tables.kinds[sword].aware_means_known);

    // Walks one record through the rule: an unaware kind is unknown, awareness suffices for the
    // easy-know potion, and the ring still needs ident_known on the object itself.
    object_record o{};
    o.kind = static_cast<int16_t>(potions[0]);
    EXPECT_FALSE(object_is_known(&o));
    tables.kinds[potions[0]].aware = 1;
    EXPECT_TRUE(object_is_known(&o)) << "an easy-know kind once aware";
    o.kind = static_cast<int16_t>(rings[0]);
    tables.kinds[rings[0]].aware = 1;
    EXPECT_FALSE(object_is_known(&o));
    o.ident = ident_known;
    EXPECT_TRUE(object_is_known(&o));
}

TEST_F(FlavoursTest, EasyKnowByClass) {
    // Neighbouring rows mark the borders: class 39 is easy for sub-kinds 0 and 1 but not 2, and
    // class 65 is not easy while 66 is.
    struct {
        int tval, sval;
        bool easy;
    } cases[] = {
        {1, 0, true},   {2, 0, true},   {3, 0, true},   {4, 0, false}, {5, 0, true},   {9, 0, true},
        {10, 1, true},  {39, 0, true},  {39, 1, true},  {39, 2, false}, {40, 1, false}, {45, 1, false},
        {55, 1, false}, {65, 1, false}, {66, 1, true},  {70, 1, true},  {75, 1, true},  {77, 0, true},
        {80, 1, true},  {90, 0, true},  {91, 3, true},  {92, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(kind_is_easy_know(tables.add_kind(c.tval, c.sval)), c.easy) << c.tval;
}

TEST_F(FlavoursTest, ScrollTitlesAreShortWordsAndNeverAlikeInTheirFirstEightBytes) {
    for (int i = 0; i < 500; ++i) {
        char title[32];
        make_romanised_scroll_title(title, sizeof title);
        const std::string text = title;
        ASSERT_FALSE(text.empty());
        EXPECT_LE(text.size(), size_t(scroll_title_romanised_max - 1)) << text;
        EXPECT_NE(text.front(), ' ') << text;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
    }

    for (uint32_t seed : {3u, 4u, 5u}) {
        deal(seed);
        // A fresh set for each seed: insert() reports false on a repeated eight-byte start, so the
        // 40 titles must differ within one deal, not between deals.
        std::set<std::string> starts;
        for (int k : scrolls) {
            const std::string title = flavour_text_of_kind(k);
            ASSERT_FALSE(title.empty());
            EXPECT_NE(title, "*syllables*");
            EXPECT_TRUE(starts.insert(title.substr(0, 8)).second) << title;
        }
    }
}

}  // namespace
