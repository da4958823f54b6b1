// The interrupt and crash signals: the count of interrupts that the key
// reader resets, the bell, the warning, the fifth killing the character with
// its end of game, the ends at once with nothing to lose, and the emergency
// save of a crash.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "game/signal_handlers.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"

namespace {

struct Signals : ::testing::Test {
    saved_globals kept{game_under_way, save_is_current, interrupt_count, dead_flag, playing_flag, player,
                       died_from, emergency_save_flag, quit_hook, key_wait_hook};
    headless_scope window{80, 24};

    void SetUp() override {
        game_under_way = 1;
        save_is_current = 0;
        interrupt_count = 0;
        dead_flag = 0;
        playing_flag = 1;
        player.skip_more_prompts = 1;
        act_on_pending_signals(); // nothing left over from another test
        interrupt_count = 0;
    }
    void TearDown() override {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGSEGV, SIG_DFL);
        std::signal(SIGFPE, SIG_DFL);
        std::signal(SIGILL, SIG_DFL);
    }

    void interrupt() {
        quit_signal_handler(SIGINT);
        act_on_pending_signals();
    }
};

headless_window* crashed_window = nullptr;

// The state the end of the game met, written where the death test reads it.
void report_end(const char* text) {
    std::fprintf(stderr, "dead=%d leaving=%d playing=%d emergency=%d cause=%s quit=%s\n", dead_flag, player.leaving,
                 playing_flag, emergency_save_flag,
                 std::strcmp(died_from, "強制終了中") == 0     ? "forced"
                 : std::strcmp(died_from, "(緊急セーブ)") == 0 ? "emergency"
                                                               : "other",
                 !text ? "none" : std::strcmp(text, "強制終了") == 0 ? "forced" : std::strcmp(text, "ソフトのバグ") == 0 ? "bug" : "other");
}

TEST_F(Signals, OneDoesNothingTheNextRingAndTheFourthWarns) {
    struct { int bells; bool warned; } after[] = {{0, false}, {1, false}, {2, false}, {3, true}};
    const int bells = window->bell_count;
    for (int n = 0; n < 4; ++n) {
        interrupt();
        EXPECT_EQ(interrupt_count, n + 1);
        EXPECT_EQ(window->bell_count - bells, after[n].bells) << n + 1;
        EXPECT_EQ(headless_row(window, 0) == "熟慮の上の自殺！", after[n].warned) << n + 1;
    }
    EXPECT_EQ(dead_flag, 0);
}

TEST_F(Signals, TheFifthKillsTheCharacterAndEndsTheGame) {
    EXPECT_EXIT(
        {
            headless_type(window, std::string(200, '\x1b'));
            quit_hook = report_end;
            for (int n = 0; n < 5; ++n) interrupt();
        },
        ::testing::ExitedWithCode(255), "dead=1 leaving=1 playing=0 emergency=0 cause=forced quit=forced");
}

TEST_F(Signals, WaitingForAKeyStartsTheCountAgain) {
    install_signal_handlers();
    for (int n = 0; n < 3; ++n) std::raise(SIGINT); // the real signal, recorded by the handler
    EXPECT_EQ(interrupt_count, 0);                  // nothing is done where the signal lands
    act_on_pending_signals();
    EXPECT_EQ(interrupt_count, 3);
    headless_type(window, "x");
    EXPECT_EQ(wait_key(), 'x');
    EXPECT_EQ(interrupt_count, 0);
    interrupt();
    EXPECT_EQ(interrupt_count, 1);
}

TEST_F(Signals, NothingToLoseEndsAtOnce) {
    game_under_way = 0;
    EXPECT_EXIT(quit_signal_handler(SIGINT), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(crash_signal_handler(SIGTERM), ::testing::ExitedWithCode(0), "");
    // A fault is never passed off as a clean end.
    EXPECT_EXIT(crash_signal_handler(SIGFPE), ::testing::KilledBySignal(SIGFPE), "");
    game_under_way = 1;
    save_is_current = 1;
    EXPECT_EXIT(quit_signal_handler(SIGINT), ::testing::ExitedWithCode(0), "");
}

TEST_F(Signals, ACrashWritesTheEmergencySave) {
    EXPECT_EXIT(
        {
            quit_hook = report_end;
            crash_signal_handler(SIGSEGV);
        },
        ::testing::ExitedWithCode(255), "emergency=1 cause=emergency quit=bug");
    // The save writer is not there yet, so the bottom row tells of the failure.
    crashed_window = window;
    EXPECT_EXIT(
        {
            quit_hook = [](const char*) {
                const std::string bottom = headless_row(crashed_window, 23);
                const bool told = bottom.find("恐ろしいソフトのバグが飛びかかってきた！") == 0 &&
                                  bottom.find("緊急セーブ失敗！") != std::string::npos;
                std::fprintf(stderr, "told=%d\n", told);
            };
            crash_signal_handler(SIGSEGV);
        },
        ::testing::ExitedWithCode(255), "told=1");
}

// The save is made as for a crash, but a termination is what its sender asked
// for: the quit has no text for a box and the status is 0.
TEST_F(Signals, ATerminationWaitsForTheSafePointAndEndsQuietly) {
    crash_signal_handler(SIGTERM);
    EXPECT_EQ(pending_termination_signal, SIGTERM);
    EXPECT_EXIT(
        {
            quit_hook = report_end;
            act_on_pending_signals();
        },
        ::testing::ExitedWithCode(0), "emergency=1 cause=emergency quit=none");
    pending_termination_signal = 0;
}

}  // namespace
