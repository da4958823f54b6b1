// Teleports on fixture levels over many seeds: where the player and
// monsters land, who follows, the bounded give-up on a level without room,
// level teleport within the dungeon's depths, the recall there and back,
// nexus, the exchange of stats and disenchantment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/quests.h"
#include "effects/teleportation.h"
#include "effects_fixture.h"
#include "game/game_state.h"
#include "game/world_tick.h"
#include "objects/object_classes.h"
#include "world/line_of_sight.h"

namespace {

// An open room of the size, the player at its centre.
std::vector<std::string> open_room(int height, int width) {
    // The map is indexed row first, so a grid is rows[y][x]. A room of 40 by 120 puts '@' at row
    // 20, column 60, the starting point that the tests below write out as numbers.
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (int x = 0; x < width; ++x) rows[0][x] = rows[height - 1][x] = '%';
    for (int y = 0; y < height; ++y) rows[y][0] = rows[y][width - 1] = '%';
    rows[height / 2][width / 2] = '@';
    return rows;
}

// The player's own grid can pass this check, because the player is kept in player_row and
// player_col and not in cell_monster. That is why the tests may call it on the place where the
// player has just landed. Vault grids pass too, so a test that cares about them looks at cell_info
// itself.
bool free_floor(int row, int col) {
    const grid_cell& g = cave_rows[row][col];
    return grid_inside_border(row, col) && open_floor_feature(g.cell_feature) && g.cell_object == 0 &&
           g.cell_monster == 0;
}

}  // namespace

// The room is drawn afresh for each test, and the tests then run one effect over a range of fixed
// seeds. A rule that must hold for every landing is checked inside the seed loop, while an outcome
// that must merely be possible is counted and checked after it.
struct TeleportTest : EffectTest {
    // These globals are kept so that one test's settings do not reach the next. It matters most
    // for quest_list, which a test below points at a local vector that is gone once that test
    // returns.
    saved_globals teleport_state{quest_list,  quest_count, ironman_downward, ironman_velnokar,
                                 autosave_l,  autosave_t,  game_turn,        leaving_quest_number};
    int plain = 0;

    // The base fixture comes first, since the values set here have to win over whatever it
    // prepares. skill_save starts at 0, and the nexus test raises it to 100 for its second half.
    void SetUp() override {
        EffectTest::SetUp();
        ironman_downward = ironman_velnokar = 0;
        autosave_l = autosave_t = 0;
        player.skill_save = 0;
        plain = add_effect_race("小鬼", 5);
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // level that was not drawn. Inside the '%' border the room spans rows 1 to 38 and columns
        // 1 to 118.
        ASSERT_TRUE(draw_fixture_level(open_room(40, 120)));
    }

    // Just the two coordinates change and cave_rows is left alone, so a loop can put the player
    // back before each seed without drawing the level again.
    void put_player(int row, int col) {
        player_row = static_cast<int16_t>(row);
        player_col = static_cast<int16_t>(col);
    }
};

