// The headless backend's own event queue, shared by its files.
#pragma once
#include "platform/window.h"

enum headless_event_kind : int {
    headless_event_resize,
    headless_event_close,
    headless_event_paint,
    headless_event_activate, // width 1 active, 0 not
    headless_event_session_end,
};

struct headless_event {
    headless_event_kind kind;
    platform_window* window;
    int width, height;
    window_state state;
};

void headless_queue_event(const headless_event& e);
// Drops the window's queued events (it is going away).
void headless_forget_events(const platform_window* w);
// Gives the window a surface of the new size keeping what fits; tells the
// owner of the size and of the pixels to draw again.
void headless_change_surface(platform_window* w, int width, int height);
