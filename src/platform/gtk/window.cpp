#include <algorithm>

#include "platform/gtk/gtk_records.h"
#include "platform/text_convert.h"

std::vector<platform_window*> gtk_windows;

// A wait for the paint of a window's client area (window_after_next_frame).
struct frame_watch {
    platform_window* w;
    void (*done)(void*);
    void* data;
};

namespace {

// The largest client area a window gets: the size of the biggest monitor, as
// Windows keeps its windows within the screen. A larger one would ask the
// display server for more than it has (or than its 32767-pixel limit), and
// the server drops the connection.
void fit_to_screen(int* width, int* height) {
    int most_width = 0, most_height = 0;
    if (GdkDisplay* d = gdk_display_get_default()) {
        for (int i = 0, n = gdk_display_get_n_monitors(d); i < n; i++) {
            GdkRectangle r;
            gdk_monitor_get_geometry(gdk_display_get_monitor(d, i), &r);
            most_width = std::max(most_width, r.width);
            most_height = std::max(most_height, r.height);
        }
    }
    constexpr int limit = 32767;
    *width = std::clamp(*width, 1, most_width > 0 ? std::min(most_width, limit) : limit);
    *height = std::clamp(*height, 1, most_height > 0 ? std::min(most_height, limit) : limit);
}

// Black: a new image surface starts with every colour channel 0. Its memory
// is left untouched until drawn on, so that a window that is never drawn on
// costs nothing but its address space.
cairo_surface_t* make_surface(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
}

// Gives the window a surface of the new size keeping what fits, then tells the
// owner of the new size and of the pixels to draw again.
void change_surface_size(platform_window* w, int width, int height) {
    fit_to_screen(&width, &height);
    if (width == w->width && height == w->height) return;
    draw_pending_texts(w);
    cairo_surface_t* fresh = make_surface(width, height);
    // A surface never drawn on is black, as the fresh one is: nothing to keep.
    if (w->drawn_on) {
        cairo_t* cr = cairo_create(fresh);
        cairo_set_source_surface(cr, w->surface, 0, 0);
        cairo_rectangle(cr, 0, 0, std::min(width, w->width), std::min(height, w->height));
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(w->surface);
    int old_width = w->width, old_height = w->height;
    w->surface = fresh;
    w->width = width;
    w->height = height;
    if (w->handlers.resized) w->handlers.resized(w->handlers.data, width, height, w->state);
    if (w->handlers.paint) {
        if (width > old_width) w->handlers.paint(w->handlers.data, old_width, 0, width, height);
        if (height > old_height)
            w->handlers.paint(w->handlers.data, 0, old_height, std::min(width, old_width), height);
    }
    if (w->area) gtk_widget_queue_draw(w->area);
}

// Once the paint that drew the area is over: the display is made to take in
// what was sent before done is called.
gboolean on_frame_shown(gpointer data) {
    auto* watch = static_cast<frame_watch*>(data);
    gdk_display_sync(gtk_widget_get_display(watch->w->window));
    frame_watch ended = *watch;
    delete watch;
    ended.done(ended.data);
    return G_SOURCE_REMOVE;
}

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    draw_pending_texts(w);
    // A surface nothing was drawn on is black: painted so, without reading it.
    if (w->drawn_on)
        cairo_set_source_surface(cr, w->surface, 0, 0);
    else
        cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (w->frame_watch) {
        // Run once this paint is over, before anything else the loop does.
        g_idle_add_full(G_PRIORITY_HIGH, on_frame_shown, w->frame_watch, nullptr);
        w->frame_watch = nullptr;
    }
    return TRUE;
}

void on_size_allocate(GtkWidget*, GdkRectangle* a, gpointer data) {
    change_surface_size(static_cast<platform_window*>(data), a->width, a->height);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    if (w->handlers.close) w->handlers.close(w->handlers.data);
    return TRUE; // the owner decides
}

gboolean on_state(GtkWidget*, GdkEventWindowState* e, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    window_state s = window_state_restored;
    if (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED)
        s = window_state_minimised;
    else if (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)
        s = window_state_maximised;
    if (s == w->state) return FALSE;
    w->state = s;
    if (w->handlers.resized) w->handlers.resized(w->handlers.data, w->width, w->height, s);
    return FALSE;
}

void on_active(GObject*, GParamSpec*, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    if (w->handlers.activated)
        w->handlers.activated(w->handlers.data, gtk_window_is_active(GTK_WINDOW(w->window)));
}

gboolean on_paint_source(gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    w->paint_source = 0;
    if (w->handlers.paint) w->handlers.paint(w->handlers.data, 0, 0, w->width, w->height);
    return G_SOURCE_REMOVE;
}

// What the window's own widgets above the area (a menu bar) take in height.
int extra_height(const platform_window* w) {
    if (!w->window) return 0;
    int box = gtk_widget_get_allocated_height(w->box);
    int area = gtk_widget_get_allocated_height(w->area);
    return gtk_widget_get_realized(w->window) && box > area ? box - area : 0;
}

} // namespace

void show_surface_rect(platform_window* w, int left, int top, int right, int bottom) {
    if (!w->area || right <= left || bottom <= top) return;
    gtk_widget_queue_draw_area(w->area, left, top, right - left, bottom - top);
}

