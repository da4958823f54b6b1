/*
 * Shrinks the level into a grid of cells, frames it, and puts it on the terminal with object names
 * at the left. draw_reduced_map gathers glyphs, priorities and pickup rules into the file's work
 * arrays first, and queues them to the screen only once the cells are settled. view_whole_map
 * wraps it in a saved screen and a key loop, choosing which objects get marked by setting
 * map_pickup_filter around each draw. The cell it gets back for the player places the cursor.
 */
#include "world/reduced_map.h"

#include <cstdint>

#include "autopick/pickup_rules.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "world/level_state.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// The work arrays hold a terminal's rows by the map's columns and the frame.
constexpr int side = 256;
char cell_chars[side][side];
uint8_t cell_attrs[side][side];
// Blank cells start at priority 0, so a grid still at -1 after grid_glyph can't replace the blank.
int32_t cell_priorities[side][side];
// The lowest rule number met in the cell, -1 for none; cell_objects holds the matching index into
// object_list.
int32_t cell_rules[side][side];
int16_t cell_objects[side][side];

constexpr int frame_column = 12;   // screen column of the frame's left side
constexpr int name_width = 12;     // bytes of an object name beside the map
constexpr uint8_t rule_priority = 127;

// A position outside the terminal leaves the cursor as it was.
void put_cursor(int x, int y) {
    screen_record* s = current_term->current_plane;
    if (x < 0 || y < 0 || x >= current_term->width || y >= current_term->height) return;
    s->cursor_x = static_cast<uint8_t>(x);
    s->cursor_y = static_cast<uint8_t>(y);
    s->cursor_unusable = 0;
}

void frame_cell(int row, int col, char ch) {
    cell_chars[row][col] = ch;
    cell_attrs[row][col] = 1;
}

}  // namespace

void draw_reduced_map(int* cy, int* cx) {
    *cy = *cx = 0;
    term_record* t = current_term;
    if (!t) return;
    const int height = t->height, width = t->width;
    const int hgt = height - 2;
    // The names take 12 columns and the frame's sides two cells, each two columns wide with big
    // tiles: at width 80 that leaves 66 cells, or 32 big ones.
    const int wid = big_tile_mode ? (width - 16) / 2 : width - 14;
    // A sub-window too low or narrow for its ratios, or no level yet.
    if (hgt < 1 || wid < 1 || level_height <= 0 || level_width <= 0) return;

    // Every feature shows its standard glyph: lit and dark floor look alike.
    // new_ascii_graphics would bring the light levels back, so it is off too.
    const uint8_t special_lite = view_special_lite, granite_lite = view_granite_lite, new_ascii = new_ascii_graphics;
    // The options are global, so nothing may return between here and their restoring below.
    view_special_lite = view_granite_lite = new_ascii_graphics = 0;

    // Rounded up so that the last grid still lands inside the frame: 198 columns in 66 cells give
    // rx 3, and column 197 falls in cell 197 / 3 + 1 = 66.
    const int ry = (level_height + hgt - 1) / hgt, rx = (level_width + wid - 1) / wid;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < wid + 2; ++i) {
            cell_chars[j][i] = ' ';
            cell_attrs[j][i] = 1;
            cell_priorities[j][i] = 0;
            cell_rules[j][i] = -1;
            cell_objects[j][i] = 0;
        }
    }

    for (int x = 0; x < level_width; ++x) {
        for (int y = 0; y < level_height; ++y) {
            const int j = y / ry + 1, i = x / rx + 1;
            // Reset for each grid, or values left by the one before could count for this one.
            map_glyph_priority = -1;
            map_pickup_rule = -1;
            map_pickup_object = 0;
            uint8_t attr, terrain_attr;
            char ch, terrain_char;
            grid_glyph(y, x, &attr, &ch, &terrain_attr, &terrain_char);
            int32_t p = map_glyph_priority;
            // The lower rule number wins the cell. Rule 2 after rule 5 ties at 127 and replaces
            // its glyph; rule 5 after rule 2 competes with its ordinary priority only.
            if (map_pickup_rule != -1 && (cell_rules[j][i] == -1 || map_pickup_rule < cell_rules[j][i])) {
                cell_rules[j][i] = map_pickup_rule;
                cell_objects[j][i] = map_pickup_object;
                p = rule_priority;
            }
            // Later grids win ties.
            if (p >= cell_priorities[j][i]) {
                cell_chars[j][i] = ch;
                cell_attrs[j][i] = attr;
                cell_priorities[j][i] = p;
            }
        }
    }

    for (int i = 1; i <= wid; ++i) {
        frame_cell(0, i, '-');
        frame_cell(hgt + 1, i, '-');
    }
    for (int j = 1; j <= hgt; ++j) {
        frame_cell(j, 0, '|');
        frame_cell(j, wid + 1, '|');
    }
    frame_cell(0, 0, '+');
    frame_cell(0, wid + 1, '+');
    frame_cell(hgt + 1, 0, '+');
    frame_cell(hgt + 1, wid + 1, '+');

    const int cell_width = big_tile_mode ? 2 : 1;
    for (int j = 0; j < height; ++j) {
        int sx = frame_column;
        for (int i = 0; i < wid + 2 && sx + cell_width <= width; ++i, sx += cell_width) {
            if (cell_chars[j][i] == 0) continue;
            term_queue_big_cell(sx, j, monochrome_map_attr(cell_attrs[j][i]), cell_chars[j][i], 0, 0);
        }
    }

    // Beside each row, the object of the row's lowest rule.
    for (int j = 1; j <= hgt; ++j) {
        // Column 0 belongs to the frame, so 0 can stand for no marked cell. On equal rules the
        // leftmost cell stays.
        int best = 0;
        for (int i = 1; i <= wid; ++i)
            if (cell_rules[j][i] >= 0 && (best == 0 || cell_rules[j][i] < cell_rules[j][best])) best = i;
        if (best == 0 || cell_objects[j][best] <= 0) continue;
        char name[object_name_size], shown[name_width + 1];
        describe_object(name, &object_list[cell_objects[j][best]], describe_name_only | describe_no_quantity);
        // Cut to 12 bytes and the terminator, which keeps the name left of the frame.
        copy_text_bounded(shown, name, sizeof shown);
        term_put_string_at(0, j, -1, 1, shown);
    }

    view_special_lite = special_lite;
    view_granite_lite = granite_lite;
    new_ascii_graphics = new_ascii;

    *cy = player_row / ry + 1;
    *cx = big_tile_mode ? (player_col / rx) * 2 + 2 : player_col / rx + 1;
}