TEST_F(TeleportTest, ThePlayerLandsOnFreeFloorWithinTheBand) {
    // Obstacles the teleport must never land on: a vault, objects and
    // monsters in rows above and below the player.
    const int kind = add_kind(tval_food, 1, "干し肉");
    // Row 12 is 8 rows above the start and row 27 is 7 rows below it, so both cross the band of 5
    // to 10 that the shortest teleport may use. Without obstacles inside the band the landing
    // checks would prove little.
    for (int x = 30; x < 90; ++x) {
        cave_rows[12][x].cell_info |= grid_in_vault;
        put_object({27, x}, kind);
        place_monster({8, x}, plain);
    }
    // For 10 and 40 the least distance is half of the greatest. For 60 the test asks for 20 and
    // not for 30.
    const struct {
        int distance, least, most;
    } cases[] = {{10, 5, 10}, {40, 20, 40}, {60, 20, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        for (int seed = 1; seed <= 60; ++seed) {
            seed_random(seed);
            // The teleport starts from wherever the player stands. Without this reset the second
            // seed would start from the first landing, and the distance measured from (20, 60)
            // would mean nothing.
            put_player(20, 60);
            random_teleport_player(c.distance);
            const int d = grid_distance(20, 60, player_row, player_col);
            EXPECT_GE(d, c.least);
            EXPECT_LE(d, c.most);
            EXPECT_TRUE(free_floor(player_row, player_col));
            // free_floor does not look at cell_info, so the vault needs a check of its own.
            EXPECT_FALSE(cave_rows[player_row][player_col].cell_info & grid_in_vault);
        }
    }
}

TEST_F(TeleportTest, TeleportersBesideTheOldGridFollow) {
    const int follower_race = add_effect_race("跳鬼", 100, {"TPORT"});
    // Four monsters differ in one respect each: this one touches the player's grid and is awake,
    // the next stands two columns away, the third sleeps, and the fourth has RES_TELE as well as
    // TPORT.
    const int follower = place_monster({20, 61}, follower_race);
    const int far = place_monster({20, 62}, follower_race);
    const int asleep = place_monster({19, 60}, follower_race);
    monster_list[asleep].sleep = 50;
    const int resisting = place_monster({21, 59}, add_effect_race("堅鬼", 100, {"TPORT", "RES_TELE"}));
    seed_random(3);
    // A teleport of 40 lands at least 20 grids away, as the test above checks. A monster found
    // within 2 grids afterwards must therefore have come along and cannot simply have stayed near.
    random_teleport_player(40);
    const monster_record& f = monster_list[follower];
    const int d = grid_distance(player_row, player_col, f.row, f.column);
    // A distance of 0 would mean that the follower shares the player's grid.
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 2);
    EXPECT_EQ(monster_list[far].column, 62);
    EXPECT_EQ(monster_list[asleep].row, 19);
    EXPECT_EQ(monster_list[resisting].row, 21);
}

TEST_F(TeleportTest, MonstersAreSentAwayAndBroughtNear) {
    for (int x = 40; x < 80; ++x) cave_rows[30][x].cell_info |= grid_in_vault;
    for (int x = 40; x < 80; ++x) cave_rows[10][x].cell_feature = feature_protection_rune;
    for (int seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        // Each seed gets a monster of its own at (20, 20), and the removal at the end of the loop
        // frees the index and the grid for the next one.
        const int m = place_monster({20, 20}, plain);
        ASSERT_TRUE(send_monster_away(m, 20));
        // This is a reference into monster_list and not a copy, so the same name shows the new
        // position after bring_monster_near_player below.
        const monster_record& sent = monster_list[m];
        const int d = grid_distance(20, 20, sent.row, sent.column);
        EXPECT_GE(d, 10);
        EXPECT_LE(d, 20);
        // A monster's place is held twice, in its record and in the grid's cell_monster. A move
        // has to update both and clear the old grid, or the map and the list would disagree.
        EXPECT_EQ(cave_rows[sent.row][sent.column].cell_monster, m);
        EXPECT_EQ(cave_rows[20][20].cell_monster, 0);
        EXPECT_FALSE(cave_rows[sent.row][sent.column].cell_info & grid_in_vault);
        EXPECT_NE(cave_rows[sent.row][sent.column].cell_feature, feature_protection_rune);
        // The grid does not record the player as a monster, so landing on the player has to be
        // ruled out by coordinates.
        EXPECT_FALSE(sent.row == player_row && sent.column == player_col);

        // The second argument is a chance in percent: 100 must bring the monster for every seed,
        // and the 0 used after the loop must leave it at column 20.
        bring_monster_near_player(m, 100);
        const int near = grid_distance(player_row, player_col, sent.row, sent.column);
        EXPECT_GE(near, 1);
        EXPECT_LE(near, 2);
        remove_monster_by_index(m);
    }
    // Index 0 stands for no monster, the same value that marks an empty grid in cell_monster.
    EXPECT_FALSE(send_monster_away(0, 10)) << "no monster";
    const int m = place_monster({20, 20}, plain);
    bring_monster_near_player(m, 0);
    EXPECT_EQ(monster_list[m].column, 20) << "a chance of 0 never brings it";
}

