/*
 * Runs the game's start-up against a private copy of a fixture data tree and checks what it leaves
 * behind: folder paths, info tables and their caches, the news screen, the town file, and the exit
 * when a file is missing or broken. StartUpTest makes the copy and points the folder globals at it
 * before init_game_data runs, so a test may delete or rewrite files there without harming the
 * fixture. Tests of a good start read the loaded globals directly. Tests of a failed start run it
 * in a child process, whose hooks print the log as hex for the parent to match.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/buildings.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "data/startup.h"
#include "data/towns.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_paths.h"
#include "support/temp_tree.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace fs = std::filesystem;

namespace {

// The loop variable is unsigned because a negative char would be widened with sign bits: 0x8A
// would format as FFFFFF8A and be cut to "FF" by the three-byte buffer instead of giving "8A".
std::string hex(const std::string& bytes) {
    std::string out;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        out += pair;
    }
    return out;
}

// In a dying child: every logged line and the quit text go to standard error
// as hex, so that Shift_JIS bytes never meet the death test's pattern syntax.
void hex_log(const char* text) { std::fprintf(stderr, "LOG[%s]\n", hex(text ? text : "").c_str()); }
// A std::string cannot be built from a null pointer, so a null text is printed as empty brackets.
void hex_quit(const char* text) { std::fprintf(stderr, "QUIT[%s]\n", hex(text ? text : "").c_str()); }

// One table's bytes: records, names and texts.
std::string table_bytes(const info_file_header& h) {
    // The length is given outright, as count times record size, because the records hold zero
    // bytes that would end a C string. The table must be loaded before this is called.
    std::string out(static_cast<const char*>(h.records), h.record_count * h.codec->memory_size);
    if (h.names) out.append(h.names, h.name_bytes);
    // The bar keeps the two blocks apart: names "ab" with texts "c" give "ab|c", while "a" with
    // "bc" gives "a|bc".
    out += '|';
    if (h.texts) out.append(h.texts, h.text_bytes);
    return out;
}

// The restart test compares tables by their index here, so "table 4" in a failure means the race
// table. Pointers are kept, so a later look sees whatever the latest start loaded.
const info_file_header* const start_up_headers[] = {&feature_info_header, &kind_info_header,
                                                    &artifact_info_header, &ego_info_header,
                                                    &race_info_header, &magic_info_header};

// A copy of the fixture data tree in a folder of its own, set as the lib folder.
struct StartUpTest : ::testing::Test {
    // Members are destroyed in reverse order, so paths and kept end while the tree object still
    // exists.
    temp_tree tree;
    saved_globals kept{system_name};
    saved_paths paths;
    std::string lib;

    void SetUp() override {
        lib = tree.copy("lib", QV_FIXTURE_DIR "/startup_lib");
        init_directory_paths((lib + "/").c_str());
        // The name selects pref-win.prf. It is changed only after kept has been constructed from
        // the earlier value.
        system_name = "win";
    }

    // The hooks are set inside the statement, which runs in the child, so the parent's hooks stay
    // as they were. The pattern is searched for anywhere in standard error, but both brackets
    // belong to it, so one logged line must equal the text from end to end.
    void start_up_dies_with_log(const std::string& logged) {
        EXPECT_EXIT(
            {
                log_hook = hex_log;
                quit_hook = hex_quit;
                init_game_data();
            },
            ::testing::ExitedWithCode(255), "LOG\\[" + hex(logged) + "\\]");
    }
};

TEST_F(StartUpTest, DirectoryPaths) {
    EXPECT_EQ(std::string(lib_dir), lib + "/");
    EXPECT_EQ(std::string(apex_dir), lib + "/apex");
    EXPECT_EQ(std::string(xtra_dir), lib + "/xtra");
    // Given without a closing slash, the path gains one in lib_dir, while the folders below it are
    // stored without.
    init_directory_paths("/elsewhere/lib");
    EXPECT_STREQ(lib_dir, "/elsewhere/lib/");
    EXPECT_STREQ(edit_dir, "/elsewhere/lib/edit");
    EXPECT_STREQ(user_dir, "/elsewhere/lib/user");
    for (char** const dir : lib_folder_globals) {
        ASSERT_NE(*dir, nullptr);
        if (dir != lib_folder_globals[0]) {
            EXPECT_EQ(fs::path(*dir).parent_path(), "/elsewhere/lib");
        }
    }
}

TEST_F(StartUpTest, FixtureTreeStartsUpAndSecondStartReadsTheCaches) {
    headless_scope win(80, 24);
    init_game_data();

    EXPECT_EQ(fs::file_size(lib + "/apex/scores.raw"), 0u);
    for (const char* base : {"f_info", "k_info", "a_info", "e_info", "r_info", "m_info"}) {
        EXPECT_TRUE(fs::exists(lib + "/data/" + base + ".raw")) << base;
    }
    EXPECT_EQ(feature_info_count, 8);
    EXPECT_EQ(race_info_count, 4);
    EXPECT_EQ(quest_count, 4);
    EXPECT_EQ(wilderness_width, 4);
    EXPECT_EQ(wilderness_height, 3);
    // A record's name is an offset into its table's name block, so the string is found by adding
    // the two.
    EXPECT_STREQ(feature_info_names + feature_info_array[1].name, "石畳");
    EXPECT_STREQ(kind_info_names + kind_info_array[5].name, "樫の杖");
    EXPECT_STREQ(artifact_info_names + artifact_info_array[1].name, "『夜明けの杖』");
    EXPECT_STREQ(ego_info_names + ego_info_array[1].name, "鋭い");
    EXPECT_STREQ(race_info_names + race_info_array[2].name, "沼の主グルム");
    ASSERT_NE(quest_list, nullptr);
    EXPECT_EQ(quest_list[3].status, 0);
    ASSERT_NE(town_list, nullptr);
    EXPECT_NE(town_list[1].stores, nullptr);
    ASSERT_NE(wilderness_map, nullptr);
    // Width 4 and height 3 put the last cell at row 2, column 3.
    wilderness_map[2][3].terrain = 5; // the last cell is there
    // pref.prf, then pref-win.prf for the system name.
    EXPECT_EQ(tval_attr[21], 3);
    EXPECT_EQ(tval_attr[100], 10);

    EXPECT_EQ(headless_row(win, 1), "      小さな試験の世界へようこそ");
    EXPECT_EQ(headless_row(win, 3), "   この lib は試験のためだけに作られた。");
    // The note starts at column 20 of row 23, and this last one is what remains after start-up.
    EXPECT_EQ(headless_row(win, 23), std::string(20, ' ') + "[初期化終了]");

    std::vector<std::string> first;
    // The bytes are copied now because the second start loads the same headers again.
    for (const info_file_header* h : start_up_headers) first.push_back(table_bytes(*h));

    // Without the texts, only the caches can give the tables.
    for (const char* base : {"f_info", "k_info", "a_info", "e_info", "r_info", "m_info"}) {
        fs::remove(lib + "/edit/" + base + ".txt");
    }
    init_game_data();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(table_bytes(*start_up_headers[i]), first[i]) << "table " << i;
    }
    EXPECT_STREQ(race_info_names + race_info_array[2].name, "沼の主グルム");
}

TEST_F(StartUpTest, NewsIsCutToTheTerminalAndNotesNeedRoom) {
    std::ofstream news(lib + "/file/news_j.txt");
    for (int i = 0; i < 30; ++i) news << "行" << i << "\n";
    // Closing flushes the lines to disk before start-up opens the file.
    news.close();
    headless_scope win(40, 10);
    init_game_data();
    EXPECT_EQ(headless_row(win, 0), "行0");
    EXPECT_EQ(headless_row(win, 9), "行9");

    // Row 23 is erased, but a terminal of 20 columns gets no note.
    headless_scope narrow(20, 24);
    // Text is put on the row first, so that an empty row afterwards shows the erasing and not just
    // an untouched screen.
    term_put_string_at(0, 23, -1, 1, "old");
    show_init_note("[初期化終了]");
    EXPECT_EQ(headless_row(narrow, 23), "");
    headless_scope wide(21, 24);
    show_init_note("[note]");
    // With 21 columns only column 20 is left for the note, so its first character alone appears.
    EXPECT_EQ(headless_row(wide, 23), std::string(20, ' ') + "[");
}

// The fixture's town file gives its building data, then draws the town.
TEST_F(StartUpTest, FixtureTownFile) {
    headless_scope win(80, 24);
    init_game_data();
    player = player_record{};
    player.current_town_index = 1;
    map_file_mode = map_mode_no_map;
    // In this mode the building data are taken in but the grid is not drawn, so the cell checked
    // below is still 0 until the second pass over the same file.
    ASSERT_EQ(process_map_file("t_info.txt", 0, 0, 66, 198), 0);
    EXPECT_STREQ(building_list[0].name, "鍛冶屋");
    EXPECT_EQ(building_list[0].other_cost[0], 150);
    EXPECT_EQ(cave_rows[1][2].cell_feature, 0);

    map_file_mode = map_mode_player | map_mode_features_only;
    ASSERT_EQ(process_map_file("t_info.txt", 0, 0, 66, 198), 0);
    EXPECT_EQ(cave_rows[1][2].cell_feature, 6);
    EXPECT_EQ(cave_rows[1][2].cell_info, 0); // features only
    EXPECT_EQ(level_height, 22);
    EXPECT_EQ(level_width, 66);
    EXPECT_EQ(player.surface_row, 1);
    EXPECT_EQ(player.surface_col, 1);

    // Another town skips the whole file.
    reset_buildings();
    player.current_town_index = 2;
    map_file_mode = map_mode_no_map;
    // The buildings were cleared just before, so an empty name shows that the file gave nothing.
    // Skipping still returns 0, since it is not an error.
    ASSERT_EQ(process_map_file("t_info.txt", 0, 0, 66, 198), 0);
    EXPECT_EQ(building_list[0].name[0], '\0');
    // These globals outlive the test, so they are emptied for whatever runs next in the same
    // process.
    player = player_record{};
    map_file_mode = 0;
    level_height = level_width = 0;
}

using StartUpDeathTest = StartUpTest;

// The alias gives these tests a suite name ending in DeathTest, and GoogleTest runs such suites
// before the others. The file is removed in the parent, so the three children below all start
// without it, and each checks one part of the report.
TEST_F(StartUpDeathTest, MissingNewsFile) {
    fs::remove(lib + "/file/news_j.txt");
    start_up_dies_with_log("'" + lib + "/file/news_j.txt'ファイルにアクセスできません!");
    start_up_dies_with_log("'lib'ディレクトリが存在しないか壊れているようです。");
    EXPECT_EXIT(
        {
            quit_hook = hex_quit;
            init_game_data();
        },
        ::testing::ExitedWithCode(255), "QUIT\\[" + hex("致命的なエラー。") + "\\]");
}

TEST_F(StartUpDeathTest, ScoreFileThatCannotBeMade) {
    fs::remove_all(lib + "/apex");
    start_up_dies_with_log("'" + lib + "/apex/scores.raw'ファイルを作成できません!");
}

TEST_F(StartUpDeathTest, EachMissingInfoFileNamesItself) {
    // Children write to the same tree on disk, so a cache made in one round stays for the next,
    // and a cached table no longer needs its text. The order of names therefore matters: no child
    // may cache a table before that table's own turn.
    for (const char* base : {"f_info", "k_info", "a_info", "e_info", "r_info", "m_info"}) {
        SCOPED_TRACE(base);
        const std::string text = lib + "/edit/" + base + ".txt";
        const std::string kept = text + ".kept";
        fs::rename(text, kept);
        start_up_dies_with_log(std::string("'") + base + ".txt'ファイルをオープンできません。");
        // The text goes back before the next round, so that just one is missing at a time.
        fs::rename(kept, text);
    }
}

TEST_F(StartUpDeathTest, BrokenInfoFileNamesItsLine) {
    // The stream is a temporary, so the added lines reach the disk when this statement ends,
    // before the child reads the file.
    std::ofstream(lib + "/edit/r_info.txt", std::ios::app) << "N:3:x\nF:NO_SUCH_FLAG\n";
    start_up_dies_with_log("'r_info.txt'ファイルにエラー");
}

} // namespace
