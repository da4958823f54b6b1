// The underground arcade on plain levels of rock: shops that never touch,
// each entrance open to the street, store 6 only once a level, and the last
// town's stores opened afresh.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/maxima.h"
#include "data/towns.h"
#include "generation_fixture.h"
#include "world/generation/underground_arcade.h"
#include "world/grid_directions.h"

namespace {

struct Arcade : GenerationTest {
    // This member is initialised before SetUp points the two globals at the fixture's own arrays,
    // so it captures their earlier values. Those arrays die with the fixture, and the globals must
    // not go on pointing at them.
    saved_globals towns_kept{town_list, town_count};
    town_record towns[3] = {};
    std::vector<store_record> stores = std::vector<store_record>(stores_per_town);
    std::vector<object_record> stock = std::vector<object_record>(store_stock_room);

    void SetUp() override {
        GenerationTest::SetUp();
        // Town 2, the last, has its stores; store 3 a stock.
        towns[2].stores = stores.data();
        // These values differ from those of a freshly opened store, so the tests can tell a reset
        // store from an untouched one.
        for (store_record& s : stores) {
            s.last_visit = 5000;
            s.stock_count = 4;
            s.closed_until = 900;
        }
        stores[3].capacity = store_stock_room;
        // The record merely points into the vector, which owns the objects. Resizing stock, or
        // stores above, would leave such pointers dangling.
        stores[3].stock = stock.data();
        stock[0].kind = 12;
        town_list = towns;
        town_count = 3;
    }
    void fresh_level() {
        // The state is cleared before the level is made, so whatever make_rock_level records in it
        // survives. NoSpaceNoArcade reads the block counts straight after this call.
        state = generation_state{};
        make_rock_level(44, 132);
    }
    // Entrance feature -> its grid.
    static std::map<int, std::pair<int, int>> entrances() {
        std::map<int, std::pair<int, int>> out;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) {
                const int f = cave_rows[y][x].cell_feature;
                if (f >= feature_shop_first && f <= feature_shop_last) {
                    // emplace refuses a key it already holds, so a store with two entrances on the
                    // level fails here instead of being silently dropped.
                    EXPECT_TRUE(out.emplace(f, std::pair{y, x}).second) << f;
                }
            }
        return out;
    }
};

TEST_F(Arcade, ShopsNeverTouchAndStayInside) {
    for (int i = 0; i < 200; ++i) {
        // Heights run from 11 to 14 and widths from 33 to 44.
        const int height = 11 + static_cast<int>(random_below(4)), width = 33 + static_cast<int>(random_below(12));
        arcade_shop shops[8];
        if (!place_arcade_shops(width, height, 8, shops)) continue;
        for (int a = 0; a < 8; ++a) {
            const arcade_shop& s = shops[a];
            ASSERT_GE(s.top, 1);
            ASSERT_GE(s.left, 1);
            // The last row is height - 1, so a limit of height - 2 keeps one free row below the
            // shops, as the lower limit of 1 does above; columns work the same way.
            ASSERT_LE(s.bottom, height - 2);
            ASSERT_LE(s.right, width - 2);
            ASSERT_LE(s.top, s.bottom);
            ASSERT_LE(s.left, s.right);
            for (int b = a + 1; b < 8; ++b) {
                const arcade_shop& o = shops[b];
                // One full row or column must separate the two. If s ends at column 10, o may
                // start at 12 but not at 11. Shops touching just at a corner fail all four
                // conditions.
                const bool apart = o.left > s.right + 1 || o.right < s.left - 1 || o.top > s.bottom + 1 ||
                                   o.bottom < s.top - 1;
                ASSERT_TRUE(apart) << a << " and " << b;
            }
        }
    }
    // More shops than the area holds: the budget of tries runs out.
    arcade_shop many[40];
    EXPECT_FALSE(place_arcade_shops(33, 11, 40, many));
}

TEST_F(Arcade, EveryStoreButTheHomeOpensOntoTheStreet) {
    int built = 0;
    for (int i = 0; i < 20; ++i) {
        fresh_level();
        // A build may fail, so such levels are skipped; the count at the end makes sure that more
        // than half of the 20 succeeded.
        if (!build_underground_arcade()) continue;
        ++built;
        const auto doors = entrances();
        ASSERT_EQ(doors.size(), 8u);
        EXPECT_FALSE(doors.count(feature_shop_first + store_home));
        for (auto [f, grid] : doors) {
            bool street = false;
            for (int d = 0; d < 4; ++d) {
                const uint8_t n = cave_rows[grid.first + neighbour_dy[d]][grid.second + neighbour_dx[d]].cell_feature;
                // One open neighbour among the four is enough.
                street |= !wall_like(n);
            }
            EXPECT_TRUE(street) << f;
            EXPECT_TRUE(cave_rows[grid.first][grid.second].cell_info & grid_in_room);
        }
    }
    EXPECT_GT(built, 10);
    // The stores of the last town are opened afresh.
    EXPECT_EQ(stores[3].last_visit, -100000);
    EXPECT_EQ(stores[3].stock_count, 0);
    EXPECT_EQ(stores[3].closed_until, 0);
    // Emptying the store must wipe the object itself, set to kind 12 in SetUp, as well as the
    // count.
    EXPECT_EQ(stock[0].kind, 0);
    // The home has no entrance in the arcade, so it keeps the visit time from SetUp.
    EXPECT_EQ(stores[store_home].last_visit, 5000);
}

TEST_F(Arcade, StoreSixOpensOnlyOnceALevel) {
    for (int i = 0; i < 10; ++i) {
        fresh_level();
        cave_rows[0][0].cell_feature = feature_shop_first + 6; // out of the arcade's way
        if (!build_underground_arcade()) continue;
        const auto doors = entrances();
        EXPECT_EQ(doors.size(), 8u); // seven shops and the one already here
        // The entrance placed by hand must stay where it was; a second one elsewhere would already
        // have failed inside entrances().
        EXPECT_EQ(doors.at(feature_shop_first + 6), std::make_pair(0, 0));
    }
}

TEST_F(Arcade, WithoutTownsTheShopsStandButNothingIsReset) {
    // This undoes the towns from SetUp. The stores vector still exists, so its values can be
    // checked at the end.
    town_count = 0;
    town_list = nullptr;
    fresh_level();
    int built = 0;
    for (int i = 0; i < 10 && !built; ++i) {
        fresh_level();
        // The bool adds 0 or 1 and the loop ends at the first success, so the sum is 1 unless all
        // ten tries fail.
        built += build_underground_arcade();
    }
    EXPECT_EQ(built, 1);
    EXPECT_EQ(entrances().size(), 8u);
    EXPECT_EQ(stores[3].last_visit, 5000);
}

TEST_F(Arcade, NoSpaceNoArcade) {
    fresh_level();
    for (int y = 0; y < state.block_rows; ++y)
        for (int x = 0; x < state.block_columns; ++x) state.block_used[y][x] = 1;
    EXPECT_FALSE(build_underground_arcade());
    // The rock inside the border is 44 - 2 rows by 132 - 2 columns; finding all of it shows that
    // the refused build changed nothing.
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
}

} // namespace
