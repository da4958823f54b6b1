/*
 * Checks how the front end's settings file is named, read, corrected and written back. Apart from
 * the path test, the tests use a fixture that gives them an unused file name and default window
 * records. They write settings text, load it directly or by making the windows, and look at the
 * globals and front_end_windows; saves are checked by reading the file again. Loading works over
 * the values already in memory, so the defaults must be in place before it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/gamma.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "platform/headless/headless_platform.h"
#include "platform/profile_file.h"
#include "window_fixture.h"

namespace {

// The settings file read into records that hold their defaults, and written
// from windows made on the headless backend.
class WindowSettings : public FrontEndWindows {
protected:
    // The defaults must be set here because front_end_windows is not among the globals the fixture
    // restores, so sizes or flags loaded by an earlier test would otherwise remain.
    void SetUp() override {
        FrontEndWindows::SetUp();
        set_window_defaults();
    }
    // Replaces the whole file. The temporary stream closes it at the end of the statement, so a
    // load on the next line sees the full text.
    void write(const std::string& text) { std::ofstream(settings_file_path, std::ios::binary) << text; }
    std::string contents() const {
        std::ifstream in(settings_file_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gives -999 for an absent key, which tells a key that was not written from one saved as 0.
    int saved(const char* section, const char* key) {
        return profile_read_int(settings_file_path, section, key, -999);
    }
};

// An ending of .exe in either case is replaced by .INI, and other names get .INI added. The dot
// counts, so a bare "exe" becomes exe.INI, and the folder a.exe stays as it is.
TEST(SettingsPath, FollowsTheProgramName) {
    struct {
        const char* program;
        const char* expected;
    } cases[] = {
        {"/usr/games/quorvelinth", "/usr/games/quorvelinth.INI"},
        {"/opt/q/QV.EXE", "/opt/q/QV.INI"},
        {"/opt/q/qv.exe", "/opt/q/qv.INI"},
        {"/opt/a.exe/qv", "/opt/a.exe/qv.INI"},
        {"qv.ex", "qv.ex.INI"},
        {"exe", "exe.INI"},
    };
    for (const auto& c : cases) {
        make_settings_file_path(c.program);
        EXPECT_STREQ(settings_file_path, c.expected) << c.program;
    }
    // The path holds 1023 characters and a zero byte: 1019 letters plus the 4 of .INI just fit,
    // while 1020 would make 1024. A name too long gives an empty path, not a cut one.
    std::string longest(1019, 'a'), too_long(1020, 'a');
    make_settings_file_path(longest.c_str());
    EXPECT_EQ(std::strlen(settings_file_path), 1023u);
    make_settings_file_path(too_long.c_str());
    EXPECT_STREQ(settings_file_path, "");
}

TEST_F(WindowSettings, MissingFileKeepsEveryDefault) {
    load_settings();
    EXPECT_EQ(graphics_wanted, 0);
    EXPECT_EQ(big_tile_pending, 0);
    EXPECT_EQ(sound_wanted, 0);
    EXPECT_EQ(wallpaper_setting, 0);
    EXPECT_STREQ(wallpaper_path, "bg.bmp");
    EXPECT_EQ(gamma_setting, 0);
    EXPECT_EQ(main_window_maximised, 0);
    for (int i = 0; i < front_end_window_count; i++) {
        const front_end_window& fe = front_end_windows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(fe.visible, i == 0);
        EXPECT_STREQ(fe.font_name, "ＭＳ ゴシック");
        EXPECT_EQ(fe.bizarre, 1);
        EXPECT_EQ(fe.font_spec.width, 0);
        EXPECT_EQ(fe.font_spec.height, 15);
        EXPECT_EQ(fe.font_spec.weight, 0);
        EXPECT_EQ(fe.cell_width, 0);   // follows FontWid
        EXPECT_EQ(fe.cell_height, 15); // follows FontHgt
        EXPECT_EQ(fe.columns, 80);
        EXPECT_EQ(fe.rows, 24);
        EXPECT_EQ(fe.position_x, i == 0 ? 30 : (7 - i) * 30);
        EXPECT_EQ(fe.position_y, i == 0 ? 20 : (7 - i) * 20);
        EXPECT_EQ(fe.keep_on_top, 0);
    }
}

TEST_F(WindowSettings, ValuesAreClampedAndCut) {
    // None of these values makes the load fail. Depending on the key, a bad one is limited to a
    // range, cut to its low byte, turned into 0 or 1, or passed over.
    write("[Dravund]\n"
          "Graphics=258\nBigtile=1\nSound=7\nBackGround=3\nBackGroundBitmap=wall.bmp\nGamma=300\n"
          "[Term-0]\n"
          "NumCols=60\nNumRows=10\nMaximized=257\nVisible=0\nPositionFix=1\n"
          "FontHgt=500\nFontWid=-4\nFontWgt=5000\nTileWid=9\n"
          "[Term-1]\n"
          "Visible=5\nNumCols=1000\nNumRows=abc\nPositionX=12px\nPositionY=-40\nPositionFix=256\n"
          "Bizarre=0\nFontHgt=12\n"
          "[Term-2]\n"
          "PositionFix=3\nPositionX=99999999\n");
    load_settings();
    EXPECT_EQ(graphics_wanted, 2); // the low byte
    EXPECT_EQ(big_tile_pending, 1);
    EXPECT_EQ(big_tile_mode, 1);
    EXPECT_EQ(sound_wanted, 1);
    EXPECT_EQ(wallpaper_setting, 3); // the number as it stands
    EXPECT_STREQ(wallpaper_path, "wall.bmp");
    EXPECT_EQ(gamma_setting, 300);

    const front_end_window& main = front_end_windows[0];
    EXPECT_EQ(main.columns, 80); // raised to the smallest main window
    EXPECT_EQ(main.rows, 24);
    EXPECT_EQ(main_window_maximised, 1); // the low byte of 257
    EXPECT_EQ(main.visible, 1);          // not read for the main window
    EXPECT_EQ(main.keep_on_top, 0);
    EXPECT_EQ(main.font_spec.height, 128);
    EXPECT_EQ(main.font_spec.width, 0);
    EXPECT_EQ(main.font_spec.weight, 1000);
    // TileWid wins over FontWid for the cell; TileHgt is missing, so the height falls back on
    // FontHgt.
    EXPECT_EQ(main.cell_width, 9);
    EXPECT_EQ(main.cell_height, 128); // follows the clamped FontHgt

    const front_end_window& one = front_end_windows[1];
    EXPECT_EQ(one.visible, 1);
    EXPECT_EQ(one.columns, 255); // a terminal is at most 255 wide
    EXPECT_EQ(one.rows, 1);      // not a number reads as 0, at least 1
    EXPECT_EQ(one.position_x, 12);
    EXPECT_EQ(one.position_y, -40);
    EXPECT_EQ(one.keep_on_top, 0); // the low byte of 256
    EXPECT_EQ(one.bizarre, 0);
    EXPECT_EQ(one.cell_height, 12);

    EXPECT_EQ(front_end_windows[2].keep_on_top, 3);
    // Positions are limited, not wrapped: the low 16 bits of 99999999 would read as -7937.
    EXPECT_EQ(front_end_windows[2].position_x, 32767);
}

TEST_F(WindowSettings, AnyNonZeroValueSetsAFlag) {
    struct {
        const char* value;
        uint8_t on;
    } cases[] = {{"1", 1}, {"7", 1}, {"-1", 1}, {"-300", 1}, {"0", 0}, {"abc", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        write(std::string("[Dravund]\nSound=") + c.value + "\n[Term-4]\nVisible=" + c.value +
              "\nBizarre=" + c.value + "\n");
        // Goes back to the defaults so that a case cannot pass on the flags the case before it
        // loaded.
        set_window_defaults();
        load_settings();
        EXPECT_EQ(sound_wanted, c.on);
        EXPECT_EQ(front_end_windows[4].visible, c.on);
        EXPECT_EQ(front_end_windows[4].bizarre, c.on);
    }
}

// "Graphics" keeps its low byte and "BackGround" its number, and both are
// written back as read.
TEST_F(WindowSettings, GraphicsLowByteAndWallpaperNumber) {
    // 258 is 256 + 2 and 263 is 256 + 7, so their low bytes are 2 and 7, and the low byte of -1 is
    // 255. Graphics is therefore saved as 255 in that case, while BackGround keeps its -1.
    struct {
        const char* value;
        uint8_t graphics;
        int32_t wallpaper;
    } cases[] = {
        {"258", 2, 258}, {"7", 7, 7}, {"263", 7, 263}, {"-1", 255, -1}, {"0", 0, 0}, {"abc", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        write(std::string("[Dravund]\nGraphics=") + c.value + "\nBackGround=" + c.value + "\n");
        load_settings();
        EXPECT_EQ(graphics_wanted, c.graphics);
        EXPECT_EQ(wallpaper_setting, c.wallpaper);
        save_settings();
        EXPECT_EQ(saved("Dravund", "Graphics"), c.graphics);
        EXPECT_EQ(saved("Dravund", "BackGround"), c.wallpaper);
    }
}

// A number without a tile set is kept until it is applied: no set loads, and
// the tiles are off.
TEST_F(WindowSettings, UnknownTileSetTurnsGraphicsOffWhenApplied) {
    write("[Dravund]\nGraphics=7\n");
    create_game_windows();
    EXPECT_EQ(graphics_wanted, 7);
    react_to_settings();
    EXPECT_EQ(graphics_wanted, 0);
    EXPECT_EQ(graphics_mode, 0);
    EXPECT_EQ(last_log(), "グラフィックスを初期化できません!");
}

TEST_F(WindowSettings, BrokenLinesAreSkipped) {
    // Among these are a section head left open, an empty key, blanks around key and value, and a
    // lone byte 0x81. Columns end at 50 instead of the default 80, and "[Term-4]]" still opens
    // Term-4, whose rows go from 24 to 7.
    write("garbage without equals\n[Term-3\nNumCols=50\n[Term-3]\n=5\nNumCols = 50 \n\x81\n[Term-4]]\nNumRows=7\n");
    load_settings();
    EXPECT_EQ(front_end_windows[3].columns, 50);
    EXPECT_EQ(front_end_windows[4].rows, 7);
}

TEST_F(WindowSettings, RoundTripThroughMadeWindows) {
    write("[Term-2]\nVisible=1\nPositionFix=1\nNumCols=40\nNumRows=5\n");
    create_game_windows();
    graphics_wanted = 3;
    big_tile_pending = 1;
    sound_wanted = 1;
    wallpaper_setting = 1;
    wallpaper_path[0] = 0; // written as the default name
    // Saving takes the position from the window itself, so the test moves that and leaves
    // position_x and position_y alone.
    front_end_windows[0].window->x = 300;
    front_end_windows[0].window->y = 200;
    front_end_windows[5].visible = 1;
    front_end_windows[5].bizarre = 0;
    save_settings();

    EXPECT_EQ(saved("Dravund", "Graphics"), 3);
    EXPECT_EQ(saved("Dravund", "Bigtile"), 1);
    EXPECT_EQ(saved("Dravund", "Sound"), 1);
    EXPECT_EQ(saved("Dravund", "BackGround"), 1);
    EXPECT_EQ(saved("Dravund", "Gamma"), -999); // never written
    char name[64];
    profile_read_string(settings_file_path, "Dravund", "BackGroundBitmap", "", name, sizeof name);
    EXPECT_STREQ(name, "bg.bmp");

    // The windows go and the values are reset, so that what is found after the load comes from the
    // file.
    destroy_game_windows();
    graphics_wanted = 0;
    big_tile_pending = big_tile_mode = 0;
    sound_wanted = 0;
    set_window_defaults();
    load_settings();
    EXPECT_EQ(graphics_wanted, 3);
    EXPECT_EQ(big_tile_pending, 1);
    EXPECT_EQ(sound_wanted, 1);
    EXPECT_EQ(front_end_windows[0].position_x, 300);
    EXPECT_EQ(front_end_windows[0].position_y, 200);
    EXPECT_EQ(front_end_windows[2].visible, 1);
    EXPECT_EQ(front_end_windows[2].keep_on_top, 1);
    EXPECT_EQ(front_end_windows[2].columns, 40);
    EXPECT_EQ(front_end_windows[2].rows, 5);
    EXPECT_EQ(front_end_windows[5].visible, 1);
    EXPECT_EQ(front_end_windows[5].bizarre, 0);
    // The cell is the font's, as the windows were made.
    EXPECT_EQ(front_end_windows[1].cell_width, 8);
    EXPECT_EQ(front_end_windows[1].cell_height, 15);
}

TEST_F(WindowSettings, MainWindowWritesItsNormalSizeAndState) {
    create_game_windows();
    front_end_window& main = front_end_windows[0];
    // The size is the cells plus 2 pixels on both sides: 804 by 454 gives 100 columns and 30 rows,
    // and the maximised 964 by 604 gives 120 and 40. The normal size has to come first, as it is
    // the one to be remembered.
    headless_post_resize(main.window, 2 + 100 * 8 + 2, 2 + 30 * 15 + 2, window_state_restored);
    headless_post_resize(main.window, 2 + 120 * 8 + 2, 2 + 40 * 15 + 2, window_state_maximised);
    events_process_pending();
    EXPECT_EQ(main.columns, 120);
    // The terminal has 120 columns now, yet the file gets the size from before the window was
    // maximised, with the state in a key of its own.
    save_settings();
    EXPECT_EQ(saved("Term-0", "NumCols"), 100);
    EXPECT_EQ(saved("Term-0", "NumRows"), 30);
    EXPECT_EQ(saved("Term-0", "Maximized"), 1);
    EXPECT_EQ(saved("Term-0", "Visible"), -999);
    EXPECT_EQ(saved("Term-0", "PositionFix"), -999);
    EXPECT_EQ(saved("Term-1", "Maximized"), -999);
}

TEST_F(WindowSettings, KeysAreWrittenInTheirOrder) {
    create_game_windows();
    save_settings();
    std::string text = contents();
    size_t at = text.find("[Term-0]");
    ASSERT_NE(at, std::string::npos);
    // TileWid is 8 although FontWid is 0: the font keys keep what was asked for, and the tile keys
    // hold the cell the made window got from its font.
    std::string expected = "[Term-0]\nFont=ＭＳ ゴシック\nFontWid=0\nFontHgt=15\nFontWgt=0\nBizarre=1\n"
                           "TileWid=8\nTileHgt=15\nNumCols=80\nNumRows=24\nMaximized=0\n"
                           "PositionX=30\nPositionY=20\n";
    EXPECT_EQ(text.substr(at, expected.size()), expected);
    EXPECT_NE(text.find("[Term-7]\nVisible=0\nFont="), std::string::npos);
    EXPECT_NE(text.find("PositionY=0\nPositionFix=0\n"), std::string::npos); // Term-7 at (0, 0)
}

TEST_F(WindowSettings, WindowsNeverMadeAreNotWritten) {
    save_settings();
    std::string text = contents();
    EXPECT_NE(text.find("[Dravund]"), std::string::npos);
    EXPECT_EQ(text.find("[Term-"), std::string::npos);
}

// A settings file that cannot be written (its folder read-only, or gone) is
// not lost without a word: the player is told once, naming it.
TEST_F(WindowSettings, AFileThatCannotBeWrittenIsReportedOnce) {
    create_game_windows();
    // The folder ending in -none was not made, so the file cannot be created. The path is built in
    // a separate string because it starts with the text of the buffer it is then copied over.
    std::string unwritable = std::string(settings_file_path) + "-none/quorvelinth.INI";
    std::strcpy(settings_file_path, unwritable.c_str());
    EXPECT_FALSE(save_settings());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "設定ファイル'" + unwritable + "'に書き込めません。設定は保存されませんでした。");
}

// A FIFO under the settings file's name is neither waited on (the child's
// alarm would stop it) nor replaced: the defaults hold, and both ways say so.
TEST_F(WindowSettings, AFifoIsNeitherReadNorReplaced) {
    ASSERT_EQ(mkfifo(settings_file_path, 0644), 0);
    const std::string path = settings_file_path;
    // The body runs in a child process, so its windows and log do not reach this one. It expects
    // three log lines: from the load, from the second reading in create_game_windows() and, at
    // index 2, from the failed save. Code 43 or death by the alarm fails the test.
    EXPECT_EXIT(
        {
            alarm(10);
            load_settings();
            bool defaults = front_end_windows[0].font_spec.height == 15;
            bool refused = logged.size() == 1 && logged[0] == "'" + path + "'は通常のファイルではありません。";
            create_game_windows(); // reads the settings again
            bool kept = !save_settings() && profile_is_not_a_file(path.c_str()) && logged.size() == 3 &&
                        logged[2].find("に書き込めません。") != std::string::npos;
            std::_Exit(defaults && refused && kept ? 42 : 43);
        },
        ::testing::ExitedWithCode(42), "");
}

TEST_F(WindowSettings, LongFontNameIsCutWhole) {
    // 20 pairs: 40 bytes, cut to 31 at most without half a pair.
    std::string name;
    for (int i = 0; i < 20; i++) name += "ゴ";
    write("[Term-0]\nFont=" + name + "\n");
    create_game_windows();
    const front_end_window& main = front_end_windows[0];
    // The record keeps the full name and the cut applies to the face. Byte 31 would be part of a
    // character, so 30 remain, and the save writes that shorter face back, not font_name.
    EXPECT_EQ(std::string(main.font_name), name);
    EXPECT_EQ(std::strlen(main.font_spec.face), 30u);
    save_settings();
    char back[128];
    profile_read_string(settings_file_path, "Term-0", "Font", "", back, sizeof back);
    EXPECT_EQ(std::string(back), name.substr(0, 30));
}

} // namespace
