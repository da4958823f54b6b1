// Detections on fixture levels: what each marks, how far, and what it tells;
// and the area attack on every monster in view.
#include <gtest/gtest.h>

#include <string>

#include "effects/detection.h"
#include "effects_fixture.h"
#include "monsters/race_flags.h"
#include "objects/object_classes.h"
#include "player/pending_work.h"
#include "world/line_of_sight.h"

// Each test draws a level, places things at known distances from the player, runs one detection
// and then reads the grid, object or monster bits it set.
struct DetectionTest : EffectTest {
    // The player in the middle of an open 25 x 25 room, every grid not yet
    // covered by trap detection.
    void open_level() {
        std::vector<std::string> rows(25, std::string(25, '.'));
        // The walls leave an interior of rows and columns 1 to 23. The player at 12, 12 is then 11
        // grids from the last open one in each straight direction, so a range of 10 ends inside
        // the room.
        rows.front() = rows.back() = std::string(25, '%');
        for (std::string& row : rows) row.front() = row.back() = '%';
        rows[12][12] = '@';
        ASSERT_TRUE(draw_fixture_level(rows));
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_trap_undetected;
    }
    static int distance_to(int y, int x) { return grid_distance(player_row, player_col, y, x); }

    // A race drawn with the symbol and the flags; its index.
    int race_drawn_as(char symbol, std::initializer_list<std::string_view> flags = {}) {
        // The symbol is also written to display_char, the character a race is drawn with, and
        // publish comes after that change.
        const int race = add_race({.name = "影", .symbol = symbol, .flags = flags, .dice = 10, .sides = 10});
        races[race].display_char = symbol;
        publish();
        return race;
    }
    static bool marked(int m) {
        // Both bits must be set; a monster with only one of them does not count as marked.
        return (monster_list[m].state & (state_detect_keep | state_detected)) == (state_detect_keep | state_detected);
    }
};

TEST_F(DetectionTest, TrapDetectionSearchesTheRangeAndMarksInsideIt) {
    open_level();
    cave_rows[12][15].cell_feature = feature_hidden_trap; // 3 away
    cave_rows[12][23].cell_feature = feature_trap_first;  // 11 away, out of range
    // The second argument is false, so the area is marked here only because a trap was found.
    EXPECT_TRUE(sense_traps_nearby(10, false));
    EXPECT_TRUE(feature_is_trap(cave_rows[12][15].cell_feature)) << "the hidden trap gets its kind";
    EXPECT_TRUE(cave_rows[12][15].cell_info & grid_memorised);
    EXPECT_FALSE(cave_rows[12][23].cell_info & grid_memorised);
    EXPECT_TRUE(said("トラップの存在を感じとった！"));
    EXPECT_TRUE(player.traps_detected_here);
    for (int y = 1; y < level_height - 1; ++y) {
        for (int x = 1; x < level_width - 1; ++x) {
            const int d = distance_to(y, x);
            const uint16_t info = cave_rows[y][x].cell_info;
            // The two bits end at different distances. At 12, 22, exactly 10 away, the undetected
            // bit is cleared but the detected bit is not set; at 12, 21, 9 away, both change.
            EXPECT_EQ((info & grid_trap_detected) != 0, d < 10) << y << "," << x << " at " << d;
            EXPECT_EQ((info & grid_trap_undetected) == 0, d <= 10) << y << "," << x << " at " << d;
        }
    }
}

TEST_F(DetectionTest, TrapDetectionMarksTheAreaOnlyWhenAskedOrFound) {
    open_level();
    // The call that finds nothing and was not asked to mark must come first, since the second one
    // clears the very bits this checks.
    EXPECT_FALSE(sense_traps_nearby(5, false));
    EXPECT_TRUE(cave_rows[12][12].cell_info & grid_trap_undetected);
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(sense_traps_nearby(5, true));
    EXPECT_FALSE(cave_rows[12][12].cell_info & grid_trap_undetected);
    EXPECT_TRUE(cave_rows[12][12].cell_info & grid_trap_detected);
    EXPECT_TRUE(logged().empty()) << "nothing found is never told";
}

