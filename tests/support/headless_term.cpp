/*
 * Stands in for a real display: hooks installed on a terminal draw into a grid of cells kept in
 * memory and log each call, so a test can read the screen and the log as text. Hooks receive no
 * window, so they find theirs through the current terminal's owner, which headless_open sets
 * before making the terminal current. Keys come from a script, one for each wait, and a starve key
 * follows once the script runs out. Too many starved waits in a row abort the program. The reading
 * functions work on the grid and log alone and leave the terminal untouched.
 */
#include "support/headless_term.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/colour_codes.h"

namespace {

// The cast is unchecked, so a hook may run only while the current terminal is one opened by
// headless_open.
headless_window* window_of_current() {
    return static_cast<headless_window*>(current_term->owner);
}

bool in_grid(const headless_window* w, int x, int y) {
    return x >= 0 && y >= 0 && x < w->width && y < w->height;
}

// For a general call the fields are reused: x holds the hook code and n its value, which is how
// describe_call reads them back.
void log_call(headless_window* w, headless_call_kind kind, int x, int y, int n, uint8_t attr = 0,
              std::string bytes = {}) {
    w->calls.push_back(headless_call{kind, x, y, n, attr, std::move(bytes)});
}

// Drawing over the cursor's cells removes the drawn cursor.
void cover_cursor(headless_window* w, int x, int y, int n) {
    // A removed cursor sits at row -1, so it matches no row that is drawn. A big cursor at column
    // 4 also covers column 5, so one character drawn at column 5 removes it whole.
    if (w->cursor_y != y) return;
    const int cursor_end = w->cursor_x + (w->cursor_big ? 1 : 0);
    if (x <= cursor_end && w->cursor_x <= x + n - 1) {
        w->cursor_x = -1;
        w->cursor_y = -1;
        w->cursor_big = false;
    }
}

void put_cell(headless_window* w, int x, int y, uint8_t attr, char ch) {
    // Cells outside the grid are dropped silently, though the log still holds the call with its
    // full length.
    if (in_grid(w, x, y)) w->cells[size_t(y) * w->width + x] = headless_cell{attr, ch};
}

int headless_cursor_hook(int x, int y) {
    headless_window* w = window_of_current();
    log_call(w, headless_call_kind::cursor, x, y, 1);
    w->cursor_x = x;
    w->cursor_y = y;
    w->cursor_big = false;
    return 0;
}

int headless_big_cursor_hook(int x, int y) {
    headless_window* w = window_of_current();
    log_call(w, headless_call_kind::big_cursor, x, y, 2);
    w->cursor_x = x;
    w->cursor_y = y;
    w->cursor_big = true;
    return 0;
}

int headless_wipe_hook(int x, int y, int n) {
    headless_window* w = window_of_current();
    log_call(w, headless_call_kind::wipe, x, y, n);
    for (int i = 0; i < n; i++) put_cell(w, x + i, y, 0, ' ');
    cover_cursor(w, x, y, n);
    return 0;
}

int headless_text_hook(int x, int y, int n, uint8_t attr, const char* text) {
    headless_window* w = window_of_current();
    // The text is taken by length, since the hook is given a count and need not rely on a
    // terminating zero.
    log_call(w, headless_call_kind::text, x, y, n, attr, std::string(text, size_t(n)));
    for (int i = 0; i < n; i++) put_cell(w, x + i, y, attr, text[i]);
    cover_cursor(w, x, y, n);
    return 0;
}

int headless_tile_hook(int x, int y, int n, const uint8_t* attrs, const char* chars,
                       const uint8_t* tile_attrs, const char* tile_chars) {
    headless_window* w = window_of_current();
    std::string bytes;
    // Each cell is packed as four bytes, in the order describe_call unpacks them: attr, char, tile
    // attr, tile char. The grid keeps only the first pair, so the tile itself can be checked only
    // through the log.
    for (int i = 0; i < n; i++) {
        bytes += char(attrs[i]);
        bytes += chars[i];
        bytes += char(tile_attrs[i]);
        bytes += tile_chars[i];
        put_cell(w, x + i, y, attrs[i], chars[i]);
    }
    log_call(w, headless_call_kind::tile, x, y, n, 0, std::move(bytes));
    cover_cursor(w, x, y, n);
    return 0;
}

// Ends a run that would otherwise wait for keys forever, and prints the last screen to show where
// it got stuck.
[[noreturn]] void give_up_starved(headless_window* w) {
    std::fprintf(stderr,
                 "headless: %d waits for a key in a row with nothing left to type; "
                 "the screen was:\n%s\n",
                 w->starved_waits, headless_screen(w).c_str());
    std::abort();
}

// Answers one wait with exactly one key. A scripted key resets the count of starved waits in a row
// but not the total. With a starve limit of 3, three waits in a row get the starve key and the
// fourth gives up.
void feed_one_key(headless_window* w) {
    // Both pictures are taken before the key is pushed, so entry i shows what was on screen when
    // the wait with index i began.
    w->screens_at_waits.push_back(headless_screen(w));
    w->cells_at_waits.push_back(w->cells);
    if (w->script_pos < w->script.size()) {
        term_push_key(w->script[w->script_pos++]);
        w->starved_waits = 0;
        return;
    }
    w->starved_waits++;
    w->starved_waits_total++;
    if (w->starved_waits > w->starve_limit) give_up_starved(w);
    term_push_key(w->starve_key);
}

int headless_general_hook(int code, int value) {
    headless_window* w = window_of_current();
    log_call(w, headless_call_kind::general, code, 0, value);
    switch (code) {
    case hook_event:
        // Only a nonzero value takes a key; with zero the script stays put and no starved wait is
        // counted.
        if (value) feed_one_key(w);
        return 0;
    case hook_flush:
        return 0;
    case hook_clear:
        for (headless_cell& c : w->cells) c = headless_cell{0, ' '};
        w->cursor_x = -1;
        w->cursor_y = -1;
        w->cursor_big = false;
        return 0;
    case hook_cursor_visible:
        w->cursor_shown = value != 0;
        return 1;
    case hook_bell:
        w->bell_count++;
        return 0;
    case hook_sound:
        w->sounds.push_back(value);
        // The result comes from the window, so a test can choose what the game is told about a
        // sound.
        return w->sound_result;
    case hook_bored:
    case hook_react:
        return 0;
    case hook_delay:
        w->delays.push_back(value);
        return 0;
    case hook_music:
        w->music.push_back(value);
        return 0;
    default:
        return 1; // row and frame ends, activation: nothing to do
    }
}

// A null result makes describe_call fall back to the bare code and value.
const char* general_name(int code) {
    switch (code) {
    case hook_event: return "event";
    case hook_flush: return "flush";
    case hook_clear: return "clear";
    case hook_cursor_visible: return "cursor_visible";
    case hook_row_done: return "row";
    case hook_frame_done: return "frame";
    case hook_bell: return "bell";
    case hook_sound: return "sound";
    case hook_bored: return "bored";
    case hook_react: return "react";
    case hook_activate: return "activate";
    case hook_delay: return "delay";
    case hook_music: return "music";
    default: return nullptr;
    }
}

// Codes whose value says nothing.
bool value_is_noise(int code) {
    return code == hook_flush || code == hook_clear || code == hook_frame_done ||
           code == hook_bell || code == hook_bored || code == hook_react;
}

std::string describe_call(const headless_call& c) {
    char buf[64];
    switch (c.kind) {
    case headless_call_kind::text:
        std::snprintf(buf, sizeof buf, "text %d,%d c%d \"", c.x, c.y, c.attr);
        // The text is joined outside the fixed buffer, so a long run is logged whole. Three
        // characters at column 3, row 2 in colour 1 read: text 3,2 c1 "abc".
        return buf + c.bytes + "\"";
    case headless_call_kind::wipe:
        std::snprintf(buf, sizeof buf, "wipe %d,%d %d", c.x, c.y, c.n);
        return buf;
    case headless_call_kind::cursor:
        std::snprintf(buf, sizeof buf, "cursor %d,%d", c.x, c.y);
        return buf;
    case headless_call_kind::big_cursor:
        std::snprintf(buf, sizeof buf, "bigcursor %d,%d", c.x, c.y);
        return buf;
    case headless_call_kind::tile: {
        std::snprintf(buf, sizeof buf, "tile %d,%d", c.x, c.y);
        std::string s = buf;
        for (size_t i = 0; i + 3 < c.bytes.size(); i += 4) {
            // The casts to uint8_t keep a byte such as 0x80 at two digits; where char is signed it
            // would otherwise widen to a negative int and print as FFFFFF80.
            std::snprintf(buf, sizeof buf, " %02X:%02X/%02X:%02X", uint8_t(c.bytes[i]),
                          uint8_t(c.bytes[i + 1]), uint8_t(c.bytes[i + 2]),
                          uint8_t(c.bytes[i + 3]));
            s += buf;
        }
        return s;
    }
    case headless_call_kind::general: {
        const char* name = general_name(c.x);
        if (!name) {
            std::snprintf(buf, sizeof buf, "hook %d %d", c.x, c.n);
        } else if (value_is_noise(c.x)) {
            std::snprintf(buf, sizeof buf, "%s", name);
        } else {
            std::snprintf(buf, sizeof buf, "%s %d", name, c.n);
        }
        return buf;
    }
    }
    return {};
}

// Keeps the top left part that both sizes share and blanks the rest. Cells must move to a new
// vector because the row length is part of the index: column 2 of row 1 is cell 82 at width 80 but
// cell 102 at width 100.
void resize_grid(headless_window* w, int width, int height) {
    std::vector<headless_cell> cells(size_t(width) * height, headless_cell{0, ' '});
    for (int y = 0; y < height && y < w->height; y++) {
        for (int x = 0; x < width && x < w->width; x++) {
            cells[size_t(y) * width + x] = w->cells[size_t(y) * w->width + x];
        }
    }
    w->cells = std::move(cells);
    w->width = width;
    w->height = height;
}

// The settings of the game's windows, with hooks that draw into the grid.
constexpr term_hook_set headless_hooks = {
    .soft_cursor = 1,
    .high_tiles = 1,
    .blank_attr = colour_white,
    .blank_char = ' ',
    .init_hook = nullptr,
    .release_hook = nullptr,
    .user_hook = nullptr,
    .general_hook = headless_general_hook,
    .cursor_hook = headless_cursor_hook,
    .big_cursor_hook = headless_big_cursor_hook,
    .wipe_hook = headless_wipe_hook,
    .text_hook = headless_text_hook,
    .resized_hook = nullptr,
    .tile_hook = headless_tile_hook,
};

// The windows open now, so that a scope gives the current terminal back only
// to a window still there.
std::vector<const headless_window*> open_windows;

} // namespace

