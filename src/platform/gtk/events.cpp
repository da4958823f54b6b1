#include "platform/events.h"
#include "platform/gtk/gtk_records.h"

bool gtk_platform_opened = false;

namespace {
// A signal handler only notes the signal; a wait for an event must come
// round now and then for the program to act on it.
constexpr guint wait_turn_ms = 200;
gboolean end_wait_turn(gpointer) { return G_SOURCE_CONTINUE; }
} // namespace

bool platform_open(int* argc, char*** argv) {
    if (!gtk_platform_opened) {
        // The font map's first use has fontconfig read its settings and caches
        // on a thread of the toolkit's own: asked for before the display
        // opens, that is over by the time the first font is made.
        pango_cairo_font_map_get_default();
        gtk_platform_opened = gtk_init_check(argc, argv);
        if (gtk_platform_opened) g_timeout_add(wait_turn_ms, end_wait_turn, nullptr);
    }
    return gtk_platform_opened;
}

namespace {
// As Windows paints what was drawn whenever the program waits for a message,
// the windows show what was drawn on them before the wait, at once: the
// toolkit's frame clock would hold a paint back until a sixtieth of a second
// after the one before.
void paint_drawn_windows() {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_all_updates();
    G_GNUC_END_IGNORE_DEPRECATIONS
}
} // namespace

void events_process_one(bool wait) {
    if (!gtk_platform_opened) return;
    if (wait) paint_drawn_windows();
    gtk_main_iteration_do(wait);
}

void events_process_pending() {
    if (!gtk_platform_opened) return;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool events_pending() { return gtk_platform_opened && gtk_events_pending(); }

namespace {
gboolean on_delay_over(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}
} // namespace

void platform_delay(int milliseconds) {
    if (!gtk_platform_opened) {
        if (milliseconds > 0) g_usleep(gulong(milliseconds) * 1000);
        return;
    }
    if (milliseconds <= 0) {
        events_process_pending();
        return;
    }
    bool over = false;
    g_timeout_add(guint(milliseconds), on_delay_over, &over);
    while (!over) g_main_context_iteration(nullptr, TRUE);
}

void platform_beep() {
    if (!gtk_platform_opened) return;
    GdkDisplay* d = gdk_display_get_default();
    if (d) gdk_display_beep(d);
}