// With no grid to land on, every search ends: the player and the monster
// stay where they were.
TEST_F(TeleportTest, ALevelWithoutRoomEndsEverySearch) {
    // This solid level replaces the open room from SetUp. The player and the monster stand on the
    // two grids that are not '#', and the object placed below spoils the player's grid as a
    // landing place.
    std::vector<std::string> rows(30, std::string(100, '#'));
    rows[15][50] = '@';
    rows[15][51] = 'a';
    ASSERT_TRUE(draw_fixture_level(rows));
    // Even the player's own grid is no landing place: something lies there.
    put_object({15, 50}, add_kind(tval_food, 1, "干し肉"));
    const int m = place_monster('a', plain);
    // The log is emptied here so that the check for silence sees just the messages of this
    // teleport.
    clear_message_log();
    random_teleport_player(30);
    EXPECT_EQ(player_row, 15);
    EXPECT_EQ(player_col, 50);
    EXPECT_TRUE(logged().empty()) << "it gives up silently";
    EXPECT_FALSE(send_monster_away(m, 30));
    EXPECT_EQ(monster_list[m].column, 51);

    // The target is ten columns away inside solid rock. Unlike the random teleport, this move
    // reports its failure, and the player still stays at column 50.
    move_player_near_grid(15, 60);
    EXPECT_EQ(player_col, 50);
    EXPECT_TRUE(said("降り立てる場所が見つからなかった。"));
    // A grid on the level's edge is no trap for the search either.
    move_player_near_grid(0, 0);
    EXPECT_EQ(player_col, 50);
}

TEST_F(TeleportTest, TheMoveNearAGridTakesTheNearestFreeFloor) {
    // The wanted grid is free here, so the player must land on it exactly and not merely close by.
    move_player_near_grid(10, 30);
    EXPECT_EQ(player_row, 10);
    EXPECT_EQ(player_col, 30);
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        put_player(20, 60);
        // The monster now occupies the wanted grid, which free_floor refuses, so the player has to
        // settle for a grid within 2 of it.
        const int m = place_monster({10, 90}, plain);
        move_player_near_grid(10, 90);
        EXPECT_TRUE(free_floor(player_row, player_col));
        EXPECT_LE(grid_distance(10, 90, player_row, player_col), 2);
        remove_monster_by_index(m);
    }
    // With anti_teleport set, the move to a named grid and the random teleport are both stopped,
    // and the player is still at column 60 after the two calls.
    player.anti_teleport = 1;
    put_player(20, 60);
    clear_message_log();
    move_player_near_grid(10, 30);
    random_teleport_player(30);
    EXPECT_EQ(player_col, 60);
    EXPECT_TRUE(said("不思議な力がテレポートを防いだ！"));
    player.anti_teleport = 0;
}

