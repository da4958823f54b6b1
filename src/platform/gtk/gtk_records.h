// What the GTK files of the platform share: the records behind the opaque
// types of window.h, font.h and surface.h.
#pragma once
#include <cairo.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

// A text not drawn on a surface yet (surface.cpp). It waits until something
// needs the pixels beneath it, and is dropped when they are painted over
// before that: what start-up writes on a row and then erases again, before
// any of it is shown, is never drawn.
struct pending_text {
    const platform_font* font;
    int x, y;
    pixel_rect clip; // within the surface
    uint32_t colour;
    bool has_background;
    uint32_t background;
    std::string text;
    int advance;
};

struct platform_window {
    // The toolkit's window and its widgets, made when the window is first
    // shown or given a menu bar (null before): a window that stays hidden
    // costs the start nothing of the toolkit's.
    GtkWidget* window;
    GtkWidget* box;  // the client area's column: room for a menu bar above the area
    GtkWidget* area; // the cell grid, painted from the surface
    window_kind kind;
    std::string title; // UTF-8
    int x, y;          // where it is placed when made
    int min_width, min_height; // of the client area, 0 when none is asked
    bool keep_above;
    cairo_surface_t* surface;
    int width, height; // of the surface
    mutable bool drawn_on; // false while the surface is as made: all black
    window_handlers handlers;
    window_state state;
    bool shown;
    guint paint_source; // pending whole-window paint from window_invalidate
    struct frame_watch* frame_watch; // window_after_next_frame's, till the next paint
    // The texts still to be drawn on the surface, in the order they came.
    mutable std::vector<pending_text> pending_texts;
    GtkIMContext* input_method; // typed text of the window's keys
    struct gtk_menu_bar* menu_bar; // null without one (menu.cpp)
};

// One character laid out alone, as the toolkit draws it: when its layout is
// one glyph of one font, that glyph and where the layout puts it from the
// text's origin, so that it is drawn straight from the font; otherwise no
// font, and the layout draws it.
struct laid_out_glyph {
    PangoLayout* layout;
    cairo_scaled_font_t* font; // a reference of our own; null: draw the layout
    unsigned long index;
    double x, y;
};

struct platform_font {
    PangoContext* context;
    PangoFontDescription* description;
    int cell_width, cell_height;
    double x_scale; // an asked-for width squeezes or widens the glyphs
    // Laid-out glyphs by Shift_JIS code (one byte, or lead << 8 | trail).
    mutable std::unordered_map<unsigned, laid_out_glyph> glyphs;
};

struct platform_pattern {
    cairo_surface_t* surface;
    cairo_pattern_t* pattern;
};

extern bool gtk_platform_opened;

// Makes the toolkit's window of w when it has none yet (window.cpp).
void make_toolkit_window(platform_window* w);

// Every window there is, for what must reach all their surfaces (window.cpp).
extern std::vector<platform_window*> gtk_windows;

// Draws the window's pending texts on its surface (surface.cpp); every
// window's before a font they use goes.
void draw_pending_texts(const platform_window* w);
void draw_all_pending_texts();

// Shows the surface's rectangle on screen at the next draw.
void show_surface_rect(platform_window* w, int left, int top, int right, int bottom);

// Called by window_create and window_destroy: the key and mouse signals of the
// window (keyboard.cpp, mouse.cpp) and its menu bar (menu.cpp).
void connect_keyboard(platform_window* w);
void release_keyboard(platform_window* w);
void connect_mouse(platform_window* w);
void release_menu_bar(platform_window* w);
// Before the window is realised: the end of the desktop session reaches its
// session_ending handler (session_end.cpp).
void connect_session_end(platform_window* w);
