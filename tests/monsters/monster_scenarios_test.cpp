// Whole game turns on small levels with fixed seeds: monsters hunt the
// player by sight and by sound, run and hide, deal with doors and rock,
// breed to the level's limit and pick up or smash what they find.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "monster_turn_fixture.h"

namespace {

struct MonsterScenarioTest : MonsterTurnTest {
    // Measured from where both stand now, not read from the distance kept in the record.
    int distance_of(int m) const {
        return grid_distance(monster_list[m].row, monster_list[m].column, player_row, player_col);
    }
    // A race of 0 marks a free record, so a monster that is gone does not count as beside the
    // player, and neither does one standing on his own grid.
    bool beside_player(int m) const { return monster_list[m].race != 0 && distance_of(m) == 1; }
};

TEST_F(MonsterScenarioTest, AMonsterInSightComesStraightAtThePlayer) {
    draw_level({
        "%%%%%%%%%%%%%%%%%%%%%%",
        "%,,,,,,,,,,,,,,,,,,,A%",
        "%,,,,,,,,,,,,,,,,,,,,%",
        "%,,,,,,,,,,,,,,,,,,,,%",
        "%,,,,,,,,,,,,,,,,,,,,%",
        "%&,,,,,,,,,,,,,,,,,,,%",
        "%%%%%%%%%%%%%%%%%%%%%%",
    });
    // The view has to be worked out after the level is drawn, since this hunt is meant to go by
    // sight.
    compute_view();
    const int m = place('A', race_of({.name = "狼", .level = 5}));
    // The count returned is the game turns used, or the full limit when the condition never came
    // true, so any bound below 400 also proves arrival.
    const int turns = game_turns_until(400, [&] { return beside_player(m); });
    // 19 steps at about one step every ten game turns.
    EXPECT_LE(turns, 260);
    EXPECT_TRUE(beside_player(m));
    // It stays and fights rather than stepping onto the player.
    game_turns(50);
    // Had it moved onto the player's grid, the distance would be 0 and this would fail.
    EXPECT_TRUE(beside_player(m));
    expect_list_consistent();
}

TEST_F(MonsterScenarioTest, OutOfSightAMonsterFollowsTheNoiseFlowAroundCorners) {
    // Builds the same maze for both settings of the flow, so nothing else differs between the two
    // runs. The way doubles back twice: west along the bottom row to column 1, east along the
    // middle row to column 8, then west along the top row to the player in column 1. The middle
    // leg is the one that leads away from him.
    const auto run = [&](bool by_sound) {
        fresh_lists(8, 8);
        flow_by_sound = by_sound;
        draw_level({
            "%%%%%%%%%%",
            "%@.......%",
            "%%%%%%%%.%",
            "%........%",
            "%.%%%%%%%%",
            "%.......a%",
            "%%%%%%%%%%",
        });
        const int m = place('a', race_of({.name = "猟犬"}, 40));
        // Without this the monster might simply see the player, and the test would say nothing
        // about sound.
        EXPECT_FALSE(grids_in_sight(monster_list[m].row, monster_list[m].column, player_row, player_col));
        return game_turns_until(800, [&] { return beside_player(m); });
    };
    // About 22 steps along the winding way.
    EXPECT_LE(run(true), 300);
    // Without the flow it heads straight for the player and sticks at the
    // first bend that leads away.
    EXPECT_EQ(run(false), 800);
}

TEST_F(MonsterScenarioTest, TheFlowLeadsAFarMonsterTheWayItMustGoEvenAwayFromThePlayer) {
    // The way to the player starts eastwards, away from him: 20 grids west.
    flow_by_sound = 1;
    // The two open grids west of 'a' are a dead end on the player's side, a lure for a monster
    // that merely closes the distance. The only way out is the gap in column 25.
    draw_level({
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%@........................%",
        "%########################.%",
        "%##################..a....%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    });
    const int m = place('a', race_of({.name = "猟犬"}, 40));
    // The monster is 20 columns and 2 rows away, and 20 plus half of 2 is 21.
    EXPECT_EQ(distance_of(m), 21);
    int farthest_east = monster_list[m].column;
    const int turns = game_turns_until(600, [&] {
        // The condition is tried as the game turns go by, so it can also record how far east the
        // monster got along the way, which its final place would not show.
        farthest_east = std::max<int>(farthest_east, monster_list[m].column);
        return beside_player(m);
    });
    // The shortest way takes about 27 steps: four to reach the gap, one more to the top row and 22
    // west along it. At some ten game turns a step that is about 270.
    EXPECT_LE(turns, 400);
    EXPECT_EQ(farthest_east, 25);
}

TEST_F(MonsterScenarioTest, AFrightenedMonsterRunsOutOfSightAndHides) {
    draw_level({
        "%%%%%%%%%%%%%%",
        "%............%",
        "%............%",
        "%............%",
        "%%%%%%%%%%%%,%",
        "%,,,,,,,,,,,,%",
        "%,,,,,,A,,,,,%",
        "%,,,,,,,,,,,,%",
        "%&,,,,,,,,,,,%",
        "%%%%%%%%%%%%%%",
    });
    // The last check reads grid_in_view, so the bits must belong to the level just drawn.
    compute_view();
    const int m = place('A', race_of({.name = "兎", .level = 1}));
    // Enough fear to last through all 200 game turns, as the end of the test confirms. A monster
    // that regained its courage would come back.
    monster_list[m].afraid = 255;
    const int start = distance_of(m);
    int nearest = start, farthest = start;
    // One game turn at a time, so that a brief step towards the player is caught even if the
    // monster retreats again afterwards.
    for (int turn = 0; turn < 200; ++turn) {
        game_turns(1);
        nearest = std::min(nearest, distance_of(m));
        farthest = std::max(farthest, distance_of(m));
    }
    const monster_record& hare = monster_list[m];
    // Away from the player first, towards the doorway at the far end, and
    // never nearer than it started.
    EXPECT_GE(nearest, start);
    // Guards against a monster that merely stands still, which would also never come nearer.
    EXPECT_GT(farthest, start + 3);
    EXPECT_LE(hare.row, 3); // in the dark hall beyond the doorway
    EXPECT_FALSE(cave_rows[hare.row][hare.column].cell_info & grid_in_view)
        << int(hare.row) << "," << int(hare.column) << "\n" << fixture_mask(grid_in_view);
    EXPECT_GT(hare.afraid, 0);
}

TEST_F(MonsterScenarioTest, DoorsLetThroughThoseWhoOpenOrBashThemAndStopTheRest) {
    // The races are made once, before the loop: fresh_lists empties the monster and object lists
    // but leaves race numbers valid.
    const int opener = race_of({.name = "盗賊", .flags = {"OPEN_DOOR"}});
    const int basher = race_of({.name = "オーガ", .flags = {"BASH_DOOR"}});
    const int neither = race_of({.name = "犬"});
    const struct {
        int race;
        bool through;
        const char* why;
    } cases[] = {{opener, true, "opens"}, {basher, true, "bashes"}, {neither, false, "cannot"}};
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        draw_level({
            "%%%%%%%%%%%%",
            "%....%.....%",
            "%.a..+....@%",
            "%....%.....%",
            "%%%%%%%%%%%%",
        });
        const int m = place('a', c.race);
        monster_list[m].hit_points = monster_list[m].max_hit_points = 500;
        // The count is not needed, because the monster that cannot pass uses up the whole limit by
        // design and the others are judged by where they stand.
        game_turns_until(400, [&] { return beside_player(m); });
        EXPECT_EQ(beside_player(m), c.through) << c.why;
        const fixture_position door = {2, 5};
        const uint8_t f = cave_rows[door.row][door.col].cell_feature;
        if (c.through) {
            // Either state will do, since what matters is that the door no longer bars the way.
            EXPECT_TRUE(f == feature_open_door || f == feature_broken_door) << c.why;
        } else {
            EXPECT_EQ(f, feature_closed_door);
            // The door is in column 5, so column 4 is as far as a monster shut in the left room
            // can get.
            EXPECT_LE(monster_list[m].column, 4);
        }
    }
}

TEST_F(MonsterScenarioTest, WallPassersAndWallKillersLeaveTheirChamber) {
    // The same chamber of granite tells three kinds apart: one goes through and leaves the rock
    // whole, one digs its way and leaves floor, and one stays inside.
    const int ghost = race_of({.name = "幽霊", .flags = {"PASS_WALL"}});
    const int mole = race_of({.name = "土竜", .flags = {"KILL_WALL"}});
    const int dog = race_of({.name = "犬"});
    const struct {
        int race;
        bool out;
        int floor_made;
    } cases[] = {{ghost, true, 0}, {mole, true, 1}, {dog, false, 0}};
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        draw_level({
            "%%%%%%%%%%%%%%",
            "%#####.......%",
            "%#.a.#.......%",
            "%#####......@%",
            "%%%%%%%%%%%%%%",
        });
        // Counted over the whole level, because the place where a digger breaks out is not fixed.
        int granite_before = 0;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) granite_before += cave_rows[y][x].cell_feature == feature_granite;
        const int m = place('a', c.race);
        game_turns_until(400, [&] { return beside_player(m); });
        EXPECT_EQ(beside_player(m), c.out) << c.race;
        int granite_after = 0;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) granite_after += cave_rows[y][x].cell_feature == feature_granite;
        // Only whether rock was lost is checked, not how much, since that depends on the way
        // taken.
        if (c.floor_made) {
            EXPECT_LT(granite_after, granite_before);
        } else {
            EXPECT_EQ(granite_after, granite_before);
        }
        // The permanent wall around the level holds for all of them.
        for (int y = 0; y < level_height; ++y) {
            EXPECT_EQ(cave_rows[y][0].cell_feature, feature_permanent);
            EXPECT_EQ(cave_rows[y][level_width - 1].cell_feature, feature_permanent);
        }
    }
}

