// The option, macro, visual and colour menus in whole games on the shipped
// data: options changed through the menu act at once; a macro and a keymap
// made in the macro menu and written to the character's preference file work
// again when the saved game is opened in a new program; visuals and colours
// changed in their editors are written and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "effects/effect_types.h"
#include "foundation/keys.h"
#include "foundation/paths.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "lib/session_child.h"
#include "monsters/monster_list.h"
#include "objects/flavours.h"
#include "objects/object_list.h"
#include "persist/save_state.h"
#include "screens/colours.h"
#include "screens/visual_menus.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "world/cave_grid.h"

namespace {

namespace fs = std::filesystem;

// Birth: a male Dwarf Warrior named Macro, as the saved-session test makes one.
const std::string birth_keys = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Macro\r" + "\r" + " ";

// One step of a played script: before its keys are typed, whether the screen
// shows the needle goes into counters[counter] (1 shown, 2 not).
struct script_step {
    const char* needle;
    int counter;
    std::string keys;
};

std::vector<script_step> script;
size_t step_at = 0, key_at = 0;
int counters[8];

// Birth's keys first for a new character.
std::string first_keys;

int scripted_keys(int used) {
    if (used < static_cast<int>(first_keys.size())) return static_cast<uint8_t>(first_keys[used]);
    const std::string& screen = session_child_detail::last_screen;
    for (;;) {
        if (step_at >= script.size()) return awaiting_command ? 0x18 : 27;
        const script_step& step = script[step_at];
        if (key_at == 0 && step.needle && !counters[step.counter])
            counters[step.counter] = screen.find(step.needle) != std::string::npos ? 1 : 2;
        if (key_at < step.keys.size()) break;
        ++step_at;
        key_at = 0;
    }
    const script_step& step = script[step_at];
    // A pending message waits for its key.
    if (screen.find("-続く-") != std::string::npos) return ' ';
    return static_cast<uint8_t>(step.keys[key_at++]);
}

void run(const std::vector<script_step>& steps, uint8_t new_game, int64_t second, session_report* report) {
    script = steps;
    first_keys = new_game ? birth_keys : "";
    step_at = key_at = 0;
    std::memset(counters, 0, sizeof counters);
    session_new_game = new_game;
    std::string why;
    ASSERT_TRUE(run_session_child(scripted_keys, 0, second, 120, &counters, report, &why)) << why;
    session_new_game = 1;
}

TEST(PreferenceMenus, OptionsActAtOnceAndDumpedMacrosAndKeymapsWorkInTheNextProgram) {
    started_lib::get();
    const fs::path save = fs::path(save_dir) / "Macro";
    const fs::path prefs = fs::path(user_dir) / "Macro.prf";
    fs::remove(save);
    fs::remove(prefs);
    fs::remove(fs::path(user_dir) / "playrecord-Macro.txt");
    savefile_path[0] = savefile_name[0] = '\0';

    const char* command_menu_needle = "道具(使用)";
    // The side panel's experience of a new character.
    const char* experience_zero = "経験       0";
    session_report made{};
    run({
            // Return opens the command menu while command_menu is on.
            {nullptr, 0, "\r"},
            {command_menu_needle, 0, "\x1b"},
            // Before: the side panel shows the experience itself, 0.
            {experience_zero, 6, ""},
            // Page 1, the fifth row, command_menu, cleared; page 2, the last
            // row, exp_need, set.
            {nullptr, 0, "=1" "2222n" "\x1b" "2" + std::string(15, '2') + "y\x1b\x1b"},
            // Now the panel shows what the next level needs, and Return
            // opens nothing.
            {experience_zero, 7, "\r"},
            {command_menu_needle, 1, ""},
            // The play-record page: take_notes, its third row, set; the
            // session's end is then written down.
            {nullptr, 0, "=r22y\x1b\x1b"},
            // The macro menu: '`' made to stand for the character sheet,
            // 'Y' (running north-west in the roguelike keys) mapped to the
            // map locator, both written into the character's file.
            {nullptr, 0, "@4`C\r"},
            {"マクロを追加しました。", 2, "8YL\r"},
            {"キー配置を追加しました。", 3, "2\r6\r\x1b"},
        },
        1, 1700001000, &made);
    EXPECT_EQ(made.ended, 1);
    EXPECT_EQ(made.counters[0], 1) << "the command menu opened before";
    EXPECT_EQ(made.counters[6], 1) << "the experience itself before";
    EXPECT_EQ(made.counters[7], 2) << "exp_need shows what the next level needs instead";
    EXPECT_EQ(made.counters[1], 2) << "command_menu off: Return opens nothing";
    EXPECT_EQ(made.counters[2], 1);
    EXPECT_EQ(made.counters[3], 1);
    ASSERT_TRUE(fs::exists(save));
    const fs::path record = fs::path(user_dir) / "playrecord-Macro.txt";
    EXPECT_TRUE(fs::exists(record)) << "take_notes on: the session's end is recorded";

    const std::string text = read_whole_file(prefs.string());
    EXPECT_NE(text.find("# vvvvvvv== Macro Dump ==vvvvvvv\n"), std::string::npos) << text;
    EXPECT_NE(text.find("A:C\nP:`\n"), std::string::npos) << text;
    EXPECT_NE(text.find("A:L\nC:1:Y\n"), std::string::npos) << text;

    // A new program: what the first one made lives only in the file.
    clear_level_objects();
    clear_monster_list();
    clear_cave_grids();
    std::strcpy(savefile_path, save.c_str());
    session_report opened{};
    run({
            {nullptr, 0, "`"},
            {"['c'で名前変更", 4, "\x1b"},
            {nullptr, 0, "Y"},
            {"マップ位置", 5, "\x1b"},
        },
        0, 1700001100, &opened);
    savefile_path[0] = savefile_name[0] = '\0';
    EXPECT_EQ(opened.counters[4], 1) << "the macro brings up the character sheet";
    EXPECT_EQ(opened.counters[5], 1) << "the keymap locates the map";
    fs::remove(save);
    fs::remove(prefs);
    fs::remove(record);
}

// In this program's own started game data, on its headless main window.
struct VisualMenus : testing::Test {
    saved_globals kept{colour_table, discard_pending_keys, screen_borrowed, player, window_terms, current_term,
                       bolt_glyph_attrs, bolt_glyph_chars};
    saved_messages messages;
    headless_window* screen = nullptr;
    void SetUp() override {
        started_lib::get();
        screen = started_lib::get().screen->w;
        term_make_current(&screen->term);
        window_terms[0] = &screen->term;
        player.skip_more_prompts = 1;
        restore_default_visuals();
    }
    void TearDown() override { restore_default_visuals(); }
    int seen(const std::string& text) const {
        const auto& screens = screen->screens_at_waits;
        for (int i = 0; i < static_cast<int>(screens.size()); ++i)
            if (screens[i].find(text) != std::string::npos) return i;
        return -1;
    }
};

int first_named_race() {
    for (int i = 0; i < race_info_count; ++i)
        if (race_info_array[i].name) return i;
    return -1;
}

int last_named_race() {
    for (int i = race_info_count - 1; i >= 0; --i)
        if (race_info_array[i].name) return i;
    return -1;
}

TEST_F(VisualMenus, AChangedVisualIsWrittenAndReadBack) {
    const std::string file = std::string(user_dir) + "/visuals.prf";
    fs::remove(file);
    ASSERT_GE(first_named_race(), 0);
    const int edited = last_named_race();
    const uint8_t shown_before = race_info_array[edited].display_attr;
    const uint8_t wanted_attr = static_cast<uint8_t>(shown_before + 1);
    // Monsters: the first named race ('n' from the last one wraps), its colour
    // one up; written out; reset; read back.
    headless_type(screen, "4N");
    headless_type(screen, "a\x1b");
    headless_type(screen, "1visuals.prf\r");
    headless_type(screen, "R");
    headless_type(screen, "\x1b");
    visual_menu_command();
    EXPECT_EQ(headless_script_left(screen), 0u);
    const std::string text = read_whole_file(file);
    EXPECT_NE(text.find("# vvvvvvv== Monster attr/chars ==vvvvvvv"), std::string::npos);
    // 'N' on the first race went to the last named one, whose colour moved.
    EXPECT_EQ(race_info_array[edited].display_attr, shown_before) << "reset";
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "R:%d:0x%02X/0x%02X\n", edited, wanted_attr,
                  static_cast<uint8_t>(race_info_array[edited].display_char));
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << text.substr(text.size() > 400 ? text.size() - 400 : 0);
    EXPECT_EQ(std::string(message_text_by_age(0)), "画面上の[色/文字]を初期値にリセットしました。");

