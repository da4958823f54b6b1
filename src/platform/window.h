// Top-level windows. Each has a backing surface the size of its client area:
// drawing (surface.h) goes to the surface at once, and the window shows the
// surface whenever it is exposed.
#pragma once

#include "platform/keyboard.h"
#include "platform/mouse.h"

struct platform_window;

enum window_kind : int {
    window_kind_main, // caption, sizing border, minimise and maximise boxes
    window_kind_tool, // small caption, sizing border, no taskbar entry
};

enum window_show_mode : int {
    window_show_normal,
    window_show_maximised,
    window_show_hidden,
};

enum window_state : int {
    window_state_restored,
    window_state_maximised,
    window_state_minimised,
};

// What a window reports to its owner, from inside event processing (events.h).
// Every routine may be null.
struct window_handlers {
    void* data; // passed back to every routine
    // The client area is now width x height pixels.
    void (*resized)(void* data, int width, int height, window_state state);
    // These pixels of the surface were lost and must be drawn again (right and
    // bottom exclusive).
    void (*paint)(void* data, int left, int top, int right, int bottom);
    // The user asked to close the window; it stays open unless the owner acts.
    void (*close)(void* data);
    // The window became the active one (it has the keyboard focus), or stopped being it.
    void (*activated)(void* data, bool active);
    // A key went down (virtual key 0: one key_codes.h does not know). True when
    // the owner took it; else
    // the toolkit's own handling goes on (Alt and a menu's letter opens the menu)
    // and, without Alt, the key may go on to type a character.
    bool (*key_down)(void* data, const key_event& key);
    // Typed text, Shift_JIS: the character of a key, or an input method's text.
    void (*typed_text)(void* data, const char* text, int length);
    // The left button went down or up in the client area, or the pointer moved
    // while it is held; client pixels, which may lie outside the client area
    // while the button is held.
    void (*mouse)(void* data, mouse_action action, int x, int y);
    // The desktop session is ending (the user logs off, the machine shuts
    // down) and asks the window's program to save its work now; the program
    // is not asked again before it is ended.
    void (*session_ending)(void* data);
};

// A new hidden window with a client area of width x height pixels (at least 1 x 1,
// at most the size of the display's largest monitor: every size below is cut
// to it) at screen position (x, y); the title is Shift_JIS. Null when it cannot
// be made.
platform_window* window_create(window_kind kind, const char* title, int x, int y, int width,
                               int height, const window_handlers& handlers);
// Closes the window and frees its surface; null does nothing.
void window_destroy(platform_window* w);

void window_show(platform_window* w, window_show_mode mode);
bool window_is_shown(const platform_window* w);
// Brings the window to the top and gives it the keyboard focus.
void window_raise(platform_window* w);
// Keeps the window above all others, or stops doing so.
void window_set_keep_above(platform_window* w, bool above);
// Puts the window directly behind main in the stacking order.
void window_place_behind(platform_window* w, platform_window* main);

// Resizes the client area without moving the window; the surface keeps what
// fits and the rest is black (and reported through paint).
void window_set_client_size(platform_window* w, int width, int height);
// The smallest client area the user can drag the window to.
void window_set_min_client_size(platform_window* w, int width, int height);
void window_client_size(const platform_window* w, int* width, int* height);
// The outer size for a client area: what the frame and menu bar add.
void window_outer_size(const platform_window* w, int client_width, int client_height,
                       int* outer_width, int* outer_height);
// The screen position of the window's top-left corner.
void window_position(const platform_window* w, int* x, int* y);
window_state window_current_state(const platform_window* w);

// Asks for the whole client area to be drawn again: the paint routine is
// called for it at the next event processing.
void window_invalidate(platform_window* w);

// Calls done(data) once the window's next paint of its client area has been
// handed to the display and the display has taken it in; at once when there
// is no display to show it on. For timing what the player sees.
void window_after_next_frame(platform_window* w, void (*done)(void* data), void* data);
