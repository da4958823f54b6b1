/*
 * Checks the fill that spreads step costs outward from the player over a drawn level. A fill moves
 * flow_generation on, then stamps the grids it reaches with that number and stores their cost, so
 * a cost counts only while its stamp equals the current generation. The tests draw a level, run
 * recompute_flow_costs and read stamps and costs back from cave_rows, directly or as a picture.
 * Each test starts at generation 0, which lets them name exact stamps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "world/grid_lists.h"
#include "world/noise_flow.h"
#include "world_fixture.h"

namespace {

struct NoiseFlow : WorldTest {
    void SetUp() override {
        WorldTest::SetUp();
        flow_by_sound = 1;
        ironman_velnokar = 0;
        flow_generation = 0;
    }
    // Each grid's cost from the latest fill, as 0-9 then a-z; the drawing
    // where the latest fill did not reach.
    static std::string costs() {
        return fixture_picture([](int y, int x) {
            const grid_cell& grid = cave_rows[y][x];
            // At generation 0 nothing has been filled, yet untouched grids carry stamp 0 too;
            // without the first test they would pass for reached grids of cost 0.
            if (flow_generation == 0 || grid.flow_stamp != flow_generation) return fixture_rows()[y][x];
            const int c = grid.flow_cost;
            // Cost 9 prints as '9', 10 as 'a' and 32, the furthest a fill goes, as 'w', so one
            // character is enough for a grid.
            return char(c < 10 ? '0' + c : 'a' + c - 10);
        });
    }
};

TEST_F(NoiseFlow, CountsStepsThroughAMazeAndItsDoors) {
    ASSERT_TRUE(draw_fixture_level({"###########",
                                    "#@..#.....#",
                                    "###.#.###.#",
                                    "#...+.#...#",
                                    "#.#####.###",
                                    "#.s...:...#",
                                    "###########"}));
    // A diagonal counts as one step. The grid right of the rubble proves the detour: straight
    // through it would cost 8 + 2 = 10, an 'a', but the way round by the upper rooms gives 11, a
    // 'b'.
    recompute_flow_costs();
    EXPECT_EQ(flow_generation, 1);
    // Closed and secret doors pass the flow; the rubble stops it.
    EXPECT_EQ(costs(), fixture_text({"###########",
                                     "#012#55678#",
                                     "###2#4###8#",
                                     "#43334#a99#",
                                     "#4#####a###",
                                     "#55678:bbc#",
                                     "###########"}));
    // The fill works with the shared temp list, so it must hand it back empty.
    EXPECT_EQ(temp_count, 0);
}

TEST_F(NoiseFlow, ReachesThirtyTwoStepsInTheOpen) {
    std::vector<std::string> rows(66, std::string(198, '.'));
    // Row 33 leaves exactly 32 rows above down to row 1 and 32 below to row 65, so the whole 65 by
    // 65 square fits in the level.
    rows[33][99] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    recompute_flow_costs();
    int reached = 0;
    for (int y = 0; y < 66; ++y) {
        for (int x = 0; x < 198; ++x) {
            const int steps = std::max(std::abs(y - 33), std::abs(x - 99));
            const grid_cell& grid = cave_rows[y][x];
            if (steps <= 32) {
                ++reached;
                EXPECT_EQ(grid.flow_stamp, 1) << y << "," << x;
                EXPECT_EQ(grid.flow_cost, steps) << y << "," << x;
            } else {
                EXPECT_EQ(grid.flow_stamp, 0) << y << "," << x;
            }
        }
    }
    EXPECT_EQ(reached, 65 * 65);
}

TEST_F(NoiseFlow, StopsAtThirtyTwoStepsDownACorridor) {
    ASSERT_TRUE(draw_fixture_level(
        {"#####################################", "#@..................................#",
         "#####################################"}));
    recompute_flow_costs();
    // The player stands in column 1, so column 33 is step 32 and column 34 would be step 33.
    EXPECT_EQ(cave_rows[1][33].flow_cost, 32);
    EXPECT_EQ(cave_rows[1][33].flow_stamp, 1);
    EXPECT_EQ(cave_rows[1][34].flow_stamp, 0);
}

TEST_F(NoiseFlow, OnlyWithItsOptionsAndAFreeList) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#@..#", "#####"}));
    // Either option alone is enough to fill. The last case has both on but a list already holding
    // 3 entries, which stops the fill.
    struct { uint8_t by_sound, velnokar; int16_t temp; bool fills; } cases[] = {
        {0, 0, 0, false}, {1, 0, 0, true}, {0, 1, 0, true}, {1, 1, 3, false},
    };
    for (const auto& c : cases) {
        flow_by_sound = c.by_sound;
        ironman_velnokar = c.velnokar;
        temp_count = c.temp;
        const int32_t before = flow_generation;
        recompute_flow_costs();
        EXPECT_EQ(flow_generation, before + (c.fills ? 1 : 0)) << int(c.by_sound) << int(c.velnokar) << c.temp;
        // Holds in both outcomes: a fill stamps the grid with the new generation, and a refused
        // one leaves both stamp and generation as they were.
        EXPECT_EQ(cave_rows[1][3].flow_stamp, flow_generation);
        temp_count = 0;
    }
}

TEST_F(NoiseFlow, APlayerInRubbleMakesNoFillButCountsIt) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#@..#", "#####"}));
    cave_rows[1][1].cell_feature = feature_rubble;
    recompute_flow_costs();
    // The generation moves on although no grid gets its stamp, so costs of earlier fills go stale
    // as well.
    EXPECT_EQ(flow_generation, 1);
    EXPECT_EQ(cave_rows[1][1].flow_stamp, 0);
    EXPECT_EQ(cave_rows[1][2].flow_stamp, 0);
}

// After fill 255 comes 128: the last 127 fills keep their order, older ones go.
TEST_F(NoiseFlow, StampsWrapAfterTwoHundredFiftyFive) {
    ASSERT_TRUE(draw_fixture_level({"######", "#@.ab#", "######"}));
    cave_rows[1][3].cell_feature = feature_rubble;  // a and b lie beyond the fill
    // The wrap takes 128 off each stamp above 128 and zeroes the rest: 200 becomes 72, 100 becomes
    // 0. Older stamps thus stay below the new generation, 128.
    cave_rows[1][3].flow_stamp = 200;
    cave_rows[1][4].flow_stamp = 100;
    cave_rows[1][4].flow_cost = 9;
    flow_generation = 255;
    recompute_flow_costs();
    EXPECT_EQ(flow_generation, 128);
    EXPECT_EQ(cave_rows[1][1].flow_stamp, 128);
    EXPECT_EQ(cave_rows[1][3].flow_stamp, 72);
    EXPECT_EQ(cave_rows[1][4].flow_stamp, 0);
    EXPECT_EQ(cave_rows[1][4].flow_cost, 9);  // only the stamp tells that it is stale
}

TEST_F(NoiseFlow, ClearingForgetsEveryFill) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#@..#", "#####"}));
    recompute_flow_costs();
    recompute_flow_costs();
    // Two fills in a row still give 2, as a fill overwrites costs and does not add to them.
    ASSERT_EQ(cave_rows[1][3].flow_cost, 2);
    clear_flow_costs();
    EXPECT_EQ(flow_generation, 0);
    EXPECT_EQ(cave_rows[1][3].flow_cost, 0);
    EXPECT_EQ(cave_rows[1][3].flow_stamp, 0);
    recompute_flow_costs();
    EXPECT_EQ(flow_generation, 1);
}

}  // namespace
