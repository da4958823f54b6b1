/*
 * Checks how a monster's death advances, completes and closes quests of types 1, 2, 5 and 6, and
 * where the reward staircase appears. A test fills slots of a quest table with quest(), selects
 * one through player.current_quest_index or leaves it 0 for an ordinary level, and then kills
 * monsters. The kill helper calls check_quest_completion before removing the monster, an order the
 * code under test relies on. The last test goes through damage_monster instead, to show that a
 * real death reaches the same check. Quest table, level, player and message log are shared
 * globals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/quests.h"
#include "monster_events_fixture.h"
#include "monsters/monster_damage.h"
#include "monsters/quest_progress.h"
#include "objects/object_list.h"
#include "player/pending_work.h"

namespace {

struct QuestProgressTest : MonsterEventTest {
    // Owns the table that quest_list points into, so it must not be resized after SetUp. Its
    // zeroed slots have status 0, which counts as not taken.
    std::vector<quest_record> quests = std::vector<quest_record>(45);
    int orc = 0, king = 0;

    void SetUp() override {
        MonsterEventTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%",
            "%.a.b.c.d..%",
            "%..........%",
            "%.e.f.g...@%",
            "%%%%%%%%%%%%",
        }));
        quest_list = quests.data();
        quest_count = static_cast<uint16_t>(quests.size());
        orc = add_race({.name = "オーク"});
        king = add_race({.name = "オーク王", .flags = {"UNIQUE"}});
        // Gives completion_level a recognisable value to be checked against.
        player.level = 12;
    }

    // Wipes the slot and makes it a taken quest of the current depth. Race, counts and flags start
    // at zero, so a caller sets them afterwards; setting them before would lose them.
    quest_record& quest(int index, int type, int status = quest_status_taken) {
        quest_record& q = quests[index];
        q = quest_record{};
        q.type = static_cast<int16_t>(type);
        q.status = static_cast<int16_t>(status);
        q.level = current_depth;
        std::strcpy(q.name, "オーク退治");
        return q;
    }

    // Kills the monster at the grid as the death code does: counted while it
    // still stands there, then removed.
    void kill(int m) {
        // The check needs the record intact: its race decides which quest advances and its
        // position is where the staircase is tried first.
        check_quest_completion(monster_list[m]);
        remove_monster_by_index(m);
    }

    int stairs_on_level() const {
        int n = 0;
        // Counts down staircases only, so up staircases drawn on a map do not affect the result.
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) n += cave_rows[y][x].cell_feature == feature_down_stairs;
        return n;
    }
    // A monster of the race standing at the grid, wherever that is.
    int stand(fixture_position at, int race) {
        // Fills a slot directly, for grids that hold a shop or stairs. The record's position and
        // the grid's cell_monster must name each other, as removal and the quest check work from
        // them.
        const int m = take_monster_slot();
        monster_list[m].race = static_cast<int16_t>(race);
        monster_list[m].row = static_cast<uint8_t>(at.row);
        monster_list[m].column = static_cast<uint8_t>(at.col);
        cave_rows[at.row][at.col].cell_monster = static_cast<int16_t>(m);
        return m;
    }
};

TEST_F(QuestProgressTest, AKillQuestCompletesWithItsStaircase) {
    quest_record& q = quest(5, 1);
    q.race = static_cast<int16_t>(orc);
    q.wanted_count = 2;
    player.current_quest_index = 5;
    kill(place('b', king)); // not the target
    // The kill of another race leaves the count alone even on the quest's own level.
    EXPECT_EQ(q.current_count, 0);
    kill(place('c', orc));
    EXPECT_EQ(q.current_count, 1);
    EXPECT_EQ(q.status, quest_status_taken);
    EXPECT_EQ(stairs_on_level(), 0);

    const fixture_position at = fixture_grid('a');
    kill(place('a', orc));
    EXPECT_EQ(q.status, quest_status_completed);
    EXPECT_EQ(q.completion_level, 12);
    // Completing the quest releases the level from it, so a test that reuses the quest has to set
    // this index again.
    EXPECT_EQ(player.current_quest_index, 0);
    EXPECT_TRUE(said("クエストを達成した！"));
    EXPECT_TRUE(said("魔法の階段が現れた..."));
    EXPECT_EQ(cave_rows[at.row][at.col].cell_feature, feature_down_stairs);
    EXPECT_EQ(stairs_on_level(), 1);
    // The new staircase changes the map, so both the view and the monsters' flow have to be worked
    // out again.
    EXPECT_TRUE(player.update_flags & update_view);
    EXPECT_TRUE(player.update_flags & update_flow);

    kill(place('d', orc)); // done: nothing more
    // A finished type 1 quest keeps its count, here 2, unlike the counting quests, which go back
    // to 0.
    EXPECT_EQ(q.current_count, 2);
}

// Quests 1 and 2 go straight to finished, while 3, set up identically, stops at completed; only
// the index decides.
TEST_F(QuestProgressTest, TheFirstTwoQuestsCloseOnCompletion) {
    for (int index : {1, 2, 3}) {
        quest_record& q = quest(index, 1);
        q.race = static_cast<int16_t>(king);
        q.wanted_count = 1;
        player.current_quest_index = static_cast<int16_t>(index);
        // The king is unique and is killed in each pass, so its limit is set back to 1 before it
        // is placed again.
        races[king].max_alive = 1;
        kill(place('a', king));
        EXPECT_EQ(q.status, index <= 2 ? quest_status_finished : quest_status_completed) << index;
        // Clears whatever the completion left on the grid, so the next pass starts from plain
        // floor.
        cave_rows[fixture_grid('a').row][fixture_grid('a').col].cell_feature = feature_floor;
    }
}

TEST_F(QuestProgressTest, WhichQuestAKillCountsFor) {
    quest_record& here = quest(6, 1);
    here.race = static_cast<int16_t>(orc);
    // The wanted counts of 9 are out of reach in this test, so no quest completes and drops out of
    // the search.
    here.wanted_count = 9;
    quest_record& deeper = quest(7, 1);
    deeper.race = static_cast<int16_t>(orc);
    deeper.level = static_cast<int16_t>(current_depth + 5);
    deeper.wanted_count = 9;
    quest_record& anywhere = quest(8, 2);
    anywhere.race = static_cast<int16_t>(king);
    anywhere.level = 30;
    anywhere.wanted_count = 9;
    quest_record& other = quest(9, 1);
    other.race = static_cast<int16_t>(orc);
    other.flags = quest_flag_not_the_levels_own;
    other.wanted_count = 9;

    // Off a quest level: the highest matching quest of this depth, or of any
    // depth for type 2; a quest that is not the level's own is passed over.
    kill(place('a', orc));
    // Quest 9 is passed over for its flag, 8 wants the king and 7 lies 5 levels deeper, so the orc
    // falls to 6.
    EXPECT_EQ(here.current_count, 1);
    EXPECT_EQ(deeper.current_count, 0);
    EXPECT_EQ(other.current_count, 0);
    kill(place('a', king));
    // Quest 8 is of type 2, so its level of 30 does not keep it from counting here.
    EXPECT_EQ(anywhere.current_count, 1);

    // On a quest level only that quest advances, and a count of one race
    // counts that race only.
    player.current_quest_index = 8;
    kill(place('a', orc));
    // Quest 6 would have matched this orc on an ordinary level, but the search is not made while
    // quest 8 holds the level.
    EXPECT_EQ(here.current_count, 1);
    EXPECT_EQ(anywhere.current_count, 1);
    races[king].max_alive = 1;
    kill(place('a', king));
    EXPECT_EQ(anywhere.current_count, 2);

    // A quest not taken, or a quest index a save could hold out of range,
    // is left alone.
    player.current_quest_index = 6;
    here.status = 0;
    kill(place('a', orc));
    EXPECT_EQ(here.current_count, 1);
    // The table has 45 entries, so 999 lies past its end and -3 before its start. There is nothing
    // to compare afterwards; the kills only have to return without touching memory outside the
    // table.
    player.current_quest_index = 999;
    kill(place('a', orc));
    player.current_quest_index = -3;
    kill(place('a', orc));
}

TEST_F(QuestProgressTest, FlagsSilenceTheCompletionAndKeepTheStaircase) {
    quest_record& q = quest(10, 1);
    q.race = static_cast<int16_t>(orc);
    q.wanted_count = 1;
    // The second flag makes the search on ordinary levels skip a quest, yet the kill still counts
    // here because current_quest_index names it directly.
    q.flags = quest_flag_silent | quest_flag_not_the_levels_own;
    player.current_quest_index = 10;
    kill(place('a', orc));
    EXPECT_EQ(q.status, quest_status_completed);
    EXPECT_FALSE(said("クエストを達成した！"));
    EXPECT_EQ(stairs_on_level(), 0);
    // The index stays at 10, where an unflagged quest of this type would have set it to 0.
    EXPECT_EQ(player.current_quest_index, 10);
}

TEST_F(QuestProgressTest, CountingQuestsStartAgainOnceDone) {
    quest_record& number = quest(11, 2);
    number.race = static_cast<int16_t>(orc);
    number.wanted_count = 2;
    quest_record& any = quest(12, 5);
    // A type 5 quest takes kills of any race and ends at monster_count. The wanted_count of 99
    // shows that this field is not the limit: king, orc and orc make 3 and complete it.
    any.monster_count = 3;
    any.wanted_count = 99;

    kill(place('a', king));
    kill(place('b', orc));
    EXPECT_EQ(any.current_count, 2);
    kill(place('c', orc));
    EXPECT_EQ(any.status, quest_status_completed);
    EXPECT_EQ(any.current_count, 0);
    EXPECT_TRUE(said("クエストを達成した！"));
    // Both orcs matched quest 11 as well, but the search runs from the highest index down and one
    // kill advances one quest.
    EXPECT_EQ(number.current_count, 0) << "the higher quest took the kills";

    // Takes quest 12 out of the search, so the next two orcs go to quest 11 and meet its wanted
    // count of 2.
    any.status = 0;
    clear_message_log();
    kill(place('a', orc));
    kill(place('b', orc));
    EXPECT_EQ(number.status, quest_status_completed);
    EXPECT_EQ(number.completion_level, 12);
    EXPECT_EQ(number.current_count, 0);
    EXPECT_TRUE(said("クエストを達成した！"));
    EXPECT_EQ(stairs_on_level(), 0) << "counting quests open no staircase";
}

TEST_F(QuestProgressTest, ClearingTheLevelEndsWithTheLastHostileMonster) {
    quest_record& q = quest(13, 6);
    player.current_quest_index = 13;
    const int a = place('a', orc), b = place('b', orc);
    const int pet = place('c', orc), ally = place('d', orc);
    // Allegiance is set after placing, so all four begin as the same race and differ only in
    // status.
    monster_list[pet].status |= status_pet;
    monster_list[ally].status |= status_friendly;

    kill(pet); // an ally's death counts for nothing
    kill(a);
    EXPECT_EQ(q.status, quest_status_taken);
    // The dying monster is still in the list during the check, so it must be left out of the
    // hostile count; otherwise b would keep its own quest open.
    kill(b); // the friend still stands
    EXPECT_EQ(q.status, quest_status_completed);
    EXPECT_EQ(q.completion_level, 12);
    EXPECT_TRUE(said("クエストを達成した！"));

    quest_record& quiet = quest(14, 6);
    // A silent quest of this type ends as finished, whereas the silent type 1 quest above stops at
    // completed.
    quiet.flags = quest_flag_silent;
    player.current_quest_index = 14;
    clear_message_log();
    kill(place('e', orc));
    EXPECT_EQ(quiet.status, quest_status_finished);
    EXPECT_FALSE(said("クエストを達成した！"));
}

TEST_F(QuestProgressTest, TheStaircaseKeepsOffGridsItMayNotReplace) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%",
        "%%%%%%%",
        "%%<a>%%",
        "%%...%%",
        "%%%%%%%",
        "%%%%@%%",
    }));
    const fixture_position a = fixture_grid('a');
    // Every grid around the death is ruled out for its own reason: a shop on the spot, stairs on
    // both sides, and an object on the floor just below.
    cave_rows[a.row][a.col].cell_feature = feature_shop_first;
    const int pile = claim_object_slot();
    object_list[pile].kind = 1;
    object_list[pile].row = static_cast<uint8_t>(a.row + 1);
    object_list[pile].column = static_cast<uint8_t>(a.col);
    // The object's position and the grid's cell_object are both set, so the grid counts as
    // occupied from either side.
    cave_rows[a.row + 1][a.col].cell_object = static_cast<int16_t>(pile);
    quest_record& q = quest(15, 1);
    q.race = static_cast<int16_t>(orc);
    q.wanted_count = 1;
    player.current_quest_index = 15;
    kill(stand(a, orc));
    // The only grids it may take: the two floor grids below the stairs.
    EXPECT_EQ(cave_rows[a.row][a.col].cell_feature, feature_shop_first);
    EXPECT_EQ(cave_rows[a.row][a.col - 1].cell_feature, feature_up_stairs);
    EXPECT_EQ(cave_rows[a.row][a.col + 1].cell_feature, feature_down_stairs);
    EXPECT_EQ(cave_rows[a.row + 1][a.col].cell_feature, feature_floor);
    const bool left = cave_rows[a.row + 1][a.col - 1].cell_feature == feature_down_stairs;
    const bool right = cave_rows[a.row + 1][a.col + 1].cell_feature == feature_down_stairs;
    // Exactly one of the two must have changed; which one is left to chance.
    EXPECT_TRUE(left != right);

    // Walled in on every side: the walk gives up and no staircase appears.
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%",
        "%<a<%",
        "%%%%%",
        "%%@%%",
    }));
    // The map has no down staircase, so a count of 0 at the end proves that none was made.
    const fixture_position b = fixture_grid('a');
    cave_rows[b.row][b.col].cell_feature = feature_up_stairs;
    // The first half completed this quest, so its status, count and level index must all be put
    // back before it can be completed again.
    q.status = quest_status_taken;
    q.current_count = 0;
    player.current_quest_index = 15;
    clear_message_log();
    kill(stand(b, orc));
    // Finding no room for the staircase does not hold back the completion itself.
    EXPECT_EQ(q.status, quest_status_completed);
    EXPECT_FALSE(said("魔法の階段が現れた..."));
    EXPECT_EQ(stairs_on_level(), 0);
}

TEST_F(QuestProgressTest, APlayerKillCompletesTheQuestThroughTheDeath) {
    quest_record& q = quest(16, 1);
    q.race = static_cast<int16_t>(orc);
    q.wanted_count = 1;
    player.current_quest_index = 16;
    const int m = place('a', orc);
    // One hit point against 5 damage makes the blow fatal. The kill helper is not used, so the
    // quest advances only if the death code itself makes the check.
    monster_list[m].hit_points = 1;
    EXPECT_TRUE(damage_monster(m, 5, nullptr, nullptr));
    EXPECT_EQ(q.status, quest_status_completed);
    EXPECT_EQ(cave_rows[fixture_grid('a').row][fixture_grid('a').col].cell_feature, feature_down_stairs);
}

}  // namespace