TEST_F(TeleportTest, LevelTeleportStaysWithinTheDungeon) {
    // quest_list points into this vector's storage, so the vector must keep its size and outlive
    // every call below. Quest 41 is a random quest taken at level 7, and quest 2 is a fixed one.
    std::vector<quest_record> quests(50);
    quests[41].type = quest_type_random;
    quests[41].status = quest_status_taken;
    quests[41].level = 7;
    quests[2].type = quest_type_kill;
    quest_list = quests.data();
    quest_count = 50;
    // In these cases just one outcome is allowed. At depth 39 with ironman_downward set, for
    // example, up is forbidden and nothing lies below, so the depth stays 39 and leaving stays 0.
    const struct {
        int depth;
        bool downward, arena;
        int quest;
        int after;
        bool leaves;
    } cases[] = {
        {0, false, false, 0, 1, true},    // the surface: only down
        {39, false, false, 0, 38, true},  // the deepest level: only up
        {39, true, false, 0, 39, false},  // downward only, and nothing below
        {5, true, false, 0, 6, true},
        {5, false, true, 0, 5, false},    // the arena
        {5, false, false, 2, 5, false},   // a fixed quest
        {7, false, false, 0, 6, true},    // a random quest's level: up
        {7, false, false, 41, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // The direction may be drawn at random, so several seeds have to agree on the single
        // allowed result.
        for (int seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            current_depth = static_cast<int16_t>(c.depth);
            ironman_downward = c.downward;
            player.in_arena = c.arena;
            player.current_quest_index = static_cast<int16_t>(c.quest);
            // The flag is cleared before the call, so a value left by the seed before cannot pass
            // for a level change.
            player.leaving = 0;
            move_player_one_level();
            EXPECT_EQ(current_depth, c.after);
            EXPECT_EQ(player.leaving != 0, c.leaves);
            // Going from level 7 to 6 also has to end the current quest: the last case starts with
            // index 41 and must finish with 0.
            if (c.leaves && c.depth == 7) {
                EXPECT_EQ(player.current_quest_index, 0);
            }
        }
    }
    // The settings of the table are cleared first. Depth 20 is neither the surface, the deepest
    // level nor a quest level, so both directions are open.
    ironman_downward = 0;
    player.in_arena = 0;
    player.current_quest_index = 0;
    bool up = false, down = false;
    for (int seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        current_depth = 20;
        move_player_one_level();
        EXPECT_TRUE(current_depth == 19 || current_depth == 21);
        (current_depth == 19 ? up : down) = true;
    }
    // The loop accepts either neighbour of level 20, and this line adds that each of them was
    // reached by some seed.
    EXPECT_TRUE(up && down);
}

TEST_F(TeleportTest, RecallStartsCancelsAndAsksOnAShallowerLevel) {
    current_depth = 0;
    player.max_depth = 12;
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        // The counter goes back to 0 so that each pass starts a recall. The last pass leaves one
        // running, which the toggle after the loop then cancels.
        player.word_recall = 0;
        EXPECT_TRUE(start_recall_random());
        EXPECT_GE(player.word_recall, 15);
        EXPECT_LE(player.word_recall, 35);
    }
    clear_message_log();
    EXPECT_TRUE(toggle_recall(20));
    EXPECT_EQ(player.word_recall, 0);
    EXPECT_TRUE(said("張りつめた大気が流れ去った..."));

    // Above the deepest level: no keeps the recall depth, yes takes this one.
    current_depth = 5;
    // The answer is queued before the call, because toggle_recall reads it while it runs. Depth 5
    // is above max_depth 12, which is what brings up the question.
    term_push_key('n');
    EXPECT_TRUE(toggle_recall(20));
    EXPECT_EQ(player.word_recall, 20);
    EXPECT_EQ(player.max_depth, 12);
    EXPECT_TRUE(toggle_recall(20)) << "a running recall is cancelled without asking";
    EXPECT_EQ(player.word_recall, 0);
    term_push_key('y');
    toggle_recall(20);
    EXPECT_EQ(player.max_depth, 5);
    EXPECT_EQ(player.word_recall, 20);

    player.word_recall = 0;
    // The call still returns true here although no recall starts, so the return value alone does
    // not tell whether one is running.
    ironman_downward = 1;
    clear_message_log();
    EXPECT_TRUE(toggle_recall(20));
    EXPECT_EQ(player.word_recall, 0);
    EXPECT_TRUE(said("何も起こらなかった。"));
}

TEST_F(TeleportTest, RecallGoesDownToTheDeepestLevelAndBackUp) {
    player.in_arena = 1; // no wandering monster joins in
    player.food = 5000;
    player.current_speed = 110;
    current_depth = 0;
    player.max_depth = 17;
    toggle_recall(15);
    // At most 39 calls are made, for turns 1010 to 1390, so a recall that did not run out would
    // fail the depth check instead of looping forever.
    for (uint32_t turn = 1010; player.word_recall && turn < 1400; turn += 10) {
        game_turn = turn;
        advance_world_state();
    }
    EXPECT_EQ(current_depth, 17);
    EXPECT_TRUE(player.leaving);

    // The flag is cleared so that the last check sees the second recall. The player now stands at
    // max_depth, so no question comes up and no key has to be queued.
    player.leaving = 0;
    toggle_recall(15);
    for (uint32_t turn = 2010; player.word_recall && turn < 2400; turn += 10) {
        game_turn = turn;
        advance_world_state();
    }
    EXPECT_EQ(current_depth, 0);
    EXPECT_TRUE(player.leaving);
}