// The caller owns the window and ends it with headless_close or a headless_scope.
headless_window* headless_open(int width, int height, int key_queue_size) {
    headless_window* w = new headless_window;
    term_record* t = &w->term;
    term_prepare(t, width, height, key_queue_size);
    t->owner = w;
    term_install_hooks(t, headless_hooks);
    // The size is read back from the prepared terminal, not the arguments, so that grid and
    // terminal agree.
    resize_grid(w, t->width, t->height);
    term_make_current(t);
    // Drops whatever making the terminal current logged, so a test starts with an empty log.
    headless_clear_log(w);
    open_windows.push_back(w);
    return w;
}

// The terminal is a member of the window, so it must be discarded before the window is deleted.
// Null is accepted and does nothing.
void headless_close(headless_window* w) {
    if (!w) return;
    term_discard(&w->term);
    std::erase(open_windows, w);
    delete w;
}

// The owner pointer is only compared, not followed, so a terminal owned by some other kind of
// window is just not found.
bool headless_is_open(const term_record* t) {
    return t && std::find(open_windows.begin(), open_windows.end(), t->owner) != open_windows.end();
}

headless_scope::~headless_scope() {
    // Must be read before the close, which deletes the window this address lies in.
    const bool was_current = current_term == &w->term;
    headless_close(w);
    // Given back without the activation calls, which would land in that
    // window's log as if the game had switched to it.
    if (was_current && headless_is_open(previous)) current_term = previous;
}

