/*
 * Passes mouse input straight to the window's handler, past the event queue.
 */
#include "platform/headless/headless_platform.h"

void headless_mouse(platform_window* w, mouse_action action, int x, int y) {
    if (w->handlers.mouse) w->handlers.mouse(w->handlers.data, action, x, y);
}