    headless_type(screen, "0visuals.prf\r\x1b");
    visual_menu_command();
    EXPECT_EQ(race_info_array[edited].display_attr, wanted_attr) << "read back";
    fs::remove(file);
}

TEST_F(VisualMenus, TheObjectDumpNamesFlavouredKindsByTheirLook) {
    const std::string file = std::string(user_dir) + "/objects.prf";
    fs::remove(file);
    // Flavours are dealt when a game starts.
    const std::vector<kind_info> kinds(kind_info_array, kind_info_array + kind_info_count);
    assign_object_flavours();
    headless_type(screen, "2objects.prf\r\x1b");
    visual_menu_command();
    const std::string text = read_whole_file(file);
    int flavoured = -1;
    for (int k = 1; k < kind_info_count && flavoured < 0; ++k)
        if (kind_info_array[k].flavour && kind_info_array[k].name) flavoured = k;
    ASSERT_GT(flavoured, 0);
    char line[64];
    std::snprintf(line, sizeof line, "\nK:%d:", flavoured);
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    const size_t name_start = text.rfind("# ", at);
    const std::string shown = text.substr(name_start + 2, at - name_start - 2);
    EXPECT_EQ(shown.find(info_string(kind_info_names, kind_info_array[flavoured].name)), std::string::npos)
        << "not the kind's own name: " << shown;
    EXPECT_FALSE(shown.empty());
    std::copy(kinds.begin(), kinds.end(), kind_info_array);
    fs::remove(file);
}