void view_whole_map() {
    push_screen();
    draw_line("お待ち下さい...", 0, 0);
    // Shows the waiting message before the slower work of scanning the level starts.
    term_refresh();
    term_clear_screen();

    int cy, cx;
    map_pickup_filter = 0;
    draw_reduced_map(&cy, &cx);
    if (pickup_rule_count == 0) {
        draw_text("何かキーを押すとゲームに戻ります", current_term->height - 1, big_tile_mode ? 20 : 19);
        // cx counts from the frame's corner, hence the added screen column.
        put_cursor(cx + frame_column, cy);
        wait_key();
    } else {
        uint8_t filter = 0;
        for (;;) {
            const int bottom = current_term->height - 1;
            draw_text("何かキーを押してください('M':拾う 'N':放置 'K':壊すアイテムを表示)", bottom,
                      big_tile_mode ? 2 : 1);
            put_cursor(cx + frame_column, cy);
            const uint8_t key = wait_key();
            if (key == 'M') {
                // Each key toggles its own action, so several kinds can be marked together and a
                // second press takes one away.
                filter ^= pickup_action_pick_up;
            } else if (key == 'K') {
                filter ^= pickup_action_destroy;
            } else if (key == 'N') {
                filter ^= pickup_action_leave;
            } else {
                break;
            }
            // The names beside the map, the frame's right end and the bottom
            // row are drawn afresh for the new filter.
            const int width = current_term->width, bottom_now = current_term->height - 1;
            for (int y = 0; y < bottom_now; ++y) {
                // A redraw writes names only on rows with a marked object, so old ones would
                // otherwise stay.
                term_erase_cells(0, y, name_width);
                term_erase_cells(width - 12, y, 12);
            }
            term_erase_cells(0, bottom_now, width);
            map_pickup_filter = filter;
            draw_reduced_map(&cy, &cx);
            // Back to 0 at once, so the filter applies to this draw alone.
            map_pickup_filter = 0;
        }
    }
    pop_screen();
}
