#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/colour_codes.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/menu_commands.h"
#include "frontend/program_start.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "foundation/format.h"
#include "foundation/random.h"
#include "foundation/paths.h"
#include "persist/character_name.h"
#include "persist/score_file.h"
#include "persist/save_state.h"
#include "player/birth.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/subwindows.h"
#include "foundation/options.h"
#include "platform/headless/headless_platform.h"
#include "platform/profile_file.h"
#include "support/fixture_level.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "window_fixture.h"
#include "world/field_of_view.h"

namespace {

// The windows on the headless backend with the menu bar on the main window,
// at the idle prompt after start-up unless a test says otherwise.
class MenuCommands : public FrontEndWindows {
protected:
    void SetUp() override {
        FrontEndWindows::SetUp();
        initialisation_done = 1;
    }
    void TearDown() override {
        FrontEndWindows::TearDown();
        initialisation_done = game_started = 0;
        game_under_way = awaiting_command = awaiting_command_key = 0;
    }
    // Open from the menu in a death test that the check ends (42 when the
    // quit is the one it wants), with ESC for each wait of a session that
    // may start.
    void open_ends_the_program(void (*check)(const char*));
    bool enabled(int id) { return menu_item_is_enabled(main.window, id); }
    bool ticked(int id) { return menu_item_is_checked(main.window, id); }
};

// Every command of the menu bar, by its number.
constexpr int every_command[] = {
    100, 101, 110, 120, 121, 130,
    200, 201, 202, 203, 204, 205, 206, 207,
    210, 211, 212, 213, 214, 215, 216, 217,
    221, 222, 223, 224, 225, 226, 227,
    240, 241, 242, 243, 244, 245, 246, 247, 250, 251, 252, 253, 254, 255, 256, 257,
    260, 261, 262, 263, 264, 265, 266, 267, 270, 271, 272, 273, 274, 275, 276, 277,
    400, 401, 402, 403, 409, 410, 420, 430, 440, 450, 451, 452, 901, 902,
};

TEST_F(MenuCommands, TheBarHasEveryCommandUnderFourMenus) {
    make();
    ASSERT_TRUE(main.window->has_menu);
    for (int id : every_command) {
        SCOPED_TRACE(id);
        EXPECT_NE(headless_menu_find(main.window, id), nullptr);
    }
    std::vector<std::string> menus;
    for (const headless_menu_item& item : main.window->menu)
        if (item.depth == 0) menus.push_back(item.caption);
    EXPECT_EQ(menus, (std::vector<std::string>{"ファイル(&F)", "ウィンドウ(&W)", "オプション(&O)", "ヘルプ(&H)"}));
    // The sub-windows have none.
    EXPECT_FALSE(front_end_windows[1].window->has_menu);
}

struct state_case {
    int id;
    bool enabled;
};

// At the idle prompt, Term-2 shown: what the player can choose. Commands of
// parts not built yet are greyed.
constexpr state_case idle_states[] = {
    {100, true}, {101, true}, {110, false}, {120, true}, {121, true}, {130, true},
    {200, true}, {201, true}, {202, true},
    {210, true}, {211, false}, {212, true},
    {221, false}, {222, true},
    {240, true}, {241, false}, {252, true}, {267, false}, {270, true},
    {400, true}, {401, true}, {402, true}, {403, true}, {409, true}, {410, true},
    {420, true}, {430, false}, {440, false}, {450, true}, {451, true}, {452, true},
    {901, false}, {902, true},
};

TEST_F(MenuCommands, StatesAtTheIdlePrompt) {
    setting("Term-2", "Visible", 1);
    setting("Term-2", "PositionFix", 1);
    make();
    headless_menu_open(main.window);
    for (const state_case& c : idle_states) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(enabled(c.id), c.enabled);
    }
    EXPECT_TRUE(ticked(200));
    EXPECT_FALSE(ticked(201));
    EXPECT_TRUE(ticked(202));
    EXPECT_TRUE(ticked(222));
    EXPECT_TRUE(ticked(400));
    EXPECT_FALSE(ticked(409));
    EXPECT_FALSE(ticked(420));
}

