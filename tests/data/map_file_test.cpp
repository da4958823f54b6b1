/*
 * Checks the map file reader, which takes a text file line by line and turns it into maxima, map
 * letters, grid cells, quests, buildings and the player's place. A test writes a small file into a
 * temporary edit folder, runs process_map_file on it and looks at the globals it changed, the
 * result code and the logged messages. map_file_mode decides which lines take effect, so tests set
 * it before a run. Letters, modes and grid contents last from one run to the next within a test,
 * while SetUp clears them between tests. Later tests cover bad numbers, bounds, nested files and
 * lines that are too long.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/buildings.h"
#include "data/info_flags.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "objects/kind_allocation.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "support/fixture_objects.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

// An edit folder of its own, small tables behind the globals, the grid, and
// a headless window whose messages are logged so that reports can be read.
struct MapFileTest : ::testing::Test {
    headless_scope win{80, 24};
    temp_tree tree;
    // Holds the globals SetUp is about to point at this fixture's arrays. They come back when the
    // members are destroyed, after TearDown has run.
    saved_globals kept{feature_info_count, race_info_count, kind_info_count,
                       artifact_info_count, quest_count, monster_list_capacity,
                       race_info_array, artifact_info_array, kind_info_array, quest_list};
    race_info races[4] = {};
    artifact_info artifacts[3] = {};
    kind_info kinds[6] = {};
    quest_record quests[4] = {};
    // True when SetUp made the grid rows itself. TearDown releases them in that case alone, so
    // rows that were there before stay with whoever made them.
    bool made_rows = false;

    void SetUp() override {
        tree.use_folder(edit_dir, "edit");
        feature_info_count = 8;
        race_info_count = 4;
        kind_info_count = 6;
        artifact_info_count = 3;
        quest_count = 4;
        race_info_array = races;
        artifact_info_array = artifacts;
        kind_info_array = kinds;
        quest_list = quests;
        // The first row stands for the whole grid: either the rows exist together or none of them
        // does.
        if (!cave_rows[0]) {
            made_rows = true;
            for (grid_cell*& row : cave_rows) row = allocate_records<grid_cell>(cave_column_count);
        }
        // Rows may come from an earlier test, so they are cleared here even when they were not
        // made here. Many checks rely on a cell that was not written being 0.
        for (grid_cell* row : cave_rows) std::memset(row, 0, sizeof(grid_cell) * cave_column_count);
        std::memset(map_letter_table, 0, sizeof map_letter_table);
        map_file_mode = 0;
        quest_text_line_count = 0;
        player = player_record{};
        reset_buildings();
        // Tests read 0 here as a sign that a line was passed over.
        wilderness_width = wilderness_height = 0;
        game_under_way = 1;
        clear_message_log();
    }

    void TearDown() override {
        game_under_way = 0;
        if (made_rows) {
            for (grid_cell*& row : cave_rows) {
                release_records(row, cave_column_count);
                row = nullptr;
            }
        }
        // The hook outlives the test that sets it unless it is cleared, and later files with W:
        // lines would still reach it.
        wilderness_line_hook = nullptr;
        player = player_record{};
        level_height = level_width = 0;
        wilderness_width = wilderness_height = 0;
    }

    void write(const std::string& name, const std::string& text) { tree.write("edit/" + name, text); }

    // Each call replaces map.txt but resets no global, so a second run in a test still knows the
    // letters of the first. The default limits are the whole grid, 66 rows by 198 columns.
    int run(const std::string& text, int rows = 66, int cols = 198) {
        write("map.txt", text);
        return process_map_file("map.txt", 0, 0, rows, cols);
    }

    // The messages logged, oldest first.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        // Age 0 is the newest message, so counting down gives them in the order they were logged.
        // An error logs its place first and the line second, which puts the place at size() - 2.
        for (int k = message_log_count() - 1; k >= 0; --k) out.push_back(message_text_by_age(k));
        return out;
    }

    const grid_cell& grid(int row, int col) { return cave_rows[row][col]; }
};

std::string evaluate(const char* text) {
    // The evaluator takes a char pointer it can move, so it works on a copy. The returned string
    // is built before the copy goes, so a result that points into it is still good.
    std::string copy = text;
    char* cursor = copy.data();
    char delimiter;
    return evaluate_map_expression(&cursor, &delimiter);
}

TEST_F(MapFileTest, ExpressionsAndVariables) {
    player.current_town_index = 1;
    player.level = 5;
    player.current_quest_index = 2;
    leaving_quest_number = 3;
    quests[1].status = 2;
    quests[3].status = 2;
    // LEQ puts "10" before "9", the order of text and not of numbers. An unknown variable gives
    // "?o?o?", which AND counts as true because it is not "0". Quest 9 is past the count of 4 and
    // is treated as unknown too. $TOWN is 1 and $LEVEL is 5: if both were written into one shared
    // buffer, they would compare as equal. An expression without its closing bracket gives
    // "?x?x?".
    struct {
        const char* term;
        const char* result;
    } cases[] = {
        {"[EQU $TOWN 1]", "1"},      {"[EQU $TOWN 2]", "0"},
        {"[LEQ 10 9]", "1"},         {"[AND 1 $NOSUCH]", "1"},
        {"$LEVEL", "5"},             {"$QUEST_NUMBER", "2"},
        {"$LEAVING_QUEST", "3"},     {"$LEAVING_DUNGEON", "0"},
        {"$VARIANT", "Quorvelinth"}, {"$WILDERNESS", "NONE"},
        {"$MONOCHROME", "OFF"},      {"$KEYBOARD", "?o?o?"},
        {"[EQU $QUEST1 $QUEST3]", "1"}, {"[EQU $QUEST1 $QUEST2]", "0"},
        {"$QUEST9", "?o?o?"},        {"[EQU $TOWN $LEVEL]", "0"},
        {"[EQU 1", "?x?x?"},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluate(c.term), c.result) << c.term;
    // TearDown does not touch this global, so it is put back here.
    leaving_quest_number = 0;
}

TEST_F(MapFileTest, ConditionsSwitchLinesOnAndOff) {
    player.current_town_index = 2;
    // In town 2 the first condition is 0 and the width line is skipped. A ?: line is read even
    // while lines are switched off, so ?:1 turns them on again.
    ASSERT_EQ(run("?:[EQU $TOWN 1]\nM:WX:7\n?:1\nM:WY:9\n"), 0);
    EXPECT_NE(wilderness_width, 7);
    EXPECT_EQ(wilderness_height, 9);
    player.current_town_index = 1;
    ASSERT_EQ(run("?:[EQU $TOWN 1]\nM:WX:7\n"), 0);
    EXPECT_EQ(wilderness_width, 7);
}

TEST_F(MapFileTest, MaximaLines) {
    // town_count is not among the fixture's saved globals.
    saved_globals kept_towns{town_count};
    // An unknown letter after M: is passed over, whereas an unknown first letter, as in X:1 below,
    // is an error.
    ASSERT_EQ(run("M:WX:200\nM:T:3\n# a comment\n  indented lines are passed over\nM:Z:1\n"), 0);
    EXPECT_EQ(wilderness_width, 200);
    EXPECT_EQ(town_count, 3);
    struct {
        const char* line;
        // 65536 would become 0 if cut to 16 bits, so it has to be refused before it is stored. A
        // missing number and a number too many are both syntax errors.
        int result;
    } bad[] = {{"M:T:65536\n", info_error_syntax}, {"M:T:-1\n", info_error_syntax},
               {"M:T\n", info_error_syntax},       {"M:WY:-4\n", info_error_syntax},
               {"M:T:1:2\n", info_error_syntax},   {"X:1\n", info_error_syntax},
               {"MT\n", info_error_syntax}};
    for (const auto& c : bad) EXPECT_EQ(run(c.line), c.result) << c.line;
    // Still the 3 from the first run: a refused line leaves the old maximum alone.
    EXPECT_EQ(town_count, 3);
}

// A maximum whose table is made already stays: the table's indices are
// checked against it, so a larger one in a later map file would let them
// past the table's end. The same value again changes nothing.
TEST_F(MapFileTest, MaximaOfMadeTablesStay) {
    EXPECT_EQ(run("M:K:500\n"), info_error_out_of_range);
    EXPECT_EQ(kind_info_count, 6);
    // A smaller value is refused as well as a larger one, since the table has its size already.
    EXPECT_EQ(run("M:R:2\n"), info_error_out_of_range);
    EXPECT_EQ(race_info_count, 4);
    EXPECT_EQ(run("M:K:6\nM:Q:4\n"), 0);
    // A table not made yet still takes its maximum.
    saved_globals kept_egos{ego_info_count, ego_info_array};
    // A null table pointer is what tells the reader that the maximum is still open.
    ego_info_array = nullptr;
    EXPECT_EQ(run("M:E:9\n"), 0);
    EXPECT_EQ(ego_info_count, 9);
}

TEST_F(MapFileTest, MapRowsCutAtTheColumnLimit) {
    // The limit of 4 columns drops the fifth letter of #.#.#, and dropping it is no error. The row
    // count still goes up by one for the next D: line.
    ASSERT_EQ(run("F:.:1\nF:#:2:3\nD:#.#.#\nD:..\n", 66, 4), 0);
    EXPECT_EQ(grid(0, 0).cell_feature, 2);
    EXPECT_EQ(grid(0, 0).cell_info, 3);
    EXPECT_EQ(grid(0, 1).cell_feature, 1);
    EXPECT_EQ(grid(0, 3).cell_feature, 1);
    EXPECT_EQ(grid(0, 4).cell_feature, 0); // cut at the limit
    EXPECT_EQ(grid(1, 0).cell_feature, 1); // the next row starts at the start column
    EXPECT_EQ(grid(1, 2).cell_feature, 0);
}

TEST_F(MapFileTest, ShortLetterLineClearsTheRestOfTheEntry) {
    // The fields after the letter are feature, info, monster, object, ego, artifact, trap and
    // special. The second line gives a feature alone, and the other seven fall back to 0 instead
    // of keeping 3, 1, 5 and so on.
    ASSERT_EQ(run("F:x:1:3:1:5:1:2:*:7\nF:x:2\n"), 0);
    const map_letter& x = map_letter_table['x'];
    EXPECT_EQ(x.feature, 2);
    EXPECT_EQ(x.info, 0);
    EXPECT_EQ(x.monster, 0);
    EXPECT_EQ(x.object, 0);
    EXPECT_EQ(x.special, 0);
    EXPECT_EQ(x.random, 0);
}

TEST_F(MapFileTest, LetterFields) {
    ASSERT_EQ(run("F:a:*3:0:*2:*4:*:*1:*:9\nF:c:1:0:c2\n"), 0);
    const map_letter& a = map_letter_table['a'];
    EXPECT_EQ(a.feature, 3);
    EXPECT_EQ(a.monster, 2);
    EXPECT_EQ(a.object, 4);
    EXPECT_EQ(a.artifact, 1);
    EXPECT_EQ(a.special, 9);
    // A star in a field sets that field's random bit and a number after it is still kept, so *3
    // gives feature 3 and the feature bit. A bare star, as for ego and trap, sets just the bit.
    EXPECT_EQ(a.random, map_random_feature | map_random_monster | map_random_object |
                            map_random_ego | map_random_artifact | map_random_trap);
    // The c prefix asks for a clone, and the race is stored negated: c2 is -2.
    EXPECT_EQ(map_letter_table['c'].monster, -2);
}

TEST_F(MapFileTest, FeaturesOnlyModeKeepsTheRestOfTheGrid) {
    // Values the letter does not have, so that an overwrite with its info 2 or special 3 would be
    // seen.
    cave_rows[0][0].cell_info = 0x11;
    cave_rows[0][0].cell_special = 7;
    map_file_mode = map_mode_features_only;
    ASSERT_EQ(run("F:a:5:2:0:0:0:0:0:3\nD:a\n"), 0);
    EXPECT_EQ(grid(0, 0).cell_feature, 5);
    EXPECT_EQ(grid(0, 0).cell_info, 0x11);
    EXPECT_EQ(grid(0, 0).cell_special, 7);
    map_file_mode = 0;
    ASSERT_EQ(run("F:a:5:2:0:0:0:0:0:3\nD:a\n"), 0);
    EXPECT_EQ(grid(0, 0).cell_info, 2);
    EXPECT_EQ(grid(0, 0).cell_special, 3);
    // In this mode neither the new letter nor the row reaches the grid, so feature 5 stays from
    // the run before.
    map_file_mode = map_mode_no_map;
    ASSERT_EQ(run("F:a:6\nD:a\n"), 0);
    EXPECT_EQ(grid(0, 0).cell_feature, 5);
}

// Each letter puts its monster on the grid: the unique (its counts set so
// that it may come), the seventh of a UNIQUE_7 race (its maximum raised), and
// the clone with its clone status (its race's counts put back).
TEST_F(MapFileTest, UniquesArtifactsAndClonesOnMapRows) {
    std::vector<monster_record> monsters(16);
    saved_globals lists{monster_list, monster_high_water, live_monster_count, level_height, level_width,
                        race_info_names};
    monster_list = monsters.data();
    monster_list_capacity = static_cast<uint16_t>(monsters.size());
    // Monster 0 means no monster in a grid cell, so the first free record is 1.
    monster_high_water = 1;
    live_monster_count = 0;
    // Offsets into this buffer are 1 for "one", 5 for "two" and 9 for "three"; offset 0 is the
    // empty name.
    char names[] = "\0one\0two\0three";
    race_info_names = names;
    races[1].name = 1;
    races[2].name = 5;
    races[3].name = 9;
    level_height = 4;
    level_width = 6;
    races[2].flags1 = 1u << find_flag_name(monster_flag_names, "UNIQUE").bit;
    // One alive and none allowed: with these counts the unique could not come. The map row resets
    // them, and placing the monster then brings them to 1 and 1.
    races[2].alive_now = 1;
    races[2].max_alive = 0;
    races[3].flags3 = 1u << find_flag_name(monster_flag_names, "UNIQUE_7").bit;
    // Seven of seven are alive, so the maximum has to go up to 8 before an eighth fits.
    races[3].alive_now = 7;
    races[3].max_alive = 7;
    // 4 and 9 are unlike the values the other paths leave, so a clone that counted itself or reset
    // its race would show.
    races[1].alive_now = 4;
    races[1].max_alive = 9;
    // Letters u, s and k stand in columns 1, 2 and 3 of row 1, and the artifact letter a in row 2.
    // The rest is plain feature 1.
    ASSERT_EQ(run("F:.:1\nF:u:1:0:2\nF:s:1:0:3\nF:k:1:0:c1\nF:a:1:0:0:0:0:2\n"
                  "D:......\nD:.usk..\nD:.a....\nD:......\n"),
              0);
    const struct {
        int col;
        int race;
        uint32_t status;
    } placed[] = {{1, 2, 0}, {2, 3, 0}, {3, 1, status_clone}};
    for (const auto& p : placed) {
        // The cell holds an index into the monster list, where 0 is none, so it is checked before
        // it is used.
        const int index = grid(1, p.col).cell_monster;
        ASSERT_GT(index, 0) << "column " << p.col;
        EXPECT_EQ(monsters[index].race, p.race);
        EXPECT_EQ(monsters[index].status, p.status);
    }
    EXPECT_EQ(live_monster_count, 3);
    EXPECT_EQ(races[2].alive_now, 1);
    EXPECT_EQ(races[2].max_alive, 1);
    EXPECT_EQ(races[3].alive_now, 8);
    EXPECT_EQ(races[3].max_alive, 8);
    // A clone leaves the race's counts as they were.
    EXPECT_EQ(races[1].alive_now, 4);
    EXPECT_EQ(races[1].max_alive, 9);
    EXPECT_EQ(artifacts[2].created, 1);
}

// Each letter puts its objects on the grid: the artifact (marked made), an
// object of the letter's kind, gold of its coin kind, a hidden trap and a
// random object; an artifact already made leaves the stand-in scroll, and one
// that finds no room in the object list may be made again.
TEST_F(MapFileTest, ObjectsArtifactsGoldAndTrapsOnMapRows) {
    std::vector<object_record> objects;
    std::vector<object_record> carried(carried_slot_count);
    char names[] = "\0sword";
    saved_globals lists{object_list,         object_list_capacity, object_list_end, object_count,
                        level_height,        level_width,          pack_objects,    kind_info_names,
                        artifact_info_names, ego_info_names,       generation_depth, object_making_level,
                        current_depth,       kind_filter_hook};
    // Clears the grid and makes a new object list, so that each of the three runs starts from an
    // empty level. The artifact's created mark is not touched, which the second run depends on.
    auto fresh_level = [&] {
        for (grid_cell* row : cave_rows) std::memset(row, 0, sizeof(grid_cell) * cave_column_count);
        use_fixture_object_list(objects, 64);
    };
    fresh_level();
    pack_objects = carried.data();
    kind_info_names = artifact_info_names = ego_info_names = names;
    level_height = 5;
    level_width = 9;
    generation_depth = object_making_level = current_depth = 3;
    const struct {
        int kind, tval, sval, cost;
    } kind_rows[] = {{1, 70, 46, 10}, {2, 23, 4, 100}, {4, 100, 1, 20}, {5, 17, 1, 5}};
    for (const auto& k : kind_rows) {
        kinds[k.kind].tval = static_cast<uint8_t>(k.tval);
        kinds[k.kind].sval = static_cast<uint8_t>(k.sval);
        kinds[k.kind].cost = k.cost;
    }
    kinds[2].name = 1;
    kinds[5].alloc_chance[0] = 1;  // the only kind random objects are drawn from
    // Built after the kinds are filled in, because it reads their chances; a kind set later would
    // not be drawn.
    build_object_alloc_table();
    artifacts[2].name = 1;
    artifacts[2].tval = 23;
    artifacts[2].sval = 4;
    artifacts[2].to_h = 9;
    artifacts[2].cost = 1000;

    // Row 1 holds the artifact, the object and the gold in columns 1, 4 and 7; row 3 holds the
    // trap and the random object in columns 1 and 4. *0 asks for a random object without naming a
    // kind.
    const std::string map =
        "F:.:1\nF:a:1:0:0:0:0:2\nF:p:1:0:0:2\nF:g:1:0:0:4\nF:t:1:0:0:0:0:0:*\nF:r:1:0:0:*0\n"
        "D:.........\nD:.a..p..g.\nD:.........\nD:.t..r....\nD:.........\n";
    ASSERT_EQ(run(map), 0);
    // `objects` is indexed by the number in the cell. 0 would give the unused first record, which
    // is why the cell is asserted first.
    auto top = [&](int row, int col) -> const object_record& { return objects[grid(row, col).cell_object]; };
    ASSERT_NE(grid(1, 1).cell_object, 0);
    EXPECT_EQ(top(1, 1).name1, 2);
    EXPECT_EQ(top(1, 1).to_h, 9);
    EXPECT_EQ(artifacts[2].created, 1);
    ASSERT_NE(grid(1, 4).cell_object, 0);
    EXPECT_EQ(top(1, 4).kind, 2);
    EXPECT_EQ(top(1, 4).name1, 0) << "no artifact from a placed object";
    EXPECT_GT(top(1, 4).to_h, 0) << "made good";
    ASSERT_NE(grid(1, 7).cell_object, 0);
    EXPECT_EQ(top(1, 7).kind, 4);
    // For a cost of 20 the bounds come to 29 and 188, both included.
    EXPECT_GE(top(1, 7).pval, 20 + 9);
    EXPECT_LE(top(1, 7).pval, 9 * 20 + 8);
    EXPECT_EQ(grid(3, 1).cell_feature, feature_hidden_trap);
    ASSERT_NE(grid(3, 4).cell_object, 0);
    EXPECT_EQ(top(3, 4).kind, 5);
    EXPECT_GE(top(3, 4).number, 6);
    // Artifact, placed object, gold and random object make four; the trap is a feature and takes
    // no record.
    EXPECT_EQ(object_count, 4);

    fresh_level();
    ASSERT_EQ(run(map), 0);
    ASSERT_NE(grid(1, 1).cell_object, 0);
    EXPECT_EQ(top(1, 1).kind, 1) << "the artifact was made: the stand-in scroll";
    EXPECT_EQ(top(1, 1).name1, 0);

    fresh_level();
    artifacts[2].created = 0;
    // Set after fresh_level, which makes the list again. Record 0 is never given out, so a
    // capacity of 1 leaves no place.
    object_list_capacity = 1;  // no record to claim
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(grid(1, 1).cell_object, 0);
    EXPECT_EQ(artifacts[2].created, 0) << "lost, so it may be made again";
}

TEST_F(MapFileTest, QuestLines) {
    races[2].flags1 = 1u << find_flag_name(monster_flag_names, "UNIQUE").bit;
    // The numbers after Q: are type, two that are not checked here, wanted count, level, race,
    // artifact and flags. A $ before the quest number skips the line, which is why the unknown
    // kind X on quest 3 is no error.
    const char text[] =
        "Q:2:N:沼の主を討て\n"
        "Q:2:Q:1:0:0:1:5:2:1:2\n"
        "Q:2:T:沼に住む大蛇を倒してほしい。\n"
        "Q:2:T:報酬は弾む。\n"
        "Q:$3:X:skipped\n";
    // Records mode reads names and definitions and leaves the T: lines, so the text count is still
    // 0 below.
    map_file_mode = map_mode_quest_records;
    ASSERT_EQ(run(text), 0);
    EXPECT_STREQ(quests[2].name, "沼の主を討て");
    EXPECT_EQ(quests[2].type, 1);
    EXPECT_EQ(quests[2].wanted_count, 1);
    EXPECT_EQ(quests[2].level, 5);
    EXPECT_EQ(quests[2].race, 2);
    EXPECT_EQ(quests[2].artifact, 1);
    EXPECT_EQ(quests[2].flags, 2);
    EXPECT_NE(races[2].flags1 & (1u << find_flag_name(monster_flag_names, "QUESTOR").bit), 0u);
    EXPECT_NE(artifacts[1].flags4 & (1u << find_flag_name(object_flag_names, "QUESTITEM").bit), 0u);
    EXPECT_EQ(quest_text_line_count, 0);

    // The same file in texts mode collects just the two T: lines, in file order.
    map_file_mode = map_mode_quest_texts;
    ASSERT_EQ(run(text), 0);
    ASSERT_EQ(quest_text_line_count, 2);
    EXPECT_STREQ(quest_text_lines[1], "報酬は弾む。");
    EXPECT_EQ(run("Q:2:Q:1:0:0:1:5\n"), 0); // definitions are not read in this mode
    map_file_mode = map_mode_quest_records;
    // The same short line passed a moment ago in texts mode. It stops after the level, so race and
    // artifact are missing; the flags may be left out, as the quest 3 line below shows.
    EXPECT_EQ(run("Q:2:Q:1:0:0:1:5\n"), info_error_too_few);
    EXPECT_EQ(run("Q:2\n"), info_error_too_few);
    EXPECT_EQ(run("Q:2:X:1\n"), info_error_syntax);
    // The kind is the whole field.
    EXPECT_EQ(run("Q:2:Nxyz:名前\n"), info_error_syntax);
    EXPECT_EQ(run("Q:2:QQ:1:0:0:1:5:2:1:2\n"), info_error_syntax);
    // The names on the refused lines did not reach the record.
    EXPECT_STREQ(quests[2].name, "沼の主を討て");

    // The quest artifact gets QUESTITEM whatever its number, 0 too.
    EXPECT_EQ(run("Q:3:Q:1:0:0:1:5:0:0\n"), 0);
    EXPECT_NE(artifacts[0].flags4 & (1u << find_flag_name(object_flag_names, "QUESTITEM").bit), 0u);
}

// The quest modes read the map lines too: with bounds 0 its rows place
// nothing, and the texts after them are still read.
TEST_F(MapFileTest, QuestTextsWithZeroBoundsLeaveTheLevel) {
    // The modes are bits and can be joined, so one reading can fill both records and texts.
    map_file_mode = map_mode_quest_texts | map_mode_quest_records;
    write("map.txt", "Q:1:T:前\nF:#:7\nD:###\nD:###\nQ:1:T:後\n");
    // Rows past a limit are normally an error, but limits of 0 mean that no map is wanted. The two
    // D: lines pass, and the text after them is reached.
    ASSERT_EQ(process_map_file("map.txt", 0, 0, 0, 0), 0);
    EXPECT_EQ(quest_text_line_count, 2);
    EXPECT_STREQ(quest_text_lines[1], "後");
    EXPECT_EQ(grid(0, 0).cell_feature, 0);
    EXPECT_EQ(grid(1, 2).cell_feature, 0);
}

TEST_F(MapFileTest, BuildingLines) {
    // An A: line gives the action's index, name, cost for members, cost for others, letter, code
    // and restriction. A Z: line is passed over, and $9 skips its line before the unknown kind Q
    // is looked at.
    ASSERT_EQ(run("B:3:N:鍛冶屋:ボルン:ドワーフ\n"
                  "B:3:A:1:研ぐ:10:20:s:7:1\n"
                  "B:3:C:1:2:3:4:5:6\n"
                  "B:3:R:1:1:1:1:1:1:1:1:9\n"
                  "B:3:M:4:5\n"
                  "B:3:Z:anything\n"
                  "B:$9:Q:skipped\n"),
              0);
    const building_record& b = building_list[3];
    EXPECT_STREQ(b.name, "鍛冶屋");
    EXPECT_STREQ(b.owner_race, "ドワーフ");
    EXPECT_STREQ(b.action_name[1], "研ぐ");
    EXPECT_EQ(b.member_cost[1], 10);
    EXPECT_EQ(b.other_cost[1], 20);
    EXPECT_EQ(b.action_letter[1], 's');
    EXPECT_EQ(b.action_code[1], 7);
    EXPECT_EQ(b.action_restriction[1], 1);
    EXPECT_EQ(b.member_class[5], 6);
    EXPECT_EQ(b.member_race[8], 9);
    // Realms start at index 1, so the two numbers 4 and 5 go to entries 1 and 2, and entry 0 stays
    // clear. Classes and races start at 0.
    EXPECT_EQ(b.member_realm[0], 0);
    EXPECT_EQ(b.member_realm[2], 5);
    struct {
        const char* line;
        // The number of fields has to match exactly for M:, where three values are refused just as
        // too few would be. Letters without a meaning give their own code, unlike the passed-over
        // Z.
        int result;
    } bad[] = {
        {"B:3:N:a:b\n", info_error_too_few},    {"B:3:A:1:x:1:1:a:1\n", info_error_too_few},
        {"B:3:C:1:2\n", info_error_too_few},    {"B:3:M:1:2:3\n", info_error_too_few},
        {"B:3:Y:1\n", info_error_undefined},    {"B:3\n", info_error_syntax},
        {"B:3:\n", info_error_syntax},
    };
    for (const auto& c : bad) EXPECT_EQ(run(c.line), c.result) << c.line;
    reset_buildings();
    EXPECT_EQ(building_list[3].name[0], '\0');
    EXPECT_EQ(building_list[3].member_class[5], 0);
}

TEST_F(MapFileTest, PlayerLines) {
    map_file_mode = map_mode_player;
    ASSERT_EQ(run("F:.:1\nD:.....\nD:.....\nP:1:3\n"), 0);
    // A map of 2 rows by 5 columns still gives a level of 22 by 66, since the size is rounded up.
    EXPECT_EQ(level_height, 22);
    EXPECT_EQ(level_width, 66);
    EXPECT_EQ(player.surface_row, 1);
    EXPECT_EQ(player.surface_col, 3);
    ASSERT_EQ(run("F:.:1\nD:.....\nP:0:2\n"), 0); // the surface position is kept once set
    EXPECT_EQ(player.surface_col, 3);
    // Inside a quest the P: line sets the player's place on the level itself and not the surface
    // position.
    player.current_quest_index = 1;
    ASSERT_EQ(run("F:.:1\nD:.....\nP:0:2\n"), 0);
    EXPECT_EQ(player_row, 0);
    EXPECT_EQ(player_col, 2);
    map_file_mode = 0;
    level_height = 0;
    // Without the player mode the same kind of line is accepted but sets neither level size nor
    // position.
    ASSERT_EQ(run("D:.\nP:0:0\n"), 0);
    EXPECT_EQ(level_height, 0);
}

TEST_F(MapFileTest, WildernessLinesGoToTheHook) {
    // A lambda without captures is used as the hook, so what it sees has to go into static
    // variables. They last beyond the test and are cleared first.
    static std::string seen;
    static int seen_limit;
    seen.clear();
    EXPECT_EQ(run("W:D:abc\n"), 0); // passed over while no hook is set
    wilderness_line_hook = [](char* line, int, int col_limit, int* row, int*) {
        seen = line;
        seen_limit = col_limit;
        // The hook moves the row on itself, through the pointer it was given.
        ++*row;
        return 0;
    };
    ASSERT_EQ(run("W:D:abc\n", 3, 4), 0);
    // The hook gets the whole line with its W:D: prefix, and has to skip that itself.
    EXPECT_EQ(seen, "W:D:abc");
    EXPECT_EQ(seen_limit, 4);
}

// Every index and text from the file is checked before it is used: the line
// is an error with the file and the line, and nothing is written.
TEST_F(MapFileTest, OutOfRangeNumbersAreErrors) {
    map_file_mode = map_mode_quest_records | map_mode_quest_texts | map_mode_player;
    // None of these lengths fits the field it is tried on: quest name, quest text, building name
    // and action name.
    const std::string sixty(60, 'x'), eighty(80, 'x'), twenty(20, 'x'), thirty(30, 'x');
    struct {
        std::string text;
        int result;
    } cases[] = {
        {"Q:4:N:x\n", info_error_obsolete},
        {"Q:-1:N:x\n", info_error_obsolete},
        {"Q:1:Q:1:0:0:1:5:4:0\n", info_error_obsolete},   // race
        {"Q:1:Q:1:0:0:1:5:1:3\n", info_error_obsolete},   // artifact
        {"Q:1:Q:40000:0:0:1:5:1:0\n", info_error_syntax}, // wider than the field
        {"Q:1:N:" + sixty + "\n", info_error_syntax},
        {"Q:1:T:" + eighty + "\n", info_error_syntax},
        {"B:32:N:a:b:c\n", info_error_obsolete},
        {"B:-1:N:a:b:c\n", info_error_obsolete},
        {"B:1:A:6:x:1:1:a:1:0\n", info_error_obsolete},
        {"B:1:N:" + twenty + ":b:c\n", info_error_syntax},
        {"B:1:A:0:" + thirty + ":1:1:a:1:0\n", info_error_syntax},
        {"F:a:8\n", info_error_obsolete},          // feature
        {"F:a:-1\n", info_error_obsolete},
        {"F:a:1:0:4\n", info_error_obsolete},      // race
        {"F:a:1:0:c4\n", info_error_obsolete},
        {"F:a:1:0:0:6\n", info_error_obsolete},    // kind
        {"F:a:1:0:0:0:0:3\n", info_error_obsolete}, // artifact
        {"F:a:1:0:0:0:0:*3\n", info_error_obsolete},
        {"F:a:1:99999999999\n", info_error_syntax},
        {"F:a\n", info_error_syntax},             // a letter alone is malformed, not short
        {"F:\n", info_error_syntax},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.result) << c.text;
    EXPECT_EQ(quests[1].type, 0);
    EXPECT_EQ(building_list[1].name[0], '\0');
    // Several of the letter lines have a good feature 1 and a bad later field. The feature is
    // still 0, so the fields are checked before the entry is written.
    EXPECT_EQ(map_letter_table['a'].feature, 0);
}

TEST_F(MapFileTest, TooManyQuestTextLines) {
    map_file_mode = map_mode_quest_texts;
    std::string text;
    for (int i = 0; i < 11; ++i) text += "Q:1:T:行\n";
    EXPECT_EQ(run(text), info_error_no_room);
    // The eleventh line is refused and the ten before it stay.
    EXPECT_EQ(quest_text_line_count, 10);
}

TEST_F(MapFileTest, RowsBeyondTheGridAreErrors) {
    std::string text = "F:.:1\n";
    for (int i = 0; i < 67; ++i) text += "D:.\n";
    EXPECT_EQ(run(text), info_error_out_of_range);
    std::vector<std::string> shown = messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Error 8 (座標範囲外) at line 68 of 'map.txt'.");
    EXPECT_EQ(shown.back(), "'D:.'を解析中。");
    // The last row that fits was written before the error; rows already placed are not taken back.
    EXPECT_EQ(grid(65, 0).cell_feature, 1);

    // The caller's row limit holds too, and a start outside the grid.
    EXPECT_EQ(run("D:.\nD:.\nD:.\n", 2, 198), info_error_out_of_range);
    write("start.txt", "D:.\n");
    // A limit of 200 rows does not help a start at row 66: the grid's own size holds as well.
    EXPECT_EQ(process_map_file("start.txt", 66, 0, 200, 198), info_error_out_of_range);
    EXPECT_EQ(process_map_file("start.txt", 0, -1, 66, 198), info_error_out_of_range);
    // A column limit past the grid is cut at the grid's edge.
    EXPECT_EQ(run(std::string("D:") + std::string(250, '.') + "\n", 66, 400), 0);
    EXPECT_EQ(grid(0, 197).cell_feature, 1);
}

TEST_F(MapFileTest, PlayerLineBeyondTheGridIsAnError) {
    map_file_mode = map_mode_player;
    // One map row gives a level of 22 rows, 0 to 21, so row 22 is the first one outside.
    EXPECT_EQ(run("F:.:1\nD:..\nP:22:0\n"), info_error_out_of_range);
    EXPECT_EQ(run("F:.:1\nD:..\nP:0:-1\n"), info_error_out_of_range);
    // The position is checked before the level size is stored, so a refused line leaves both as
    // they were.
    EXPECT_EQ(level_height, 0);
    EXPECT_EQ(player.surface_row, 0);
}

TEST_F(MapFileTest, Includes) {
    write("inner.txt", "M:WX:11\nX:bad\nM:WX:12\n");
    // The error inside inner.txt is logged there and does not become the result of the outer file.
    ASSERT_EQ(run("%:inner.txt\nM:WY:5\n"), 0);
    EXPECT_EQ(wilderness_width, 11); // the included file stopped at its error
    EXPECT_EQ(wilderness_height, 5); // and the including file went on
    std::vector<std::string> shown = messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Error 1 (文法エラー) at line 2 of 'inner.txt'.");

    // The same file may be included again once it has been read.
    write("twice.txt", "%:inner.txt\n%:inner.txt\n");
    clear_message_log();
    EXPECT_EQ(process_map_file("twice.txt", 0, 0, 0, 0), 0);
    EXPECT_EQ(messages().size(), 4u); // the inner error twice, two messages each

    // A file is never read inside itself: the line that closes the loop is the
    // one error, whichever file holds it, and the files outside it go on.
    struct {
        const char* first;
        const char* second;
        const char* report;
        int result;
    } loops[] = {
        {"%:a.txt\n%:a.txt\nM:WX:3\n", "", "Error 1 (文法エラー) at line 1 of 'a.txt'.", 1},
        {"%:b.txt\nM:WX:3\n", "M:WY:4\n%:b.txt\n%:a.txt\n",
         "Error 1 (文法エラー) at line 2 of 'b.txt'.", 0},
    };
    for (const auto& loop : loops) {
        write("a.txt", loop.first);
        write("b.txt", loop.second);
        clear_message_log();
        wilderness_width = wilderness_height = 0;
        EXPECT_EQ(process_map_file("a.txt", 0, 0, 0, 0), loop.result) << loop.first;
        shown = messages();
        ASSERT_EQ(shown.size(), 2u) << loop.first;
        EXPECT_EQ(shown[0], loop.report);
        // Width 3 shows that a.txt went on after the include; 0 shows that it stopped at its own
        // error.
        EXPECT_EQ(wilderness_width, loop.result == 0 ? 3 : 0);
    }
    EXPECT_EQ(wilderness_height, 4);
    // Names that could reach outside the edit folder are not read.
    EXPECT_EQ(process_map_file("../map.txt", 0, 0, 0, 0), -1);
    EXPECT_EQ(process_map_file("/etc/passwd", 0, 0, 0, 0), -1);
    EXPECT_EQ(process_map_file("missing.txt", 0, 0, 0, 0), -1);
}

TEST_F(MapFileTest, CutLineIsReportedWithItsNumber) {
    // The second line is longer than the reader takes in one go. It has to be an error, for a
    // shortened number or the rest read as a line of its own would give wrong values.
    EXPECT_EQ(run("M:WX:1\nM:WY:" + std::string(1100, '1') + "\n"), info_error_syntax);
    std::vector<std::string> shown = messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "Error 1 (文法エラー) at line 2 of 'map.txt'.");
    // The line too (the log keeps it in pieces), cut to what the message line takes.
    EXPECT_EQ(shown[1].rfind("'M:WY:111", 0), 0u);
    // The pieces end with the closing quote and the rest of the message, so the log holds the
    // complete report even though the line was cut.
    EXPECT_EQ(shown.back(), "'を解析中。");
}

} // namespace
