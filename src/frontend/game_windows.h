// The main window and the seven sub-windows, each carrying one terminal, and
// the terminal hooks that draw in them.
#pragma once
#include <cstdint>

#include "foundation/front_end_services.h"
#include "foundation/term.h"
#include "platform/font.h"
#include "platform/surface.h"
#include "platform/window.h"

struct platform_pattern;

constexpr int front_end_window_count = 8;

struct front_end_window {
    term_record terminal; // its owner points back here
    const char* title;
    platform_window* window; // null before creation and after shutdown
    window_kind kind;
    uint32_t key_queue_size;
    int32_t rows, columns;
    int32_t position_x, position_y;
    int32_t outer_width, outer_height;
    int32_t margin_left, margin_top, margin_right, margin_bottom;
    uint8_t resizing_guard; // nested size reports are ignored while set
    uint8_t visible;
    uint8_t bizarre; // draw one character per cell, centred
    char* font_name; // owned
    platform_font* font;
    int32_t font_cell_width, font_cell_height;
    int32_t cell_width, cell_height;
    int32_t map_cell_width, map_cell_height;
    uint8_t map_mode;
    font_description font_spec;
    uint8_t keep_on_top;
};

// Index 0 is the main window, 1..7 Term-1..Term-7.
extern front_end_window front_end_windows[front_end_window_count];

// Palette-relative colours, 0x02BBGGRR, one per attribute.
extern uint32_t window_colour_table[256];
extern uint8_t sixteen_colour_index[256];
extern uint32_t cursor_brush;                // colour of the soft cursor's frame
extern platform_pattern* wall_pattern_brush; // made on the first text drawn

// Display capabilities, read at start; a true-colour display has neither.
extern uint8_t sixteen_colour_display;
extern uint8_t palette_display;

extern uint8_t graphics_wanted; // tile set chosen (0 none, 1..3)
// graphics_mode, the tile set in force, is in front_end_services.h.

extern uint8_t main_window_maximised; // shown maximised at start
// The main window's size in cells when last neither maximised nor minimised.
extern int32_t main_normal_columns, main_normal_rows;
// What the main window's close box does; null ignores it.
extern void (*main_window_close_action)();
// What the end of the desktop session does; null ignores it.
extern void (*main_window_session_end_action)();

// The window of the current terminal; null when it has none.
front_end_window* current_window();

// Every window colour from colour_table, and every colour_table kind from
// sixteen_colour_index (at start, before the windows are made).
void init_window_colours();

// Clears the eight records and gives them their defaults (no window yet).
void set_window_defaults();
// Reads the settings and makes the eight windows and their terminals; quits
// when a window cannot be made.
void create_game_windows();
// Destroys the windows, fonts and terminals made by create_game_windows and
// leaves the records cleared (shutdown, and between tests).
void destroy_game_windows();

// 0, or 1 when the font cannot be made (the window then has none).
int create_window_font(front_end_window* fe);
// The outer size from the cells, margins and frame; reads back the position.
void compute_window_size(front_end_window* fe);
// Resizes the window to the computed size without moving it, and invalidates it.
void apply_window_size(front_end_window* fe);
void show_window_contents(front_end_window* fe);
// Redraws the cells x1..x2, y1..y2 of the window's terminal.
void repaint_cells(front_end_window* fe, int x1, int y1, int x2, int y2);
// Redraws the cells under a lost pixel rectangle.
void paint_window(front_end_window* fe, const pixel_rect& r);
void place_behind_main(front_end_window* fe, platform_window* main);
// Applies changed settings: the colours, the sound, the tile set (with the
// default visuals of the new mode restored) and the terminals' sizes.
int react_to_settings();
// 1 on success and on displays without a palette.
int build_palette();

// A size report of the window: its client area in pixels and its state.
void handle_window_size(front_end_window* fe, int width, int height, window_state state);
// The window became active or stopped being so.
void handle_window_activated(front_end_window* fe, bool active);
// The close box of a sub-window: hides it and clears its visible flag.
void handle_sub_window_close(front_end_window* fe);

void process_one_event(int wait);
void process_pending_events();
// Paints the cell area of the current terminal's window with the background.
void clear_window();

// The terminal hooks of every window; they draw in the current terminal's window.
int user_hook_noop(int n);
int terminal_extra_hook(int code, int value);
int draw_cursor_box(int x, int y);
int draw_big_cursor_box(int x, int y);
int wipe_window_cells(int x, int y, int n);
int draw_text_run(int x, int y, int n, uint8_t attr, const char* text);
