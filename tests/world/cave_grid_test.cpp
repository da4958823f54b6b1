/*
 * Pins down how feature codes are classed, that the two sets of direction tables agree, when a
 * grid may be changed, and what clearing the cave wipes. The first three tests only call pure
 * functions or read tables, so they need no level. The later ones draw a tiny level first, then
 * write straight into the global cave_rows and objects arrays and ask about a grid by row and
 * column.
 */
#include <gtest/gtest.h>

#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world_fixture.h"

namespace {

TEST(FeatureCodes, TrapsAreSixteenToThirtyOneAndNinety) {
    // The codes sit on both sides of each edge, such as 15/16 and 31/32. They are held as int so
    // that a failure prints a number, not a character.
    struct { int feature; bool trap; } cases[] = {
        {15, false}, {16, true}, {31, true}, {32, false}, {89, false}, {90, true}, {91, false}, {0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(feature_is_trap(uint8_t(c.feature)), c.trap) << c.feature;
}

TEST(FeatureCodes, WallLikeIsBitTwenty) {
    // Bit 0x20 decides: 31 is 0x1F and lacks it, 32 is 0x20 and has it. Codes from 128 up follow
    // the same rule, so 160 (128 + 32) counts.
    struct { int feature; bool wall; } cases[] = {
        {1, false}, {31, false}, {32, true}, {48, true}, {63, true}, {64, false},
        {96, true}, {127, true}, {128, false}, {160, true}, {224, true}, {255, true},
    };
    for (const auto& c : cases) EXPECT_EQ(wall_like(uint8_t(c.feature)), c.wall) << c.feature;
}

// The neighbour tables and the keypad tables describe the same steps.
TEST(Directions, EachNeighbourStepsTheWayOfItsKeypadDirection) {
    for (int n = 0; n < 10; ++n) {
        const int dir = neighbour_direction[n];
        // Entry 9 takes no step, so its keypad direction must be one with a zero step.
        const int dy = n < 9 ? neighbour_dy[n] : 0, dx = n < 9 ? neighbour_dx[n] : 0;
        EXPECT_EQ(direction_dy[dir], dy) << n;
        EXPECT_EQ(direction_dx[dir], dx) << n;
    }
}

struct ChangeableGrid : WorldTest {};

TEST_F(ChangeableGrid, FixedFeaturesAreNot) {
    ASSERT_TRUE(draw_fixture_level({"..."}));
    struct { int feature; bool changeable; } cases[] = {
        {1, true},    {5, true},     {6, false},   {11, false},  {12, true},   {13, false},
        {14, false},  {15, true},    {59, true},   {60, false},  {63, false},  {64, true},
        {65, false},  {82, false},   {83, true},   {96, true},   {97, false},  {98, true},
        {127, true},  {128, false},  {159, false}, {160, true},
    };
    for (const auto& c : cases) {
        cave_rows[0][1].cell_feature = uint8_t(c.feature);
        EXPECT_EQ(grid_is_changeable(0, 1), c.changeable) << c.feature;
    }
}

TEST_F(ChangeableGrid, AnArtifactAnywhereInThePileHoldsIt) {
    ASSERT_TRUE(draw_fixture_level({"ab"}));
    put_object(fixture_grid('a'), 3);  // the artifact, at the bottom
    put_object(fixture_grid('a'));     // an ordinary object over it
    EXPECT_FALSE(grid_is_changeable(0, 0));

    const int named = put_object(fixture_grid('b'));
    EXPECT_TRUE(grid_is_changeable(0, 1));
    objects[named].random_name = 7;
    EXPECT_FALSE(grid_is_changeable(0, 1));
}

TEST_F(ChangeableGrid, ABrokenPileChainEnds) {
    ASSERT_TRUE(draw_fixture_level({"a"}));
    const int o = put_object(fixture_grid('a'));
    // A walk that simply followed next_object would never return from here.
    objects[o].next_object = uint16_t(o);  // points at itself
    EXPECT_TRUE(grid_is_changeable(0, 0));
}

struct ClearingTheCave : WorldTest {};

TEST_F(ClearingTheCave, EverythingButTheSpecialValueGoes) {
    ASSERT_TRUE(draw_fixture_level({"#@#"}));
    grid_cell& grid = cave_rows[0][1];
    grid = {grid_memorised | grid_in_view, 8, 2, 4, 5, 17, 9, 3};
    // Far outside the drawn three-grid level: clearing must cover the array, not just the current
    // level.
    cave_rows[65][197].cell_feature = feature_permanent;
    clear_cave_grids();
    EXPECT_EQ(grid.cell_info, 0);
    EXPECT_EQ(grid.cell_feature, 0);
    EXPECT_EQ(grid.cell_mimic, 0);
    EXPECT_EQ(grid.cell_object, 0);
    EXPECT_EQ(grid.cell_monster, 0);
    EXPECT_EQ(grid.flow_cost, 0);
    EXPECT_EQ(grid.flow_stamp, 0);
    EXPECT_EQ(grid.cell_special, 17);
    EXPECT_EQ(cave_rows[65][197].cell_feature, 0);
    EXPECT_EQ(player_row, 0);
    EXPECT_EQ(player_col, 0);
}

}  // namespace
