#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/pref_file.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/menu_commands.h"
#include "frontend/program_start.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "platform/headless/headless_platform.h"
#include "platform/profile_file.h"
#include "support/temp_tree.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> logged;
void capture_log(const char* text) { logged.push_back(text ? text : ""); }
// In a child that ends the program, what it would have shown.
void log_to_stderr(const char* text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

constexpr const char* lib_folders[] = {"apex", "bone", "data", "edit", "file", "help",
                                       "info", "pref", "save", "user", "xtra", "script"};

// A folder with the program's name in it and a lib tree beside it that has
// every folder the start checks, the news file and the xtra folders.
class LibTree : public ::testing::Test {
protected:
    temp_tree tree;
    fs::path root, program, lib;
    void SetUp() override {
        root = tree.root();
        program = root / "quorvelinth";
        lib = root / "lib";
        for (const char* folder : lib_folders) fs::create_directories(lib / folder);
        for (const char* folder : {"graf", "sound", "music", "help"}) fs::create_directories(lib / "xtra" / folder);
        std::FILE* f = std::fopen((lib / "file" / "news_j.txt").c_str(), "w");
        std::fputs("news\n", f);
        std::fclose(f);
        headless_reset();
        logged.clear();
    }
    void TearDown() override {
        log_hook = nullptr;
        quit_hook = nullptr;
    }
    std::string dir(const char* name) const { return (lib / name).string(); }
};

TEST_F(LibTree, PathsComeFromTheProgramsPlace) {
    set_up_lib_paths(program.c_str());
    EXPECT_EQ(std::string(settings_file_path), program.string() + ".INI");
    EXPECT_EQ(std::string(lib_dir), lib.string() + "/");
    EXPECT_EQ(std::string(apex_dir), dir("apex"));
    EXPECT_EQ(std::string(graf_dir), dir("xtra/graf"));
    EXPECT_EQ(std::string(sound_dir), dir("xtra/sound"));
    EXPECT_EQ(std::string(music_dir), dir("xtra/music"));
    EXPECT_EQ(std::string(xtra_help_dir), dir("xtra/help"));
}

TEST_F(LibTree, FoldersThatAreNotCheckedMayBeMissing) {
    fs::remove_all(lib / "script");
    fs::remove_all(lib / "xtra" / "help");
    set_up_lib_paths(program.c_str());
    EXPECT_EQ(std::string(xtra_help_dir), dir("xtra/help"));
}

struct missing_case {
    std::vector<const char*> removed; // under lib
    const char* reported;             // the path in the message, under the tree
};

// The first missing folder in the checking order is reported.
const missing_case missing_cases[] = {
    {{""}, "lib/"},
    {{"apex"}, "lib/apex"},
    {{"help", "edit"}, "lib/edit"},
    {{"xtra/graf"}, "lib/xtra/graf"},
    {{"xtra/music", "xtra/sound"}, "lib/xtra/sound"},
    {{"user", "xtra"}, "lib/user"},
};

TEST_F(LibTree, AMissingFolderEndsTheStartWithItsName) {
    log_hook = early_warning_box;
    quit_hook = early_error_exit;
    for (const missing_case& c : missing_cases) {
        SCOPED_TRACE(c.reported);
        fs::path victim = root / "victim";
        std::error_code ec;
        fs::remove_all(victim, ec);
        fs::create_directories(victim);
        fs::copy(lib, victim / "lib", fs::copy_options::recursive);
        for (const char* r : c.removed) fs::remove_all(r[0] ? victim / "lib" / r : victim / "lib");
        std::string prog = (victim / "quorvelinth").string();
        // Standard error has the message in UTF-8; the path is ASCII.
        std::string expected = "\\[" + (victim / c.reported).string() + "\\]";
        EXPECT_EXIT(set_up_lib_paths(prog.c_str()), ::testing::ExitedWithCode(1), expected);
    }
}

TEST_F(LibTree, AMissingNewsFileIsReported) {
    quit_hook = early_error_exit;
    fs::remove(lib / "file" / "news_j.txt");
    fs::create_directories(lib / "file" / "news_j.txt"); // a folder is no file
    EXPECT_EXIT(set_up_lib_paths(program.c_str()), ::testing::ExitedWithCode(1),
                "\\[" + (lib / "file" / "news_j.txt").string() + "\\]");
}

// The text a quit was asked to show, checked inside a death test.
std::string expected_quit;
void checking_quit(const char* text) { std::_Exit(text && expected_quit == text ? 42 : 43); }

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// However long the program's path, its own lib tree is used, never the one in
// the current folder (the tests run beside build/lib); a path the game's
// 1024-byte paths cannot hold, or none at all, stops with a clear report.
TEST_F(LibTree, TheProgramsOwnTreeWhateverItsPathsLength) {
    fs::path deep = root;
    for (int i = 0; i < 3; i++) deep /= std::string(200, char('a' + i));
    fs::create_directories(deep);
    fs::copy(lib, deep / "lib", fs::copy_options::recursive);
    std::string program_there = (deep / "quorvelinth").string();
    ASSERT_GT(program_there.size(), 600u);
    set_up_lib_paths(program_there.c_str());
    EXPECT_EQ(std::string(lib_dir), (deep / "lib").string() + "/");
    EXPECT_EQ(std::string(settings_file_path), program_there + ".INI");

    quit_hook = checking_quit;
    expected_quit = "プログラムの場所がわかりません。";
    EXPECT_EXIT(set_up_lib_paths(""), ::testing::ExitedWithCode(42), "");
    EXPECT_EXIT(set_up_lib_paths("quorvelinth"), ::testing::ExitedWithCode(42), "");
    std::string too_long = (deep / std::string(200, 'z') / "quorvelinth").string();
    expected_quit = "プログラムのフォルダのパスが長すぎます(767バイトまで): [" + too_long + "]";
    EXPECT_EXIT(set_up_lib_paths(too_long.c_str()), ::testing::ExitedWithCode(42), "");
}

// Paths and arguments come from the desktop in UTF-8 and show as the game's
// text; a byte that is no character shows as '?' and hides nothing after it.
TEST_F(LibTree, PathsInMessagesShowAsTheGamesText) {
    fs::path japanese = root / utf8(u8"日本語 フォルダ");
    fs::create_directories(japanese);
    fs::copy(lib, japanese / "lib", fs::copy_options::recursive);
    fs::remove_all(japanese / "lib" / "edit");
    quit_hook = checking_quit;
    expected_quit = "必要なディレクトリ[" + root.string() + "/日本語 フォルダ/lib/edit]が見あたりません。";
    EXPECT_EXIT(set_up_lib_paths((japanese / "quorvelinth").c_str()), ::testing::ExitedWithCode(42), "");

    expected_quit = "必要なファイル[?]が見あたりません。";
    EXPECT_EXIT(require_file("\x81"), ::testing::ExitedWithCode(42), "");
    expected_quit = "必要なファイル[" + root.string() + "/日本語 フォルダ/セーブ]が見あたりません。";
    EXPECT_EXIT(interpret_command_line((japanese / utf8(u8"セーブ")).c_str()), ::testing::ExitedWithCode(42), "");
    // A FIFO is no save file, and is not opened to find that out.
    std::string fifo = (root / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    expected_quit = "必要なファイル[" + fifo + "]が見あたりません。";
    EXPECT_EXIT(require_file(fifo.c_str()), ::testing::ExitedWithCode(42), "");
}

TEST_F(LibTree, DirectoryTests) {
    EXPECT_TRUE(directory_exists(lib.c_str()));
    EXPECT_TRUE(directory_exists((lib.string() + "/").c_str()));
    EXPECT_FALSE(directory_exists((lib / "file" / "news_j.txt").c_str()));
    EXPECT_FALSE(directory_exists((lib / "none").c_str()));
    EXPECT_FALSE(directory_exists(""));
}

TEST_F(LibTree, CommandLine) {
    set_up_lib_paths(program.c_str());
    log_hook = capture_log;
    quit_hook = early_error_exit;

    interpret_command_line("");
    EXPECT_TRUE(logged.empty());

    // A switch letter in either case, its argument right after it, blanks
    // included. A movie that is not there is named, a watch or a broadcast
    // without its settings file cannot connect; each then ends the program.
    log_hook = log_to_stderr;
    EXPECT_EXIT(interpret_command_line("-X movie"), ::testing::ExitedWithCode(0), "/user/ movie\\]");
    EXPECT_EXIT(interpret_command_line("-xrun.dvm"), ::testing::ExitedWithCode(0), "/user/run.dvm\\]");
    // A movie that is there, named with or without the ".dvm" that the
    // recording's prompt offers, starts the replay's session, which ends
    // here for want of a main window.
    std::fclose(std::fopen((lib / "user" / "film.dvm").c_str(), "w"));
    EXPECT_EXIT(interpret_command_line("-xfilm"), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(interpret_command_line("-xfilm.dvm"), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(interpret_command_line("-clocalhost"), ::testing::ExitedWithCode(0), "connect fail");
    EXPECT_EXIT(interpret_command_line("-Pserver"), ::testing::ExitedWithCode(0), "connect fail");
    log_hook = capture_log;

    // An existing save file starts the session that loads it; here it ends
    // the program at once, since there is no main window to play in.
    std::string save = (lib / "save" / "someone").string();
    std::fclose(std::fopen(save.c_str(), "w"));
    EXPECT_EXIT(interpret_command_line(save.c_str()), ::testing::ExitedWithCode(1), "");

    // A switch without its argument is a save file name, which is missing.
    EXPECT_EXIT(interpret_command_line("-p"), ::testing::ExitedWithCode(1), "\\[-p\\]");
    EXPECT_EXIT(interpret_command_line((lib / "save").c_str()), ::testing::ExitedWithCode(1), "");
}

// Every save writes "<save>.new" beside the file first: a save named so
// long that this has no room is refused before it is played, saying why.
TEST_F(LibTree, ASaveNameWithoutRoomForItsCopiesIsRefused) {
    set_up_lib_paths(program.c_str());
    quit_hook = checking_quit;
    for (size_t length : {size_t(252), size_t(255)}) {
        const std::string save = (lib / "save" / std::string(length, 's')).string();
        std::fclose(std::fopen(save.c_str(), "w"));
        expected_quit = "セーブファイル[" + save + "]は名前が長すぎます(" + std::to_string(length) +
                        "バイト)。セーブのたびに名前に「.new」を付けた写しを作るので、"
                        "この名前ではセーブできません(名前は251バイトまで)。";
        EXPECT_EXIT(interpret_command_line(save.c_str()), ::testing::ExitedWithCode(42), "") << length;
    }
    // The longest name that leaves the room goes on to the session, which
    // here has no window to play in.
    const std::string save = (lib / "save" / std::string(251, 's')).string();
    std::fclose(std::fopen(save.c_str(), "w"));
    expected_quit = "メイン・ウィンドウが存在しません";
    EXPECT_EXIT(interpret_command_line(save.c_str()), ::testing::ExitedWithCode(42), "");
}

TEST_F(LibTree, WarningsShowAsBoxes) {
    early_warning_box("注意");
    early_warning_box(nullptr);
    ASSERT_EQ(headless_message_boxes.size(), 1u);
    EXPECT_EQ(headless_message_boxes[0].caption, "警告！");
    EXPECT_EQ(headless_message_boxes[0].text, "注意");
    EXPECT_EQ(headless_message_boxes[0].owner, nullptr);
    EXPECT_EXIT(early_error_exit(nullptr), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(early_error_exit("致命的"), ::testing::ExitedWithCode(1), "");
}

// The whole start on the tests' small lib tree, in a child process (start-up
// fills the game's tables once per process). The child checks what it can see
// and ends through the way given; exit status 3 marks a failed check.
#define check(ok) check_at((ok), __LINE__)

class WholeStart : public ::testing::Test {
protected:
    temp_tree tree;
    fs::path root, program;
    void SetUp() override {
        root = tree.root();
        program = root / "quorvelinth";
        tree.copy("lib", QV_FIXTURE_DIR "/startup_lib");
        for (const char* folder : {"graf", "sound", "music"}) fs::create_directories(root / "lib" / "xtra" / folder);
        headless_reset();
    }
    static void check_at(bool ok, int line) {
        if (ok) return;
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::_Exit(3);
    }
    std::string settings() const { return program.string() + ".INI"; }
};

TEST_F(WholeStart, ReachesThePromptAndQuitsThroughTheMenu) {
    auto run = [this] {
        start_front_end(program.c_str(), "");
        check(initialisation_done == 1 && game_started == 0);
        check(log_hook == warn_box_over_main_window && quit_hook == shut_down_front_end);
        check(std::strcmp(system_name, "win") == 0 && std::strcmp(keyboard_name, "0") == 0);
        const term_record* t = window_terms[0];
        check(t == current_term);
        std::string row(t->current_plane->char_rows[23], size_t(t->width));
        check(row.substr(0, 8) == std::string(8, ' '));
        check(row.compare(8, std::strlen(idle_prompt), idle_prompt) == 0);
        check(t->current_plane->attr_rows[23][8] == 1);
        check(std::string(t->current_plane->char_rows[1], size_t(t->width)).find("試験") != std::string::npos); // the news
        check(headless_message_boxes.empty());
        check(!fs::exists(settings()));
        headless_menu_choose(front_end_windows[0].window, menu_exit);
        std::_Exit(4); // the menu's exit never returns
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(profile_read_int(settings().c_str(), "Term-0", "NumRows", -1), 24);
}

TEST_F(WholeStart, TheCloseBoxEndsTheIdleProgram) {
    auto run = [this] {
        start_front_end(program.c_str(), "");
        headless_post_close(front_end_windows[0].window);
        events_process_pending();
        std::_Exit(4);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(settings()));
}

// Logging off at the idle prompt only keeps the window settings.
TEST_F(WholeStart, TheSessionEndAtTheIdlePromptEndsTheProgram) {
    auto run = [this] {
        start_front_end(program.c_str(), "");
        headless_post_session_end(front_end_windows[0].window);
        events_process_pending();
        std::_Exit(4);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(settings()));
    for (const auto& entry : fs::directory_iterator(root / "lib" / "save"))
        EXPECT_EQ(entry.path().filename(), ".gitignore") << "nothing saved";
}

TEST_F(WholeStart, AWantedWallpaperIsTurnedOffWithAWarning) {
    profile_write_int(settings().c_str(), "Dravund", "BackGround", 1);
    auto run = [this] {
        start_front_end(program.c_str(), "");
        check(headless_message_boxes.size() == 1);
        check(headless_message_boxes[0].caption == "警告！");
        check(headless_message_boxes[0].text == "壁紙用ビットマップ 'bg.bmp' を読み込めません。(ファイルを開けません)");
        check(headless_message_boxes[0].owner == nullptr); // before the hooks change
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(WholeStart, AFailingStepEndsWithABoxOverTheMainWindow) {
    fs::remove(root / "lib" / "edit" / "k_info.txt");
    auto run = [this] { start_front_end(program.c_str(), ""); };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "k_info");
    // The settings are written on that way out too.
    EXPECT_TRUE(fs::exists(settings()));
}

} // namespace
