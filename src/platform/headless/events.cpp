/*
 * Runs the headless event loop on one first-in, first-out queue. The post functions and
 * window_invalidate append events; events_process_one takes the front one, and deliver turns it
 * into changes of the window and direct calls of its handlers. A posted event has no effect until
 * some caller processes events. No call here blocks: waits and delays are only counted.
 * headless_reset puts the settings and records of the backend's files back to their starting
 * values.
 */
#include <algorithm>
#include <deque>

#include "platform/events.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_queue.h"

int headless_beeps = 0;
long headless_delayed_ms = 0;
int headless_idle_waits = 0;

namespace {

std::deque<headless_event> queue;

void deliver(const headless_event& e) {
    platform_window* w = e.window;
    switch (e.kind) {
    case headless_event_resize:
        // headless_change_surface returns early when the size is unchanged, so a change of state
        // alone has to be reported here. Going from restored to maximised at the same 640 x 480
        // calls resized once, from this branch; with a new size the call comes from
        // headless_change_surface, which passes on the state set here.
        if (e.state != w->state) {
            w->state = e.state;
            if (e.width == w->width && e.height == w->height && w->handlers.resized)
                w->handlers.resized(w->handlers.data, w->width, w->height, w->state);
        }
        headless_change_surface(w, std::max(e.width, w->min_width), std::max(e.height, w->min_height));
        break;
    case headless_event_close:
        if (w->handlers.close) w->handlers.close(w->handlers.data);
        break;
    case headless_event_session_end:
        if (w->handlers.session_ending) w->handlers.session_ending(w->handlers.data);
        break;
    case headless_event_activate:
        if (w->handlers.activated) w->handlers.activated(w->handlers.data, e.width != 0);
        break;
    case headless_event_paint:
        // Cleared before the handler runs, so that a window_invalidate made while painting queues
        // another paint instead of being dropped.
        w->paint_pending = false;
        if (w->handlers.paint) w->handlers.paint(w->handlers.data, 0, 0, w->width, w->height);
        break;
    }
}

} // namespace

void headless_queue_event(const headless_event& e) { queue.push_back(e); }

void headless_forget_events(const platform_window* w) {
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [w](const headless_event& e) { return e.window == w; }),
                queue.end());
}

void headless_post_resize(platform_window* w, int width, int height, window_state state) {
    headless_queue_event({headless_event_resize, w, width, height, state});
}

void headless_post_close(platform_window* w) {
    headless_queue_event({headless_event_close, w, 0, 0, window_state_restored});
}

void headless_post_session_end(platform_window* w) {
    headless_queue_event({headless_event_session_end, w, 0, 0, window_state_restored});
}

void headless_post_activate(platform_window* w, bool active) {
    headless_queue_event({headless_event_activate, w, active ? 1 : 0, 0, window_state_restored});
}

bool platform_open(int*, char***) { return true; }

void events_process_one(bool wait) {
    if (queue.empty()) {
        if (wait) headless_idle_waits++;
        return;
    }
    // Copied and popped before delivery: a handler may queue events or destroy the window, and
    // window_destroy erases that window's events from this same queue.
    headless_event e = queue.front();
    queue.pop_front();
    deliver(e);
}

// Also delivers what the handlers queue meanwhile, so a handler that posts a new event each time
// would keep this from returning.
void events_process_pending() {
    while (!queue.empty()) events_process_one(false);
}

bool events_pending() { return !queue.empty(); }

void platform_delay(int milliseconds) {
    if (milliseconds > 0) headless_delayed_ms += milliseconds;
    events_process_pending();
}

void platform_beep() { headless_beeps++; }

// headless_windows_open is left as it is, since a reset destroys no windows.
void headless_reset() {
    queue.clear();
    headless_draws.clear();
    headless_message_boxes.clear();
    headless_beeps = 0;
    headless_delayed_ms = 0;
    headless_idle_waits = 0;
    headless_failing_windows = 0;
    headless_display_width = headless_display_height = 4096;
    headless_missing_face.clear();
    headless_japanese_keyboard = false;
    headless_clipboard.clear();
    headless_clipboard_fails = false;
    headless_dialogs.clear();
    headless_file_dialog_answer.clear();
    headless_font_dialog_answer = font_description{};
    headless_font_dialog_chosen = false;
    headless_audio_reset();
}
