// The character-grid terminal: cell planes drawn by difference through hooks,
// and the key queue the front end fills.
//
// Every operation acts on current_term. Hooks may pump window messages, which can
// push keys and resize terminals: re-read current_term and its fields after any
// hook call.
#pragma once
#include <cstdint>

// Cell attribute bits. A cell is a pair's second half when its attribute is below
// attr_tile and has attr_pair_second; a tile when attribute and character both
// have bit 7; a big-tile filler when its attribute is attr_big_filler or above.
constexpr uint8_t attr_colour_mask = 0x0F;
constexpr uint8_t attr_pair_first = 0x10;
constexpr uint8_t attr_pair_second = 0x20;
constexpr uint8_t attr_tile = 0x80;
constexpr uint8_t attr_big_filler = 0xF0;
constexpr char big_filler_char = char(0xFF);

// General hook request codes (the value is the hook's second argument).
enum : int {
    hook_event = 1,          // 1: wait for an input event; 0: only poll
    hook_flush = 2,          // discard pending input
    hook_clear = 3,          // paint the whole window with the background
    hook_cursor_visible = 4, // 0 hide, 1 show (terminals without soft_cursor)
    hook_row_done = 5,       // a row was refreshed (value: the row)
    hook_frame_done = 6,     // a refresh ended
    hook_bell = 7,
    hook_sound = 8,          // value: sound number
    hook_bored = 9,          // before a look at the key queue
    hook_react = 10,         // re-read colours, graphics and sound settings
    hook_activate = 12,      // 1: became current; 0: stops being current
    hook_delay = 13,         // value: milliseconds
    hook_music = 14,         // value: music number
};

// One complete set of cell planes with a cursor. Row i of a plane starts at
// block + i * width; the row tables point there.
struct screen_record {
    uint8_t cursor_unusable; // a write ran past the right edge
    uint8_t cursor_visible;
    uint8_t cursor_x;
    uint8_t cursor_y;
    uint8_t** attr_rows;
    uint8_t* attr_block;
    char** char_rows;
    char* char_block;
    uint8_t** tile_attr_rows;
    uint8_t* tile_attr_block;
    char** tile_char_rows;
    char* tile_char_block;
};

struct term_record;

using term_init_hook_fn = void (*)(term_record* t);
using term_release_hook_fn = void (*)(term_record* t);
using term_user_hook_fn = int (*)(int n);
using term_general_hook_fn = int (*)(int code, int value);
using term_cursor_hook_fn = int (*)(int x, int y);
using term_wipe_hook_fn = int (*)(int x, int y, int n);
using term_text_hook_fn = int (*)(int x, int y, int n, uint8_t attr, const char* text);
using term_resized_hook_fn = void (*)();
using term_tile_hook_fn = int (*)(int x, int y, int n, const uint8_t* attrs, const char* chars,
                                  const uint8_t* tile_attrs, const char* tile_chars);

struct term_record {
    void* owner; // the front end's window record

    uint8_t initialised;        // the init hook has run
    uint8_t mapped;             // shown; term_refresh does nothing while clear
    uint8_t total_erase;        // the next refresh clears and redraws everything
    uint8_t fixed_shape;        // term_change_size refuses
    uint8_t avoid_bottom_right; // never draw the bottom-right cell
    uint8_t soft_cursor;        // draw the cursor with the cursor hooks
    uint8_t always_tiles;       // every cell goes to the tile hook
    uint8_t high_tiles;         // tile cells go to the tile hook, the rest as text
    uint8_t always_text;        // colour 0 runs use the text hook, not the wipe hook
    uint8_t never_bored;        // no hook_bored before a look at the key queue
    uint8_t no_row_events;      // no hook_row_done after each row

    uint8_t blank_attr;
    char blank_char;

    // Ring of key bytes; empty when head equals tail, so it holds size - 1 keys.
    char* key_queue;
    uint16_t key_head; // next write position
    uint16_t key_tail; // next read position
    uint16_t key_size;

    uint8_t width;
    uint8_t height;

    // Nothing is dirty while first > last (clean: first = height, last = 0);
    // a row is clean while its first column > its last (first = width, last = 0).
    uint8_t dirty_row_first;
    uint8_t dirty_row_last;
    uint8_t* dirty_col_first;
    uint8_t* dirty_col_last;

    screen_record* old_plane;     // what the window shows
    screen_record* current_plane; // what the game wrote
    screen_record* spare_plane;   // kept in step by resizes when present
    screen_record* saved_plane;   // made on first save or restore

    term_init_hook_fn init_hook;
    term_release_hook_fn release_hook;
    term_user_hook_fn user_hook;
    term_general_hook_fn general_hook;
    term_cursor_hook_fn cursor_hook;
    term_cursor_hook_fn big_cursor_hook;
    term_wipe_hook_fn wipe_hook;
    term_text_hook_fn text_hook;
    term_resized_hook_fn resized_hook;
    term_tile_hook_fn tile_hook;
};

extern term_record* current_term;

