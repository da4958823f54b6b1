/*
 * Exercises the life of monster records: handing out slots, deleting by index or by grid, moving a
 * record, closing gaps, shrinking and clearing the whole list. A record is free while its race is
 * 0, index 0 stands for no monster, and monster_high_water is one above the top record, gaps
 * included. Each test places monsters on a small drawn level, calls one list operation, then
 * compares everything that refers to a record by number: the cave grid, the holder of carried
 * objects, the target, the tracked health and the counts. These are globals, which the base
 * fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "monster_fixture.h"
#include "player/pending_work.h"

namespace {

struct MonsterListTest : MonsterTest {
    // Race indices filled in by SetUp; they start from 1 because entry 0 of the race table is a
    // blank, and race 0 marks a free record.
    int plain = 0, breeder = 0, unique = 0, questor = 0;

    void SetUp() override {
        // The base must run first: it empties the lists and publishes the race tables that the
        // level and the races below are added to.
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%",
            "%a....b....%",
            "%..........%",
            "%c....@...d%",
            "%e........f%",
            "%%%%%%%%%%%%",
        }));
        plain = add_race({.name = "plain"});
        breeder = add_race({.name = "breeder", .flags = {"MULTIPLY"}});
        unique = add_race({.name = "unique", .flags = {"UNIQUE"}});
        questor = add_race({.name = "questor", .flags = {"QUESTOR"}});
    }

    // The tags along a monster's load.
    std::vector<int> load(int monster) const {
        std::vector<int> tags;
        // The size test ends the walk even if the links form a loop: a load cannot hold more
        // objects than the object list has records.
        for (int i = monster_list[monster].first_object; i != 0 && tags.size() < objects.size();
             i = object_list[i].next_object) {
            // Links run both ways, so each object on the chain must also name this monster as its
            // holder.
            EXPECT_EQ(object_list[i].holder, monster);
            tags.push_back(object_list[i].pval);
        }
        return tags;
    }
};

TEST_F(MonsterListTest, SlotsComeFromTheTopUntilTheCapacityThenFromTheGaps) {
    // Capacity 5 leaves four usable records, 1 to 4, since record 0 stands for none.
    use_lists(5, 8);
    EXPECT_EQ(take_monster_slot(), 1);
    EXPECT_EQ(take_monster_slot(), 2);
    // Taking a slot does not fill it: the record counts as free until its race is set, which is
    // why 2 can be handed out again later.
    monster_list[1].race = static_cast<int16_t>(plain); // 2 stays free: a gap below the top
    EXPECT_EQ(take_monster_slot(), 3);
    EXPECT_EQ(take_monster_slot(), 4);
    EXPECT_EQ(monster_high_water, 5);
    EXPECT_EQ(live_monster_count, 4);
    // With 1, 3 and 4 filled, 2 is the only record left to find.
    for (int i : {3, 4}) monster_list[i].race = static_cast<int16_t>(plain);
    // The top reached the capacity: the lowest free record is reused.
    EXPECT_EQ(take_monster_slot(), 2);
    monster_list[2].race = static_cast<int16_t>(plain);
    EXPECT_TRUE(logged().empty());

    // A full list gives 0, and says so only while a level is ready.
    level_ready = 0;
    EXPECT_EQ(take_monster_slot(), 0);
    EXPECT_TRUE(logged().empty());
    level_ready = 1;
    EXPECT_EQ(take_monster_slot(), 0);
    EXPECT_EQ(logged(), std::vector<std::string>{"モンスターが多すぎる！"});
    // The count follows successful takes, not filled records: 1, 2, 3, 4 and 2 again make 5, and
    // the two refused calls add nothing.
    EXPECT_EQ(live_monster_count, 5);
}

TEST_F(MonsterListTest, RemovingAMonsterClearsItsGridItsRolesAndItsLoad) {
    const int kept = place('a', plain);
    const int m = place('b', breeder);
    give(m, 1);
    give(m, 2);
    give(kept, 3);
    target_index = static_cast<int16_t>(m);
    player.health_tracked_monster = static_cast<int16_t>(m);
    // Cleared here so that the flags checked below can only come from the removal.
    player.redraw_flags = player.update_flags = 0;
    ASSERT_EQ(breeder_count, 1);
    ASSERT_EQ(object_count, 3);

    remove_monster_by_index(m);
    EXPECT_EQ(monster_list[m].race, 0);
    EXPECT_EQ(monster_on('b'), nullptr);
    EXPECT_EQ(races[breeder].alive_now, 0);
    EXPECT_EQ(breeder_count, 0);
    EXPECT_EQ(target_index, 0);
    EXPECT_EQ(player.health_tracked_monster, 0);
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);
    EXPECT_TRUE(player.update_flags & update_monster_light);
    // The carried objects are gone with it; the other monster keeps its own.
    EXPECT_EQ(object_count, 1);
    EXPECT_EQ(load(kept), std::vector<int>{3});
    EXPECT_EQ(live_monster_count, 1);
    // The gap stays until it is reused or closed.
    EXPECT_EQ(monster_high_water, 3);
    expect_list_consistent();

    // Deleting a free record again changes nothing.
    remove_monster_by_index(m);
    EXPECT_EQ(live_monster_count, 1);
}

TEST_F(MonsterListTest, RemovingByGridLeavesTheBorderAlone) {
    place('a', plain);
    // A monster drawn onto the border by hand: only grids inside are cleared.
    const int on_border = monster_high_water++;
    // Filled in by hand as record 2, with its grid and the live count kept in step; the race's
    // alive_now is not raised, so the full consistency check would not hold here.
    monster_list[on_border].race = static_cast<int16_t>(plain);
    monster_list[on_border].row = 0;
    monster_list[on_border].column = 3;
    cave_rows[0][3].cell_monster = static_cast<int16_t>(on_border);
    ++live_monster_count;

    remove_monster_at_grid(0, 3);
    EXPECT_EQ(monster_list[on_border].race, plain);
    remove_monster_at_grid(2, 2); // no monster there
    EXPECT_EQ(live_monster_count, 2);
    const fixture_position a = fixture_grid('a');
    remove_monster_at_grid(a.row, a.col);
    EXPECT_EQ(monster_on('a'), nullptr);
    EXPECT_EQ(live_monster_count, 1);
}

TEST_F(MonsterListTest, MovingARecordRenumbersItsGridLoadAndRoles) {
    const int m = place('c', plain);
    give(m, 7);
    give(m, 8);
    target_index = static_cast<int16_t>(m);
    player.health_tracked_monster = static_cast<int16_t>(m);
    player.redraw_flags = 0;
    // Record 9 is free and lies above the high water mark, which the move is not asked to raise,
    // so the test looks at the record directly.
    move_monster_record(m, 9);
    EXPECT_EQ(monster_list[m].race, 0);
    EXPECT_EQ(monster_list[9].race, plain);
    EXPECT_EQ(monster_on('c'), &monster_list[9]);
    // Each object is given to the front of the load, so the later tag 8 comes before 7, and the
    // move must keep that order.
    EXPECT_EQ(load(9), (std::vector<int>{8, 7}));
    EXPECT_EQ(target_index, 9);
    EXPECT_EQ(player.health_tracked_monster, 9);
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);
}

TEST_F(MonsterListTest, ClosingGapsKeepsEveryMonsterWithItsLoadAndRoles) {
    // Five monsters, each carrying objects tagged by its mark; three deleted.
    std::map<char, int> index;
    // Marks a to f take records 1 to 6, with two objects each, 12 in all. The tags are the
    // character code and that code plus 100, so no two objects share one.
    for (char mark : {'a', 'b', 'c', 'd', 'e', 'f'}) {
        index[mark] = place(mark, plain);
        give(index[mark], mark);
        give(index[mark], mark + 100);
    }
    remove_monster_by_index(index['a']);
    remove_monster_by_index(index['c']);
    remove_monster_by_index(index['f']); // the top one
    // The survivors b, d and e sit in records 2, 4 and 5. Three monsters must end in records 1 to
    // 3, so both d and e have to move and take their roles along.
    target_index = static_cast<int16_t>(index['e']);
    player.health_tracked_monster = static_cast<int16_t>(index['d']);

    shrink_monster_list(0);
    EXPECT_EQ(monster_high_water, 4);
    EXPECT_EQ(live_monster_count, 3);
    EXPECT_TRUE(logged().empty()); // closing gaps alone says nothing
    for (char mark : {'b', 'd', 'e'}) {
        monster_record* m = monster_on(mark);
        ASSERT_NE(m, nullptr) << mark;
        const int now = static_cast<int>(m - monster_list);
        EXPECT_LT(now, 4);
        EXPECT_EQ(load(now), (std::vector<int>{mark + 100, mark})) << mark;
    }
    EXPECT_EQ(monster_list[target_index].row, fixture_grid('e').row);
    EXPECT_EQ(monster_on('e'), &monster_list[target_index]);
    EXPECT_EQ(monster_on('d'), &monster_list[player.health_tracked_monster]);
    // Three of the six monsters were deleted with two objects each: 12 - 6 = 6.
    EXPECT_EQ(object_count, 6);
    expect_list_consistent();
}

TEST_F(MonsterListTest, ClosingGapsOfAnEmptyListOrOneFreeOnlyAtTheTop) {
    shrink_monster_list(0);
    EXPECT_EQ(monster_high_water, 1);

    const int a = place('a', plain);
    const int b = place('b', plain);
    place('c', plain);
    // Deleting 3 and then 2 leaves free records only above a, so the mark drops from 4 to 2 and a
    // stays in record 1.
    remove_monster_by_index(3);
    remove_monster_by_index(b);
    shrink_monster_list(0);
    EXPECT_EQ(monster_high_water, 2);
    EXPECT_EQ(monster_on('a'), &monster_list[a]);
}

TEST_F(MonsterListTest, ShrinkingDeletesUntilEnoughAreFreedAndSaysSo) {
    // Far monsters go first; the one beside the player outlasts them.
    for (char mark : {'a', 'b', 'c', 'd', 'e', 'f'}) place(mark, plain);
    // Done before the neighbour is placed, so that one does not get the distance of 100.
    for (int i : live_indices()) monster_list[i].distance = 100;
    ASSERT_TRUE(put_monster_at(player_row, player_col + 1, plain, false, false, false));
    shrink_monster_list(3);
    EXPECT_EQ(logged(), std::vector<std::string>{"モンスター情報を圧縮しています..."});
    // Seven monsters less the three asked for leave at most 4; a pass may delete more than was
    // asked.
    EXPECT_LE(live_indices().size(), 4u);
    EXPECT_NE(monster_at_grid(player_row, player_col + 1), nullptr);
    // Compacted: the survivors fill the bottom of the list.
    EXPECT_EQ(monster_high_water, live_monster_count + 1);
    EXPECT_EQ(live_indices().size(), size_t(live_monster_count));
    expect_list_consistent();
}

TEST_F(MonsterListTest, ShrinkingForMoreThanThereAreStopsWhenNoneIsLeft) {
    place('a', plain);
    place('b', unique);
    place('c', breeder);
    // Asking for 50 when three are alive must end on an empty list rather than keep looking, and
    // the unique is not spared.
    shrink_monster_list(50);
    EXPECT_EQ(live_monster_count, 0);
    EXPECT_EQ(monster_high_water, 1);
    EXPECT_EQ(breeder_count, 0);
    expect_list_consistent();

    // Nothing at all to delete ends at once.
    shrink_monster_list(5);
    EXPECT_EQ(monster_high_water, 1);
}

TEST_F(MonsterListTest, QuestMonstersOutlastTheOthers) {
    place('a', questor);
    place('b', plain);
    place('c', plain);
    // Two of three must go, so both plain monsters are deleted although the questor holds the
    // lowest record.
    shrink_monster_list(2);
    ASSERT_EQ(live_indices().size(), 1u);
    EXPECT_EQ(monster_list[1].race, questor);
}

TEST_F(MonsterListTest, ClearingEmptiesTheListAndTheRacesCounts) {
    const int m = place('a', breeder);
    give(m, 1);
    place('b', unique);
    place('c', plain);
    // Records 2 and 3 are b and c, so both roles point at live monsters before the wipe.
    target_index = 2;
    player.health_tracked_monster = 3;
    player.redraw_flags = 0;
    clear_monster_list();
    EXPECT_EQ(monster_high_water, 1);
    EXPECT_EQ(live_monster_count, 0);
    EXPECT_EQ(breeder_count, 0);
    EXPECT_EQ(target_index, 0);
    EXPECT_EQ(player.health_tracked_monster, 0);
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);
    for (int r : {plain, breeder, unique}) EXPECT_EQ(races[r].alive_now, 0);
    for (char mark : {'a', 'b', 'c'}) EXPECT_EQ(monster_on(mark), nullptr);
    // Carried objects are the object list's own wipe.
    EXPECT_EQ(object_count, 1);
}

}  // namespace
