// Quitting a game through the whole session: a save-and-quit whose save
// fails (a file-size limit, a save folder the player may not write) says so
// and goes back to play, and quits without the save only when the player
// agrees; a termination request during play saves the game and ends the
// program quietly.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/info_init.h"
#include "foundation/paths.h"
#include "game/game_state.h"
#include "game/signal_handlers.h"
#include "lib/session_child.h"
#include "persist/save_state.h"
#include "support/ordinary_user.h"

namespace {

namespace fs = std::filesystem;

// Birth: a male Dwarf Warrior named Quitter, as the other session tests make one.
const std::string birth_keys = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Quitter\r" + "\r" + " ";
const char* const failed_save_question = "セーブに失敗しました。セーブせずに終了しますか?";

// A save file is far longer than this; the files birth writes are not.
constexpr rlim_t small_file_limit = 2048;

struct quit_case {
    const char* what;
    char quit_key;          // Ctrl-X, or the key the desktop's Exit and close box put first
    bool file_size_limit;   // lifted once the question is answered no
    bool read_only_folder;  // the save folder is root's and the game runs as another user
    const char* answers;    // to the question, in turn
    bool saved;             // a save file at the end
    int questions, commands; // how often the question came, how many commands were read
};

const quit_case* plan = nullptr;
int counters[8];

void lift_file_size_limit() {
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The program's own signal handlers, and what the case imposes on the game.
void set_up_child() {
    install_signal_handlers();
    if (plan && plan->file_size_limit) {
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = small_file_limit;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (plan && plan->read_only_folder) run_as_ordinary_user(started_lib::get().tree.root());
}

// counters[0]: questions seen, counters[1]: commands read.
int quit_keys(int used) {
    if (used < static_cast<int>(birth_keys.size())) return static_cast<uint8_t>(birth_keys[used]);
    if (session_child_detail::last_screen.find(failed_save_question) != std::string::npos) {
        const char answer = plan->answers[counters[0]];
        if (!answer) return -1;
        ++counters[0];
        if (answer == 'n' && plan->file_size_limit) lift_file_size_limit();
        return static_cast<uint8_t>(answer);
    }
    if (!awaiting_command) return 27;
    if (++counters[1] > 5) return -1;
    return static_cast<uint8_t>(plan->quit_key);
}

class QuitSession : public testing::Test {
protected:
    fs::path save;

    void SetUp() override {
        started_lib::get();
        // The session reads the vault file through its cache: written here,
        // where nothing stops the write.
        ASSERT_EQ(init_vault_info(), 0);
        save = fs::path(save_dir) / "Quitter";
        fs::remove(save);
        savefile_path[0] = savefile_name[0] = '\0';
        session_new_game = 1;
        session_child_setup = set_up_child;
    }
    void TearDown() override {
        session_child_setup = nullptr;
        plan = nullptr;
        fs::remove(save);
        savefile_path[0] = savefile_name[0] = '\0';
    }
};

TEST_F(QuitSession, AFailedSaveOnQuitGoesBackToPlayUnlessThePlayerQuitsWithoutIt) {
    const quit_case cases[] = {
        {"Ctrl-X over the file-size limit, no, then Ctrl-X once there is room", 0x18, true, false, "n", true, 1, 2},
        {"the Exit key with a read-only save folder, no, then yes", char(0xFC), false, true, "ny", false, 2, 2},
        {"Ctrl-X with a read-only save folder, yes at once", 0x18, false, true, "y", false, 1, 1},
    };
    for (const quit_case& c : cases) {
        SCOPED_TRACE(c.what);
        plan = &c;
        std::memset(counters, 0, sizeof counters);
        fs::remove(save);
        session_report report{};
        std::string why;
        if (!run_session_child(quit_keys, 0, 1700000900, 120, &counters, &report, &why)) {
            ADD_FAILURE() << why;
            continue;
        }
        EXPECT_EQ(report.ended, 1) << report.last_screen;
        EXPECT_STREQ(report.quit_text, "");
        EXPECT_EQ(report.counters[0], c.questions) << "how often the failed save was told and asked about";
        EXPECT_EQ(report.counters[1], c.commands) << "how many commands were read: play went on after each no";
        EXPECT_EQ(fs::exists(save), c.saved);
        const std::string last = report.last_screen;
        EXPECT_NE(last.find("リターンキーか ESC キーを押して下さい。"), std::string::npos) << last;
        // Quitting without the save tries no other at the end.
        EXPECT_EQ(last.find(c.saved ? "ゲームをセーブしています... 失敗！" : "ゲームをセーブしています..."),
                  std::string::npos)
            << last;
    }
}

// At the first command the program is told to terminate.
int terminate_at_first_command(int used) {
    if (used < static_cast<int>(birth_keys.size())) return static_cast<uint8_t>(birth_keys[used]);
    if (!awaiting_command) return 27;
    if (counters[1]++) return -1;
    kill(getpid(), SIGTERM);
    return 'C';
}

TEST_F(QuitSession, ATerminationDuringPlaySavesTheGameAndEndsWithoutABox) {
    std::memset(counters, 0, sizeof counters);
    session_report report{};
    std::string why;
    ASSERT_TRUE(run_session_child(terminate_at_first_command, 0, 1700001000, 120, &counters, &report, &why)) << why;
    EXPECT_EQ(report.ended, 1) << "the program ended through the quit, before its next key";
    EXPECT_STREQ(report.quit_text, "") << "no message for a box: a termination is no bug";
    EXPECT_EQ(report.counters[1], 1);
    EXPECT_TRUE(fs::exists(save)) << "the emergency save";
}

} // namespace
