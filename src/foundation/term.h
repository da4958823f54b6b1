// The character-grid terminal: cell planes drawn by difference through hooks,
// and the key queue the front end fills.
#pragma once
#include <cstdint>

// Cell attribute bits.
constexpr uint8_t attr_colour_mask = 0x0F;
constexpr uint8_t attr_pair_first = 0x10;
constexpr uint8_t attr_pair_second = 0x20;
constexpr uint8_t attr_tile = 0x80;
constexpr uint8_t attr_big_filler = 0xF0;

// General hook request codes.
enum : int {
    hook_event = 1,
    hook_flush = 2,
    hook_clear = 3,
    hook_cursor_visible = 4,
    hook_row_done = 5,
    hook_frame_done = 6,
    hook_bell = 7,
    hook_sound = 8,
    hook_bored = 9,
    hook_react = 10,
    hook_activate = 12,
    hook_delay = 13,
    hook_music = 14,
};

struct screen_record {
    uint8_t cursor_unusable;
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
    void* owner;

    uint8_t initialised;
    uint8_t mapped;
    uint8_t total_erase;
    uint8_t fixed_shape;
    uint8_t avoid_bottom_right;
    uint8_t soft_cursor;
    uint8_t always_tiles;
    uint8_t high_tiles;
    uint8_t always_text;
    uint8_t never_bored;
    uint8_t no_row_events;

    uint8_t blank_attr;
    char blank_char;

    char* key_queue;
    uint16_t key_head;
    uint16_t key_tail;
    uint16_t key_size;

    uint8_t width;
    uint8_t height;

    uint8_t dirty_row_first;
    uint8_t dirty_row_last;
    uint8_t* dirty_col_first;
    uint8_t* dirty_col_last;

    screen_record* old_plane;
    screen_record* current_plane;
    screen_record* spare_plane;
    screen_record* saved_plane;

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
extern uint8_t big_tile_mode;
extern uint8_t big_tile_pending;
extern const char full_width_table[96][3];

screen_record* screen_make(int width, int height);
void screen_free(screen_record* s, int width, int height);
void screen_copy(screen_record* dest, const screen_record* src, int width, int height);

int term_prepare(term_record* t, int width, int height, int key_queue_size);
int term_make_current(term_record* t);
int term_change_size(int width, int height);
int term_call_user_hook();

void term_queue_cell(int x, int y, uint8_t attr, char ch, uint8_t tile_attr, char tile_char);
void term_queue_big_cell(int x, int y, uint8_t attr, char ch, uint8_t tile_attr, char tile_char);
int term_add_char(uint8_t attr, char ch);
int term_add_string(int max_length, uint8_t attr, const char* text);
int term_put_string_at(int x, int y, int max_length, uint8_t attr, const char* text);
int term_erase_cells(int x, int y, int n);
int term_clear_screen();
int term_read_cell(int x, int y, uint8_t* out_attr, char* out_char);

int term_refresh();
int term_repaint_rect(int x1, int y1, int x2, int y2);
int term_save_screen();
int term_restore_screen();

int term_push_key(char key);
int term_push_key_front(char key);
int term_get_key(char* out_key, bool wait, bool take);
int term_flush_keys();