TEST_F(MonsterScenarioTest, BreedersFillTheirRoomAndStopAtTheLevelsLimit) {
    // Room for 256 monsters on the list, and over 300 open grids in the room, so that neither runs
    // out before the limit of 100 breeders is reached.
    fresh_lists(256, 8);
    draw_level({
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%..............................%",
        "%..............................%",
        "%..............................%",
        "%..............................%",
        "%..............................%",
        "%..............a...............%",
        "%..............................%",
        "%..............................%",
        "%..............................%",
        "%..............................%",
        "%.............................@%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    });
    // NEVER_BLOW spares the player, who has to live through thousands of game turns with a growing
    // swarm around him.
    const int race = race_of({.name = "蠅", .flags = {"MULTIPLY", "RAND_50", "NEVER_BLOW"}}, 60);
    place('a', race);
    const int turns = game_turns_until(6000, [&] { return breeder_count >= 100; });
    EXPECT_LT(turns, 6000);
    // The wait ends at 100 or more, so this exact check also shows that no birth overshot the
    // limit.
    EXPECT_EQ(breeder_count, 100);
    EXPECT_EQ(live_monster_count, 100);
    // Time enough for a hundred breeders to go on trying. The three counts, of breeders, of live
    // monsters and of this race, must still agree afterwards.
    game_turns(500);
    EXPECT_EQ(breeder_count, 100);
    EXPECT_EQ(live_monster_count, 100);
    EXPECT_EQ(races[race].alive_now, 100);
    expect_list_consistent();
}

TEST_F(MonsterScenarioTest, ThievesCarryOffAndSmashersDestroyWhatTheyWalkOver) {
    const int gem = kind_of(5, "宝石");
    const int thief = race_of({.name = "盗賊", .flags = {"TAKE_ITEM"}});
    const int smasher = race_of({.name = "破壊者", .flags = {"KILL_ITEM"}});
    for (const int race : {thief, smasher}) {
        fresh_lists(8, 8);
        draw_level({
            "%%%%%%%%%%%%",
            "%a.b.c.d..@%",
            "%%%%%%%%%%%%",
        });
        // The marks lie in one corridor, so the monster cannot reach the player without crossing
        // all three.
        for (char mark : {'b', 'c', 'd'}) drop(gem, mark);
        // The relic shares its grid with an ordinary gem, so the monster has to deal with one
        // object in a pile and leave the other.
        const int relic = drop(gem, 'c');
        object_list[relic].name1 = 1; // an artifact is left where it lies
        const int m = place('a', race);
        game_turns_until(400, [&] { return beside_player(m); });
        ASSERT_TRUE(beside_player(m));
        int records = 0, carried = 0;
        // Records and pieces are counted apart because like gems may be merged: three gems can be
        // three records of 1 or one record of 3.
        for (int o = monster_list[m].first_object; o != 0; o = object_list[o].next_object) {
            EXPECT_EQ(object_list[o].holder, m);
            ++records;
            carried += object_list[o].number;
        }
        const fixture_position c = fixture_grid('c');
        EXPECT_EQ(cave_rows[c.row][c.col].cell_object, relic);
        // Nothing follows the relic in the pile, so the gem that lay with it is gone.
        EXPECT_EQ(object_list[relic].next_object, 0);
        EXPECT_EQ(cave_rows[1][3].cell_object, 0);
        EXPECT_EQ(cave_rows[1][7].cell_object, 0);
        if (race == thief) {
            EXPECT_EQ(carried, 3);
            // What the thief carries plus the relic accounts for every object, so none was lost or
            // duplicated.
            EXPECT_EQ(object_count, records + 1);
        } else {
            EXPECT_EQ(carried, 0);
            // Only the relic is left: smashed objects must give up their records as well as vanish
            // from the floor.
            EXPECT_EQ(object_count, 1);
        }
    }
}

}  // namespace