TEST_F(TeleportTest, NexusMovesThePlayerOrTwistsTheBody) {
    const int caster = place_monster({5, 100}, plain);
    int far = 0, near = 0, levels = 0, swapped = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        put_player(20, 60);
        // One of the outcomes changes the depth and others move the player, so both are put back
        // for each seed.
        current_depth = 10;
        player.leaving = 0;
        // The stats get different values, 10, 11, 12 and so on, so exchanging two of them changes
        // exactly two entries and an exchange cannot go unnoticed.
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = static_cast<int16_t>(10 + s);
        apply_nexus_to_player(&monster_list[caster]);
        int moved_stats = 0;
        for (int s = 0; s < stat_count; ++s) moved_stats += player.stat_max[s] != 10 + s;
        EXPECT_TRUE(moved_stats == 0 || moved_stats == 2);
        if (moved_stats) {
            ++swapped;
            // Both values started equal, so they stay equal only if the current and the maximum
            // value move together.
            for (int s = 0; s < stat_count; ++s) EXPECT_EQ(player.stat_cur[s], player.stat_max[s]);
        }
        // The order matters: a landing near the caster is also away from the start, so it has to
        // be tested before the far case. The caster at (5, 100) is 15 rows and 40 columns from the
        // start, so staying put cannot count as near.
        if (player.leaving) ++levels;
        else if (grid_distance(5, 100, player_row, player_col) <= 2) ++near;
        else if (player_row != 20 || player_col != 60) ++far;
    }
    EXPECT_GT(far, 0);
    EXPECT_GT(near, 0);
    EXPECT_GT(levels, 0);
    EXPECT_GT(swapped, 0);
    // An exchange of stats leaves the player in place and adds to none of the other three
    // counters. The sum of 200 thus says that every call had exactly one of the four effects.
    EXPECT_EQ(far + near + levels + swapped, 200);

    // A perfect saving throw keeps the level and the body.
    player.skill_save = 100;
    // The position is not checked here, because the saving throw is expected to stop just the
    // level change and the exchange of stats.
    for (int seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        player.leaving = 0;
        for (int s = 0; s < stat_count; ++s) player.stat_max[s] = static_cast<int16_t>(10 + s);
        apply_nexus_to_player(&monster_list[caster]);
        EXPECT_FALSE(player.leaving);
        for (int s = 0; s < stat_count; ++s) EXPECT_EQ(player.stat_max[s], 10 + s);
    }
}

TEST_F(TeleportTest, DisenchantmentWearsDownTheBonuses) {
    const int sword = add_kind(23, 1, "長剣");
    const int slots[] = {slot_weapon, slot_bow, slot_body, slot_cloak, slot_arm, slot_head, slot_hands, slot_feet};
    for (int slot : slots) {
        // The bonuses are written after the object is made from its kind, so they replace what the
        // kind gave. The three values cover a bonus with room to fall, a small one and one already
        // at 0.
        object_record& o = pack_objects[slot];
        init_object_from_kind(&o, sword);
        o.to_h = 10;
        o.to_d = 3;
        o.to_a = 0;
    }
    // This slot is emptied after the loop has filled it, so that some draws find nothing to wear
    // down and return false.
    pack_objects[slot_feet] = object_record{};
    int affected = 0, refused = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        if (disenchant_equipment()) ++affected;
        else ++refused;
    }
    EXPECT_GT(refused, 0) << "the empty feet";
    EXPECT_GT(affected, 0);
    for (int slot : slots) {
        const object_record& o = pack_objects[slot];
        if (slot == slot_feet) continue;
        // A bonus may fall or stay but not rise, hence the upper limit at the starting value of
        // 10.
        EXPECT_LE(o.to_h, 10);
        EXPECT_GE(o.to_d, 0);
        EXPECT_EQ(o.to_a, 0) << "nothing below 0";
    }
}
