/*
 * Checks how records of the one object array are claimed, unlinked, deleted, compacted and cleared
 * while floor piles and monster loads point into it. The tests link records into chains through
 * next_object, with index 0 as the end, and compare the tags read back along them, because
 * compaction may change an object's index. A record with kind 0 is free, so a claimed one needs a
 * kind before the next search for a free record. object_list_end stands one past the highest
 * record handed out and stays there after a deletion until the list is compacted or cleared, while
 * object_count follows the records in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "support/object_tables.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// A level with objects on its floor and monsters carrying some. Every object
// is tagged by its pval so that a test can follow it through renumbering.
struct ObjectListTest : ::testing::Test {
    // Members are destroyed in reverse order, so these outlive the vector that monster_list is
    // pointed at in SetUp.
    saved_globals level{player, level_height, level_width, player_row, player_col, level_ready, preserve_mode,
                        game_under_way, monster_list, monster_list_capacity, monster_high_water};
    saved_globals list{object_list, object_list_capacity, object_list_end, object_count};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    object_tables tables;
    std::vector<object_record> objects;
    std::vector<monster_record> monsters;

    void SetUp() override {
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%",
            "%a....b....%",
            "%..........%",
            "%.....@....%",
            "%c........d%",
            "%%%%%%%%%%%%",
        }));
        // A shallow kind and a deep one.
        tables.add_kind(17, 1);
        tables.kinds[tables.add_kind(17, 2)].level = 30;
        use_capacity(64);
        monsters.assign(8, monster_record{});
        monster_list = monsters.data();
        monster_list_capacity = static_cast<uint16_t>(monsters.size());
        // Monster 0 is left unused, since a first_object or holder of 0 means none and monster_at
        // hands out indices from here.
        monster_high_water = 1;
        // A fixed seed makes any random choice the same on every run.
        seed_random(20240611);
        lcg_mode = 0;
        level_ready = 1;
        game_under_way = 1;
        clear_message_log();
    }

    // Replaces the list of SetUp, so a test calls it before it claims or places anything.
    void use_capacity(int capacity) {
        use_fixture_object_list(objects, capacity);
    }

    // A new object on top of the pile at the grid drawn with mark.
    int put(char mark, int tag, int kind = 1) {
        const fixture_position at = fixture_grid(mark);
        const int index = claim_object_slot();
        // EXPECT is used because ASSERT can return only from a function without a result.
        EXPECT_NE(index, 0);
        object_record& o = object_list[index];
        o.kind = static_cast<int16_t>(kind);
        o.pval = tag;
        push_on_fixture_pile(index, at);
        return index;
    }

    // A monster standing at the grid drawn with mark.
    int monster_at(char mark) {
        const fixture_position at = fixture_grid(mark);
        // The vector has 8 records and the first is skipped, so one test can place at most seven
        // monsters.
        const int m = monster_high_water++;
        monsters[m].race = 1;
        monsters[m].row = static_cast<uint8_t>(at.row);
        monsters[m].column = static_cast<uint8_t>(at.col);
        return m;
    }

    // A new object carried by the monster, first of its load.
    int give(int monster, int tag, int kind = 1) {
        const int index = claim_object_slot();
        EXPECT_NE(index, 0);
        object_record& o = object_list[index];
        o.kind = static_cast<int16_t>(kind);
        o.pval = tag;
        o.holder = static_cast<int16_t>(monster);
        // The old head must be stored before first_object is overwritten, or the rest of the load
        // would be lost. Tags given as 4, 5, 6 therefore read back as 6, 5, 4.
        o.next_object = static_cast<uint16_t>(monsters[monster].first_object);
        monsters[monster].first_object = static_cast<int16_t>(index);
        return index;
    }

    // The tags along a chain.
    std::vector<int> chain(int head) const {
        std::vector<int> tags;
        // The size limit ends the walk if a damaged chain loops; the overlong result then fails
        // the comparison instead of hanging the test.
        for (int i = head; i != 0 && tags.size() < objects.size(); i = object_list[i].next_object)
            tags.push_back(object_list[i].pval);
        return tags;
    }
    std::vector<int> pile(char mark) const {
        const fixture_position at = fixture_grid(mark);
        return chain(cave_rows[at.row][at.col].cell_object);
    }
    std::vector<int> load(int monster) const { return chain(monsters[monster].first_object); }

    int live_records() const {
        int live = 0;
        // Goes through the whole capacity, not just up to object_list_end, so that a record left
        // behind above the end is counted too.
        for (int i = 1; i < object_list_capacity; ++i) live += object_list[i].kind != 0;
        return live;
    }
};

TEST_F(ObjectListTest, ClaimsFromTheTopThenTheLowestFreeRecordThenNone) {
    use_capacity(4);
    EXPECT_EQ(object_list_end, 1);
    EXPECT_EQ(put('a', 1), 1);
    EXPECT_EQ(put('a', 2), 2);
    EXPECT_EQ(put('b', 3), 3);
    // Record 0 is never handed out, so a capacity of 4 holds three objects and the end now equals
    // the capacity.
    EXPECT_EQ(object_list_end, 4);
    EXPECT_EQ(object_count, 3);

    remove_object_by_index(2);
    remove_object_by_index(1);
    EXPECT_EQ(object_count, 1);
    EXPECT_EQ(claim_object_slot(), 1) << "the lowest free record once the top is reached";
    // The claim alone leaves the record looking free; without a kind the next claim would find
    // record 1 again instead of 2.
    object_list[1].kind = 1;
    EXPECT_EQ(claim_object_slot(), 2);
    object_list[2].kind = 1;
    EXPECT_EQ(message_log_count(), 0);

    EXPECT_EQ(claim_object_slot(), 0);
    EXPECT_STREQ(message_text_by_age(0), "アイテムが多すぎる！");
    level_ready = 0;
    clear_message_log();
    EXPECT_EQ(claim_object_slot(), 0);
    EXPECT_EQ(message_log_count(), 0) << "quiet while a level is being made";
    // The count rose from 1 to 3 through the two bare claims, so claiming itself counts the
    // object, and the failed claims added nothing.
    EXPECT_EQ(object_count, 3);
}

// Pile heads hold 16-bit indices: a list that misc.txt makes larger is used
// only as far as they reach.
TEST_F(ObjectListTest, ClaimsStopAtTheLastIndexAPileCanName) {
    use_capacity(40000);
    // Moves the end by hand instead of claiming over thirty thousand records. Index 32766 is the
    // last one given from the top; the end then rests at 32767, which is not handed out although
    // the capacity is 40000.
    object_list_end = INT16_MAX - 1;
    EXPECT_EQ(claim_object_slot(), INT16_MAX - 1);
    EXPECT_EQ(object_list_end, INT16_MAX);
    EXPECT_EQ(claim_object_slot(), 1) << "then the lowest free record, as when full";
    EXPECT_EQ(object_list_end, INT16_MAX);
}

TEST_F(ObjectListTest, UnlinkingCutsTheObjectOutOfItsPileOrLoad) {
    const int first = put('a', 1);
    const int second = put('a', 2);
    const int top = put('a', 3);
    ASSERT_EQ(pile('a'), (std::vector<int>{3, 2, 1}));

    unlink_object_from_owner(top);
    EXPECT_EQ(pile('a'), (std::vector<int>{2, 1})) << "the head moves to the second";
    EXPECT_EQ(object_list[top].next_object, 0);
    EXPECT_EQ(object_list[top].kind, 1) << "the record stays";
    // The first object placed lies at the bottom of its pile, so this cuts the tail while the call
    // before it cut the head.
    unlink_object_from_owner(first);
    EXPECT_EQ(pile('a'), (std::vector<int>{2}));
    EXPECT_EQ(object_list[second].next_object, 0) << "the predecessor of the last ends the pile";
    unlink_object_from_owner(top);
    EXPECT_EQ(pile('a'), (std::vector<int>{2})) << "an object not on its pile is left alone";

    const int m = monster_at('b');
    give(m, 4);
    const int middle = give(m, 5);
    give(m, 6);
    // This object has a holder, so the chain to mend starts at the monster and not at a grid.
    unlink_object_from_owner(middle);
    EXPECT_EQ(load(m), (std::vector<int>{6, 4}));
}

TEST_F(ObjectListTest, RemovingFreesRecordsAndWholePilesAwayFromTheEdge) {
    put('a', 1);
    const int two = put('a', 2);
    put('c', 3);
    put('c', 4);
    remove_object_by_index(two);
    EXPECT_EQ(pile('a'), (std::vector<int>{1}));
    EXPECT_EQ(object_list[two].kind, 0);
    EXPECT_EQ(object_count, 3);

    remove_objects_at_grid(fixture_grid('c').row, fixture_grid('c').col);
    EXPECT_EQ(pile('c'), std::vector<int>{});
    EXPECT_EQ(object_count, 1);
    EXPECT_EQ(live_records(), 1);

    // The border and beyond are not touched, whatever they hold.
    cave_rows[0][3].cell_object = 1;
    // The border cell names record 1, which is the live object on 'a'; a deletion here would show
    // in the count. The other calls try the last row, the last column and a column far outside the
    // map.
    remove_objects_at_grid(0, 3);
    remove_objects_at_grid(level_height - 1, 3);
    remove_objects_at_grid(3, level_width - 1);
    remove_objects_at_grid(3, 200);
    EXPECT_EQ(cave_rows[0][3].cell_object, 1);
    EXPECT_EQ(object_count, 1);
}

// Closing the gaps moves records from the top into the holes; every pile and
// every monster's load still holds the same objects in the same order, and
// a carried object stays with its carrier.
TEST_F(ObjectListTest, ClosingGapsKeepsEveryObjectWithItsHolder) {
    const int m1 = monster_at('b');
    const int m2 = monster_at('d');
    std::vector<int> doomed;
    int tag = 0;
    // Each round makes six objects, 24 in all, and doomed gains two per round, so i / 2 is the
    // round. Entries 0, 1, 4 and 5 are deleted, which leaves 20 objects with holes among them.
    for (int round = 0; round < 4; ++round) {
        put('a', ++tag);
        doomed.push_back(put('c', ++tag));
        give(m1, ++tag);
        doomed.push_back(give(m2, ++tag));
        give(m2, ++tag);
        put('b', ++tag);
    }
    // Rounds 0 and 2 lose their objects on 'c' and in the second monster's load.
    for (size_t i = 0; i < doomed.size(); ++i)
        if ((i / 2) % 2 == 0) remove_object_by_index(doomed[i]);
    const std::map<std::string, std::vector<int>> before = {
        {"a", pile('a')}, {"b", pile('b')}, {"c", pile('c')}, {"m1", load(m1)}, {"m2", load(m2)}};
    const int count = object_count;
    // Makes sure that there are gaps to close: 21 is below the end of 25.
    ASSERT_LT(count + 1, object_list_end);

    // Asking for 0 deletions leaves only the closing of gaps, after which the 20 objects fill
    // records 1 to 20.
    squeeze_object_list(0);

    EXPECT_EQ(object_count, count) << "nothing is deleted";
    EXPECT_EQ(object_list_end, count + 1);
    EXPECT_EQ(live_records(), count);
    for (int i = 1; i < object_list_end; ++i) EXPECT_NE(object_list[i].kind, 0) << i;
    const std::map<std::string, std::vector<int>> after = {
        {"a", pile('a')}, {"b", pile('b')}, {"c", pile('c')}, {"m1", load(m1)}, {"m2", load(m2)}};
    EXPECT_EQ(after, before);
    // The chain alone does not prove this: a moved record must also keep the index of its carrier.
    for (int i = monsters[m2].first_object; i != 0; i = object_list[i].next_object)
        EXPECT_EQ(object_list[i].holder, m2);
    EXPECT_EQ(message_log_count(), 0) << "closing gaps alone says nothing";
}

// With fewer objects than wanted (a small object list), compaction deletes
// what there is and stops.
TEST_F(ObjectListTest, SqueezingMoreThanThereIsEndsWithAnEmptyList) {
    use_capacity(20);
    const int m = monster_at('b');
    // Tags 1 to 6 go to 'c', 'd', 'a' in turn and alternate between the deep kind and the shallow
    // one.
    for (int tag = 1; tag <= 6; ++tag) put("acd"[tag % 3], tag, 1 + tag % 2);
    give(m, 7);
    object_list[put('a', 8)].name1 = 1;
    object_list[give(m, 9)].random_name = 1;

    // Only nine objects exist, so the request cannot be met, and here even the fixed and the
    // random artifact are deleted.
    squeeze_object_list(64);

    EXPECT_EQ(object_count, 0);
    EXPECT_EQ(object_list_end, 1);
    EXPECT_EQ(live_records(), 0);
    EXPECT_EQ(monsters[m].first_object, 0);
    EXPECT_EQ(pile('a'), std::vector<int>{});
    EXPECT_STREQ(message_text_by_age(0), "アイテム情報を圧縮しています...");
    EXPECT_TRUE(player.redraw_flags & redraw_map_area);
    EXPECT_EQ(player.window_flags & (window_overhead | window_dungeon), window_overhead | window_dungeon);
}

TEST_F(ObjectListTest, SqueezingSparesArtifactsWhileOtherObjectsGo) {
    const int m = monster_at('d');
    int tag = 0;
    for (; tag < 30; ++tag) put("abc@"[tag % 4], tag, 1 + tag % 2);
    for (; tag < 34; ++tag) give(m, tag);
    const int fixed = put('a', 100);
    object_list[fixed].name1 = 1;
    const int carried = give(m, 101);
    object_list[carried].random_name = 1;

    // The request equals the 34 ordinary objects, tags 0 to 33, so it can be met without touching
    // either artifact.
    squeeze_object_list(34);

    EXPECT_EQ(object_count, 2);
    ASSERT_EQ(object_list_end, 3);
    std::vector<int> left = {object_list[1].pval, object_list[2].pval};
    // Which of the two ends up in record 1 does not matter, so the tags are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{100, 101}));
    EXPECT_EQ(pile('a'), std::vector<int>{100});
    EXPECT_EQ(load(m), std::vector<int>{101});
}

TEST_F(ObjectListTest, ClearingMakesUnknownArtifactsCreatableOnlyWhileNoLevelIsReadyOrUnderPreserveMode) {
    const int artifact = tables.add_artifact(1000);
    // created drops to 0 only for an unidentified artifact, and then only if the level is not
    // ready or preserve_mode is on. In the second case neither holds, so the artifact stays
    // created; in the last two it is identified, and the other settings make no difference.
    struct {
        uint8_t ready, preserve;
        bool identified;
        int created_after;
    } cases[] = {
        {0, 0, false, 0}, {1, 0, false, 1}, {1, 1, false, 0}, {0, 0, true, 1}, {1, 1, true, 1},
    };
    for (const auto& c : cases) {
        // Every case places a new monster, while the object list starts again from record 1
        // because the previous case cleared it.
        const int m = monster_at('b');
        put('a', 1);
        give(m, 2);
        object_record& o = object_list[put('c', 3)];
        o.name1 = static_cast<uint8_t>(artifact);
        if (c.identified) o.ident |= ident_known;
        // Set again for each case, since an earlier one may have cleared it.
        tables.artifacts[artifact].created = 1;
        level_ready = c.ready;
        preserve_mode = c.preserve;

        clear_level_objects();

        EXPECT_EQ(tables.artifacts[artifact].created, c.created_after)
            << int(c.ready) << int(c.preserve) << c.identified;
        EXPECT_EQ(object_list_end, 1);
        EXPECT_EQ(object_count, 0);
        EXPECT_EQ(live_records(), 0);
        EXPECT_EQ(pile('a'), std::vector<int>{});
        EXPECT_EQ(pile('c'), std::vector<int>{});
        EXPECT_EQ(monsters[m].first_object, 0);
    }
}

}  // namespace
