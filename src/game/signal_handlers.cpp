#include "game/signal_handlers.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "persist/character_save.h"
#include "persist/game_end.h"
#include "persist/play_record.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"

volatile sig_atomic_t interrupts_received = 0;
volatile sig_atomic_t pending_termination_signal = 0;

namespace {

constexpr uint8_t crash_colour = 4;
constexpr int crash_message_column = 45;

// Only the handler counts interrupts in and only the game counts them
// out, so neither can lose one to the other.
sig_atomic_t interrupts_handled = 0;

// Set while the emergency save of a fault is written.
volatile sig_atomic_t crash_save_running = 0;

bool nothing_to_lose() { return !game_under_way || save_is_current; }

void forget_light_and_view() {
    forget_set(player_light_rows, player_light_cols, &player_light_count, grid_lit_by_player, false);
    forget_set(view_rows, view_cols, &view_count, grid_in_view, false);
    forget_set(monster_light_rows, monster_light_cols, &monster_light_count, grid_lit_by_monster, false);
}

[[noreturn]] void end_by_force(const char* cause, bool kill) {
    set_died_from(cause, false);
    forget_light_and_view();
    if (kill) {
        playing_flag = 0;
        dead_flag = 1;
        player.leaving = 1;
    }
    finish_game();
    quit_with_message("強制終了");
}

void act_on_interrupt() {
    ++interrupt_count;
    if (dead_flag) end_by_force("強制終了", false);
    if (interrupt_count >= 5) end_by_force("強制終了中", true);
    if (interrupt_count == 4) {
        term_send_request(hook_bell, 0);
        term_erase_cells(0, 0, 255);
        if (current_term && current_term->width && current_term->height)
            term_put_string_at(0, 0, -1, 1, "熟慮の上の自殺！");
        term_refresh();
    } else if (interrupt_count >= 2) {
        term_send_request(hook_bell, 0);
    }
}

bool term_is_wide() { return current_term && current_term->width > crash_message_column; }

// A fault ends with the quit's report of the bug; a termination request is
// what its sender asked for, so once the game is saved the program ends as
// any quit does, with nothing to answer and a clean status.
[[noreturn]] void save_in_emergency(bool fault) {
    forget_light_and_view();
    if (current_term && current_term->height) {
        const int bottom = current_term->height - 1;
        term_erase_cells(0, bottom, 255);
        if (current_term->width)
            term_put_string_at(0, bottom, -1, crash_colour, "恐ろしいソフトのバグが飛びかかってきた！");
        if (term_is_wide()) term_put_string_at(crash_message_column, bottom, -1, crash_colour, "緊急セーブ...");
    }
    if (take_notes) log_session_event(5);
    term_refresh();
    emergency_save_flag = 1;
    set_died_from("(緊急セーブ)", false);
    const bool saved = save_character();
    if (term_is_wide() && current_term->height) {
        term_put_string_at(crash_message_column, current_term->height - 1, -1, crash_colour,
                           saved ? "緊急セーブ成功！" : "緊急セーブ失敗！");
        term_refresh();
    }
    quit_with_message(fault ? "ソフトのバグ" : nullptr);
}

// Keeps the key reader's idea of the safe point: the counts are taken in
// before it resets them.
void check_signals_before_waiting() { act_on_pending_signals(); }

} // namespace

void quit_signal_handler(int signal_number) {
    std::signal(signal_number, SIG_IGN);
    // The quit hook shuts the desktop's windows down, which is no work for
    // a signal handler; with nothing to save the process simply ends.
    if (nothing_to_lose()) _exit(0);
    interrupts_received = interrupts_received + 1;
    std::signal(signal_number, quit_signal_handler);
}

void crash_signal_handler(int signal_number) {
    std::signal(signal_number, SIG_IGN);
    if (nothing_to_lose()) {
        if (signal_number == SIGTERM) _exit(0);
        // A fault with nothing to save still ends as the fault it is, not
        // as a run that went well: the signal goes on to its default action
        // once this handler returns.
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
        return;
    }
    if (signal_number == SIGTERM) {
        pending_termination_signal = signal_number;
        std::signal(signal_number, crash_signal_handler);
        return;
    }
    // A fault cannot be resumed: the save is written here. Another fault
    // while it is written ends the process at once.
    if (crash_save_running) _exit(1);
    crash_save_running = 1;
    save_in_emergency(true);
}

void install_signal_handlers() {
    std::signal(SIGINT, quit_signal_handler);
    std::signal(SIGFPE, crash_signal_handler);
    std::signal(SIGILL, crash_signal_handler);
    std::signal(SIGSEGV, crash_signal_handler);
    std::signal(SIGTERM, crash_signal_handler);
    // A write past the file-size limit then fails as any failed write does,
    // rather than killing the program half-way through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    key_wait_hook = check_signals_before_waiting;
    term_wait_hook = act_on_pending_signals;
}

void act_on_pending_signals() {
    if (pending_termination_signal) {
        pending_termination_signal = 0;
        save_in_emergency(false);
    }
    while (interrupts_handled != interrupts_received) {
        ++interrupts_handled;
        act_on_interrupt();
    }
}
