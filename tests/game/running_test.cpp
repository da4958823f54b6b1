// Running on fixture levels: where each run stops in corridors, rooms and
// junctions, and the refusals; travel down the costs through a maze and its
// stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/player_action.h"
#include "game/running.h"
#include "game/travel.h"
#include "game/walking.h"
#include "objects/pack.h"
#include "monsters/monster_fixture.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

struct Running : MonsterTest {
    saved_globals run_state{running_count, travel_steps_left, command_repeat, resting_count, energy_used,
                            find_ignore_doors, find_ignore_stairs, find_ignore_trees, find_cut, find_examine,
                            easy_open, disturb_trap_detect, alert_trap_detect, travel_row, travel_column,
                            travel_direction, run_direction, run_previous_direction};

    saved_globals pack{pack_objects};
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);

    void SetUp() override {
        MonsterTest::SetUp();
        pack_objects = carried.data();
        find_ignore_doors = find_ignore_stairs = find_ignore_trees = 1;
        find_cut = find_examine = 0;
        easy_open = 1;
        disturb_trap_detect = alert_trap_detect = 0;
    }

    // The drawing, remembered whole by the player.
    void draw_known(std::initializer_list<std::string_view> rows) {
        ASSERT_TRUE(draw_fixture_level(rows));
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised;
    }

    // The run command's steps: the first with the direction, then one per
    // action until the run ends; the number of steps taken.
    int run(int direction, int count = 1000) {
        running_count = static_cast<int16_t>(count);
        int steps = 0;
        energy_used = 0;
        run_step(direction);
        if (energy_used) ++steps;
        while (running_count && steps < 500) {
            energy_used = 0;
            run_step(0);
            if (energy_used) ++steps;
        }
        return steps;
    }

    bool player_at(char mark) {
        const fixture_position at = fixture_grid(mark);
        return player_row == at.row && player_col == at.col;
    }
};

// A junction stops the run on the grid before it, where the ways part.
TEST_F(Running, FollowsACorridorRoundItsBendsToTheJunction) {
    draw_known({
        "###########",
        "#@.....####",
        "######.####",
        "######a####",
        "######....#",
        "######.####",
        "######.####",
        "###########",
    });
    run(6);
    EXPECT_TRUE(player_at('a')) << player_row << "," << player_col;
}

TEST_F(Running, StopsWhereTheCorridorEndsOrOpensIntoARoom) {
    // Into a dead end: the run stops at the last grid before the wall.
    draw_known({
        "#########",
        "#@....a##",
        "#########",
    });
    run(6);
    EXPECT_TRUE(player_at('a'));

    // At the mouth of a room.
    draw_known({
        "###########",
        "#@..a......",
        "#####......",
        "#####......",
        "###########",
    });
    run(6);
    EXPECT_TRUE(player_at('a')) << player_row << "," << player_col;
}

TEST_F(Running, StopsBeforeADoorOrAStaircaseUnlessTheyAreIgnored) {
    // Not ignored, the run stops beside it; ignored, it is floor like any
    // other, and the run goes on to the corridor's end.
    struct { bool ignore; int steps; } cases[] = {{false, 5}, {true, 8}};
    for (const auto& c : cases) {
        draw_known({
            "###########",
            "#@.....'..#",
            "###########",
        });
        find_ignore_doors = c.ignore;
        EXPECT_EQ(run(6), c.steps) << c.ignore;
    }
    for (const auto& c : cases) {
        draw_known({
            "###########",
            "#@.....<..#",
            "###########",
        });
        find_ignore_stairs = c.ignore;
        EXPECT_EQ(run(6), c.steps) << c.ignore;
    }
    // A closed door ahead always stops it.
    draw_known({
        "###########",
        "#@.....+..#",
        "###########",
    });
    EXPECT_EQ(run(6), 5);
}

TEST_F(Running, StopsWhenAMonsterComesIntoView) {
    draw_known({
        "############",
        "#@.......a.#",
        "############",
    });
    const int race = add_race({"kobold", 1, 'k'});
    player.telepathy = 1; // the player senses it all the way
    const int index = place('a', race);
    monster_list[index].visible = 1;
    EXPECT_EQ(run(6), 7); // it stands next to the grid where the run stopped
    EXPECT_EQ(player_col, 8);
}

