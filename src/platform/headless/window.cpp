/*
 * Holds windows as records in memory, each living from window_create to window_destroy. Size
 * changes, whether the program asks for them or the queue delivers them, end in
 * headless_change_surface, which keeps width, height and pixels in step and then calls the
 * handlers directly. Repaints asked for by window_invalidate go through the event queue instead,
 * with paint_pending holding them to one waiting paint per window.
 */
#include <algorithm>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_queue.h"
#include "platform/text_convert.h"

int headless_windows_open = 0;
int headless_failing_windows = 0;
int headless_display_width = 4096;
int headless_display_height = 4096;

namespace {

// Within the display, as the desktop keeps its windows within the largest
// monitor: a settings file asking for 255 x 255 cells of a 128-pixel font
// would otherwise have the double hold a surface of 4 GB.
void fit_to_display(int* width, int* height) {
    *width = std::clamp(*width, 1, std::max(headless_display_width, 1));
    *height = std::clamp(*height, 1, std::max(headless_display_height, 1));
}

} // namespace

void headless_change_surface(platform_window* w, int width, int height) {
    fit_to_display(&width, &height);
    // Compared after fitting, so asking for more than the display allows changes nothing when the
    // window is already at the limit.
    if (width == w->width && height == w->height) return;
    std::vector<uint32_t> fresh(size_t(width) * size_t(height), 0);
    for (int y = 0; y < std::min(height, w->height); y++)
        for (int x = 0; x < std::min(width, w->width); x++)
            fresh[size_t(y) * size_t(width) + size_t(x)] = w->pixels[size_t(y) * size_t(w->width) + size_t(x)];
    int old_width = w->width, old_height = w->height;
    // The new surface and size are in place before any handler runs, so a handler that draws or
    // asks for the size meets the new ones.
    w->pixels.swap(fresh);
    w->width = width;
    w->height = height;
    if (w->handlers.resized) w->handlers.resized(w->handlers.data, width, height, w->state);
    if (w->handlers.paint) {
        // Only the uncovered strips are painted: from 100 x 50 to 120 x 60 these are 100,0 to
        // 120,60 and then 0,50 to 100,60. The second stops at the old width so that the corner is
        // not painted twice. Shrinking paints nothing.
        if (width > old_width) w->handlers.paint(w->handlers.data, old_width, 0, width, height);
        if (height > old_height)
            w->handlers.paint(w->handlers.data, 0, old_height, std::min(width, old_width), height);
    }
}

platform_window* window_create(window_kind kind, const char* title, int x, int y, int width,
                               int height, const window_handlers& handlers) {
    // Set to 2, this fails the next two creations and lets the third through.
    if (headless_failing_windows > 0) {
        headless_failing_windows--;
        return nullptr;
    }
    auto* w = new platform_window{};
    w->kind = kind;
    w->title = title ? title : "";
    w->x = x;
    w->y = y;
    fit_to_display(&width, &height);
    w->width = width;
    w->height = height;
    w->min_width = w->min_height = 1;
    w->pixels.assign(size_t(w->width) * size_t(w->height), 0);
    w->handlers = handlers;
    w->state = window_state_restored;
    headless_windows_open++;
    return w;
}

void window_destroy(platform_window* w) {
    if (!w) return;
    // Queued events hold a bare pointer to the window; one left behind would be delivered to freed
    // memory.
    headless_forget_events(w);
    headless_windows_open--;
    delete w;
}

void window_show(platform_window* w, window_show_mode mode) {
    w->shown = mode != window_show_hidden;
    // Changes the recorded state alone: the size stays and no handler is called.
    if (mode == window_show_maximised) w->state = window_state_maximised;
}

bool window_is_shown(const platform_window* w) { return w->shown; }
void window_raise(platform_window* w) { w->raised++; }
void window_set_keep_above(platform_window* w, bool above) { w->keep_above = above; }
void window_place_behind(platform_window* w, platform_window* main) { w->behind = main; }

void window_set_client_size(platform_window* w, int width, int height) {
    // The minimum is applied here and the display's limit inside the call, so the display wins
    // where the two conflict.
    headless_change_surface(w, std::max(width, w->min_width), std::max(height, w->min_height));
}

void window_set_min_client_size(platform_window* w, int width, int height) {
    // A window already smaller is not resized; the minimum counts from its next size change.
    w->min_width = std::max(width, 1);
    w->min_height = std::max(height, 1);
}

void window_client_size(const platform_window* w, int* width, int* height) {
    *width = w->width;
    *height = w->height;
}

// A frame of 4 pixels around, a title bar of 20 above.
void window_outer_size(const platform_window*, int client_width, int client_height,
                       int* outer_width, int* outer_height) {
    *outer_width = client_width + 8;
    *outer_height = client_height + 24;
}

void window_position(const platform_window* w, int* x, int* y) {
    *x = w->x;
    *y = w->y;
}

window_state window_current_state(const platform_window* w) { return w->state; }

void window_invalidate(platform_window* w) {
    // Calls made before delivery fold into one paint, which covers the whole client area at the
    // size it has by then.
    if (w->paint_pending) return;
    w->paint_pending = true;
    headless_queue_event({headless_event_paint, w, 0, 0, window_state_restored});
}

// Nothing is shown anywhere: the frame is as shown as it will be.
void window_after_next_frame(platform_window*, void (*done)(void* data), void* data) { done(data); }
