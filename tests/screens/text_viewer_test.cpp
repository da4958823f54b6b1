/*
 * Runs the text viewer on files written into temporary help, info and user folders. The whole key
 * script is queued before the viewer is called, and it must end with a key that leaves the viewer,
 * since the call returns only then. The terminal records the screen before each key, so a test can
 * compare what stood there at any point of the script. Tests that run the viewer more than once
 * clear these records, or count on across the runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/colour_codes.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "player/player_record.h"
#include "screens/text_viewer.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// n numbered lines "line 0" ...
std::string numbered_lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

struct TextViewer : testing::Test {
    headless_scope screen{80, 24};
    temp_tree tree;
    saved_globals kept{help_dir, info_dir, user_dir, game_under_way, ring_bell};

    void SetUp() override {
        tree.use_folder(help_dir, "help");
        tree.use_folder(info_dir, "info");
        tree.use_folder(user_dir, "user");
        game_under_way = 1;
        // With the bell on, a failed search shows up in the terminal's bell_count.
        ring_bell = 1;
        clear_message_log();
    }

    // What the player saw before the k-th key.
    std::string seen(size_t k) const {
        // k counts from 0, so screen 0 is the first one shown. Past the end the result is empty,
        // which fails a comparison and does not read outside the vector.
        return k < screen->screens_at_waits.size() ? screen->screens_at_waits[k] : std::string();
    }
    // In the viewer's layout row 0 is the header, the text starts at row 2 and row 23 holds the
    // key line.
    std::string seen_row(size_t k, int row) const {
        return headless_text_row(seen(k), row);
    }
    // Row of the screen before the last key.
    std::string last_seen_row(int row) const {
        // The size is unsigned, so without the check for an empty list size() - 1 would wrap round
        // to a huge index.
        return screen->screens_at_waits.empty() ? "" : seen_row(screen->screens_at_waits.size() - 1, row);
    }
};

TEST_F(TextViewer, AnchorsSetTheFirstLineAndControlLinesAreNotCounted) {
    // Six lines, of which the three that begin with ***** are control lines. The header therefore
    // counts 3, and the first text line is "first".
    tree.write("help/a.txt", "***** <one>\nfirst\nsecond\n***** <two>\nthird\n***** [1] b.txt\n");
    struct case_row {
        const char* name;
        const char* header;
    };
    const case_row rows[] = {
        {"a.txt", "[Quorvelinth 1.0.1, ヘルプ・ファイル'a.txt', 0/3]"},
        {"a.txt#two", "[Quorvelinth 1.0.1, ヘルプ・ファイル'a.txt', 0/3]"}, // clamped: the file fits a page
        {"a.txt#nothing", "[Quorvelinth 1.0.1, ヘルプ・ファイル'a.txt', 0/3]"},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.name);
        screen->screens_at_waits.clear();
        headless_type(screen, "\x1b");
        EXPECT_TRUE(view_text_file(row.name, nullptr, 0, 0));
        EXPECT_EQ(seen_row(0, 0), row.header);
        EXPECT_EQ(seen_row(0, 2), "first");
        EXPECT_EQ(seen_row(0, 23), "[ 番号を入力して下さい( ESCで終了 ) ]"); // a link makes it a menu
    }
    // In a long file the anchor's line is the top.
    tree.write("help/long.txt", numbered_lines(30) + "***** <end>\n" + numbered_lines(30));
    screen->screens_at_waits.clear();
    headless_type(screen, "\x1b");
    view_text_file("long.txt#end", nullptr, 0, 0);
    EXPECT_EQ(seen_row(0, 0), "[Quorvelinth 1.0.1, ヘルプ・ファイル'long.txt', 30/60]");
    EXPECT_EQ(seen_row(0, 2), "line 0");
}

TEST_F(TextViewer, TheKeyLineDependsOnWhetherTheFileFitsAPage) {
    // A page holds 20 lines, so 20 just fit and 21 do not. Both files are asked for by bare name:
    // the one in the info folder is found as well and gets the other caption.
    tree.write("help/page.txt", numbered_lines(20));
    tree.write("info/more.txt", numbered_lines(21));
    // One escape for each view, so screen 0 belongs to page.txt and screen 1 to more.txt.
    headless_type(screen, "\x1b\x1b");
    view_text_file("page.txt", nullptr, 0, 0);
    view_text_file("more.txt", nullptr, 0, 0);
    EXPECT_EQ(seen_row(0, 23), "[ ESC で終了 ]");
    EXPECT_EQ(seen_row(1, 23), " [キー:(RET/スペース)↓ (-)↑ (?)ヘルプ使用法 (ESC)戻る]");
    EXPECT_EQ(seen_row(1, 0), "[Quorvelinth 1.0.1, スポイラー・ファイル'more.txt', 0/21]");
}

TEST_F(TextViewer, ScrollingKeysMoveTheTopWithinTheFile) {
    tree.write("help/long.txt", numbered_lines(50));
    // space: 20; '-': 10; '2': 11; '8': 10; space twice: clamped to 30.
    headless_type(screen, " -28  \x1b");
    view_text_file("long.txt", nullptr, 0, 0);
    // Seven keys give seven screens, each taken before its key acts. With 50 lines and a page of
    // 20 the top can go no further than 30, so the last space changes nothing.
    const char* tops[] = {"line 0", "line 20", "line 10", "line 11", "line 10", "line 30", "line 30"};
    for (size_t k = 0; k < std::size(tops); ++k) EXPECT_EQ(seen_row(k, 2), tops[k]) << k;
}

TEST_F(TextViewer, ColourSwitchesAndHighlightsAreDrawn) {
    // Four brackets, a colour letter and a delimiter start a coloured stretch, and the same
    // delimiter ends it. The markup takes no cells: "word" stands in columns 1 to 4, and 'b' in
    // column 5 is white again.
    draw_viewer_line("a[[[[r|word|b", 2, nullptr);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 2), "awordb");
    EXPECT_EQ(headless_cell_at(screen, 0, 2).attr, colour_white);
    EXPECT_EQ(headless_cell_at(screen, 1, 2).attr, colour_red);
    EXPECT_EQ(headless_cell_at(screen, 4, 2).attr, colour_red);
    EXPECT_EQ(headless_cell_at(screen, 5, 2).attr, colour_white);

    // 'x' names no colour, so the line is drawn as it stands. The same holds for brackets with
    // nothing after them, where the line ends before a letter could be read.
    draw_viewer_line("a[[[[x|word|b", 3, nullptr);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 3), "a[[[[x|word|b");
    draw_viewer_line("[[[[", 4, nullptr);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 4), "[[[[");

    // The search text matches in either case and at each place it occurs: columns 0 to 2 and 8 to
    // 10 turn yellow, while the blank at column 3 stays white.
    draw_viewer_line("One two ONE", 5, "one");
    term_refresh();
    EXPECT_EQ(headless_row(screen, 5), "One two ONE");
    EXPECT_EQ(headless_cell_at(screen, 0, 5).attr, colour_yellow);
    EXPECT_EQ(headless_cell_at(screen, 3, 5).attr, colour_white);
    EXPECT_EQ(headless_cell_at(screen, 10, 5).attr, colour_yellow);

    // Over an earlier longer line the rest of the row is erased.
    draw_viewer_line("a long line of text", 6, nullptr);
    draw_viewer_line("x", 6, nullptr);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 6), "x");
}

TEST_F(TextViewer, SearchMovesToTheNextMatchOrRingsAndStays) {
    tree.write("help/long.txt", numbered_lines(25) + "Needle here\n" + numbered_lines(25));
    headless_type(screen, "/needle\r\x1b");
    view_text_file("long.txt", nullptr, 0, 0);
    // The last screen is used because typing the search text may record waits of its own. "Needle
    // here" has 25 lines before it, and 51 - 20 = 31 is the furthest top, so it can stand at the
    // very top.
    EXPECT_EQ(last_seen_row(2), "Needle here");
    EXPECT_EQ(last_seen_row(0), "[Quorvelinth 1.0.1, ヘルプ・ファイル'long.txt', 25/51]");

    screen->screens_at_waits.clear();
    // Taken as a difference, so bells from the first search do not matter.
    const int bells = screen->bell_count;
    headless_type(screen, "/nowhere\r");
    headless_type(screen, "\x1b");
    view_text_file("long.txt", nullptr, 0, 0);
    EXPECT_EQ(screen->bell_count, bells + 1);
    EXPECT_EQ(last_seen_row(2), "line 0");
}

TEST_F(TextViewer, QuitLeavesTheWholeTreeAndEscapeGoesBack) {
    tree.write("help/top.txt", "***** [A] sub.txt\nthe top page\n");
    tree.write("help/sub.txt", "the sub page\n");
    // 'A' follows the link, the first escape returns to the top page and the second leaves it.
    // That gives three screens: top, sub, top.
    headless_type(screen, "A\x1b\x1b");
    EXPECT_TRUE(view_text_file("top.txt", nullptr, 0, 0));
    EXPECT_EQ(seen_row(1, 2), "the sub page");
    EXPECT_EQ(seen_row(2, 2), "the top page");

    screen->screens_at_waits.clear();
    headless_type(screen, "Aq");
    EXPECT_FALSE(view_text_file("top.txt", nullptr, 0, 0));
    // Only two screens: after 'q' in the sub page the top page does not wait for another key. The
    // false result is what tells the caller to stop as well.
    EXPECT_EQ(screen->screens_at_waits.size(), 2u);
}

TEST_F(TextViewer, MissingFilesAndNamesLeavingTheFoldersAreNotShown) {
    // This file does exist, one level above the help folder, so a failure to open it comes from
    // the name and not from a missing file.
    tree.write("outside.txt", "secret\n");
    for (const char* name : {"none.txt", "../outside.txt", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        clear_message_log();
        // A file that cannot be opened still returns true, so a bad link does not end the whole
        // visit as 'q' does.
        EXPECT_TRUE(view_text_file(name, nullptr, 0, 0));
        ASSERT_GE(message_log_count(), 1);
        EXPECT_NE(std::string(message_text_by_age(0)).find("をオープンできません。"), std::string::npos);
    }
    // The program's own files are opened by path under their caption.
    const std::string own = tree.write("tmp/list.txt", "own list\n");
    headless_type(screen, "\x1b");
    // The caption makes the difference: the absolute path in the loop above came without one and
    // was refused.
    view_text_file(own.c_str(), "一覧", 0, 0);
    EXPECT_EQ(last_seen_row(2), "own list");
}

TEST_F(TextViewer, SavingCopiesIntoTheUserFolderAfterAsking) {
    tree.write("help/a.txt", "***** <x>\nbody line\n");
    // The copy begins with the player's name, so the test needs a known one.
    std::snprintf(player_name, sizeof player_name, "%s", "Tester");
    headless_type(screen, "|copy.txt\r\x1b");
    view_text_file("a.txt", nullptr, 0, 0);
    // The copy takes the file as it is, control lines included, after a title line and two blank
    // lines.
    EXPECT_EQ(read_whole_file(tree.path("user/copy.txt")),
              "Tester: ヘルプ・ファイル'a.txt'\n\n\n***** <x>\nbody line\n");

    // An existing file: kept when the player declines.
    tree.write("user/copy.txt", "mine\n");
    // The key after the return answers the question about the existing file, so the script is one
    // key longer than for a new name.
    headless_type(screen, "|copy.txt\rn\x1b");
    view_text_file("a.txt", nullptr, 0, 0);
    EXPECT_EQ(read_whole_file(tree.path("user/copy.txt")), "mine\n");
    headless_type(screen, "|copy.txt\ry\x1b");
    view_text_file("a.txt", nullptr, 0, 0);
    EXPECT_NE(read_whole_file(tree.path("user/copy.txt")), "mine\n");

    // A name reaching out of the folder is refused; an absolute one is asked about.
    headless_type(screen, "|../escaped.txt\r \x1b");
    view_text_file("a.txt", nullptr, 0, 0);
    // The name would lead to the tree's root; an absent file reads as empty.
    EXPECT_EQ(read_whole_file(tree.path("escaped.txt")), "");
    const std::string absolute = tree.path("abs.txt");
    headless_type(screen, "|" + absolute + "\rn\x1b");
    view_text_file("a.txt", nullptr, 0, 0);
    EXPECT_EQ(read_whole_file(absolute), "");
    headless_type(screen, "|" + absolute + "\ry\x1b");
    view_text_file("a.txt", nullptr, 0, 0);
    EXPECT_NE(read_whole_file(absolute), "");
}

} // namespace