TEST_F(VisualMenus, AChangedColourIsWrittenAndReadBack) {
    const std::string file = std::string(user_dir) + "/colours.prf";
    fs::remove(file);
    // The untouched table: entries 1..15 only (black is all zero).
    headless_type(screen, "2colours.prf\r\x1b");
    colour_menu_command();
    // Black all zero is left out.
    colour_table[0] = colour_entry{0, 0, 0, 0};
    std::string text = read_whole_file(file);
    headless_type(screen, "2colours.prf\r\x1b");
    colour_menu_command();
    text = read_whole_file(file);
    EXPECT_EQ(text.find("V:0:"), std::string::npos);
    char white[80];
    std::snprintf(white, sizeof white, "# カラー '白'\nV:1:0x%02X:0xFF:0xFF:0xFF\n", colour_table[1].kind);
    EXPECT_NE(text.find(white), std::string::npos) << text;
    EXPECT_NE(text.find("V:15:"), std::string::npos);

    // Colour 0: 'K' takes its kind from 0 to 255, 'r' its red to 1.
    headless_type(screen, "3Kr\x1b" "2colours.prf\r\x1b");
    colour_menu_command();
    EXPECT_EQ(colour_table[0].kind, 255);
    EXPECT_EQ(colour_table[0].red, 1);
    text = read_whole_file(file);
    EXPECT_NE(text.find("# カラー '黒'\nV:0:0xFF:0x01:0x00:0x00\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("V:1:", text.find("V:1:") + 1), std::string::npos) << "one copy of the section";

    colour_table[0] = colour_entry{0, 0, 0, 0};
    headless_type(screen, "1colours.prf\r\x1b");
    colour_menu_command();
    EXPECT_EQ(colour_table[0].kind, 255) << "read back";
    EXPECT_EQ(colour_table[0].red, 1);
    fs::remove(file);
}

TEST(AskCycleValue, StepsAndTypedNumbers) {
    headless_scope screen(80, 24);
    struct case_row {
        int key;
        const char* typed; // for a control key
        int start, count, expected;
        bool result;
    };
    const case_row rows[] = {
        {'n', nullptr, 0, 10, 1, true},      {'N', nullptr, 0, 10, 9, true},  {'x', nullptr, 9, 10, 0, true},
        {14, "7\r", 3, 10, 7, true},         {14, "0x1f\r", 3, 256, 31, true}, {14, "010\r", 3, 256, 8, true},
        {14, "12\r", 3, 10, 3, true},        {14, "\x1b", 3, 10, 3, false},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.start);
        if (row.typed) headless_type(screen, row.typed);
        int value = row.start;
        EXPECT_EQ(ask_cycle_value(row.key, &value, row.count), row.result);
        EXPECT_EQ(value, row.expected);
    }
}

} // namespace