void make_toolkit_window(platform_window* w) {
    if (w->window) return;
    w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w->window), w->title.c_str());
    if (w->kind == window_kind_tool) {
        gtk_window_set_type_hint(GTK_WINDOW(w->window), GDK_WINDOW_TYPE_HINT_UTILITY);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(w->window), TRUE);
    }
    w->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    w->area = gtk_drawing_area_new();
    if (w->min_width > 0)
        gtk_widget_set_size_request(w->area, w->min_width, w->min_height);
    else
        gtk_widget_set_size_request(w->area, 1, 1);
    gtk_box_pack_end(GTK_BOX(w->box), w->area, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(w->window), w->box);
    gtk_window_set_default_size(GTK_WINDOW(w->window), w->width, w->height);
    gtk_window_move(GTK_WINDOW(w->window), w->x, w->y);
    if (w->keep_above) gtk_window_set_keep_above(GTK_WINDOW(w->window), TRUE);

    g_signal_connect(w->area, "draw", G_CALLBACK(on_draw), w);
    g_signal_connect(w->area, "size-allocate", G_CALLBACK(on_size_allocate), w);
    g_signal_connect(w->window, "delete-event", G_CALLBACK(on_delete), w);
    g_signal_connect(w->window, "window-state-event", G_CALLBACK(on_state), w);
    g_signal_connect(w->window, "notify::is-active", G_CALLBACK(on_active), w);
    connect_keyboard(w);
    connect_mouse(w);
    connect_session_end(w);
    gtk_widget_show_all(w->box);
}

platform_window* window_create(window_kind kind, const char* title, int x, int y, int width,
                               int height, const window_handlers& handlers) {
    if (!gtk_platform_opened) return nullptr;
    auto* w = new platform_window{};
    w->handlers = handlers;
    w->state = window_state_restored;
    fit_to_screen(&width, &height);
    w->width = width;
    w->height = height;
    w->surface = make_surface(w->width, w->height);

    w->kind = kind;
    w->title = sjis_to_utf8(title);
    w->x = x;
    w->y = y;
    gtk_windows.push_back(w);
    return w;
}

void window_destroy(platform_window* w) {
    if (!w) return;
    if (w->paint_source) g_source_remove(w->paint_source);
    release_keyboard(w);
    release_menu_bar(w);
    if (w->window) gtk_widget_destroy(w->window);
    delete w->frame_watch;
    cairo_surface_destroy(w->surface);
    gtk_windows.erase(std::remove(gtk_windows.begin(), gtk_windows.end(), w), gtk_windows.end());
    delete w;
}

void window_show(platform_window* w, window_show_mode mode) {
    switch (mode) {
    case window_show_hidden:
        if (w->window) gtk_widget_hide(w->window);
        w->shown = false;
        return;
    case window_show_maximised:
        make_toolkit_window(w);
        gtk_window_maximize(GTK_WINDOW(w->window));
        break;
    case window_show_normal:
        make_toolkit_window(w);
        break;
    }
    gtk_widget_show(w->window);
    w->shown = true;
}

bool window_is_shown(const platform_window* w) { return w->shown; }

void window_raise(platform_window* w) {
    make_toolkit_window(w);
    gtk_window_present(GTK_WINDOW(w->window));
}

void window_set_keep_above(platform_window* w, bool above) {
    w->keep_above = above;
    if (w->window) gtk_window_set_keep_above(GTK_WINDOW(w->window), above);
}

void window_place_behind(platform_window* w, platform_window* main) {
    if (!w->window || !main->window) return; // one never shown is behind everything
    GdkWindow* mine = gtk_widget_get_window(w->window);
    GdkWindow* theirs = gtk_widget_get_window(main->window);
    if (mine && theirs) gdk_window_restack(mine, theirs, FALSE);
}

void window_set_client_size(platform_window* w, int width, int height) {
    fit_to_screen(&width, &height);
    if (w->window) gtk_window_resize(GTK_WINDOW(w->window), width, height + extra_height(w));
    // The surface follows at once so that drawing before the toolkit's answer
    // is kept; the allocation that follows finds it the right size.
    change_surface_size(w, width, height);
}

void window_set_min_client_size(platform_window* w, int width, int height) {
    fit_to_screen(&width, &height);
    w->min_width = width;
    w->min_height = height;
    if (w->area) gtk_widget_set_size_request(w->area, width, height);
}

void window_client_size(const platform_window* w, int* width, int* height) {
    *width = w->width;
    *height = w->height;
}

void window_outer_size(const platform_window* w, int client_width, int client_height,
                       int* outer_width, int* outer_height) {
    int frame_width = 0, frame_height = 0;
    GdkWindow* g = w->window ? gtk_widget_get_window(w->window) : nullptr;
    if (g) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(g, &frame);
        frame_width = std::max(0, frame.width - gdk_window_get_width(g));
        frame_height = std::max(0, frame.height - gdk_window_get_height(g));
    }
    *outer_width = client_width + frame_width;
    *outer_height = client_height + extra_height(w) + frame_height;
}

void window_position(const platform_window* w, int* x, int* y) {
    // Until the window is realised it stands where it was put (the toolkit
    // would lay the whole window out to say so).
    if (!w->window || !gtk_widget_get_realized(w->window)) {
        *x = w->x;
        *y = w->y;
        return;
    }
    gtk_window_get_position(GTK_WINDOW(w->window), x, y);
}

window_state window_current_state(const platform_window* w) { return w->state; }

void window_invalidate(platform_window* w) {
    if (!w->paint_source) w->paint_source = g_idle_add(on_paint_source, w);
}

void window_after_next_frame(platform_window* w, void (*done)(void* data), void* data) {
    if (!w->window || !gtk_widget_get_realized(w->window) || w->frame_watch) {
        done(data);
        return;
    }
    w->frame_watch = new frame_watch{w, done, data};
    gtk_widget_queue_draw(w->area);
}
