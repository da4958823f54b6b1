/*
 * Runs the main window and the sub-windows, each tied to a terminal that holds its text.
 * create_game_windows applies defaults and settings, then makes the fonts, then the windows and
 * terminals, because window sizes are counted in font cells. Toolkit events enter through the
 * small on_ functions; drawing leaves through window_hooks, whose functions find their window from
 * the current terminal. Code that works on another terminal therefore makes it current first and
 * puts one back afterwards. resizing_guard marks stretches in which size events are to be ignored.
 */
#include "frontend/game_windows.h"

#include <algorithm>
#include <cstring>

#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/gamma.h"
#include "foundation/memory.h"
#include "foundation/sjis.h"
#include "foundation/start_trace.h"
#include "frontend/key_input.h"
#include "frontend/menu_commands.h"
#include "frontend/mouse_selection.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "player/player_record.h"
#include "screens/colours.h"

// Entry 0 is the main window and the rest are sub-windows; is_main tells them apart by address.
// The addresses are also handed to the toolkit and the terminals, so the records must stay where
// they are.
front_end_window front_end_windows[front_end_window_count];

// Colours as packed by window_colour, with red in the low byte; rgb_of turns an entry into the
// 0xRRGGBB that the surface calls are given.
uint32_t window_colour_table[256];
// Starting values, which init_window_colours copies into the kind of each colour_table entry. With
// sixteen_colour_display set, react_to_settings copies kind back here.
uint8_t sixteen_colour_index[256] = {0, 7, 3, 12, 4, 2, 1, 6, 8, 11, 5, 14, 13, 10, 9, 6};
uint32_t cursor_brush = 0;
// Made by the first draw_text_run and released by destroy_game_windows, which sets it to null so
// that a later draw makes a new one.
platform_pattern* wall_pattern_brush = nullptr;

uint8_t sixteen_colour_display = 0;
uint8_t palette_display = 0;

// The mode asked for. react_to_settings brings graphics_mode into line with it, and sets it back
// to 0 when the tiles cannot be loaded.
uint8_t graphics_wanted = 0;

uint8_t main_window_maximised = 0;
// The main window's size in cells in its restored state, kept apart so that maximising does not
// overwrite it.
int32_t main_normal_columns = 80, main_normal_rows = 24;
// May be null, in which case a request to close the main window does nothing here.
void (*main_window_close_action)() = nullptr;
void (*main_window_session_end_action)() = nullptr;

const char* const window_titles[front_end_window_count] = {
    "Quorvelinth", "Term-1", "Term-2", "Term-3", "Term-4", "Term-5", "Term-6", "Term-7",
};