// Over floor, and over the town's streets, roads, bridges and boards as
// over floor: the run starts on them and goes on to the far wall.
TEST_F(Running, CrossesARoomUntilItsWallBreaksOff) {
    for (const uint8_t ground : {feature_floor, uint8_t{12}, uint8_t{15}, uint8_t{93}, uint8_t{94}, uint8_t{95}}) {
        draw_known({
            "##########",
            "#........#",
            "#@.......#",
            "#........#",
            "##########",
        });
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 8; ++x) cave_rows[y][x].cell_feature = ground;
        EXPECT_EQ(run(6), 7) << int(ground);
        EXPECT_EQ(player_col, 8) << int(ground); // up against the far wall
    }
}

// Beside a building's wall, a hedge or a fence the run goes on as beside
// granite, to the corridor's end.
TEST_F(Running, FollowsTheTownsWallsAsGranite) {
    for (const uint8_t scenery : {98, 105, 106, 108, 109, 110, 127}) {
        draw_known({
            "#########",
            "#@....a##",
            "#########",
        });
        for (int x = 0; x < level_width; ++x) cave_rows[0][x].cell_feature = cave_rows[2][x].cell_feature = scenery;
        run(6);
        EXPECT_TRUE(player_at('a')) << int(scenery) << ": " << player_col;
    }
}

TEST_F(Running, RefusesAKnownWallButNotTrees) {
    draw_known({
        "#####",
        "#@#.#",
        "#####",
    });
    EXPECT_EQ(run(6), 0);
    EXPECT_EQ(running_count, 0);
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player_col, 1);

    cave_rows[1][2].cell_feature = feature_trees;
    find_ignore_trees = 0;
    EXPECT_EQ(run(6), 2);
}

TEST_F(Running, ACountOfOneTakesNoStep) {
    draw_known({
        "#######",
        "#@....#",
        "#######",
    });
    EXPECT_EQ(run(6, 1), 0);
    EXPECT_EQ(run(6, 3), 2);
}

// A side opening stops the run before it; examining, the run looks one
// step past it first.
TEST_F(Running, ASideOpeningStopsTheRunOrIsLookedPast) {
    struct { bool examine; int stop_col; } cases[] = {{false, 2}, {true, 3}};
    for (const auto& c : cases) {
        draw_known({
            "#########",
            "#@......#",
            "###.#####",
            "#########",
        });
        find_examine = c.examine;
        run(6);
        EXPECT_EQ(player_col, c.stop_col) << c.examine;
    }
}

struct Travel : Running {
    // Travel steps until it ends, the player's grid lit before each.
    int travel_until_done(int limit = 400) {
        int steps = 0;
        while (travel_steps_left && steps < limit) {
            cave_rows[player_row][player_col].cell_info |= grid_lit_by_player;
            energy_used = 0;
            travel_step();
            if (energy_used) ++steps;
        }
        return steps;
    }

    void travel_to(char mark) {
        const fixture_position at = fixture_grid(mark);
        travel_row = at.row;
        travel_column = at.col;
        clear_travel_costs();
        fill_travel_costs(at.row, at.col);
        travel_steps_left = 255;
        travel_direction = 0;
    }
};

TEST_F(Travel, FindsItsWayThroughAMaze) {
    draw_known({
        "###########",
        "#@#...#...#",
        "#.#.#.#.#.#",
        "#.#.#.#.#.#",
        "#...#...#a#",
        "###########",
    });
    travel_to('a');
    const int32_t cost = travel_costs[1][1];
    EXPECT_EQ(cost, 15); // down, round two walls and up, cutting the corners
    const int steps = travel_until_done();
    EXPECT_TRUE(player_at('a'));
    EXPECT_EQ(steps, cost);
    EXPECT_EQ(travel_steps_left, 0);
}

TEST_F(Travel, StopsWhenAMonsterAppearsAhead) {
    draw_known({
        "##########",
        "#@......a#",
        "##########",
    });
    travel_to('a');
    travel_direction = 6;
    const int race = add_race({"kobold", 1, 'k'});
    const fixture_position at = fixture_grid('a');
    player.telepathy = 1;
    ASSERT_TRUE(put_monster_at(at.row, 5, race, false, false, false));
    monster_list[last_placed_monster].visible = 1;
    travel_until_done();
    EXPECT_EQ(player_col, 4);
    EXPECT_EQ(travel_steps_left, 0);
}

