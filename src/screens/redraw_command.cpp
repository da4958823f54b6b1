/*
 * Marks everything as pending and applies it, then repaints each window terminal. The flags are
 * set before the work is applied, so the repaint shows recomputed contents.
 */
#include "screens/redraw_command.h"

#include "foundation/term.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/subwindows.h"

namespace {

constexpr int request_react = 10;
constexpr uint32_t every_recalculation = 0x1730073;
constexpr uint32_t every_screen_part = 0xF000400;
constexpr uint32_t every_subwindow = 0x17DF;

} // namespace

void redraw_all_terms() {
    term_send_request(request_react, 0);
    player.notice_flags |= notice_combine | notice_reorder;
    player.update_flags |= every_recalculation;
    player.redraw_flags |= every_screen_part;
    player.window_flags |= every_subwindow;
    bring_play_time_up_to_date();
    apply_pending_screen_work();

    // term_refresh works on the current terminal, so the loop switches it and the caller's is put
    // back afterwards.
    term_record* const old = current_term;
    for (term_record* t : window_terms) {
        if (!t) continue;
        term_make_current(t);
        t->total_erase = 1;
        term_refresh();
    }
    if (old) term_make_current(old);
}
