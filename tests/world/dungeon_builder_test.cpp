// The dungeon builder's own steps on fixture levels: staircases, the
// special-level choice on quest levels, the things scattered on the level,
// corridor neighbours and the monster base.
#include <gtest/gtest.h>

#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "generation_fixture.h"
#include "world/generation/dungeon_builder.h"

namespace {

struct DungeonBuilder : GenerationTest {
    // Open floor inside the border of a dungeon-sized level.
    void make_open_level() {
        make_rock_level(44, 132);
        for (int y = 1; y < 43; ++y)
            for (int x = 1; x < 131; ++x) cave_rows[y][x].cell_feature = feature_floor;
    }
};

TEST_F(DungeonBuilder, StaircasesAndShaftsByDepth) {
    take_quest(1, 1, 38);
    // Mind the order of the last two columns: the upper limit on shafts comes before the lower
    // one.
    struct { int depth, feature, count; bool downward; int stairs, shafts_at_most, shafts_at_least; } cases[] = {
        {5, feature_down_stairs, 5, false, 4, 3, 1},  // at most four, the first ones shafts
        {37, feature_down_stairs, 3, false, 3, 0, 0}, // the next level is a quest level: no shafts
        {38, feature_down_stairs, 3, false, 0, 0, 0}, // a quest level has no way down
        {39, feature_down_stairs, 3, false, 0, 0, 0},
        {1, feature_up_stairs, 2, false, 2, 0, 0},    // no up shafts from depth 1
        {2, feature_up_stairs, 2, false, 2, 1, 1},
        {5, feature_up_stairs, 2, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Redrawn for every case, since stairs left by the previous one would be counted again.
        make_open_level();
        current_depth = static_cast<int16_t>(c.depth);
        ironman_downward = c.downward;
        // Success is expected even where no stairs may be placed, as at depth 38 or going up with
        // ironman_downward set.
        EXPECT_TRUE(place_stairs(c.feature, c.count));
        // Shafts lie at the same offset from their stairs in both directions, so one expression
        // serves up and down.
        const int shaft = c.feature + feature_up_shaft - feature_up_stairs;
        const int shafts = count_feature(shaft);
        // The total is exact while the share of shafts is a range: at depth 5 there are four in
        // all, of which one to three are shafts.
        EXPECT_EQ(count_feature(c.feature) + shafts, c.stairs) << c.depth << " " << c.feature;
        EXPECT_LE(shafts, c.shafts_at_most) << c.depth;
        EXPECT_GE(shafts, c.shafts_at_least) << c.depth;
    }
}

TEST_F(DungeonBuilder, StaircasesWantOpenSidesFirstAndFailWithoutFloor) {
    // Four floor grids: the one with three open sides is taken first.
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%",
        "%###a###%",
        "%##b.c##%",
        "%#######%",
        "%%%%%%%%%",
    }));
    current_depth = 10;
    EXPECT_TRUE(place_stairs(feature_up_stairs, 1));
    // Row 2, column 4 is the floor grid between b and c, with a above it. Either feature passes
    // because a shaft is allowed at this depth.
    EXPECT_TRUE(cave_rows[2][4].cell_feature == feature_up_stairs || cave_rows[2][4].cell_feature == feature_up_shaft);
    // Solid rock offers no floor grid at all, which is the case that must report failure.
    make_rock_level(44, 132);
    EXPECT_FALSE(place_stairs(feature_down_stairs, 3));
}

TEST_F(DungeonBuilder, AQuestLevelIsNeverDestroyed) {
    small_levels = 1;
    current_depth = 20;
    int destroyed = 0, destroyed_on_quest_level = 0;
    for (int i = 0; i < 400; ++i) {
        make_rock_level(44, 132);
        // Assigned in place, because generation_state_ptr points at this object. A fresh value
        // keeps a destroyed flag from an earlier round out of the count.
        state = generation_state{};
        choose_special_level();
        destroyed += state.destroyed;
    }
    take_quest(7, 1, 20);
    for (int i = 0; i < 400; ++i) {
        state = generation_state{};
        choose_special_level();
        destroyed_on_quest_level += state.destroyed;
    }
    // Shows that destruction does occur at this depth without the quest; otherwise the zero below
    // would prove nothing.
    EXPECT_GT(destroyed, 5);
    EXPECT_EQ(destroyed_on_quest_level, 0);
}

TEST_F(DungeonBuilder, ThingsGoWhereTheirPlaceSays) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%",
        "%...#.....#%",
        "%...#.....#%",
        "%...#.....#%",
        "%%%%%%%%%%%%",
    }));
    // Columns 5 to 9 become the room, while columns 1 to 3 stay corridor. The wall in column 4
    // keeps them apart.
    for (int y = 1; y < 4; ++y)
        for (int x = 5; x < 10; ++x) cave_rows[y][x].cell_info |= grid_in_room;
    alloc_on_level(alloc_in_corridors, alloc_rubble, 4);
    EXPECT_EQ(count_feature(feature_rubble), 4);
    for (int y = 1; y < 4; ++y)
        for (int x = 5; x < 10; ++x) EXPECT_EQ(cave_rows[y][x].cell_feature, feature_floor);
    alloc_on_level(alloc_in_rooms, alloc_barrier, 3);
    EXPECT_EQ(count_feature(feature_floor_like_unrevealed), 3);
    // Only the barrier feature is ruled out here, since the rubble placed above still lies among
    // these grids.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_NE(cave_rows[y][x].cell_feature, feature_floor_like_unrevealed);
}

TEST_F(DungeonBuilder, ThingsWithNoPlaceLeftGiveUpWithANote) {
    make_rock_level(10, 10);
    // The shared fixture does not save game_under_way, so it is saved here; cheat_room is already
    // covered.
    saved_globals logging{game_under_way};
    game_under_way = 1;
    cheat_room = 1;
    clear_message_log();
    alloc_on_level(alloc_anywhere, alloc_rubble, 3);
    EXPECT_EQ(count_feature(feature_rubble), 0);
    ASSERT_GE(message_log_count(), 1);
    EXPECT_STREQ(message_text_by_age(0), "警告！アイテムを配置できません！");
}

TEST_F(DungeonBuilder, CorridorNeighboursAreBareFloorOutsideRooms) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%",
        "%.a.%",
        "%'b.%",
        "%#c'%",
        "%%%%%",
    }));
    cave_rows[2][3].cell_info |= grid_in_room;
    // Only the four orthogonal neighbours matter. For b, the floor at a and c counts, but the '
    // grid to the left and the room grid to the right do not, giving 2.
    struct { char at; int count; } cases[] = {{'a', 3}, {'b', 2}, {'c', 1}};
    for (const auto& c : cases) {
        const fixture_position p = fixture_grid(c.at);
        EXPECT_EQ(count_corridor_neighbours(p.row, p.col), c.count) << c.at;
    }
}

TEST_F(DungeonBuilder, SmallerLevelsHaveFewerMonsters) {
    // The bases follow the area: 14 * (44 * 132) / (66 * 198) is about 6.2 and the smallest size
    // gives about 1.6, with 7 and 2 the next whole numbers up.
    struct { int height, width, base; } cases[] = {{44, 132, 7}, {66, 198, 14}, {22, 66, 2}};
    for (const auto& c : cases) {
        level_height = static_cast<int16_t>(c.height);
        level_width = static_cast<int16_t>(c.width);
        EXPECT_EQ(dungeon_monster_base(), c.base) << c.height;
    }
}

}  // namespace