// The screen as HTML in the file the save dialog chose, each text in the
// colour the window drew it in.
TEST_F(MenuCommands, HtmlDumpTakesTheColoursOfTheScreen) {
    setting("Term-0", "Bizarre", 0); // each run in one draw
    make();
    temp_tree tree;
    saved_globals kept{user_dir};
    tree.use_folder(user_dir, "user");
    term_clear_screen();
    term_put_string_at(0, 1, -1, colour_red, "red");
    term_put_string_at(10, 1, -1, colour_light_green, "緑です");
    term_put_string_at(20, 2, -1, colour_violet, "a<b");
    term_refresh();
    headless_file_dialog_answer = tree.path("user/shot.html");
    EXPECT_TRUE(headless_menu_choose(main.window, 452));
    ASSERT_EQ(headless_dialogs.size(), 1u);
    EXPECT_TRUE(headless_dialogs[0].save);
    EXPECT_EQ(headless_dialogs[0].title, "HTMLでスクリーンダンプを保存");
    EXPECT_EQ(headless_dialogs[0].pattern, "*.html");
    EXPECT_EQ(headless_dialogs[0].default_extension, "html");
    const std::string html = read_whole_file(tree.path("user/shot.html"));
    struct shown {
        const char* drawn;
        const char* written;
    };
    for (const shown& text : {shown{"red", "red"}, shown{"緑です", "緑です"}, shown{"a<b", "a&lt;b"}}) {
        SCOPED_TRACE(text.written);
        uint32_t colour = 0;
        for (const headless_draw& d : headless_draws)
            if (d.kind == headless_draw_text && d.text == text.drawn) colour = d.colour;
        char font[64];
        std::snprintf(font, sizeof font, "<font color=\"#%06x\">%s</font>", colour & 0xFFFFFF, text.written);
        EXPECT_NE(html.find(font), std::string::npos) << font;
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(MenuCommands, StatesFollowThePlay) {
    make();
    game_under_way = 1;
    big_tile_pending = 1;
    headless_menu_open(main.window);
    EXPECT_FALSE(enabled(100));
    EXPECT_FALSE(enabled(101));
    EXPECT_TRUE(enabled(110));
    EXPECT_TRUE(ticked(409));
    game_started = 1;
    headless_menu_open(main.window);
    EXPECT_TRUE(enabled(901));
}

// Help at a command prompt is the game's own help command, read next.
TEST_F(MenuCommands, HelpTypesTheHelpKey) {
    make();
    game_started = game_under_way = awaiting_command = 1;
    term_push_key('a');
    EXPECT_TRUE(headless_menu_choose(main.window, 901));
    char key;
    ASSERT_EQ(term_get_key(&key, false, true), 0);
    EXPECT_EQ(key, 'a');
    ASSERT_EQ(term_get_key(&key, false, true), 0);
    EXPECT_EQ(key, '?');
    EXPECT_TRUE(logged.empty());
}

struct refusal_case {
    const char* what;
    uint8_t initialised, started, ready, command_key, command;
    int id;
    const char* message;
};

constexpr refusal_case refusals[] = {
    {"new while initialising", 0, 0, 0, 0, 0, 100, "まだ初期化中です..."},
    {"new during play", 1, 1, 0, 0, 0, 100, "プレイ中は新しいゲームを始めることができません！"},
    {"open during play", 1, 1, 0, 0, 0, 101, "プレイ中はゲームをロードすることができません！"},
    {"movie during play", 1, 1, 0, 0, 0, 121, "プレイ中はムービーをロードすることができません！"},
    {"save without a character", 1, 0, 0, 0, 0, 110, "今、セーブすることは出来ません。"},
    {"save at a prompt that is not for a command", 1, 1, 1, 0, 0, 110,
     "キー入力待ちのときにセーブすることは出来ません。"},
    {"exit at a prompt that is not for a command", 1, 1, 1, 0, 0, 130,
     "キー入力待ちのときにセーブすることは出来ません。"},
    {"hiding the main window", 1, 0, 0, 0, 0, 200, "メインウィンドウは非表示にできません！"},
    {"tiles at the idle prompt", 1, 0, 0, 0, 0, 401, "You may not do that right now."},
    {"no tiles at the idle prompt", 1, 0, 0, 0, 0, 400, "You may not do that right now."},
    {"double width at the idle prompt", 1, 0, 0, 0, 0, 409, "You may not do that right now."},
    {"sound while a command is read but not at its key", 1, 1, 1, 0, 1, 410,
     "You may not do that right now."},
    {"help at a prompt that is not for a command", 1, 1, 1, 0, 0, 901,
     "キー入力待ちのときにヘルプを参照出来ません。"},
    {"spoilers", 1, 0, 0, 0, 0, 902, "デバッグモードでスポイラファイルを作成できます。"},
};

TEST_F(MenuCommands, Refusals) {
    make();
    for (const refusal_case& c : refusals) {
        SCOPED_TRACE(c.what);
        initialisation_done = c.initialised;
        game_started = c.started;
        game_under_way = c.ready;
        awaiting_command_key = c.command_key;
        awaiting_command = c.command;
        logged.clear();
        handle_menu_command(c.id);
        EXPECT_EQ(last_log(), c.message);
    }
    EXPECT_EQ(big_tile_pending, 0);
}

// Keys for the main terminal, one for each wait of the game for a key.
std::string keys_to_type;
size_t keys_typed = 0;
term_general_hook_fn window_hook = nullptr;

// A wait after the last key is a game stuck.
int type_at_each_wait(int code, int value) {
    if (code == hook_event && value) {
        if (keys_typed >= keys_to_type.size()) std::abort();
        term_push_key(keys_to_type[keys_typed++]);
        return 0;
    }
    return window_hook(code, value);
}

// The session's own quit, checked inside a death test: 42 when it names the
// building templates' file and birth made the character first.
void check_session_quit(const char* text) {
    const bool made = player.race == 4 && player.class_ == 0 && std::strcmp(player_name, "Ken") == 0;
    std::_Exit(made && text && std::strstr(text, "v_info.txt") && game_started ? 42 : 43);
}

// New starts the play session, which makes the character through birth and
// then prepares the level data: here there is none, so the session ends the
// program at the building templates.
TEST_F(MenuCommands, NewMakesACharacterAndStartsTheSession) {
    make();
    autoroller = 0;
    // A male Dwarf Warrior with no extra quest, the first roll, the background
    // as rolled, the name Ken, then the story's key.
    keys_to_type = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Ken\r" + "\r" + " ";
    keys_typed = 0;
    window_hook = main.terminal.general_hook;
    main.terminal.general_hook = type_at_each_wait;
    quit_hook = check_session_quit;
    EXPECT_EXIT(headless_menu_choose(main.window, 100), ::testing::ExitedWithCode(42), "");
    main.terminal.general_hook = window_hook;
    quit_hook = nullptr;
}

void MenuCommands::open_ends_the_program(void (*check)(const char*)) {
    saved_globals kept{savefile_path};
    keys_to_type = std::string(8, 27);
    keys_typed = 0;
    window_hook = main.terminal.general_hook;
    main.terminal.general_hook = type_at_each_wait;
    quit_hook = check;
    EXPECT_EXIT(handle_menu_command(101), ::testing::ExitedWithCode(42), "");
    main.terminal.general_hook = window_hook;
    quit_hook = nullptr;
}

// The session's quit after Open, in a death test: 42 when the chosen file
// was the one loaded and refused.
void check_open_quit(const char* text) {
    const bool refused = text && std::strcmp(text, "セーブファイルが壊れています") == 0;
    std::_Exit(refused && game_started && std::strcmp(savefile_path, settings_file_path) == 0 ? 42 : 43);
}

TEST_F(MenuCommands, OpenAsksForAFileAndLoadsIt) {
    make();
    // Open asks for a file in the save folder first; cancelled, nothing more.
    logged.clear();
    EXPECT_TRUE(headless_menu_choose(main.window, 101));
    ASSERT_EQ(headless_dialogs.size(), 1u);
    EXPECT_FALSE(headless_dialogs[0].save);
    EXPECT_EQ(headless_dialogs[0].filter_name, "Save Files (*.)");
    EXPECT_EQ(headless_dialogs[0].pattern, "*");
    EXPECT_TRUE(logged.empty());

    // An existing file starts the session that loads it: one that is no save
    // file ends the program with the loader's message.
    headless_file_dialog_answer = settings_file_path;
    profile_write_int(settings_file_path, "x", "y", 1);
    open_ends_the_program(check_open_quit); // the refusal's line waits for a key
    EXPECT_EQ(game_started, 0) << "only the session's own process went on";
}

// The quit after Open chose a save whose copies cannot be named, in a death
// test: 42 when it says why and no game was started.
void check_long_name_quit(const char* text) {
    std::_Exit(text && std::strstr(text, "は名前が長すぎます(252バイト)。") && std::strstr(text, "(名前は251バイトまで)") &&
                       !game_started
                   ? 42
                   : 43);
}

TEST_F(MenuCommands, OpenRefusesASaveNameWithoutRoomForItsCopies) {
    make();
    temp_tree tree;
    headless_file_dialog_answer = tree.write("save/" + std::string(252, 's'), "");
    open_ends_the_program(check_long_name_quit);
}

// The quit after a movie from the menu, in a death test: 42 when the movie
// was drawn on the main window and no game was started.
void check_movie_quit(const char* text) {
    uint8_t a;
    char c;
    const bool drawn = term_read_cell(3, 1, &a, &c) == 0 && c == 'M';
    std::_Exit(!text && drawn && !game_started ? 42 : 44);
}

TEST_F(MenuCommands, MovieAsksForAFileInTheUserFolderAndPlaysIt) {
    temp_tree tree;
    tree.use_folder(user_dir, "user");
    make();
    EXPECT_TRUE(headless_menu_choose(main.window, 121));
    ASSERT_EQ(headless_dialogs.size(), 1u);
    EXPECT_FALSE(headless_dialogs[0].save);
    EXPECT_EQ(headless_dialogs[0].filter_name, "Dravund Movie Files (*.dvm)");
    EXPECT_EQ(headless_dialogs[0].pattern, "*.dvm");
    EXPECT_EQ(headless_dialogs[0].start_directory, user_dir);
    EXPECT_TRUE(logged.empty()) << "cancelled: nothing more";

    saved_globals kept{savefile_path};
    headless_file_dialog_answer = tree.path("user/gone.dvm");
    handle_menu_command(121);
    EXPECT_NE(last_log().find("gone.dvm]を開けません。"), std::string::npos) << last_log();

    // One frame with an 'M' at column 3 of row 1; the replay ends the program.
    headless_file_dialog_answer = tree.write("user/one.dvm", std::string("s\x04\x02\x01M", 6) + "x\x07" + '\0' + "d1" + '\0');
    quit_hook = check_movie_quit;
    EXPECT_EXIT(handle_menu_command(121), ::testing::ExitedWithCode(42), "");
    quit_hook = nullptr;
}

// The main terminal's row as text.
std::string main_row(int y) {
    std::string text;
    for (int x = 0; x < window_terms[0]->width; ++x) {
        uint8_t attr;
        char ch;
        term_read_cell(x, y, &attr, &ch);
        text += ch;
    }
    return text.substr(0, text.find_last_not_of(std::string(" \0", 2)) + 1);
}

TEST_F(MenuCommands, ScoresListTheTableAndGiveTheScreenBack) {
    temp_tree tree;
    tree.use_folder(apex_dir, "apex");
    saved_globals kept{player, player_name, game_under_way};
    make();
    term_make_current(window_terms[0]);
    term_put_string_at(0, 5, -1, 1, "the game's screen");
    EXPECT_TRUE(headless_menu_choose(main.window, 120));
    EXPECT_EQ(main_row(0), "Score file unavailable.");

    tree.write("apex/scores.raw", "");
    // The first key closes the message line, the second leaves the page.
    keys_to_type = std::string(" ") + char(27);
    keys_typed = 0;
    window_hook = main.terminal.general_hook;
    main.terminal.general_hook = type_at_each_wait;
    // An empty table shows no page; one entry waits at its page for a key.
    score_record entry;
    std::strcpy(player_name, "Ken");
    build_score_record(&entry, "12/27/26", "orc");
    ASSERT_TRUE(open_score_file(true));
    ASSERT_EQ(score_insert(entry), 0);
    close_score_file();
    handle_menu_command(120);
    main.terminal.general_hook = window_hook;
    EXPECT_EQ(keys_typed, 2u) << "the page waited for its key";
    EXPECT_EQ(main_row(5), "the game's screen") << "the screen comes back";
    EXPECT_EQ(score_file_handle, -1);
}

TEST_F(MenuCommands, GreyedCommandsCannotBeChosen) {
    make();
    EXPECT_FALSE(headless_menu_choose(main.window, 430));
    EXPECT_TRUE(logged.empty());
}

TEST_F(MenuCommands, ViewShowsAndHidesASubWindow) {
    make();
    front_end_window& term4 = front_end_windows[4];
    ASSERT_FALSE(term4.window->shown);
    handle_menu_command(204);
    EXPECT_TRUE(term4.window->shown);
    EXPECT_EQ(term4.visible, 1);
    EXPECT_EQ(window_terms[4], &term4.terminal);
    handle_menu_command(224); // kept on top
    EXPECT_EQ(term4.keep_on_top, 1);
    EXPECT_TRUE(term4.window->keep_above);
    // Hiding also drops the keep-on-top setting.
    handle_menu_command(204);
    EXPECT_FALSE(term4.window->shown);
    EXPECT_EQ(term4.visible, 0);
    EXPECT_EQ(term4.keep_on_top, 0);
    EXPECT_FALSE(term4.window->keep_above);
    EXPECT_EQ(window_terms[4], nullptr);
    // Keep on top of a hidden window only clears it and stacks it behind.
    handle_menu_command(224);
    EXPECT_EQ(term4.keep_on_top, 0);
    EXPECT_EQ(term4.window->behind, main.window);
}

TEST_F(MenuCommands, CellSizeGrowsAndShrinksToOne) {
    make();
    int width = main.window->width;
    handle_menu_command(240);
    EXPECT_EQ(main.cell_width, 9);
    EXPECT_EQ(main.window->width, width + 80);
    handle_menu_command(260);
    EXPECT_EQ(main.cell_height, 16);
    for (int i = 0; i < 20; i++) handle_menu_command(250);
    EXPECT_EQ(main.cell_width, 1);
}

TEST_F(MenuCommands, FontDialogChangesTheWindowsFont) {
    make();
    headless_font_dialog_chosen = true;
    std::strcpy(headless_font_dialog_answer.face, "IPAGothic");
    headless_font_dialog_answer.height = 20;
    handle_menu_command(210);
    ASSERT_EQ(headless_dialogs.size(), 1u);
    EXPECT_STREQ(headless_dialogs[0].font.face, "ＭＳ ゴシック");
    EXPECT_STREQ(main.font_spec.face, "IPAGothic");
    EXPECT_EQ(main.font_spec.charset, font_charset_shift_jis);
    EXPECT_EQ(main.cell_height, 20);
    EXPECT_EQ(main.cell_width, 10);
    EXPECT_GE(main.window->height, 24 * 20 + 4);
    EXPECT_EQ(main.rows, 24);
}

TEST_F(MenuCommands, DoubleWidthTilesAtAKeyWait) {
    make();
    awaiting_command_key = 1;
    handle_menu_command(409);
    EXPECT_EQ(big_tile_pending, 1);
    EXPECT_EQ(big_tile_mode, 1);
    handle_menu_command(409);
    EXPECT_EQ(big_tile_mode, 0);
}

TEST_F(MenuCommands, ExitDuringPlayAtACommandPutsSaveAndQuitFirst) {
    make();
    saved_globals kept{level_height, level_width, player_row, player_col, view_count,
                       player_light_count, monster_light_count};
    ASSERT_TRUE(draw_fixture_level({
        "#####",
        "#.@a#",
        "#####",
    }));
    recompute_field_of_view();
    ASSERT_GT(view_count, 0);
    const fixture_position a = fixture_grid('a');
    cave_rows[a.row][a.col].cell_info |= grid_lit_by_player | grid_lit_by_monster;
    append_grid(player_light_rows, player_light_cols, player_light_count, a.row, a.col);
    append_grid(monster_light_rows, monster_light_cols, monster_light_count, a.row, a.col);
    game_started = game_under_way = awaiting_command = 1;
    message_on_top_line = 1;
    term_push_key('a');
    handle_menu_command(130);
    // The marks of view and light are forgotten before the save.
    EXPECT_EQ(message_on_top_line, 0);
    EXPECT_EQ(view_count, 0);
    EXPECT_EQ(player_light_count, 0);
    EXPECT_EQ(monster_light_count, 0);
    EXPECT_EQ(fixture_mask(grid_in_view | grid_lit_by_player | grid_lit_by_monster),
              fixture_text({"     ", "     ", "     "}));
    char key;
    ASSERT_EQ(term_get_key(&key, false, true), 0);
    EXPECT_EQ(uint8_t(key), 0xFC);
    ASSERT_EQ(term_get_key(&key, false, true), 0);
    EXPECT_EQ(key, 'a');

    // The key goes to the current terminal's queue, whichever that is.
    term_record& term1 = front_end_windows[1].terminal;
    term_make_current(&term1);
    handle_close_request();
    EXPECT_EQ(current_term, &term1);
    ASSERT_EQ(term_get_key(&key, false, true), 0);
    EXPECT_EQ(uint8_t(key), 0xFC);
    term_make_current(&main.terminal);
    EXPECT_EQ(term_get_key(&key, false, true), 1); // nothing for the main terminal
}

// Logging off during play with a save that fails (here a save folder that is
// gone) does not end the program: that would lose the game. The player is
// told, and the game goes on as it was, not marked as an emergency save.
TEST_F(MenuCommands, TheSessionEndWithASaveThatFailsGoesOnPlaying) {
    make();
    temp_tree tree;
    saved_globals kept{savefile_path, died_from, dead_flag, emergency_save_flag, player};
    std::strcpy(savefile_path, tree.path("gone/Saver").c_str());
    set_died_from("(元気に生きている)", false);
    game_started = game_under_way = 1;
    player.hp = 10;
    EXPECT_EXIT(
        {
            quit_hook = nullptr;
            handle_session_end();
            const bool told = last_log() == "セーブに失敗したので、ゲームを終了しません。";
            const bool as_it_was = emergency_save_flag == 0 && dead_flag == 0 &&
                                   std::strcmp(died_from, "(元気に生きている)") == 0;
            std::_Exit(told && as_it_was ? 42 : 43);
        },
        ::testing::ExitedWithCode(42), "");
}

TEST_F(MenuCommands, ExitAtTheIdlePromptEndsTheProgramAndWritesTheSettings) {
    make();
    quit_hook = shut_down_front_end;
    EXPECT_EXIT(handle_menu_command(130), ::testing::ExitedWithCode(0), "");
    quit_hook = nullptr;
    EXPECT_EQ(profile_read_int(settings_file_path, "Term-0", "NumCols", -1), 80);
}

TEST_F(MenuCommands, LowPriorityFollowsTheSystem) {
    make();
    handle_menu_command(420);
    bool lowered = low_priority == 1;
    if (lowered) {
        handle_menu_command(420); // back, when allowed
        EXPECT_TRUE(low_priority == 0 || last_log() == "優先度を変えることができませんでした。");
    } else {
        EXPECT_EQ(last_log(), "優先度を変えることができませんでした。");
    }
}

} // namespace
