// The driver's small helpers on fixture levels: where a single staircase
// may lead, the trap marks of a fresh level, the player's random start and
// the plain level the driver falls back on.
#include <gtest/gtest.h>

#include <set>

#include "generation_fixture.h"
#include "world/generation/new_level.h"
#include "world/generation/stair_access.h"

namespace {

struct NewLevel : GenerationTest {};

// The staircases place_random_stair_at makes on one floor grid over many draws.
std::set<int> stairs_made_at(fixture_position at) {
    std::set<int> made;
    for (int i = 0; i < 64; ++i) {
        cave_rows[at.row][at.col].cell_feature = feature_floor;
        place_random_stair_at(at.row, at.col);
        made.insert(cave_rows[at.row][at.col].cell_feature);
    }
    return made;
}

TEST_F(NewLevel, ARandomStaircaseLeadsOnlyWhereTheLevelAllows) {
    ASSERT_TRUE(draw_fixture_level({"%%%%%", "%.a.%", "%%%%%"}));
    take_quest(1, 1, 38);
    take_quest(5, 1, 1);
    struct { int depth; bool downward; std::set<int> made; } cases[] = {
        {0, false, {feature_down_stairs}},
        {1, false, {feature_up_stairs, feature_down_stairs}}, // a quest at depth 1 keeps its way down
        {10, false, {feature_up_stairs, feature_down_stairs}},
        {10, true, {feature_down_stairs}},
        {38, false, {feature_up_stairs}}, // a quest level deeper than 1
        {39, false, {feature_up_stairs}},
        {39, true, {feature_floor}},
    };
    for (const auto& c : cases) {
        current_depth = static_cast<int16_t>(c.depth);
        ironman_downward = c.downward;
        EXPECT_EQ(stairs_made_at(fixture_grid('a')), c.made) << c.depth << " " << c.downward;
    }
}

TEST_F(NewLevel, ARandomStaircaseNeedsBareOpenFloor) {
    ASSERT_TRUE(draw_fixture_level({"%%%%%%", "%a#'b%", "%%%%%%"}));
    current_depth = 5;
    put_object(fixture_grid('a'));
    place_random_stair_at(1, 1);
    place_random_stair_at(1, 2);
    place_random_stair_at(1, 3);
    EXPECT_EQ(cave_rows[1][1].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[1][2].cell_feature, feature_granite);
    EXPECT_EQ(cave_rows[1][3].cell_feature, feature_open_door);
    cave_rows[1][4].cell_feature = feature_water;
    place_random_stair_at(1, 4);
    EXPECT_TRUE(cave_rows[1][4].cell_feature == feature_up_stairs || cave_rows[1][4].cell_feature == feature_down_stairs);
}

TEST_F(NewLevel, UndetectedTrapMarksCoverTheInnerGridsOfDungeonLevels) {
    make_rock_level(6, 8);
    current_depth = 3;
    mark_undetected_traps();
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            EXPECT_EQ((cave_rows[y][x].cell_info & grid_trap_undetected) != 0, grid_inside_border(y, x)) << y << "," << x;
    make_rock_level(6, 8);
    current_depth = 0;
    mark_undetected_traps();
    EXPECT_EQ(cave_rows[2][2].cell_info & grid_trap_undetected, 0);
}

TEST_F(NewLevel, ThePlayerStartsOnFreeOpenFloorOutsideVaults) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%",
        "%ab#cde%",
        "%%%%%%%%",
    }));
    make_races(0);
    put_object(fixture_grid('a'));
    put_monster(fixture_grid('b'), 2);
    cave_rows[1][4].cell_info |= grid_in_vault;                    // 'c'
    cave_rows[1][5].cell_feature = feature_lava;                   // 'd': shallow lava will do
    cave_rows[1][6].cell_feature = feature_deep_water;             // 'e': deep water will not
    for (int i = 0; i < 20; ++i) {
        player_row = player_col = 0;
        ASSERT_TRUE(place_player_randomly());
        EXPECT_EQ(player_row, 1);
        EXPECT_EQ(player_col, 5);
    }
    cave_rows[1][5].cell_feature = feature_granite;
    EXPECT_FALSE(place_player_randomly());
}

TEST_F(NewLevel, ThePlainLevelHasTheWaysTheLevelAllows) {
    struct { int depth; bool up, down; int height; } cases[] = {
        {0, false, true, 66}, {5, true, true, 44}, {39, true, false, 44},
    };
    make_rock_level(66, 198);
    for (const auto& c : cases) {
        current_depth = static_cast<int16_t>(c.depth);
        build_fallback_level();
        EXPECT_EQ(level_height, c.height);
        EXPECT_EQ(count_feature(feature_up_stairs), c.up ? 1 : 0) << c.depth;
        EXPECT_EQ(count_feature(feature_down_stairs), c.down ? 1 : 0) << c.depth;
        EXPECT_EQ(cave_rows[player_row][player_col].cell_feature, feature_floor);
        EXPECT_EQ(cave_rows[0][0].cell_feature, feature_permanent);
    }
}

TEST_F(NewLevel, AStaircaseIsAddedWhereThePlayerCannotWalkToOne) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%",
        "%@..:.'.#>%",
        "%%%%%%%%%%%",
    }));
    current_depth = 5;
    ASSERT_TRUE(make_stairs_reachable());
    EXPECT_EQ(count_feature(feature_down_stairs), 2);
    // The new one lies on the player's side of the wall, off the player's grid.
    EXPECT_EQ(cave_rows[1][1].cell_feature, feature_floor);
    bool found = false;
    for (int x = 2; x < 8; ++x) found = found || cave_rows[1][x].cell_feature == feature_down_stairs;
    EXPECT_TRUE(found);
    ASSERT_TRUE(make_stairs_reachable());
    EXPECT_EQ(count_feature(feature_down_stairs), 2);

    // Rubble, doors, trees and water are no barrier.
    ASSERT_TRUE(draw_fixture_level({"%%%%%%%%%%", "%@:'s..>.%", "%%%%%%%%%%"}));
    cave_rows[1][5].cell_feature = feature_trees;
    cave_rows[1][6].cell_feature = feature_deep_water;
    ASSERT_TRUE(make_stairs_reachable());
    EXPECT_EQ(count_feature(feature_down_stairs), 1);
    // Where no way down is allowed, a way up is what counts.
    current_depth = 39;
    ASSERT_TRUE(make_stairs_reachable());
    EXPECT_EQ(cave_rows[1][8].cell_feature, feature_up_stairs);

    // A player shut in alone cannot be given a way on.
    ASSERT_TRUE(draw_fixture_level({"%%%%%", "%@#>%", "%%%%%"}));
    EXPECT_FALSE(make_stairs_reachable());
}

}  // namespace
