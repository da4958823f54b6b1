// The tests' terminal double, a front end without windows: a grid of cells in
// memory. Its hooks draw into the grid and log every call; its general hook
// feeds keys from a script the test types. Every test of screens, prompts and
// the game runs on it.
//
//   headless_scope win(80, 24);              // prepared and made current
//   term_put_string_at(0, 0, -1, 1, "はい");
//   term_refresh();
//   EXPECT_EQ(headless_row(win, 0), "はい");
//   headless_type(win, "y\r");               // read by the next waits for a key
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/term.h"

// One cell as the window shows it.
struct headless_cell {
    uint8_t attr; // the colour the text hook got, or a tile's attribute
    char ch;
};

enum class headless_call_kind : uint8_t { text, wipe, cursor, big_cursor, tile, general };

// One hook call as the terminal made it.
struct headless_call {
    headless_call_kind kind;
    int x, y, n;       // for general: code in x, value in n
    uint8_t attr;      // text: the colour
    std::string bytes; // text: the n bytes; tile: n cells as attr, char, tile attr, tile char
};

struct headless_window {
    term_record term; // owner points back here

    int width = 0, height = 0;
    std::vector<headless_cell> cells; // width x height, row by row; blank is (0, ' ')
    // The soft cursor as last drawn; -1 when none is drawn (drawing over its cell
    // removes it).
    int cursor_x = -1, cursor_y = -1;
    bool cursor_big = false;
    bool cursor_shown = false; // hook_cursor_visible, for terminals without soft_cursor

    std::vector<headless_call> calls; // every hook call since the last clear

    // Keys the test typed: each wait for a key (hook_event 1) takes the next one.
    std::string script;
    size_t script_pos = 0;
    // A wait with nothing left in the script gets starve_key and is counted; past
    // starve_limit such waits in a row the test is stuck: the screen goes to stderr
    // and the program aborts, so a broken loop fails instead of hanging.
    char starve_key = 27;
    int starve_limit = 100;
    int starved_waits = 0;       // in a row, since the last scripted key
    int starved_waits_total = 0;
    // Each wait for a key first records the screen as headless_screen gives it,
    // so that a test sees what the player saw before each key.
    std::vector<std::string> screens_at_waits;
    // The cells at each wait, as cells holds them then.
    std::vector<std::vector<headless_cell>> cells_at_waits;

    int bell_count = 0;
    std::vector<int> sounds, music, delays; // values of hook_sound, hook_music, hook_delay
    int sound_result = 0; // what hook_sound returns
};

// A window of width x height with a key queue of key_queue_size: term_prepare, the
// game's window settings (soft cursor, tiles for high attributes, blank attribute 1,
// blank space) and the headless hooks; made current with an empty log.
headless_window* headless_open(int width, int height, int key_queue_size = 1024);
// Releases the window and its terminal (current_term is cleared if it was this one).
void headless_close(headless_window* w);

// Whether t is the terminal of a headless window still open.
bool headless_is_open(const term_record* t);

// Opens on construction, closes on destruction; converts to the window. The
// terminal that was current before (when it is a headless window still open)
// is current again after, so that a test leaves the screen it found.
struct headless_scope {
    term_record* previous = current_term; // before w opens and becomes current
    headless_window* w;
    headless_scope(int width, int height, int key_queue_size = 1024)
        : w(headless_open(width, height, key_queue_size)) {}
    ~headless_scope();
    headless_scope(const headless_scope&) = delete;
    headless_scope& operator=(const headless_scope&) = delete;
    operator headless_window*() const { return w; }
    headless_window* operator->() const { return w; }
};

// The characters drawn in row y, trailing spaces dropped (all of them with
// trim false); empty outside the grid.
std::string headless_row(const headless_window* w, int y, bool trim = true);
// Every row by headless_row, joined with '\n', trailing empty rows dropped.
std::string headless_screen(const headless_window* w);
// Row y of a screen as headless_screen gives it (as in screens_at_waits);
// empty past its last row.
std::string headless_text_row(const std::string& screen, int y);
// The drawn cell at (x, y); (0, 0) outside the grid.
headless_cell headless_cell_at(const headless_window* w, int x, int y);

// The log as text, one call per item joined by "; ":
//   text x,y cA "bytes"   wipe x,y n   cursor x,y   bigcursor x,y
//   tile x,y AA:CC/TA:TC ... (hex)      general codes by name: clear, row y, frame,
//   event v, flush, cursor_visible v, bell, sound v, bored, react, activate v,
//   delay v, music v, hook c v.
// With draws_only the general calls are left out.
std::string headless_log(const headless_window* w, bool draws_only = true);
void headless_clear_log(headless_window* w);

// Appends keys to the script, read one per wait for a key.
void headless_type(headless_window* w, const std::string& keys);
void headless_type_key(headless_window* w, char key);
// Pushes keys straight onto the window's key queue, as typed ahead: even a poll sees
// them. Returns how many the queue took.
int headless_press(headless_window* w, const std::string& keys);
// Keys of the script not yet read.
size_t headless_script_left(const headless_window* w);

// Resizes the window as the front end does on a size change: the grid keeps its
// overlap, the window's terminal is made current for term_change_size and the
// previous current terminal is made current again. term_change_size's result.
int headless_resize(headless_window* w, int width, int height);
