/*
 * Drives the options menu and its pages with scripted keys on a headless terminal and checks the
 * globals they change. A test queues its keys with headless_type, calls a menu function that reads
 * them up to the closing Escape, then looks at the variables, the bell count and the screens
 * captured before each key. As the pages write straight into global variables, the fixture keeps
 * those values and puts them back. Two tests also read files written to the temporary user folder,
 * the play record and the saved defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/command_reader.h"
#include "foundation/keys.h"
#include "foundation/sjis.h"
#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "persist/character_name.h"
#include "persist/save_state.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/option_menus.h"
#include "screens/option_table.h"
#include "foundation/options.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// Every option variable, kept by value and put back after each test.
struct kept_options {
    // One value per entry, in the order the three tables are walked. The destructor must walk the
    // same tables in the same order, or values would go back into the wrong options. A null
    // variable ends each table.
    std::vector<uint8_t> values;
    kept_options() {
        for (const option_entry* table : {option_table, cheat_option_table, autosave_option_table})
            for (const option_entry* o = table; o->variable; ++o) values.push_back(*o->variable);
    }
    ~kept_options() {
        // Runs on across the three tables and is not reset between them, as the values were pushed
        // into one list.
        size_t i = 0;
        for (const option_entry* table : {option_table, cheat_option_table, autosave_option_table})
            for (const option_entry* o = table; o->variable; ++o) *o->variable = values[i++];
    }
};

struct OptionMenus : testing::Test {
    headless_scope screen{80, 24};
    temp_tree tree;
    kept_options options;
    saved_globals kept{user_dir,          game_under_way,   wizard_mode,     not_scoring_flags,
                       autosave_interval, subwindow_masks,  window_terms,    hitpoint_warning_level,
                       mana_warning_level, base_delay_factor, player,         savefile_name,
                       screen_borrowed,   discard_pending_keys};

    void SetUp() override {
        tree.use_folder(user_dir, "user");
        game_under_way = 1;
        wizard_mode = 0;
        allow_debug_opts = 0;
        not_scoring_flags = 0;
        ring_bell = 1;
        use_color = 1;
        quick_messages = 1;
        player = player_record{};
        player.skip_more_prompts = 1;
        // Taken by reference to clear the array itself. Only the main window then has a terminal,
        // so the tests can change the masks of the other windows with nothing behind them to draw
        // on.
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        clear_message_log();
    }

    // The screens the player saw before each key, from index from on, that show text.
    int seen(const std::string& text, int from = 0) const {
        // Gives the index of the first captured screen holding the text, or -1. Index 0 is a hit,
        // so callers compare with 0 rather than test for truth.
        const auto& screens = screen->screens_at_waits;
        for (int i = from; i < static_cast<int>(screens.size()); ++i)
            if (screens[i].find(text) != std::string::npos) return i;
        return -1;
    }
};

TEST_F(OptionMenus, TheCheatEntryShowsOnlyForCheatersOrWithDebugOptions) {
    headless_type(screen, "c\x1b");
    options_menu_command();
    EXPECT_EQ(screen->bell_count, 1) << "'c' is not an entry";
    // Must be checked before the second visit, since the captured screens add up and that visit
    // does show the entry.
    EXPECT_EQ(seen("詐欺"), -1);
    EXPECT_GE(seen("(S)    設定の保存"), 0);

    // A mark left by an earlier cheat is enough to bring the entry up, with wizard mode and the
    // debug options still off.
    not_scoring_flags = 0x100;
    headless_type(screen, "\x1b");
    options_menu_command();
    EXPECT_GE(seen("(C)       詐欺       オプション"), 0);
}

TEST_F(OptionMenus, KeysOfTheMainMenuOpenTheirPages) {
    struct case_row {
        const char* keys;
        const char* title; // shown by the page opened
        int bells;
    };
    // One Escape closes the page and the next the menu, so 'f', which opens nothing, has only one.
    // Either case of 'r' works, but 'f' rings where 'F' opens a page. Return opens the entry the
    // cursor starts on.
    const case_row rows[] = {
        {"R\x1b\x1b", "プレイ記録オプション ( リターンで次へ", 0},
        {"r\x1b\x1b", "プレイ記録オプション ( リターンで次へ", 0},
        {"f\x1b", nullptr, 1},
        {"F\x1b\x1b", "ゲーム難易度オプション ( リターンで次へ", 0},
        {"6\x1b\x1b", "以下のオプションは、簡易自動破壊を使用するときのみ有効", 0},
        {"b\x1b\x1b", "初期オプション(参照のみ) ( リターンで次へ, ESC で決定 )", 0},
        {"\r\x1b\x1b", "キー入力オプション ( リターンで次へ, y/n でセット, ESC で決定 )", 0},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.keys);
        screen->screens_at_waits.clear();
        screen->bell_count = 0;
        headless_type(screen, row.keys);
        options_menu_command();
        // Had a page not opened, its Escape would have closed the menu and left the second one
        // unread.
        EXPECT_EQ(headless_script_left(screen), 0u);
        EXPECT_EQ(screen->bell_count, row.bells);
        if (row.title) {
            EXPECT_GE(seen(row.title), 0);
        }
    }
}

TEST_F(OptionMenus, APageSetsClearsAndTogglesItsOptions) {
    // Page 2: depth_in_feet, show_choices, player_symbols...
    depth_in_feet = 0;
    show_choices = 1;
    player_symbols = 0;
    // 'y' sets the first row and steps down, 'n' clears the second and steps down, and the blank
    // passes the third untouched, so 't' falls on the fourth, skip_mutations.
    headless_type(screen, "yn t8\x1b");
    edit_option_page(2, "画面出力オプション");
    EXPECT_EQ(depth_in_feet, 1);
    EXPECT_EQ(show_choices, 0);
    EXPECT_EQ(player_symbols, 0) << "space moved past it, 't' toggled the next row";
    EXPECT_EQ(skip_mutations, 1);
    // The first capture is from before any key, so depth_in_feet still shows as off here.
    const std::string first = screen->screens_at_waits.at(0);
    EXPECT_NE(first.find("ダンジョンの深さをフィートで表示する" + std::string(12, ' ') + ": いいえ  (depth_in_feet)"),
              std::string::npos)
        << first;

    // Once the character exists the birth page only shows.
    const uint8_t shops = ironman_shops;
    headless_type(screen, "y\x1b");
    edit_option_page(option_page_birth, "初期オプション");
    EXPECT_EQ(ironman_shops, shops);
    // With no game under way the same page can be edited. 't' flips the option, so the comparison
    // holds whatever value it had at the start.
    game_under_way = 0;
    headless_type(screen, "t\x1b");
    edit_option_page(option_page_birth, "初期オプション");
    EXPECT_NE(ironman_shops, shops) << "editable during birth";
}

TEST_F(OptionMenus, TheAutosaveIntervalCycles) {
    // Each pair is a value and the one after it; the largest, 25000, wraps to 0. An interval that
    // is not in the list, such as 7, also goes to 0.
    const std::pair<uint16_t, uint16_t> cycle[] = {{0, 50},       {50, 100},     {100, 250},   {250, 500},
                                                   {500, 1000},   {1000, 2500},  {2500, 5000}, {5000, 10000},
                                                   {10000, 25000}, {25000, 0},   {7, 0}};
    for (auto [from, to] : cycle) {
        autosave_interval = from;
        EXPECT_EQ(next_autosave_interval(), to) << from;
    }
    autosave_interval = 25000;
    autosave_l = 0;
    // 'F' steps the interval on from 25000, which wraps to 0, and 'y' then sets autosave_l on the
    // row where the cursor starts.
    headless_type(screen, "Fy\x1b");
    edit_autosave_options();
    EXPECT_EQ(autosave_interval, 0);
    EXPECT_EQ(autosave_l, 1);
}

TEST_F(OptionMenus, WarningLevelsStayWithinTenAndNinetyPercent) {
    // The levels count in tenths, so 1 is 10% and 9 is 90%. Five steps down from 3 would reach -2
    // and stop at 1; eight steps up would reach 11 and stop at 9.
    hitpoint_warning_level = 3;
    mana_warning_level = 3;
    prompt_hitpoint = 1;
    // Down on the hit points; 'y' on a level only moves to the mana level,
    // raised past the top; then the first option cleared.
    headless_type(screen, "44444y66666666n\x1b");
    edit_warning_options();
    EXPECT_EQ(hitpoint_warning_level, 1);
    EXPECT_EQ(mana_warning_level, 9);
    EXPECT_EQ(prompt_hitpoint, 1) << "'n' on the mana level moved down only";
    // The two levels are the first two rows, so two steps down reach prompt_hitpoint, where 'n'
    // does clear the option.
    headless_type(screen, "22n\x1b");
    edit_warning_options();
    EXPECT_EQ(prompt_hitpoint, 0);
    EXPECT_GE(seen("警告を行うヒットポイント  ： 10%  20%"), 0);
}

TEST_F(OptionMenus, TOnTheMainWindowTakesTheContentFromEveryWindow) {
    for (uint32_t& mask : subwindow_masks) mask = 0;
    // Bit 0 is the content under the cursor at the start. 't' empties the whole mask of the main
    // window, bit 1 included, but takes only bit 0 from the others: window 5 goes from 0x41 to
    // 0x40.
    subwindow_masks[0] = 0x3;
    subwindow_masks[2] = 0x1;
    subwindow_masks[5] = 0x41;
    headless_type(screen, "t\x1b");
    edit_window_flags();
    EXPECT_EQ(subwindow_masks[0], 0u);
    EXPECT_EQ(subwindow_masks[2], 0u);
    EXPECT_EQ(subwindow_masks[5], 0x40u);
    // A key without a direction in its keymap rings; '6' walks east to
    // Term-1, where 'y' makes the content its only one.
    saved_globals keymaps{keymap_tables};
    // A writable array because the keymap entries are plain char pointers. It must stay alive
    // while the menu runs, as the table points straight at it.
    char east[] = ";6";
    keymap_tables[active_keyset()]['6'] = east;
    headless_type(screen, "x6y\x1b");
    edit_window_flags();
    EXPECT_EQ(screen->bell_count, 1);
    EXPECT_EQ(subwindow_masks[1], 0x1u);
    EXPECT_EQ(subwindow_masks[0], 0u) << "'y' does nothing on the main window";
}

TEST_F(OptionMenus, ACheatMarksTheCharacterForGoodAndIsNotedOnce) {
    take_notes = 1;
    // The play record takes its file name from this, giving the playrecord-Cheater.txt read below.
    copy_text_bounded(savefile_name, "Cheater", sizeof savefile_name);
    // cheat_know is the fifth row.
    headless_type(screen, "2222y\x1b");
    edit_cheat_options();
    EXPECT_EQ(cheat_know, 1);
    // Each cheat has a mark of its own: 0x1000 for cheat_know, 0x100 for the first row and 0x2000
    // for cheat_live, the sixth.
    EXPECT_EQ(not_scoring_flags, 0x1000);
    const std::string record = read_whole_file(tree.path("user/playrecord-Cheater.txt"));
    EXPECT_NE(record.find("詐欺モード"), std::string::npos) << record;

    // Cleared, the mark stays; another cheat writes no second note.
    headless_type(screen, "2222n\x1b");
    edit_cheat_options();
    headless_type(screen, "y\x1b");
    edit_cheat_options();
    EXPECT_EQ(cheat_know, 0);
    // Both marks stand together although cheat_know is off again: turning a cheat off does not
    // take its mark back.
    EXPECT_EQ(not_scoring_flags, 0x1000 | 0x100);
    // The whole file is compared with the text read after the first cheat, so a further note of
    // any kind would fail here.
    EXPECT_EQ(read_whole_file(tree.path("user/playrecord-Cheater.txt")), record);

    // Turned on by 't', a cheat marks the character all the same.
    headless_type(screen, "22222t\x1b");
    edit_cheat_options();
    EXPECT_EQ(cheat_live, 1);
    EXPECT_TRUE(not_scoring_flags & 0x2000);
}

TEST_F(OptionMenus, SavedDefaultsListEveryOptionInTableOrder) {
    // One option on and one off, so that both the Y: and the X: form are sure to appear in the
    // file.
    depth_in_feet = 1;
    ironman_rooms = 0;
    headless_type(screen, "s\x1b");
    options_menu_command();
    const std::string text = read_whole_file(tree.path("user/pref-opt.prf"));
    const std::string header = "# File: pref-opt.prf\n\n# Allow the user to set various options\n\n";
    // A search from the end limited to position 0 asks whether the text starts with the header.
    ASSERT_EQ(text.rfind(header, 0), 0u);
    int lines = 0;
    size_t at = header.size();
    // Each line must start exactly where the one before ended, so a missing, extra or misplaced
    // option fails at once. With the size check after the loop, the file can hold nothing beyond
    // the header and the entries of option_table.
    for (const option_entry* o = option_table; o->variable; ++o, ++lines) {
        const std::string line = std::string(*o->variable ? "Y:" : "X:") + o->name + "\n";
        ASSERT_EQ(text.compare(at, line.size(), line), 0) << line;
        at += line.size();
    }
    // Pins the length of option_table; adding or removing an option means changing this number
    // too.
    EXPECT_EQ(lines, 113);
    EXPECT_EQ(at, text.size());
    EXPECT_NE(text.find("Y:depth_in_feet\n"), std::string::npos);
    EXPECT_NE(text.find("X:ironman_rooms\n"), std::string::npos) << "page 0 too";
    EXPECT_EQ(std::string(message_text_by_age(0)), "デフォルトオプションを保存しました。");
}

TEST_F(OptionMenus, TheDelayEditorAndThePreferenceLineSetTheirValues) {
    base_delay_factor = 2;
    // 'd' opens the delay editor, 'x' is no digit and rings, '5' sets the factor, and the two
    // Escapes close the editor and then the menu.
    headless_type(screen, "dx5\x1b\x1b");
    options_menu_command();
    EXPECT_EQ(base_delay_factor, 5);
    EXPECT_EQ(screen->bell_count, 1);
    // The line as shown before the '5' was typed, with the old factor of 2.
    EXPECT_GE(seen("現在のウェイト: 2 (8ミリ秒)"), 0);

    depth_in_feet = 0;
    // The typed line has the same form as a line of the saved defaults, Y: and the option's name.
    headless_type(screen, "Y:depth_in_feet\r");
    pref_line_command();
    EXPECT_EQ(depth_in_feet, 1);
}

} // namespace