TEST_F(DetectionTest, DoorsStairsAndTreasureWithinRangeAreRemembered) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%%%%",
        "%s.+'.@..<.>...%",
        "%#$###########s%",
        "%%%%%%%%%%%%%%%%",
    }));
    // Row 2 gets a hidden vein at column 2 and a visible one at column 4. Both are within 5 of the
    // player at row 1, column 6, and only the hidden one has to change its feature.
    cave_rows[2][2].cell_feature = feature_magma_hidden_treasure;
    cave_rows[2][4].cell_feature = feature_quartz_treasure;
    EXPECT_TRUE(sense_doors_nearby(5));
    EXPECT_TRUE(said("ドアの存在を感じとった！"));
    // The secret door in range is a real door now, which may be locked or jammed.
    EXPECT_GE(cave_rows[1][1].cell_feature, feature_closed_door);
    EXPECT_LE(cave_rows[1][1].cell_feature, feature_jammed_door_last);
    for (int x : {1, 3, 4}) EXPECT_TRUE(cave_rows[1][x].cell_info & grid_memorised) << x;
    EXPECT_EQ(cave_rows[2][14].cell_feature, feature_secret_door) << "8 away";

    // The up stairs at column 9 are 3 away and the down stairs at column 11 are 5 away, so a range
    // of 4 separates them.
    EXPECT_TRUE(sense_stairs_nearby(4));
    EXPECT_TRUE(cave_rows[1][9].cell_info & grid_memorised);
    EXPECT_FALSE(cave_rows[1][11].cell_info & grid_memorised) << "5 away";

    EXPECT_TRUE(sense_buried_gold_nearby(5));
    EXPECT_EQ(cave_rows[2][2].cell_feature, feature_magma_treasure);
    EXPECT_TRUE(cave_rows[2][2].cell_info & grid_memorised);
    EXPECT_TRUE(cave_rows[2][4].cell_info & grid_memorised);
    EXPECT_TRUE(said("埋蔵された財宝の存在を感じとった！"));

    clear_message_log();
    // The nearest stairs are 3 away, so a range of 2 finds none, and the emptied log shows that
    // nothing is said.
    EXPECT_FALSE(sense_stairs_nearby(2));
    EXPECT_TRUE(logged().empty());
}

TEST_F(DetectionTest, ALevelTooLowForAnInteriorFindsNoDoors) {
    // A level two rows high has no row between its first and last, so doors right beside the
    // player are still not found.
    ASSERT_TRUE(draw_fixture_level({"+@+", "+++"}));
    EXPECT_FALSE(sense_doors_nearby(10));
    EXPECT_FALSE(sense_stairs_nearby(10));
}

TEST_F(DetectionTest, GoldAndObjectsAreSeenAndTheirLookalikesFound) {
    open_level();
    const int coin = add_kind(tval_gold, 1, "銅貨");
    const int potion = add_kind(tval_potion, 1, "水薬");
    const int gold = put_object({12, 14}, coin);
    const int far_gold = put_object({12, 23}, coin);
    const int flask = put_object({10, 12}, potion);
    // The seen mark is cleared first, so that finding it later can only be the work of the
    // detection.
    for (int o : {gold, far_gold, flask}) object_list[o].marks = 0;

    const int mimic = place_monster(fixture_position{14, 12}, race_drawn_as('!'));
    // Gold goes first, to show that it passes over the potion and the monster drawn as '!'. The
    // object detection after it then marks both.
    EXPECT_TRUE(sense_gold_nearby(10));
    EXPECT_TRUE(object_list[gold].marks & mark_seen);
    EXPECT_FALSE(object_list[far_gold].marks & mark_seen);
    EXPECT_FALSE(object_list[flask].marks & mark_seen);
    EXPECT_FALSE(marked(mimic));

    EXPECT_TRUE(sense_objects_nearby(10));
    EXPECT_TRUE(object_list[flask].marks & mark_seen);
    EXPECT_TRUE(marked(mimic));
    EXPECT_TRUE(monster_marks_pending);
    EXPECT_TRUE(said("アイテムの存在を感じとった！"));
    EXPECT_TRUE(said("モンスターの存在を感じとった！"));
}

TEST_F(DetectionTest, CoinMonstersCountAsGoldWithoutAnyGold) {
    open_level();
    const int creeping = place_monster(fixture_position{12, 16}, race_drawn_as('$'));
    // The monster alone makes the result true, but the message speaks of monsters and not of
    // treasure.
    EXPECT_TRUE(sense_gold_nearby(10));
    EXPECT_TRUE(marked(creeping));
    EXPECT_FALSE(said("財宝の存在を感じとった！"));
    EXPECT_TRUE(said("モンスターの存在を感じとった！"));
}