// What a front end installs on each of its terminals: the settings its windows
// draw with and its hooks, as one table per front end (the desktop's windows,
// the tests' terminal double, and term_prepare's defaults), walked by
// term_install_hooks.
struct term_hook_set {
    uint8_t soft_cursor;
    uint8_t high_tiles;
    uint8_t blank_attr;
    char blank_char;
    term_init_hook_fn init_hook;
    term_release_hook_fn release_hook;
    term_user_hook_fn user_hook;
    term_general_hook_fn general_hook;
    term_cursor_hook_fn cursor_hook;
    term_cursor_hook_fn big_cursor_hook;
    term_wipe_hook_fn wipe_hook;
    term_text_hook_fn text_hook;
    term_resized_hook_fn resized_hook;
    term_tile_hook_fn tile_hook;
};

// The terminals of the main window (entry 0) and of the sub-windows 1..7; null for a
// window that does not exist or is hidden through the menu. Filled by the front end.
constexpr int window_term_count = 8;
extern term_record* window_terms[window_term_count];

extern uint8_t big_tile_mode;    // map cells take two columns
extern uint8_t big_tile_pending; // the wanted mode, applied by term_change_size
// The full-width pair shown for each code 0x20..0x7F in big-tile cells (two bytes
// and a terminator).
extern const char full_width_table[96][3];

// Planes of width x height cells, all zeroed. Allocation failure ends the program.
screen_record* screen_make(int width, int height);
// Releases a plane made by screen_make with the same size; null does nothing.
void screen_free(screen_record* s, int width, int height);
// Copies width x height cells of all four planes and the four cursor bytes; both
// planes must be at least that size (row strides may differ).
void screen_copy(screen_record* dest, const screen_record* src, int width, int height);

// Clears t and makes it a terminal of width x height (each 1..255) with a key queue
// of key_queue_size bytes (2..65535; it holds one key less), default hooks and a
// total erase pending. Returns 0.
int term_prepare(term_record* t, int width, int height, int key_queue_size);
// Gives t the settings and hooks of the set; a null hook keeps the one t has.
void term_install_hooks(term_record* t, const term_hook_set& hooks);
// Releases everything term_prepare and later operations allocated, and leaves t
// zeroed; clears current_term and window_terms entries that name t. For tests and
// shutdown; the game itself keeps its terminals until it ends.
void term_discard(term_record* t);
// Makes t (or none) current: hook_activate 0 to the old one, the init hook on first
// use (then initialised and mapped), hook_activate 1 to t. 1 when t already was.
int term_make_current(term_record* t);
// Resizes the current terminal (sizes above 255 are taken as 255), keeping the
// overlap, and applies big_tile_pending. 0 done, 1 nothing changes, -1 refused
// (fixed_shape, or a size of 0 or less).
int term_change_size(int width, int height);
// The user hook's result for 0, or -1 when there is none.
int term_call_user_hook();
// A request to the current terminal's general hook: the hook's result, or 1
// when there is no terminal or no general hook to ask.
int term_send_request(int code, int value);

// Writing, on the current plane; x is the column, y the row. Cells outside the
// terminal are ignored; the int results are -1 for a place outside.
void term_queue_cell(int x, int y, uint8_t attr, char ch, uint8_t tile_attr, char tile_char);
// A map cell: two columns in big-tile mode (a tile and a filler, or a full-width pair).
void term_queue_big_cell(int x, int y, uint8_t attr, char ch, uint8_t tile_attr, char tile_char);
// 0; 1 when the cursor reached the right edge; -1 cursor unusable; -2 character 0.
int term_add_char(uint8_t attr, char ch);
// Writes up to max_length bytes (-1: no limit) at the cursor, a Shift_JIS pair over
// two cells, repairing any pair it cuts. 0; the count written when the text was
// clipped at the right edge (the cursor is then unusable); -1 when the cursor is
// unusable.
int term_add_string(int max_length, uint8_t attr, const char* text);
// Moves the cursor to (x, y), makes it usable and calls term_add_string.
int term_put_string_at(int x, int y, int max_length, uint8_t attr, const char* text);
// Moves the cursor to (x, y) and blanks n cells, clipped to the row; never leaves
// half a pair.
int term_erase_cells(int x, int y, int n);
// Blanks everything, homes the cursor, requests a total erase. Returns 0.
int term_clear_screen();
int term_read_cell(int x, int y, uint8_t* out_attr, char* out_char);

// Hands the changed runs to the hooks. 0 after drawing; 1 when not mapped or
// nothing changed.
int term_refresh();
// Forgets what the window shows in the rectangle (clipped) and refreshes. Returns 0.
int term_repaint_rect(int x1, int y1, int x2, int y2);
// Copy the current plane to the saved plane and back (cells and cursor); they do
// not nest. Return 0.
int term_save_screen();
int term_restore_screen();

// Key queue of the current terminal. A full queue keeps its keys and refuses the
// new one: 0 stored, 1 refused.
int term_push_key(char key);
// Puts a key in front of the queued keys, so that it is read next.
int term_push_key_front(char key);
// Looks for a key (sending the relay's output, hook_bored, and hook_event to wait
// or poll). 0 with *out_key (taken off the queue when take), 1 when none; *out_key
// is then 0. Without a general hook, nothing can arrive and waiting gives up.
int term_get_key(char* out_key, bool wait, bool take);
// Called at each turn of a wait for a key: where the game acts on a signal
// that came while it waited, instead of after the next key.
extern void (*term_wait_hook)();
// hook_flush, then empties the queue. Returns 0.
int term_flush_keys();