std::string headless_row(const headless_window* w, int y, bool trim) {
    if (y < 0 || y >= w->height) return {};
    std::string s;
    s.reserve(size_t(w->width));
    for (int x = 0; x < w->width; x++) s += w->cells[size_t(y) * w->width + x].ch;
    if (trim) {
        // A row of nothing but spaces finds no last character and becomes empty; "ab  " finds
        // index 1 and is cut from index 2.
        const size_t end = s.find_last_not_of(' ');
        s.erase(end == std::string::npos ? 0 : end + 1);
    }
    return s;
}

// Blank rows at the bottom are left out, but those above the last used row stay as empty lines, so
// line y of the text is still row y for headless_text_row.
std::string headless_screen(const headless_window* w) {
    std::string s;
    int last = w->height - 1;
    while (last >= 0 && headless_row(w, last).empty()) last--;
    for (int y = 0; y <= last; y++) {
        if (y) s += '\n';
        s += headless_row(w, y);
    }
    return s;
}

headless_cell headless_cell_at(const headless_window* w, int x, int y) {
    // The zero character tells a position outside the grid from a blank cell, which holds a space.
    if (!in_grid(w, x, y)) return headless_cell{0, 0};
    return w->cells[size_t(y) * w->width + x];
}

std::string headless_log(const headless_window* w, bool draws_only) {
    std::string s;
    for (const headless_call& c : w->calls) {
        // Cursor calls count as drawing and stay in.
        if (draws_only && c.kind == headless_call_kind::general) continue;
        if (!s.empty()) s += "; ";
        s += describe_call(c);
    }
    return s;
}

