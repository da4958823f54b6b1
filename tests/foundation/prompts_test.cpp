#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/command_menu.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "reader_fixture.h"

namespace {

std::string kanji(int count) {
    const std::string chars[] = {"漢", "字", "表", "示", "能", "門", "語"};
    std::string s;
    for (int i = 0; i < count; ++i) s += chars[i % 7];
    return s;
}

uint8_t attr_at(int x, int y) {
    uint8_t a = 0;
    char c = 0;
    term_read_cell(x, y, &a, &c);
    return a;
}

// ---- Screen text ----

struct ScreenText : ReaderTest {};

TEST_F(ScreenText, RowComesBeforeColumnAndPlacesOutsideAreSkipped) {
    draw_text("abc", 2, 5);
    draw_text_attr(4, "xy", 3, 78); // clipped at the edge
    draw_text("never", 30, 0);
    draw_text("never", 0, 90);
    EXPECT_EQ(row(2), "     abc");
    EXPECT_EQ(row(3), std::string(78, ' ') + "xy");
    EXPECT_EQ(headless_cell_at(win, 78, 3).attr, 4);
    EXPECT_EQ(headless_screen(win), "\n\n     abc\n" + std::string(78, ' ') + "xy");

    use_color = 0;
    draw_text_attr(4, "z", 5, 0);
    EXPECT_EQ(attr_at(0, 5), 1);
}

TEST_F(ScreenText, DrawLineErasesTheRestOfTheRow) {
    draw_text("0123456789", 1, 0);
    draw_line("ab", 1, 3);
    EXPECT_EQ(row(1), "012ab");
}

TEST_F(ScreenText, EraseRowsFromBlanksToTheBottom) {
    for (int y = 0; y < 24; ++y) draw_text("row", y, 0);
    erase_rows_from(20);
    EXPECT_EQ(row(19), "row");
    for (int y = 20; y < 24; ++y) EXPECT_EQ(row(y), "") << y;
    EXPECT_EQ(current_term->current_plane->cursor_x, 0);
    EXPECT_EQ(current_term->current_plane->cursor_y, 23);
}

struct WrapCase {
    std::string text;
    std::vector<std::string> rows;
};

TEST_F(ScreenText, WrappingMovesWordsAndKeepsMarksOffTheRowStart) {
    headless_scope narrow(20, 6);
    const WrapCase cases[] = {
        // The last whole word moves to the next row.
        {"aaaa bbbb cccc ddddd eeee", {"aaaa bbbb cccc", "ddddd eeee"}},
        // A word ending in the last usable column with its space stays.
        {"aaaa bbbb cccc dddd eeee", {"aaaa bbbb cccc dddd", "eeee"}},
        // No space: the row breaks at the width.
        {std::string(25, 'a'), {std::string(19, 'a'), std::string(6, 'a')}},
        // A '(' goes with what follows it.
        {"aaaaaaaaaaaaaaa(bcdef", {"aaaaaaaaaaaaaaa", "(bcdef"}},
        // "。" never begins a row: the character before it comes along.
        {kanji(9) + "。", {kanji(8), kanji(9).substr(16) + "。"}},
        {kanji(10), {kanji(9), kanji(10).substr(18)}},
        {"ab\ncd", {"ab", "cd"}},
    };
    for (const WrapCase& c : cases) {
        term_clear_screen();
        term_erase_cells(0, 0, 0);
        print_wrapped_text(1, c.text.c_str());
        term_refresh();
        for (size_t y = 0; y < c.rows.size(); ++y) {
            EXPECT_EQ(headless_row(narrow, int(y)), c.rows[y]) << c.text << " row " << y;
        }
        EXPECT_EQ(headless_row(narrow, int(c.rows.size())), "") << c.text;
    }
}

TEST_F(ScreenText, WrappedPairsCarryTheirHalfMarks) {
    print_wrapped_text(3, ("a" + kanji(1)).c_str());
    EXPECT_EQ(attr_at(0, 0), 3);
    EXPECT_EQ(attr_at(1, 0), 3 | attr_pair_first);
    EXPECT_EQ(attr_at(2, 0), 3 | attr_pair_second);
    EXPECT_EQ(current_term->current_plane->cursor_x, 3);
}

// ---- Special keys ----

struct SpecialKeys : ReaderTest {
    // The front end's trigger sequences: 0x1F, modifier letters, 'x', key text, 0x0D.
    void SetUp() override {
        ReaderTest::SetUp();
        trigger_template = duplicate_string("&x#");
        std::strcpy(trigger_modifier_chars, "CS");
        trigger_modifier_names[0] = duplicate_string("control-");
        trigger_modifier_names[1] = duplicate_string("shift-");
        const char* table[][2] = {{"Left", "K4B"}, {"Page_Down", "K51"}, {"KP_4", "N4"}};
        for (auto& r : table) {
            trigger_names[trigger_count] = duplicate_string(r[0]);
            trigger_keys[trigger_count] = duplicate_string(r[1]);
            trigger_shift_keys[trigger_count] = duplicate_string(r[1]);
            ++trigger_count;
        }
    }
    void macro(const char* printable_pattern, const char* action) {
        char keys[64];
        ASSERT_TRUE(printable_to_keys(keys, sizeof keys, printable_pattern));
        ASSERT_EQ(define_macro(keys, action), 0);
    }
    // Typed ahead, as the front end pushes a whole sequence at once.
    void press(const std::string& keys) { headless_press(win, keys); }
};

TEST_F(SpecialKeys, TriggersCaughtByMacrosBecomeCodes) {
    macro("\\[Left]", "4");
    macro("\\[shift-Left]", "4");
    macro("\\[control-shift-Page_Down]", "3");
    macro("\\[KP_4]", "4");
    macro("\\e[A", "8");

    struct Case {
        std::string keys;
        int mode;
        int code;
    } cases[] = {
        {"\x1FxK4B\r", 0, special_key_left},
        {"\x1FSxK4B\r", 0, special_key_left + special_key_shift},
        {"\x1F" "CSxK51\r", 0, special_key_page_down + special_key_shift + special_key_control},
        {"\x1FxN4\r", 1, special_key_left},
        {"\x1FxN4\r", 0, '4'}, // the keypad row counts only outside mode 0
        {"\x1B[A", 0, special_key_up},
        {"q", 0, 'q'},
    };
    for (const Case& c : cases) {
        press(c.keys + "z");
        EXPECT_EQ(read_key_with_special_keys(c.mode), c.code) << c.mode << " " << c.keys.substr(1);
        // Nothing of the macro's action is left over for the next read.
        EXPECT_EQ(read_key_with_special_keys(c.mode), 'z') << c.keys.substr(1);
    }

    numpad_as_cursorkey = 0;
    press("\x1FxN4\r");
    EXPECT_EQ(read_key_with_special_keys(1), '4');
}

TEST_F(SpecialKeys, AOneKeyMacroGivesTheKeyItself) {
    macro("a", "xyz");
    press("ab");
    EXPECT_EQ(read_key_with_special_keys(0), 'a');
    EXPECT_EQ(read_key_with_special_keys(0), 'b');
}

// ---- The line editor ----

struct LineEditor : ReaderTest {
    char buffer[81] = {};
    bool edit(const char* start, int length, const std::string& keys) {
        std::strcpy(buffer, start);
        type(keys);
        return prompt_text("名前: ", buffer, length);
    }
};

TEST_F(LineEditor, KeysEditTheText) {
    struct Case {
        const char* start;
        int length;
        std::string keys;
        const char* result;
    } cases[] = {
        {"abc", 10, "x\r", "x"},                 // typing replaces the default
        {"abc", 10, "\x06x\r", "abcx"},          // a movement first keeps it
        {"abc", 10, "\x02\x02X\r", "aXbc"},      // left, left, insert
        {"abcd", 4, "\x02\x02X\r", "abXc"},      // the tail is cut to the length
        {"abcd", 4, "\x02\x02\x02漢\r", "a漢b"}, // a pair inserted whole, the tail cut after it
        {"abc", 10, "\x02\x08\r", "ac"},         // backspace deletes before the position
        {"abc", 10, "\x02\x02\x7F\r", "ac"},     // delete at the position
        {"abc", 10, "\x02\x02\x04\r", "ac"},
        {"漢字", 10, "\x02\x08\r", "字"},         // pairs go whole
        {"漢字", 10, "\x02\x06\x06x\r", "漢字x"},
        {"ab", 10, "\x08\x08\x08\r", ""},
        {"abcdefghij", 5, "\r", "abcde"},        // the default is cut to the length
        {"abcd漢", 5, "\r", "abcd"},              // never inside a pair
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(edit(c.start, c.length, c.keys)) << c.start << " " << c.keys;
        EXPECT_STREQ(buffer, c.result) << c.start << " " << c.keys;
        EXPECT_EQ(row(0), "") << "the top line is cleared";
    }
}

TEST_F(LineEditor, AFullFieldRingsAndKeepsTheText) {
    EXPECT_TRUE(edit("abcd", 4, "\x06漢\r"));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(win->bell_count, 1);
    EXPECT_TRUE(edit("abcd", 4, "\x06z\x01\r"));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(win->bell_count, 3);
}

TEST_F(LineEditor, EscapeEmptiesTheBuffer) {
    EXPECT_FALSE(edit("abc", 10, "xy\x1B"));
    EXPECT_STREQ(buffer, "");
}

TEST_F(LineEditor, TheUntouchedDefaultIsDrawnInItsOwnColour) {
    std::strcpy(buffer, "abc");
    term_erase_cells(2, 5, 0);
    type("\x06");
    type("\r");
    EXPECT_TRUE(edit_line(buffer, 10));
    bool default_drawn = false, edited_drawn = false;
    for (const headless_call& c : win->calls) {
        if (c.kind != headless_call_kind::text || c.bytes != "abc" || c.y != 5 || c.x != 2) continue;
        default_drawn |= c.attr == 11;
        edited_drawn |= c.attr == 1;
    }
    EXPECT_TRUE(default_drawn);
    EXPECT_TRUE(edited_drawn);
    EXPECT_EQ(current_term->current_plane->cursor_x, 5);
}

// ---- One-line questions ----

struct Questions : ReaderTest {};

TEST_F(Questions, YesOrNo) {
    struct Case {
        std::string keys;
        bool answer;
        int bells;
    } cases[] = {
        {"y", true, 0}, {"Y", true, 0}, {"n", false, 0}, {"N", false, 0},
        {"\x1B", false, 0}, {"qxy", true, 2}, {"1n", false, 1},
    };
    for (const Case& c : cases) {
        win->bell_count = 0;
        type(c.keys);
        EXPECT_EQ(ask_yes_no("本当ですか? "), c.answer) << c.keys;
        EXPECT_EQ(win->bell_count, c.bells) << c.keys;
        EXPECT_EQ(keys_left(), 0) << c.keys;
        EXPECT_EQ(row(0), "");
    }
    EXPECT_TRUE(drew("本当ですか? [y/n]"));

    ring_bell = 0;
    win->bell_count = 0;
    type("qy");
    EXPECT_TRUE(ask_yes_no("x"));
    EXPECT_EQ(win->bell_count, 0);
}

TEST_F(Questions, YesOrNoCutsALongPrompt) {
    headless_clear_log(win);
    type("y");
    ask_yes_no(std::string(100, 'p').c_str());
    EXPECT_TRUE(drew(std::string(70, 'p') + "[y/n]"));
    EXPECT_FALSE(drew(std::string(71, 'p')));

    // The 70th byte would be the lead byte of a pair: the pair is left out, so
    // "[" is not swallowed as its second byte.
    std::string japanese = "a";
    for (int i = 0; i < 40; ++i) japanese += "あ";
    std::string shown = "a";
    for (int i = 0; i < 34; ++i) shown += "あ";
    headless_clear_log(win);
    type("y");
    ask_yes_no(japanese.c_str());
    EXPECT_TRUE(drew(shown + "[y/n]"));
}

TEST_F(Questions, OneKey) {
    char k = 0;
    type("a");
    EXPECT_TRUE(prompt_key("どれ? ", &k));
    EXPECT_EQ(k, 'a');
    type("\x1B");
    EXPECT_FALSE(prompt_key("どれ? ", &k));
    EXPECT_EQ(row(0), "");
}

TEST_F(Questions, QuantityIsClampedAndRecorded) {
    struct Case {
        std::string keys;
        int maximum;
        int amount;
    } cases[] = {
        {"\r", 5, 1},    // the default answer
        {"3\r", 5, 3},
        {"9\r", 5, 5},   // at most the maximum
        {"a\r", 5, 5},   // a letter means all
        {"Z\r", 7, 7},
        {"-3\r", 5, 0},
        {"\x1B", 5, 0},
        {"12\r", 99, 12},
    };
    for (const Case& c : cases) {
        repeat_queue = repeat_queue_record{};
        type(c.keys);
        EXPECT_EQ(prompt_quantity(nullptr, c.maximum), c.amount) << c.keys;
        EXPECT_EQ(keys_left(), 0);
        // Answers above 0 are recorded for the repeat.
        EXPECT_EQ(repeat_queue.count, c.amount > 0 ? 1 : 0) << c.keys;
        if (c.amount > 0) {
            EXPECT_EQ(repeat_queue.values[0], c.amount);
        }
    }
    EXPECT_TRUE(drew("いくつですか (1-5, 'a'全て):"));
}

TEST_F(Questions, QuantityTakesATypedCountWithoutAsking) {
    command_count_typed = 3;
    EXPECT_EQ(prompt_quantity(nullptr, 10), 3);
    EXPECT_EQ(command_count_typed, 0);
    command_count_typed = 99;
    EXPECT_EQ(prompt_quantity(nullptr, 10), 10);
    EXPECT_EQ(win->starved_waits_total, 0);
    EXPECT_EQ(repeat_queue.count, 0);
}

TEST_F(Questions, QuantityTakesARecordedAnswerUnlessOnlyOneIsPossible) {
    repeat_queue.values[0] = 'd';
    repeat_queue.values[1] = 8;
    repeat_queue.count = 2;
    repeat_queue.position = 1;
    EXPECT_EQ(prompt_quantity(nullptr, 5), 5); // 8, at most 5
    EXPECT_EQ(repeat_queue.position, 2);
    EXPECT_EQ(win->starved_waits_total, 0);

    // With a maximum of 1 the record is not consulted: the player is asked.
    repeat_queue.position = 1;
    type("\r");
    EXPECT_EQ(prompt_quantity(nullptr, 1), 1);
    EXPECT_EQ(keys_left(), 0);
    EXPECT_TRUE(drew("いくつですか (1-1, 'a'全て):"));
}

TEST_F(Questions, AnyKeyLine) {
    type("q");
    prompt_any_key();
    EXPECT_TRUE(drew("[ 何かキーを押して下さい ]"));
    EXPECT_EQ(keys_left(), 0);
    EXPECT_EQ(row(23), "");

    headless_scope small(26, 24);
    window_terms[0] = &small->term;
    headless_type(small, "q");
    prompt_any_key();
    EXPECT_EQ(headless_script_left(small), 0u);
    for (const headless_call& c : small->calls) EXPECT_EQ(c.bytes.find("何か"), std::string::npos);
    window_terms[0] = &win->term;
}

TEST_F(Questions, EscapeCancelsEveryPrompt) {
    char buffer[16] = "abc";
    char k;
    type("\x1B\x1B\x1B\x1B\x1B\x1B");
    EXPECT_FALSE(prompt_text("名前: ", buffer, 10));
    EXPECT_FALSE(ask_yes_no("本当? "));
    EXPECT_FALSE(prompt_key("キー: ", &k));
    EXPECT_EQ(prompt_quantity(nullptr, 5), 0);
    EXPECT_EQ(show_command_menu(), 27);
    prompt_any_key();
    EXPECT_EQ(keys_left(), 0);
    EXPECT_EQ(win->bell_count, 0);
}

// ---- The command menu ----

struct CommandMenu : ReaderTest {};

TEST_F(CommandMenu, GroupsEndAtAKeyOfZero) {
    const int counts[command_menu_groups] = {9, 4, 10, 9, 7, 4, 4, 8, 2, 9};
    for (int g = 0; g < command_menu_groups; ++g) EXPECT_EQ(command_menu_entry_count(g), counts[g]) << g;
}

TEST_F(CommandMenu, KeysChooseACommand) {
    struct Case {
        std::string keys;
        int result;
    } cases[] = {
        {"\r\r", 'm'},                // first category, first command
        {"2\r62\r", 'a'},             // 道具(使用), then ワンドで狙う
        {"2 \x1B\r\r", 'r'},          // ESC goes back to the category left
        {"8\r\r", 24},                // up wraps to the last of the left column: その他, セーブ&中断
        {"86\r\r", '='},              // it has no right neighbour: the one before it, 設定
        {"22222\r\r", 'm'},           // down wraps within the column
        {"6\r6jjjj\r", 'S'},          // 行動: down the right column to its last
        {"6\r6jjjjj\r", 'D'},         // and past it to its top
        {"6\rk\r", 'p'},              // up from the top of the left column: its last entry
        {"6\r6k\r", 'S'},             // the same in the right column
        {"\rz\x1B", 27},
        {"q\x1B", 27},
    };
    for (const Case& c : cases) {
        pending_keymap_keys = nullptr;
        type(c.keys);
        EXPECT_EQ(show_command_menu(), c.result) << c.keys;
        EXPECT_EQ(keys_left(), 0) << c.keys;
        // The answer is taken as a command, not through the keymap.
        ASSERT_NE(pending_keymap_keys, nullptr);
        EXPECT_STREQ(pending_keymap_keys, "");
    }
}

TEST_F(CommandMenu, TheSettingsGroupShowsTwoEntries) {
    type("2226\r\x1B\x1B");
    EXPECT_EQ(show_command_menu(), 27);
    EXPECT_TRUE(drew("オプション(=)"));
    EXPECT_TRUE(drew("マクロ(@)"));
    EXPECT_FALSE(drew("自動拾い"));
    EXPECT_FALSE(drew("画面表示"));
}

TEST_F(CommandMenu, LabelsShowTheActiveKeysetsKeys) {
    rogue_like_commands = 1;
    type("\r\x1B" "6\r\x1B\x1B");
    EXPECT_EQ(show_command_menu(), 27);
    EXPECT_TRUE(drew("調べる(P)"));
    EXPECT_TRUE(drew("穴を掘る(Ctrl+T)"));
    EXPECT_TRUE(drew("魔法/特殊能力"));
    EXPECT_FALSE(drew("魔法/特殊能力("));
}

TEST_F(CommandMenu, TheBoxAvoidsThePlayerAndTheScreenComesBack) {
    draw_text("map", 14, 20);
    player_row = 5;
    panel_top_row = 0;
    type("\x1B");
    show_command_menu();
    EXPECT_TRUE(drew("+" + std::string(52, '-') + "+"));
    bool at_row_13 = false;
    for (const headless_call& c : win->calls) {
        if (c.kind == headless_call_kind::text && c.y == 13 && c.x == 15 && c.bytes[0] == '+') at_row_13 = true;
    }
    EXPECT_TRUE(at_row_13);
    EXPECT_EQ(row(14), std::string(20, ' ') + "map");
    EXPECT_EQ(row(13), "");

    headless_clear_log(win);
    player_row = 30;
    panel_top_row = 10;
    type("\r\x1B\x1B");
    show_command_menu();
    bool outer = false, inner = false;
    for (const headless_call& c : win->calls) {
        if (c.kind != headless_call_kind::text || c.bytes[0] != '+') continue;
        outer |= c.y == 2 && c.x == 15;
        inner |= c.y == 4 && c.x == 23;
    }
    EXPECT_TRUE(outer);
    EXPECT_TRUE(inner);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(4), "");
}

} // namespace
