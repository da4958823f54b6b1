// The background editor with scripted keys: the cursor moves over pairs as
// one character and wraps between the four lines, a typed character
// replaces the one under it without leaving half a pair, Backspace blanks,
// Enter keeps the edit and ESC brings the old lines back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/history_editor.h"
#include "player_fixture.h"

namespace {

struct HistoryEditor : PlayerTest {
    void set_lines(const std::vector<std::string>& lines) {
        std::memset(player_history, 0, sizeof player_history);
        for (size_t i = 0; i < lines.size(); ++i) set_history_line(static_cast<int>(i), lines[i].c_str());
    }
    static std::string line(int i) {
        std::string s = player_history[i];
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

struct edit_case {
    const char* what;
    std::vector<std::string> before;
    std::string keys; // Enter is added
    std::vector<std::string> after;
};

const std::string fifty_eight(58, '.');

const edit_case edit_cases[] = {
    {"a byte over a pair's first half blanks its second", {"あいう"}, "ab", {"abいう"}},
    {"a pair over single bytes", {"abc"}, "あ", {"あc"}},
    {"a pair over a byte and the first half of the next pair", {"aいう"}, "あ", {"あ う"}},
    {"right steps over a pair", {"あいう"}, "\x06x", {"あx う"}},
    {"left steps back over a pair", {"あいう"}, "\x06\x06\x02x", {"あx う"}},
    {"backspace blanks the pair before the cursor", {"あいう"}, "\x06\x06\x08", {"あ  う"}},
    {"backspace at the very start blanks column 0", {"abc"}, "\x08", {" bc"}},
    {"down and up wrap round the four lines", {"a", "b", "c", "d"}, "\x10x\x0E\x0Ey", {"a", "by", "c", "x"}},
    {"up onto a pair's second half lands on its first", {"あい", "abcd"}, "\x0E\x06\x10y", {"y い", "abcd"}},
    {"left from a line's start goes to the end of the one above", {"", "z"}, "\x0E\x02q", {std::string(58, ' ') + "q", "z"}},
    {"typing past the last column goes on to the next line", {fifty_eight}, std::string(58, '\x06') + "xy",
     {fifty_eight + "x", "y"}},
    {"a pair typed at the last column goes to the next line", {fifty_eight}, std::string(58, '\x06') + "あ",
     {fifty_eight, "あ"}},
    {"typing past the last line goes round to the first",
     {"", "", "", ""}, "\x10" + std::string(58, '\x06') + "xy", {"y", "", "", std::string(58, ' ') + "x"}},
    {"right at the end of the last line stays", {"", "", "", fifty_eight}, "\x10" + std::string(60, '\x06') + "!",
     {"", "", "", fifty_eight + "!"}},
    {"control bytes are not typed", {"abc"}, "\x01\x7Fz", {"zbc"}},
};

TEST_F(HistoryEditor, KeysMoveOverAndReplaceWholeCharacters) {
    for (const edit_case& c : edit_cases) {
        SCOPED_TRACE(c.what);
        set_lines(c.before);
        headless_type(main_window, c.keys + "\r");
        edit_history();
        ASSERT_EQ(headless_script_left(main_window), 0u);
        for (int i = 0; i < history_line_count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(line(i), i < static_cast<int>(c.after.size()) ? c.after[i] : "");
            EXPECT_EQ(std::strlen(player_history[i]), 59u) << "each line 59 columns";
        }
    }
}

TEST_F(HistoryEditor, EnterKeepsTheEditAndEscBringsTheOldLinesBack) {
    set_lines({"古い生い立ち", "二行目"});
    headless_type(main_window, "新\r");
    edit_history();
    EXPECT_EQ(line(0), "新い生い立ち");
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 11), std::string(20, ' ') + "(キャラクターの生い立ち - 編集済み)");
    EXPECT_EQ(headless_row(main_window, 17), "");
    const std::string& editing = main_window->screens_at_waits.at(0);
    EXPECT_NE(editing.find("(キャラクターの生い立ち - 編集モード)"), std::string::npos);
    EXPECT_NE(editing.find("[ カーソルキーで移動、Enterで終了 ]"), std::string::npos);
    // While editing, the character under the cursor, after the one typed, is
    // drawn in light blue, both halves of its pair; once Enter is pressed every
    // character is back in the plain colour.
    EXPECT_NE(headless_log(main_window).find("text 12,12 c14 \"い\""), std::string::npos);
    for (int x = 10; x < 22; ++x) EXPECT_EQ(headless_cell_at(main_window, x, 12).attr, 1) << x;

    set_lines({"古い生い立ち", "二行目"});
    headless_type(main_window, "新しい\x1B");
    edit_history();
    EXPECT_STREQ(player_history[0], "古い生い立ち");
    EXPECT_STREQ(player_history[1], "二行目");
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 11), std::string(25, ' ') + "(キャラクターの生い立ち)");
    EXPECT_EQ(headless_row(main_window, 12), std::string(10, ' ') + "古い生い立ち");
    EXPECT_EQ(headless_row(main_window, 17), "");
}

} // namespace