void headless_clear_log(headless_window* w) { w->calls.clear(); }

// Adds to the script, which is handed out at later waits; headless_press puts keys in the
// terminal's queue at once.
void headless_type(headless_window* w, const std::string& keys) { w->script += keys; }

void headless_type_key(headless_window* w, char key) { w->script += key; }

// Stops at the first key the queue refuses and returns how many went in: if the third of "abcd" is
// refused, the result is 2. The current terminal is swapped by plain assignment, so no activation
// calls reach a log.
int headless_press(headless_window* w, const std::string& keys) {
    term_record* saved = current_term;
    current_term = &w->term;
    int taken = 0;
    for (char k : keys) {
        if (term_push_key(k) != 0) break;
        taken++;
    }
    current_term = saved;
    return taken;
}

size_t headless_script_left(const headless_window* w) { return w->script.size() - w->script_pos; }

int headless_resize(headless_window* w, int width, int height) {
    // The window has its new size before the terminal's resized hook draws.
    if (!w->term.fixed_shape && width > 0 && height > 0) {
        // Each side is capped at 255, so 300 by 50 gives a grid of 255 by 50.
        resize_grid(w, width < 255 ? width : 255, height < 255 ? height : 255);
    }
    term_record* previous = current_term;
    // term_change_size takes no terminal and works on the current one, so the window is made
    // current for the call and the earlier terminal afterwards.
    term_make_current(&w->term);
    const int result = term_change_size(width, height);
    term_make_current(previous);
    return result;
}

// Skips y newlines, then takes the text up to the next one or the end. In "ab\ncd", row 1 starts
// at index 3 and gives "cd"; row 2 finds no further newline and gives an empty string.
std::string headless_text_row(const std::string& screen, int y) {
    size_t start = 0;
    for (int r = 0; r < y && start != std::string::npos; ++r) {
        start = screen.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return screen.substr(start, screen.find('\n', start) - start);
}
