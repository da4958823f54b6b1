// A whole play session on the shipped data, run in a child process: the
// session never returns (the game ends the program through the quit hook),
// so each game is forked off the started test program. The child's keys
// come from a function that sees the game at each wait for a key; what the
// child reports at its end comes back through a pipe.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "game/play_session.h"
#include "lib/started_lib.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

// What a child says at its end.
struct session_report {
    int ended = 0;       // 1 through the quit hook, 2 when its keys ran out
    char quit_text[160]; // the quit's message, "" for none
    int depth, row, column, feature_under_player;
    int dead;
    uint32_t game_turn;
    int keys_used;
    int counters[8]; // what the key source counted for its test
    char last_screen[2048]; // the screen at the last wait for a key
};

// The key source: the next key for the wait, given how many keys came
// before; -1 when it has none left (the child then reports and ends).
using session_key_source = int (*)(int keys_used);

namespace session_child_detail {
inline int report_fd = -1;
inline int keys_used = 0;
inline session_key_source source = nullptr;
inline term_general_hook_fn window_hook = nullptr;
inline int (*counters)[8] = nullptr;
inline headless_window* screen = nullptr;
// Called at the end of every frame the child's main screen draws, when set.
inline void (*frame_watcher)(headless_window*) = nullptr;
inline std::string last_screen;

[[noreturn]] inline void send_report(int ended, const char* text) {
    session_report r{};
    r.ended = ended;
    copy_text_bounded(r.quit_text, text ? text : "", sizeof r.quit_text);
    r.depth = current_depth;
    r.row = player_row;
    r.column = player_col;
    r.feature_under_player = cave_rows[player_row] ? cave_rows[player_row][player_col].cell_feature : -1;
    r.dead = dead_flag;
    r.game_turn = game_turn;
    r.keys_used = keys_used;
    if (counters) std::memcpy(r.counters, *counters, sizeof r.counters);
    copy_text_bounded(r.last_screen, last_screen.c_str(), sizeof r.last_screen);
    if (write(report_fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) std::_Exit(3);
    std::_Exit(0);
}

inline void quit_with_report(const char* text) { send_report(1, text); }

inline int feed_key(int code, int value) {
    if (code == hook_frame_done && frame_watcher) frame_watcher(screen);
    if (code == hook_event && value) {
        last_screen = headless_screen(screen);
        const int key = source(keys_used);
        if (key < 0) send_report(2, nullptr);
        ++keys_used;
        term_push_key(static_cast<char>(key));
        return 0;
    }
    return window_hook(code, value);
}
} // namespace session_child_detail

// Runs the session (File -> New's unless session_new_game says) in a child
// with keys from the source; false with *why when the child crashed, hung past the alarm or sent no report.
// The game's clock stands still at clock_second, which seeds the game.
inline int64_t session_fixed_second = 0;
// What the child's session is asked for: 1 File -> New, 0 the character of
// savefile_path (File -> Open, a save file on the command line).
inline uint8_t session_new_game = 1;
// Run in the child just before its session, when set: what the program sets
// up before a game (signal handlers) or what a test imposes on it (limits).
inline void (*session_child_setup)() = nullptr;
inline int64_t session_fixed_clock() { return session_fixed_second; }

inline bool run_session_child(session_key_source source, int first_key, int64_t clock_second, int alarm_seconds,
                              int (*counters)[8], session_report* report, std::string* why) {
    started_lib::get();
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(static_cast<unsigned>(alarm_seconds));
        using namespace session_child_detail;
        report_fd = fds[1];
        keys_used = first_key;
        session_child_detail::source = source;
        session_child_detail::counters = counters;
        screen = headless_open(80, 24);
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        window_hook = screen->term.general_hook;
        screen->term.general_hook = feed_key;
        game_under_way = 0;
        screen_borrowed = 0;
        clear_message_log();
        session_fixed_second = clock_second;
        session_clock = session_fixed_clock;
        quit_hook = quit_with_report;
        if (session_child_setup) session_child_setup();
        run_game_session(session_new_game);
        send_report(1, "the session returned");
    }
    close(fds[1]);
    session_report r{};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof r)) {
        const ssize_t n = read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n <= 0) break;
        got += n;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        *why = WTERMSIG(status) == SIGALRM ? "the game hung" : "the game crashed with signal " +
                                                                   std::to_string(WTERMSIG(status));
        return false;
    }
    if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = "the game ended without its report (status " + std::to_string(status) + ")";
        return false;
    }
    *report = r;
    return true;
}