namespace {

// The sixteen colours of Windows, in its palette order.
constexpr uint32_t system_colours[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The wall pattern: grey bricks in dark mortar, offset by half a brick every
// other course.
constexpr uint32_t M = 0x303030, B = 0x8C7A66;
constexpr uint32_t wall_pattern_pixels[8 * 8] = {
    M, M, M, M, M, M, M, M,
    M, B, B, B, B, B, B, B,
    M, B, B, B, B, B, B, B,
    M, B, B, B, B, B, B, B,
    M, M, M, M, M, M, M, M,
    B, B, B, B, M, B, B, B,
    B, B, B, B, M, B, B, B,
    B, B, B, B, M, B, B, B,
};

constexpr uint32_t black = 0x000000;

front_end_window& main_window() { return front_end_windows[0]; }
bool is_main(const front_end_window* fe) { return fe == &front_end_windows[0]; }

uint32_t window_colour(int red, int green, int blue) {
    return 0x02000000u | uint32_t(blue) << 16 | uint32_t(green) << 8 | uint32_t(red);
}

// Swaps red and blue and drops the top byte: 0x020080FF, packed from red 255, green 128 and blue
// 0, becomes 0xFF8000.
uint32_t rgb_of(uint32_t window_colour) {
    return (window_colour & 0xFF) << 16 | (window_colour & 0xFF00) | ((window_colour >> 16) & 0xFF);
}

// Sixteen-colour mode wins over palette mode, which uses just the first 16 entries; otherwise attr
// indexes the full table.
uint32_t text_colour(uint8_t attr) {
    if (sixteen_colour_display) return system_colours[sixteen_colour_index[attr] & 15];
    if (palette_display) return rgb_of(window_colour_table[attr & 15]);
    return rgb_of(window_colour_table[attr]);
}

bool wallpaper_shown() { return wallpaper_setting && wallpaper_bitmap; }

int clamp_cells(int n) { return std::clamp(n, 1, 255); }

// Cells and margins without the window frame: 80 columns of 8 pixels with margins of 2 need 644.
int client_width(const front_end_window* fe) {
    return fe->cell_width * fe->columns + fe->margin_left + fe->margin_right;
}
int client_height(const front_end_window* fe) {
    return fe->cell_height * fe->rows + fe->margin_top + fe->margin_bottom;
}

// The smallest client area offered to the user: 80 x 24 cells for the main
// window, 20 x 3 for a sub-window, and one pixel.
void set_smallest_size(front_end_window* fe) {
    int columns = is_main(fe) ? 80 : 20, rows = is_main(fe) ? 24 : 3;
    window_set_min_client_size(fe->window,
                               fe->cell_width * columns + fe->margin_left + fe->margin_right,
                               fe->cell_height * rows + fe->margin_top + fe->margin_bottom + 1);
}

// right and bottom lie one past the last pixel. With margins of 2 and 8 x 15 cells, x = 3, y = 2
// and n = 2 give left 26, top 32, right 42 and bottom 47.
pixel_rect cells_rect(const front_end_window* fe, int x, int y, int n, int cell_width,
                      int cell_height) {
    int left = fe->margin_left + x * cell_width, top = fe->margin_top + y * cell_height;
    return {left, top, left + n * cell_width, top + cell_height};
}

// The soft cursor: a frame around n cells, or around one map cell in map mode.
int frame_cursor_cells(int x, int y, int n) {
    front_end_window* fe = current_window();
    if (!fe) return 0;
    pixel_rect r = fe->map_mode ? cells_rect(fe, x, y, 1, fe->map_cell_width, fe->map_cell_height)
                                : cells_rect(fe, x, y, n, fe->cell_width, fe->cell_height);
    surface_frame(fe->window, r, cursor_brush);
    return 0;
}

// data is the record that make_window stored in the handlers, so the cast restores the type it
// had.
void on_resized(void* data, int width, int height, window_state state) {
    handle_window_size(static_cast<front_end_window*>(data), width, height, state);
}

void on_paint(void* data, int left, int top, int right, int bottom) {
    paint_window(static_cast<front_end_window*>(data), {left, top, right, bottom});
}

void on_main_close(void*) {
    if (main_window_close_action) main_window_close_action();
}

void on_main_session_end(void*) {
    if (main_window_session_end_action) main_window_session_end_action();
}

void on_sub_close(void* data) { handle_sub_window_close(static_cast<front_end_window*>(data)); }

void on_activated(void* data, bool active) {
    handle_window_activated(static_cast<front_end_window*>(data), active);
}

// Keys of every window go to the current terminal, normally the main one.
bool on_key_down(void*, const key_event& key) { return push_special_key(key); }

void on_typed_text(void*, const char* text, int length) { push_typed_text(text, length); }

void on_main_mouse(void* data, mouse_action action, int x, int y) {
    handle_mouse_selection(static_cast<front_end_window*>(data), action, x, y);
}

void set_defaults(int i) {
    front_end_window& fe = front_end_windows[i];
    // Freed first, since the assignment below wipes the pointer. It wipes the window and font
    // handles too, so the defaults belong before those are made.
    if (fe.font_name) free_string(fe.font_name);
    fe = front_end_window{};
    fe.title = window_titles[i];
    fe.kind = i == 0 ? window_kind_main : window_kind_tool;
    fe.rows = 24;
    fe.columns = 80;
    fe.key_queue_size = i == 0 ? 1024 : 16;
    fe.visible = i == 0;
    // Starts on the glyph-by-glyph path of draw_text_run, which does not need the cell to match
    // the font.
    fe.bizarre = 1;
    int margin = i == 0 ? 2 : 1;
    fe.margin_left = fe.margin_top = fe.margin_right = fe.margin_bottom = margin;
    // Sub-windows are staggered: window 1 starts at 180, 120 and window 7 at 0, 0.
    fe.position_x = i == 0 ? 30 : (7 - i) * 30;
    fe.position_y = i == 0 ? 20 : (7 - i) * 20;
}

// Returns false when no window could be created. The cell size must be set beforehand, since the
// client area is computed from it.
bool make_window(front_end_window* fe) {
    window_handlers h{};
    h.data = fe;
    h.resized = on_resized;
    h.paint = on_paint;
    h.close = is_main(fe) ? on_main_close : on_sub_close;
    h.activated = on_activated;
    h.key_down = on_key_down;
    h.typed_text = on_typed_text;
    h.mouse = is_main(fe) ? on_main_mouse : nullptr;
    h.session_ending = is_main(fe) ? on_main_session_end : nullptr;
    fe->window = window_create(fe->kind, fe->title, fe->position_x, fe->position_y,
                               client_width(fe), client_height(fe), h);
    if (!fe->window) return false;
    if (is_main(fe)) attach_main_menu(fe->window);
    set_smallest_size(fe);
    // Now that there is a window, this reads back its outer size and its actual position.
    compute_window_size(fe);
    return true;
}

// What every window's terminal draws with (no init, release or resized hook).
constexpr term_hook_set window_hooks = {
    .soft_cursor = 1,
    .high_tiles = 1,
    .blank_attr = colour_white,
    .blank_char = ' ',
    .init_hook = nullptr,
    .release_hook = nullptr,
    .user_hook = user_hook_noop,
    .general_hook = terminal_extra_hook,
    .cursor_hook = draw_cursor_box,
    .big_cursor_hook = draw_big_cursor_box,
    .wipe_hook = wipe_window_cells,
    .text_hook = draw_text_run,
    .resized_hook = nullptr,
    .tile_hook = draw_tile_run,
};

void prepare_terminal(front_end_window* fe) {
    term_record* t = &fe->terminal;
    term_prepare(t, fe->columns, fe->rows, int(fe->key_queue_size));
    term_install_hooks(t, window_hooks);
    // This link is what leads current_window from the current terminal back to its window.
    t->owner = fe;
}

// current_plane stands for the whole terminal: it is null in a cleared record, so callers can skip
// windows whose terminal is not prepared or has been discarded.
bool terminal_ready(const front_end_window* fe) { return fe->terminal.current_plane != nullptr; }

} // namespace

// Null when there is no current terminal, when it has no owner, or when the owner has no window;
// the drawing functions then return without drawing.
front_end_window* current_window() {
    if (!current_term || !current_term->owner) return nullptr;
    auto* fe = static_cast<front_end_window*>(current_term->owner);
    return fe->window ? fe : nullptr;
}

void init_window_colours() {
    for (int i = 0; i < 256; i++) {
        const colour_entry& c = colour_table[i];
        // Stored without gamma, which react_to_settings applies later.
        window_colour_table[i] = window_colour(c.red, c.green, c.blue);
        colour_table[i].kind = sixteen_colour_index[i];
    }
}

void set_window_defaults() {
    for (int i = 0; i < front_end_window_count; i++) set_defaults(i);
}

void create_game_windows() {
    set_window_defaults();
    load_settings();
    note_start_step("settings read");

    for (front_end_window& fe : front_end_windows) {
        copy_text_bounded(fe.font_spec.face, fe.font_name ? fe.font_name : "",
                          int(sizeof fe.font_spec.face));
        fe.font_spec.charset = font_charset_shift_jis;
        fe.font_spec.pitch = font_pitch_fixed;
        create_window_font(&fe);
        fe.cell_width = fe.font_cell_width;
        fe.cell_height = fe.font_cell_height;
        // With no window yet, this limits the grid to 1 to 255 cells a side and records the client
        // size as the outer size.
        compute_window_size(&fe);
    }
    note_start_step("fonts");

    for (int i = front_end_window_count - 1; i >= 1; i--) {
        front_end_window* fe = &front_end_windows[i];
        if (!make_window(fe)) quit_with_message("サブウィンドウに作成に失敗しました");
        window_terms[i] = nullptr;
        if (fe->visible) {
            // A size event caused by showing the window is ignored by handle_window_size while the
            // guard is set.
            fe->resizing_guard = 1;
            window_show(fe->window, window_show_normal);
            fe->resizing_guard = 0;
            // A hidden sub-window keeps a null entry, although its terminal is prepared all the
            // same.
            window_terms[i] = &fe->terminal;
        }
        prepare_terminal(fe);
        if (fe->keep_on_top) window_set_keep_above(fe->window, true);
    }
    note_start_step("sub-windows");

    front_end_window* main = &main_window();
    if (!make_window(main)) quit_with_message("メインウィンドウの作成に失敗しました");
    prepare_terminal(main);
    window_terms[0] = &main->terminal;
    main_normal_columns = main->columns;
    main_normal_rows = main->rows;
    note_start_step("main window");

    window_show(main->window, main_window_maximised ? window_show_maximised : window_show_normal);
    window_raise(main->window);
    note_start_step("main window shown");

    // react_to_settings looks colours up in this table but does not build it, so it has to be
    // ready beforehand.
    if (gamma_setting > 0) make_gamma_table();
    build_palette();
    // Takes entry 11 as it stands at this moment, so the colour table has to be filled by now.
    cursor_brush = rgb_of(window_colour_table[11]);
    process_pending_events();
    note_start_step("pending events");
}

// Releases what create_game_windows made, the main window last. Each record is cleared once its
// parts are gone, so terminal_ready turns false and no old handle remains in it.
void destroy_game_windows() {
    for (int i = front_end_window_count - 1; i >= 0; i--) {
        front_end_window& fe = front_end_windows[i];
        if (fe.font_name) free_string(fe.font_name);
        window_destroy(fe.window);
        font_destroy(fe.font);
        if (terminal_ready(&fe)) term_discard(&fe.terminal);
        window_terms[i] = nullptr;
        fe = front_end_window{};
    }
    pattern_destroy(wall_pattern_brush);
    wall_pattern_brush = nullptr;
}

// Returns 1 when the font could not be made and 0 when it was. Either way the font cell size is
// set, so window sizes can still be computed.
int create_window_font(front_end_window* fe) {
    font_destroy(fe->font);
    fe->font = font_create(fe->font_spec);
    if (!fe->font) {
        // Keep a usable grid without a font: the cell asked for, else 8 x 15.
        fe->font_cell_width = fe->font_spec.width > 0 ? fe->font_spec.width : 8;
        fe->font_cell_height = fe->font_spec.height > 0 ? fe->font_spec.height : 15;
        return 1;
    }
    // One missing dimension is enough for both to be measured from the font; the 8 in a request
    // for 8 x 0 is not used directly.
    if (fe->font_spec.width == 0 || fe->font_spec.height == 0) {
        int w, h;
        font_cell_size(fe->font, &w, &h);
        fe->font_cell_width = w;
        fe->font_cell_height = h;
    } else {
        fe->font_cell_width = fe->font_spec.width;
        fe->font_cell_height = fe->font_spec.height;
    }
    return 0;
}

void compute_window_size(front_end_window* fe) {
    fe->columns = clamp_cells(fe->columns);
    fe->rows = clamp_cells(fe->rows);
    int w = client_width(fe), h = client_height(fe);
    if (!fe->window) {
        fe->outer_width = w;
        fe->outer_height = h;
        return;
    }
    int ow, oh, x, y;
    window_outer_size(fe->window, w, h, &ow, &oh);
    fe->outer_width = ow;
    fe->outer_height = oh;
    window_position(fe->window, &x, &y);
    fe->position_x = x;
    fe->position_y = y;
}

void apply_window_size(front_end_window* fe) {
    if (!fe->window) return;
    // The minimum is counted in cells of the current size, so it is renewed before the new client
    // size is requested.
    set_smallest_size(fe);
    window_set_client_size(fe->window, client_width(fe), client_height(fe));
    window_invalidate(fe->window);
}

void show_window_contents(front_end_window* fe) {
    if (fe->map_mode) {
        draw_level_map();
        return;
    }
    if (!terminal_ready(fe)) return;
    term_make_current(&fe->terminal);
    fe->terminal.total_erase = 1;
    term_refresh();
    // The main terminal becomes current here, whichever one was before the call.
    if (terminal_ready(&main_window())) term_make_current(&main_window().terminal);
}

void repaint_cells(front_end_window* fe, int x1, int y1, int x2, int y2) {
    if (!terminal_ready(fe)) return;
    // term_repaint_rect takes no terminal, so the target has to be current. Afterwards the main
    // terminal is made current, not the one that was so before.
    if (current_term != &fe->terminal) term_make_current(&fe->terminal);
    term_repaint_rect(x1, y1, x2, y2);
    if (current_term != &main_window().terminal && terminal_ready(&main_window()))
        term_make_current(&main_window().terminal);
}

void paint_window(front_end_window* fe, const pixel_rect& r) {
    if (fe->map_mode) {
        draw_level_map();
        return;
    }
    // The lower bound of 1 keeps the divisions from meeting a cell size of 0.
    int cw = std::max(1, int(fe->cell_width)), ch = std::max(1, int(fe->cell_height));
    // One cell more on each side covers partly touched cells and the margin left out of the sum:
    // with 8-pixel cells, pixels 20 to 50 give cells 1 to 7. The range can start at -1.
    repaint_cells(fe, r.left / cw - 1, r.top / ch - 1, r.right / cw + 1, r.bottom / ch + 1);
}

void place_behind_main(front_end_window* fe, platform_window* main) {
    if (fe->window && main) window_place_behind(fe->window, main);
}

int build_palette() {
    // Every display of this platform is true colour: there is no palette to
    // build, so no tile colours can fail to fit.
    if (!palette_display) return 1;
    return 1;
}

// Brings the display into line with the settings: colours, sound, tiles, then terminal sizes. The
// tile and size steps do nothing where the state in force already matches.
int react_to_settings() {
    if (sixteen_colour_display) {
        for (int i = 0; i < 256; i++) sixteen_colour_index[i] = colour_table[i].kind;
    } else {
        bool changed = false;
        for (int i = 0; i < 256; i++) {
            // Starting from colour_table each time keeps gamma from being applied twice to the
            // same value.
            const colour_entry& c = colour_table[i];
            int r = c.red, g = c.green, b = c.blue;
            if (gamma_setting > 0) {
                r = gamma_table[r];
                g = gamma_table[g];
                b = gamma_table[b];
            }
            uint32_t v = window_colour(r, g, b);
            if (window_colour_table[i] != v) {
                window_colour_table[i] = v;
                changed = true;
            }
        }
        if (changed) build_palette();
    }

    apply_sound_setting();

    if (graphics_wanted != graphics_mode) {
        // Cleared ahead of load_tiles, so switching to mode 0, which loads nothing, leaves it at
        // 0.
        masked_tiles = 0;
        if (graphics_wanted != 0) {
            if (load_tiles() == 0) {
                log_message("グラフィックスを初期化できません!");
                graphics_wanted = 0;
            }
        }
        // After a failed load graphics_wanted is 0, so the game drops to mode 0 instead of keeping
        // the mode it had.
        graphics_mode = graphics_wanted;
        restore_default_visuals();
    }

    for (front_end_window& fe : front_end_windows) {
        if (!terminal_ready(&fe)) continue;
        if (fe.terminal.width == fe.columns && fe.terminal.height == fe.rows) continue;
        // The resize and refresh calls work on the current terminal, so it is switched for them
        // and put back afterwards.
        term_record* old = current_term;
        term_make_current(&fe.terminal);
        term_change_size(fe.columns, fe.rows);
        fe.terminal.total_erase = 1;
        term_refresh();
        term_make_current(old);
    }
    return 0;
}

void handle_window_size(front_end_window* fe, int width, int height, window_state state) {
    // Ignores size events that come before the window and its terminal exist, or while the guard
    // is set.
    if (!fe->window || fe->resizing_guard || !terminal_ready(fe)) return;
    int cw = std::max(1, int(fe->cell_width)), ch = std::max(1, int(fe->cell_height));
    // Just the left margin is taken off; a right margin narrower than a cell is lost in the
    // division: (644 - 2) / 8 = 80.
    int columns = clamp_cells((width - fe->margin_left) / cw);
    int rows = clamp_cells((height - fe->margin_top) / ch);

    if (is_main(fe)) {
        if (state == window_state_minimised) {
            // visible stays set while these windows are hidden, which is how the loop further down
            // knows to show them again. The main grid is left as it was.
            for (int i = 1; i < front_end_window_count; i++)
                if (front_end_windows[i].visible && front_end_windows[i].window)
                    window_show(front_end_windows[i].window, window_show_hidden);
            return;
        }
        if (columns != fe->columns || rows != fe->rows) {
            fe->columns = columns;
            fe->rows = rows;
            if (state == window_state_restored) {
                main_normal_columns = columns;
                main_normal_rows = rows;
            }
            term_make_current(&fe->terminal);
            term_change_size(columns, rows);
            window_invalidate(fe->window);
        }
        // The guard is on the main record, so a size event for the main window during this loop
        // does not start the handling again.
        fe->resizing_guard = 1;
        for (int i = 1; i < front_end_window_count; i++) {
            front_end_window& sub = front_end_windows[i];
            if (sub.visible && sub.window && !window_is_shown(sub.window))
                window_show(sub.window, window_show_normal);
        }
        fe->resizing_guard = 0;
        return;
    }

    fe->resizing_guard = 1;
    // A change that still holds the same number of cells needs no new grid.
    if (columns == fe->columns && rows == fe->rows) {
        fe->resizing_guard = 0;
        return;
    }
    fe->columns = columns;
    fe->rows = rows;
    // Unlike the main window's branch, this puts the former terminal back, so later output does
    // not go to the sub-window by accident.
    term_record* old = current_term;
    term_make_current(&fe->terminal);
    term_change_size(columns, rows);
    term_make_current(old);
    window_invalidate(fe->window);
    // Every sub-window's contents are drawn again by the pending-work dispatcher.
    player.window_flags = 0xFFFFFFFFu;
    fe->resizing_guard = 0;
}

// Hiding the sub-windows while another program is active, and showing them
// again, is left to the desktop: the toolkit tells only of each window's own
// focus, not of the program's.
void handle_window_activated(front_end_window* fe, bool active) {
    if (!is_main(fe) || !active || !fe->window ||
        window_current_state(fe->window) == window_state_minimised)
        return;
    for (int i = 1; i < front_end_window_count; i++) {
        front_end_window& sub = front_end_windows[i];
        // Windows kept on top are left out, as placing them behind the main window would undo that
        // setting.
        if (!sub.keep_on_top) place_behind_main(&sub, fe->window);
    }
}

void handle_sub_window_close(front_end_window* fe) {
    if (!fe->window) return;
    // The window is hidden, not destroyed, so its terminal stays usable. The cleared flag keeps
    // handle_window_size from showing it again when the main window returns.
    fe->visible = 0;
    window_show(fe->window, window_show_hidden);
}

void process_one_event(int wait) { events_process_one(wait != 0); }

void process_pending_events() { events_process_pending(); }

void clear_window() {
    front_end_window* fe = current_window();
    if (!fe) return;
    int right = fe->margin_left + fe->columns * fe->cell_width;
    int bottom = fe->margin_top + fe->rows * fe->cell_height;
    // Black covers the cells alone. The wallpaper is painted over it from 0, 0, so it takes in the
    // left and top margins too.
    surface_fill(fe->window, {fe->margin_left, fe->margin_top, right, bottom}, black);
    if (wallpaper_shown()) paint_wallpaper(fe->window, {0, 0, right, bottom});
}

int user_hook_noop(int) { return 0; }

// Carries out a terminal's requests other than drawing text. 0 means done and 1 an unknown code;
// sound and music return the result of their own call.
int terminal_extra_hook(int code, int value) {
    switch (code) {
    case hook_event:
        process_one_event(value);
        return 0;
    case hook_flush:
        process_pending_events();
        return 0;
    case hook_clear:
        clear_window();
        return 0;
    case hook_bell:
        platform_beep();
        return 0;
    case hook_sound:
        return play_sound_event(value);
    case hook_bored:
        // Takes at most one event, and only if one is waiting.
        if (events_pending()) events_process_one(false);
        return 0;
    case hook_react:
        react_to_settings();
        return 0;
    case hook_delay:
        platform_delay(value);
        return 0;
    case hook_music:
        return play_music_event(value);
    default:
        return 1;
    }
}

int draw_cursor_box(int x, int y) { return frame_cursor_cells(x, y, 1); }

// Two cells, the width of a two-byte character.
int draw_big_cursor_box(int x, int y) { return frame_cursor_cells(x, y, 2); }

int wipe_window_cells(int x, int y, int n) {
    front_end_window* fe = current_window();
    // A start outside the grid or an empty run draws nothing, and the result is still 0.
    if (!fe || x < 0 || y < 0 || x >= fe->columns || y >= fe->rows || n <= 0) return 0;
    pixel_rect r = cells_rect(fe, x, y, n, fe->cell_width, fe->cell_height);
    if (wallpaper_shown())
        paint_wallpaper(fe->window, r);
    else
        surface_fill(fe->window, r, black);
    return 0;
}

// Draws n bytes at one cell per byte, so a two-byte character covers two cells. When the cell
// equals the font's and bizarre is off, the run goes out in one call; otherwise the background is
// laid first and the glyphs are placed one by one.
int draw_text_run(int x, int y, int n, uint8_t attr, const char* text) {
    if (!wall_pattern_brush) wall_pattern_brush = pattern_create(8, 8, wall_pattern_pixels);
    front_end_window* fe = current_window();
    if (!fe || x < 0 || y < 0 || x >= fe->columns || y >= fe->rows || n <= 0) return 0;

    pixel_rect r = cells_rect(fe, x, y, n, fe->cell_width, fe->cell_height);
    uint32_t colour = text_colour(attr);
    bool wallpaper = wallpaper_shown();

    if (!fe->bizarre && fe->cell_width == fe->font_cell_width &&
        fe->cell_height == fe->font_cell_height) {
        // Black behind the run even over the wallpaper: what the run covers
        // must go, or an old glyph would show through a new blank.
        surface_text(fe->window, fe->font, r.left, r.top, r, colour, &black, text, n, fe->cell_width);
        return 0;
    }

    // The glyphs below are drawn without a background of their own, so black and wallpaper have to
    // be in place first.
    surface_fill(fe->window, r, black);
    if (wallpaper) paint_wallpaper(fe->window, r);
    int fw = fe->font_cell_width, fh = fe->font_cell_height;
    // Centres a glyph in its cell: a 12-pixel cell with an 8-pixel font gives dx = 2. A font wider
    // than the cell gives a negative offset, and neighbouring glyphs overlap.
    int dx = (fe->cell_width - fw) / 2, dy = (fe->cell_height - fh) / 2;
    for (int i = 0; i < n;) {
        int gx = r.left + i * fe->cell_width + dx, gy = r.top + dy;
        uint8_t b = uint8_t(text[i]);
        // Tested before the general two-byte case, because 0x81 is itself a lead byte and the pair
        // would otherwise be drawn as text.
        if (big_tile_mode && b == 0x81 && i + 1 < n && uint8_t(text[i + 1]) == 0xA1) {
            surface_fill_pattern(fe->window, {gx, gy, gx + 2 * fw, gy + fh}, wall_pattern_brush);
            i += 2;
        } else if (is_sjis_lead(b) && i + 1 < n) {
            surface_text(fe->window, fe->font, gx, gy, {gx, gy, gx + 2 * fw, gy + fh}, colour,
                         nullptr, text + i, 2, fw);
            i += 2;
        } else if (b == 0x7F) {
            // 0x7F gives the same pattern at single width, whatever big_tile_mode is.
            surface_fill_pattern(fe->window, {gx, gy, gx + fw, gy + fh}, wall_pattern_brush);
            i++;
        } else {
            // A lead byte that ends the run has lost its partner: drawn alone it
            // shows nothing, and the byte after the run is never read.
            surface_text(fe->window, fe->font, gx, gy, {gx, gy, gx + fw, gy + fh}, colour,
                         nullptr, text + i, 1, fw);
            i++;
        }
    }
    return 0;
}