TEST_F(DetectionTest, InvisibleMonstersNeedSeeInvisibleOrTheirOwnDetection) {
    open_level();
    const int plain = place_monster(fixture_position{12, 14}, race_drawn_as('p'));
    const int ghost = place_monster(fixture_position{12, 10}, race_drawn_as('G', {"INVISIBLE"}));
    const int far = place_monster(fixture_position{1, 1}, race_drawn_as('p'));
    EXPECT_TRUE(sense_monsters_nearby(10));
    EXPECT_TRUE(marked(plain));
    EXPECT_FALSE(marked(ghost));
    EXPECT_FALSE(marked(far));

    // The marks from the first detection are wiped, or the checks after the second could pass on
    // old bits.
    for (int m : {plain, ghost}) monster_list[m].state = 0;
    player.timed_see_invisible = 5;
    EXPECT_TRUE(sense_monsters_nearby(10));
    EXPECT_TRUE(marked(ghost));

    monster_list[ghost].state = 0;
    player.timed_see_invisible = 0;
    // The ghost's race is the one shown in the recall window, so detecting it must ask for that
    // window to be redrawn. The flags are emptied first to make the request visible.
    player.recall_tracked_race = monster_list[ghost].race;
    player.window_flags = 0;
    EXPECT_TRUE(sense_invisible_nearby(10));
    EXPECT_TRUE(marked(ghost));
    EXPECT_TRUE(player.window_flags & window_monster_recall);
    EXPECT_TRUE(said("透明な生物の存在を感じとった！"));
}

TEST_F(DetectionTest, EvilIsSensedWithinThirtyAndLearnt) {
    std::vector<std::string> rows(3, std::string(40, '.'));
    rows[0] = rows[2] = std::string(40, '%');
    rows[1].front() = rows[1].back() = '%';
    rows[1][1] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    const int evil = race_drawn_as('o', {"EVIL"});
    // The player is at column 1, so column 31 is exactly 30 away and still counts, while column 32
    // is 31 away and does not.
    const int near = place_monster(fixture_position{1, 31}, evil); // 30 away
    const int far = place_monster(fixture_position{1, 32}, evil);
    const int good = place_monster(fixture_position{1, 5}, race_drawn_as('p'));
    EXPECT_TRUE(sense_evil_nearby());
    EXPECT_TRUE(marked(near));
    EXPECT_FALSE(marked(far));
    EXPECT_FALSE(marked(good));
    // The word number counts from 1, hence the subtraction when it indexes the array. The bit
    // shows that detection also teaches the player this flag of the race.
    EXPECT_TRUE(races[evil].known_flags[race_evil.word - 1] & race_evil.mask);
    EXPECT_TRUE(said("邪悪なる生物の存在を感じとった！"));
}

TEST_F(DetectionTest, SymbolsMatchSingleBytesOnly) {
    open_level();
    // The second byte of this pair is 'A' in single-byte code.
    const char* pair = "ア";
    // This holds only if the literal is compiled as Shift_JIS, where its bytes are 83 41. In UTF-8
    // the second byte would be 82 and the test would prove nothing.
    ASSERT_EQ(static_cast<uint8_t>(pair[1]), 'A');
    const int a = place_monster(fixture_position{12, 14}, race_drawn_as('A'));
    EXPECT_FALSE(sense_monsters_by_symbol(10, pair));
    EXPECT_FALSE(marked(a));
    // The matcher must step over both bytes of the pair, pass the z and then match the real A at
    // the end.
    EXPECT_TRUE(sense_monsters_by_symbol(10, "アzA"));
    EXPECT_TRUE(marked(a));
}

TEST_F(DetectionTest, EverythingRunsEachDetection) {
    open_level();
    cave_rows[12][14].cell_feature = feature_down_stairs;
    const int m = place_monster(fixture_position{12, 10}, race_drawn_as('p'));
    // The stairs and the monster must both be marked by this one call, so success in one detection
    // may not keep the others from running.
    EXPECT_TRUE(sense_everything_nearby(10));
    EXPECT_TRUE(cave_rows[12][14].cell_info & grid_memorised);
    EXPECT_TRUE(marked(m));
    EXPECT_TRUE(cave_rows[12][12].cell_info & grid_trap_detected) << "traps are searched for always";
}

TEST_F(DetectionTest, AreaAttackStrikesEveryMonsterInView) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%",
        "%@..a..b.%",
        "%####.####",
        "%...c....%",
        "%%%%%%%%%%",
    }));
    const int race = add_effect_race("岩鬼");
    const int a = place_monster('a', race, 100);
    const int b = place_monster('b', race, 100);
    const int c = place_monster('c', race, 100);
    // The view bit is set by hand on row 1 alone, which puts a and b in view and leaves c in row 3
    // out of it.
    for (int x = 0; x < level_width; ++x) cave_rows[1][x].cell_info |= grid_in_view;
    // Both monsters in the row drop from 100 to 70: the one in front does not shield the one
    // behind, as it would from a bolt.
    hit_all_visible_monsters(effect_type_named("GF_MISSILE"), 30);
    EXPECT_EQ(monster_list[a].hit_points, 70);
    EXPECT_EQ(monster_list[b].hit_points, 70);
    EXPECT_EQ(monster_list[c].hit_points, 100) << "out of view";
    // The area mark is only working state, so it must be gone from all three monsters when the
    // attack returns.
    for (int m : {a, b, c}) EXPECT_FALSE(monster_list[m].state & state_area_mark);
}