TEST_F(Travel, StopsInTheDarkAndAtAClosedDoorWithoutEasyOpen) {
    draw_known({
        "#########",
        "#@..+..a#",
        "#########",
    });
    travel_to('a');
    travel_step(); // the player's grid is not lit
    EXPECT_EQ(player_col, 1);
    EXPECT_EQ(travel_steps_left, 0);

    travel_to('a');
    easy_open = 0;
    travel_until_done();
    EXPECT_EQ(player_col, 3);
}

TEST_F(Travel, CostsSpreadThroughUnknownRockOnlyToTheFirstOpenGrid) {
    draw_known({
        "########",
        "#@.....#",
        "########",
        "########",
        "########",
    });
    clear_travel_costs();
    fill_travel_costs(3, 4); // inside the rock
    EXPECT_EQ(travel_costs[3][4], 0);
    EXPECT_EQ(travel_costs[2][4], 1 + travel_unreached);
    EXPECT_EQ(travel_costs[1][4], 2);  // the first open grid
    EXPECT_EQ(travel_costs[1][1], 3);
    EXPECT_EQ(travel_costs[3][1], travel_unreached);     // rock past the first open grid is left alone
    EXPECT_EQ(travel_costs[0][0], travel_unreached);     // the border is never entered
}

// A line of one feature down a room, open only at its foot: the costs come
// round the foot for whatever a step onto it refuses, and straight across
// for what the player may walk onto (or open).
TEST_F(Travel, GoesRoundWhatAStepRefusesAndStraightOverTheRest) {
    draw_known({
        "#########",
        "#@..x..a#",
        "#...x...#",
        "#...x...#",
        "#...x...#",
        "#...x...#",
        "#.......#",
        "#########",
    });
    constexpr int32_t straight = 6, round_the_foot = 10;
    struct {
        uint8_t feature;
        bool levitates;
        int16_t depth;
        int32_t cost;
    } cases[] = {
        {feature_floor, false, 1, straight},          {feature_trees, false, 1, straight},
        {feature_closed_door, false, 1, straight},    {feature_granite, false, 1, round_the_foot},
        {98, false, 0, round_the_foot},               {106, false, 0, round_the_foot}, // a pillar, a hedge
        {107, false, 0, round_the_foot},              {108, false, 0, round_the_foot}, // stone and brick walls
        {127, false, 0, round_the_foot},              {91, false, 1, round_the_foot},  // the unseen barrier
        {97, false, 0, round_the_foot},               {97, true, 0, straight},         // a mountain
        {97, true, 1, round_the_foot},                {87, false, 1, round_the_foot},  // a chasm
        {87, true, 1, straight},
    };
    const fixture_position line = fixture_grid('x');
    for (const auto& c : cases) {
        for (int y = 1; y <= 5; ++y) cave_rows[y][line.col].cell_feature = c.feature;
        player.feather_fall = c.levitates;
        current_depth = c.depth;
        travel_to('a');
        EXPECT_EQ(travel_costs[1][1], c.cost) << int(c.feature) << " " << c.levitates << " " << c.depth;

        // The step onto the line agrees (a door opens before it is passed).
        if (c.feature == feature_closed_door) continue;
        player_col = static_cast<int16_t>(line.col - 1);
        energy_used = normal_action;
        step_player(6, false);
        EXPECT_EQ(player_col == line.col, c.cost == straight) << int(c.feature) << " " << c.levitates;
        player_col = 1;
    }
}

TEST_F(Travel, AChasmIsCrossedOnlyByALevitatingPlayer) {
    draw_known({
        "#######",
        "#@.x.a#",
        "#######",
    });
    const fixture_position chasm = fixture_grid('x');
    cave_rows[chasm.row][chasm.col].cell_feature = feature_blocks_monsters;
    struct { bool levitates; int32_t cost; } cases[] = {{false, travel_unreached}, {true, 4}};
    for (const auto& c : cases) {
        player.feather_fall = c.levitates;
        travel_to('a');
        EXPECT_EQ(travel_costs[1][1], c.cost) << c.levitates;
    }
    player.feather_fall = 0;
    travel_to('a');
    EXPECT_EQ(travel_until_done(), 0); // no way on: it ends at once
}

}  // namespace
