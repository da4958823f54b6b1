// The headless platform: windows, fonts and surfaces in memory, so that the
// front end runs without a display. Tests read these records and post the
// events a user would cause.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/menu.h"
#include "platform/surface.h"
#include "platform/window.h"

// One item of a window's menu bar, in the order given; depth 0 is the bar.
struct headless_menu_item {
    menu_item_kind kind;
    int id;
    std::string caption;
    int depth;
    bool enabled, checked;
};

struct platform_window {
    window_kind kind;
    std::string title;
    int x, y;
    int width, height; // client area and surface
    int min_width, min_height;
    std::vector<uint32_t> pixels; // width x height, row by row
    window_handlers handlers;
    window_state state;
    bool shown;
    bool keep_above;
    platform_window* behind; // last window_place_behind target
    int raised;              // window_raise calls
    bool paint_pending;      // window_invalidate not yet delivered
    bool has_menu;
    std::vector<headless_menu_item> menu; // separators and ends left out
    menu_handlers menu_routines;
    int menu_openings; // opening calls
};

// Glyphs are solid boxes: a character fills its cell (one or two advances by
// the font's height) but for a one-pixel border, in the text colour.
struct platform_font {
    font_description description;
    int cell_width, cell_height;
};

struct platform_pattern {
    int width, height;
    std::vector<uint32_t> pixels;
};

enum headless_draw_kind : int {
    headless_draw_fill,
    headless_draw_frame,
    headless_draw_pattern,
    headless_draw_invert,
    headless_draw_text,
    headless_draw_pixels,
};

// One drawing call, as it was asked for.
struct headless_draw {
    headless_draw_kind kind;
    const platform_window* window;
    pixel_rect rect; // the fill, frame or clip rectangle
    int x, y;        // text origin
    uint32_t colour;
    bool opaque; // text filled its clip with background
    uint32_t background;
    std::string text; // the Shift_JIS bytes
    int advance;
    const platform_font* font;
};

struct headless_message_box {
    const platform_window* owner;
    std::string caption, text;
};

extern std::vector<headless_draw> headless_draws;

// The sound device: what was asked of it, as a log of lines ("sound <path>",
// "music open <path>", "music play", "music seek", "music stop",
// "music close"), and what it is made to answer.
extern std::vector<std::string> headless_audio_log;
extern int headless_audio_opens;       // audio_open calls
extern bool headless_audio_missing;    // audio_open fails ("no sound device")
extern bool headless_music_unplayable; // music_open fails
// The music plays to its end: its finished routine is called. False when no
// music plays.
bool headless_music_ends();
// Clears the log and the answers above (headless_reset calls it).
void headless_audio_reset();
extern std::vector<headless_message_box> headless_message_boxes;
extern int headless_beeps;
extern long headless_delayed_ms;  // sum of platform_delay times
extern int headless_idle_waits;   // waits for an event with none to come
extern int headless_windows_open; // made and not yet destroyed
// window_create fails while this is above 0, counting it down.
extern int headless_failing_windows;
// The display's size (4096 x 4096): a window's client area is cut to it when
// made or resized, as the desktop cuts it to the largest monitor.
extern int headless_display_width, headless_display_height;
// font_create fails for this face (Shift_JIS), unless empty.
extern std::string headless_missing_face;

// Queue a user's resize (or minimise, maximise) of the window; delivered by
// event processing as the toolkit would.
void headless_post_resize(platform_window* w, int width, int height, window_state state);
void headless_post_close(platform_window* w);
// The desktop session ends: the window is asked to save (session_ending).
void headless_post_session_end(platform_window* w);
void headless_post_activate(platform_window* w, bool active);
// Forgets every queued event, drawing record, message box and count, the
// clipboard and the dialogs' answers, and gives the display its own size.
void headless_reset();

// Input, delivered at once as from inside event processing. A key press goes
// through key_codes.h as the toolkit's would: key_down for a known key, then
// (unless taken or Alt is held) the character it types. True when key_down took it.
bool headless_key_press(platform_window* w, uint32_t keysym, unsigned modifiers = 0);
// Text an input method hands over (Shift_JIS).
void headless_type_text(platform_window* w, const std::string& text);
void headless_mouse(platform_window* w, mouse_action action, int x, int y);
// The user opens the menu bar (opening is called).
void headless_menu_open(platform_window* w);
// The user opens the menu bar and chooses the item; false, with no command,
// when it has no such item or the item is disabled.
bool headless_menu_choose(platform_window* w, int id);
const headless_menu_item* headless_menu_find(const platform_window* w, int id);

extern bool headless_japanese_keyboard; // what keyboard_is_japanese answers
extern std::string headless_clipboard;  // the last text put there
extern bool headless_clipboard_fails;   // clipboard_set_text fails while set

// A file or font dialog as it was asked for.
struct headless_dialog {
    bool save; // a save dialog (file dialogs)
    std::string title, filter_name, pattern, start_directory, default_extension;
    font_description font; // the font dialog's start
};
extern std::vector<headless_dialog> headless_dialogs;
// What the next file dialog answers: a path, or empty for a cancel.
extern std::string headless_file_dialog_answer;
// What the next font dialog answers when headless_font_dialog_chosen is set.
extern font_description headless_font_dialog_answer;
extern bool headless_font_dialog_chosen;
