// What the two harnesses of the relay's receiving side share: a main
// terminal of 80 x 24 whose hooks draw nothing, and a clock that each pause
// of the view moves on by a minute, so that every frame comes due after one
// pause whatever its stamp says.
#pragma once
#include <cstdint>

#include "foundation/term.h"
#include "frontend/relay.h"

namespace relay_view {

inline term_record terminal;
inline int64_t clock_ms = 0;

inline int64_t milliseconds() { return clock_ms; }

inline int general(int code, int value) {
    if (code == hook_delay && value > 0) clock_ms += 60000;
    return 0;
}
inline int draws_nothing(int, int, int) { return 0; }
inline int writes_nothing(int, int, int, uint8_t, const char*) { return 0; }
inline int moves_nothing(int, int) { return 0; }

inline void prepare() {
    term_prepare(&terminal, 80, 24, 64);
    term_hook_set hooks{};
    hooks.general_hook = general;
    hooks.wipe_hook = draws_nothing;
    hooks.text_hook = writes_nothing;
    hooks.cursor_hook = moves_nothing;
    hooks.big_cursor_hook = moves_nothing;
    term_install_hooks(&terminal, hooks);
    window_terms[0] = &terminal;
    term_make_current(&terminal);
    relay_milliseconds = milliseconds;
}

// After a run: what it left checked, and the view back at its size.
inline void check_and_reset() {
    if (relay_ring_fill >= relay_ring_size || relay_ring_read >= relay_ring_size ||
        relay_ring_write >= relay_ring_size || current_term != &terminal)
        __builtin_trap();
    show_relay_failure();
    term_change_size(80, 24);
}

} // namespace relay_view
