// A headless main window with the key, keymap, macro and repeat state reset,
// for the tests of the prompts, the command menu and the command reader.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/command_reader.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_key_tables.h"
#include "world/level_state.h"

// Takes the pointer by reference so the slot itself becomes null, and a second call cannot free
// the same string again.
inline void free_owned_text(char*& p) {
    free_string(p);
    p = nullptr;
}

// Runs both before and after each test, so state left by one test's keys or keymaps cannot reach
// the next.
inline void reset_reader_state() {
    release_key_tables();
    macro_key_buffer[0] = '\0';
    pending_keymap_keys = nullptr;
    macro_in_progress = trigger_in_progress = 0;
    discard_pending_keys = key_raw_mode = key_scan_mode = awaiting_command_key = 0;
    repeat_queue = repeat_queue_record{};
    command_code = command_count_typed = command_direction = queued_command = 0;
    message_on_top_line = 0;
    message_column = 0;
    player = player_record{};
    player_row = player_col = 0;
    panel_top_row = panel_left_column = 0;
}

struct ReaderTest : ::testing::Test {
    // Built before SetUp and destroyed after TearDown, so the terminal outlives the pointer to it
    // in window_terms.
    headless_scope win{80, 24};

    void SetUp() override {
        reset_reader_state();
        window_terms[0] = &win->term;
        ring_bell = 1;
        use_color = 1;
        quick_messages = 1;
        auto_more = 0;
        rogue_like_commands = 0;
        command_menu = 1;
        numpad_as_cursorkey = 1;
    }
    void TearDown() override {
        reset_reader_state();
        // Cleared while win still exists; otherwise the global would dangle once the fixture is
        // destroyed.
        window_terms[0] = nullptr;
        // Back to the defaults the other tests expect.
        ring_bell = 0;
        auto_more = 0;
        rogue_like_commands = 1;
        command_menu = 1;
        numpad_as_cursorkey = 1;
    }

    void type(const std::string& keys) { headless_type(win, keys); }
    // Frees the slot's old text before duplicating the new one, so action must not point into the
    // text being replaced.
    void set_keymap(int keyset, uint8_t key, const char* action) {
        free_owned_text(keymap_tables[keyset][key]);
        keymap_tables[keyset][key] = duplicate_string(action);
    }
    std::string row(int y) {
        // Refresh first, so that output still pending is in the row that is read.
        term_refresh();
        return headless_row(win, y);
    }
    // Every text the hooks drew, in order: what a prompt showed while it waited.
    std::string drawn_texts() {
        std::string s;
        for (const headless_call& c : win->calls) {
            // The bar marks where each call ended: calls drawing "ab" and "cd" give "ab|cd|".
            if (c.kind == headless_call_kind::text) s += c.bytes + "|";
        }
        return s;
    }
    // Also finds text that was later overwritten, unlike row(). Text split over two calls matches
    // only with the bar included: "ab|cd", not "abcd".
    bool drew(const std::string& text) { return drawn_texts().find(text) != std::string::npos; }
    int keys_left() const { return int(headless_script_left(win)); }
};
