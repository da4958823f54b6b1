/*
 * Keeps each terminal's screen as two planes: callers write cells into the current plane, and
 * term_refresh compares it with the old plane, which mirrors the window, and sends the differences
 * to the front end's hooks. Writes widen a row range and a column span per row, so a refresh looks
 * at little else. The drawing and key calls act on current_term, so term_make_current must come
 * first. Resizing and restoring rework the planes and mark everything dirty. Keys travel the other
 * way, from the front end through a ring buffer to term_get_key.
 */
#include "foundation/term.h"

#include <cstring>

#include "foundation/front_end_services.h"
#include "foundation/memory.h"
#include "foundation/sjis.h"

term_record* current_term = nullptr;
term_record* window_terms[window_term_count] = {};
uint8_t big_tile_mode = 0;
uint8_t big_tile_pending = 0;

// Indexed by the ASCII code less 0x20, so 'A' (0x41) picks entry 33. Three bytes per entry hold
// one pair and a terminator, which needs the literals to be encoded as two-byte characters.
const char full_width_table[96][3] = {
    "　", "！", "”", "＃", "＄", "％", "＆", "’",
    "（", "）", "＊", "＋", "，", "－", "．", "／",
    "０", "１", "２", "３", "４", "５", "６", "７",
    "８", "９", "：", "；", "＜", "＝", "＞", "？",
    "＠", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ",
    "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ", "Ｏ",
    "Ｐ", "Ｑ", "Ｒ", "Ｓ", "Ｔ", "Ｕ", "Ｖ", "Ｗ",
    "Ｘ", "Ｙ", "Ｚ", "［", "＼", "］", "＾", "＿",
    "‘", "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ",
    "ｈ", "ｉ", "ｊ", "ｋ", "ｌ", "ｍ", "ｎ", "ｏ",
    "ｐ", "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ",
    "ｘ", "ｙ", "ｚ", "｛", "｜", "｝", "～", "■",
};

namespace {

// Widths, heights and dirty bounds are kept in uint8_t, so 255 is the largest side that survives
// the casts.
constexpr int max_term_side = 255;
constexpr int min_key_queue = 2; // one slot always stays free
constexpr int max_key_queue = 65535;

// The first half of a pair: a lead byte in a text cell. A trail byte may fall in the
// lead range, so a cell marked as a second half never counts.
bool is_pair_first(uint8_t attr, char c) {
    return attr < attr_tile && !(attr & attr_pair_second) && is_sjis_lead(uint8_t(c));
}
bool is_pair_second(uint8_t attr) { return attr < attr_tile && (attr & attr_pair_second); }
bool is_big_filler(uint8_t attr) { return attr >= attr_big_filler; }
bool is_tile(uint8_t attr, char c) { return (attr & 0x80) && (uint8_t(c) & 0x80); }

int clamp_side(int n) {
    if (n < 1) return 1;
    return n > max_term_side ? max_term_side : n;
}

int default_cursor_hook(int x, int y) { return (x == 0 && y == 0) ? -1 : -2; }

// Lets a front end that supplies only cursor_hook handle wide cells too. It reads current_term,
// which is the terminal term_refresh draws.
int default_big_cursor_hook(int x, int y) { return current_term->cursor_hook(x, y); }

int default_wipe_hook(int x, int y, int n) { return (x == 0 && y == 0 && n == 0) ? -1 : -2; }

int default_text_hook(int x, int y, int n, uint8_t attr, const char* text) {
    return (x == 0 && y == 0 && n == 0 && attr == 0 && text == nullptr) ? -1 : -2;
}

int default_tile_hook(int x, int y, int n, const uint8_t* attrs, const char* chars,
                      const uint8_t* tile_attrs, const char* tile_chars) {
    const bool all_zero = x == 0 && y == 0 && n == 0 && attrs == nullptr && chars == nullptr &&
                          tile_attrs == nullptr && tile_chars == nullptr;
    return all_zero ? -1 : -2;
}

// A terminal before its front end installs its own: drawing does nothing.
constexpr term_hook_set default_hooks = {
    .soft_cursor = 0,
    .high_tiles = 0,
    .blank_attr = 0,
    .blank_char = ' ',
    .init_hook = nullptr,
    .release_hook = nullptr,
    .user_hook = nullptr,
    .general_hook = nullptr,
    .cursor_hook = default_cursor_hook,
    .big_cursor_hook = default_big_cursor_hook,
    .wipe_hook = default_wipe_hook,
    .text_hook = default_text_hook,
    .resized_hook = nullptr,
    .tile_hook = default_tile_hook,
};

int send_general(term_record* t, int code, int value) {
    if (!t->general_hook) return 0;
    return t->general_hook(code, value);
}

// Ranges only grow here. On a clean row of width 80 the bounds are 80 and 0; marking 5 to 7 gives
// 5 and 7, and marking 2 to 3 afterwards gives 2 and 7. Coordinates must already be inside the
// terminal, as they index the arrays.
void mark_row_span(term_record* t, int y, int x1, int x2) {
    if (y < t->dirty_row_first) t->dirty_row_first = uint8_t(y);
    if (y > t->dirty_row_last) t->dirty_row_last = uint8_t(y);
    if (x1 < t->dirty_col_first[y]) t->dirty_col_first[y] = uint8_t(x1);
    if (x2 > t->dirty_col_last[y]) t->dirty_col_last[y] = uint8_t(x2);
}

void mark_all_dirty(term_record* t) {
    t->dirty_row_first = 0;
    t->dirty_row_last = uint8_t(t->height - 1);
    for (int y = 0; y < t->height; y++) {
        t->dirty_col_first[y] = 0;
        t->dirty_col_last[y] = uint8_t(t->width - 1);
    }
}

// First past last is the mark of a clean row, and these two extremes let mark_row_span take over
// the first span it is given.
void mark_row_clean(term_record* t, int y) {
    t->dirty_col_first[y] = t->width;
    t->dirty_col_last[y] = 0;
}

// The same inverted range for rows: term_refresh tests it to see that no row is pending.
void mark_rows_clean(term_record* t) {
    t->dirty_row_first = t->height;
    t->dirty_row_last = 0;
}

bool inside(const term_record* t, int x, int y) {
    return x >= 0 && y >= 0 && x < t->width && y < t->height;
}

// Stores one cell of the plane without touching the dirty ranges; true when it changed.
bool store_cell(screen_record* s, int x, int y, uint8_t attr, char ch, uint8_t tile_attr,
                char tile_char) {
    uint8_t& a = s->attr_rows[y][x];
    char& c = s->char_rows[y][x];
    uint8_t& ta = s->tile_attr_rows[y][x];
    char& tc = s->tile_char_rows[y][x];
    if (a == attr && c == ch && ta == tile_attr && tc == tile_char) return false;
    a = attr;
    c = ch;
    ta = tile_attr;
    tc = tile_char;
    return true;
}

bool cursor_bytes_equal(const screen_record* a, const screen_record* b) {
    return a->cursor_unusable == b->cursor_unusable && a->cursor_visible == b->cursor_visible &&
           a->cursor_x == b->cursor_x && a->cursor_y == b->cursor_y;
}

void copy_cursor_bytes(screen_record* dest, const screen_record* src) {
    dest->cursor_unusable = src->cursor_unusable;
    dest->cursor_visible = src->cursor_visible;
    dest->cursor_x = src->cursor_x;
    dest->cursor_y = src->cursor_y;
}

// A run of changed text cells waiting to be drawn with one hook call.
struct text_run {
    int start = 0;
    // Zero means no run is open, and start and colour are then stale until add_to_run sets them.
    int count = 0;
    uint8_t colour = 0;
};

// Colour 0 is drawn by wiping unless always_text is set. The characters come from the current
// plane with a count, not as a terminated string.
void draw_text_run(term_record* t, int y, text_run& run) {
    if (run.count == 0) return;
    if (run.colour == 0 && !t->always_text) {
        t->wipe_hook(run.start, y, run.count);
    } else {
        t->text_hook(run.start, y, run.count, run.colour,
                     t->current_plane->char_rows[y] + run.start);
    }
    run.count = 0;
}

// A run holds neighbouring cells of one colour: cells 3 and 4 in colour 1 followed by 5 in colour
// 2 cost two hook calls. Callers draw the run at any cell they skip, which keeps its cells
// adjacent.
void add_to_run(term_record* t, int y, text_run& run, int x, int cells, uint8_t colour) {
    if (run.count > 0 && colour != run.colour) draw_text_run(t, y, run);
    if (run.count == 0) {
        run.start = x;
        run.colour = colour;
    }
    run.count += cells;
}

// The cells a pair occupies from x: 2 for a first half with room for its partner.
int cell_span(const screen_record* s, int width, int x, int y) {
    // A first half in the last column counts as one cell, so no read goes past the row.
    return (x + 1 < width && is_pair_first(s->attr_rows[y][x], s->char_rows[y][x])) ? 2 : 1;
}

bool cells_differ_text(const screen_record* a, const screen_record* b, int x, int y) {
    return a->attr_rows[y][x] != b->attr_rows[y][x] || a->char_rows[y][x] != b->char_rows[y][x];
}

bool cells_differ_all(const screen_record* a, const screen_record* b, int x, int y) {
    return cells_differ_text(a, b, x, y) || a->tile_attr_rows[y][x] != b->tile_attr_rows[y][x] ||
           a->tile_char_rows[y][x] != b->tile_char_rows[y][x];
}

void copy_cell_text(screen_record* dest, const screen_record* src, int x, int y) {
    dest->attr_rows[y][x] = src->attr_rows[y][x];
    dest->char_rows[y][x] = src->char_rows[y][x];
}

void copy_cell_all(screen_record* dest, const screen_record* src, int x, int y) {
    copy_cell_text(dest, src, x, y);
    dest->tile_attr_rows[y][x] = src->tile_attr_rows[y][x];
    dest->tile_char_rows[y][x] = src->tile_char_rows[y][x];
}

// Every cell is text; attribute and character are compared.
void term_refresh_row_text(term_record* t, int y, int x1, int x2) {
    screen_record* old = t->old_plane;
    const screen_record* cur = t->current_plane;

    // A pair the window shows across the first dirty column is redrawn whole.
    for (int x = 0; x < x1;) {
        if (is_pair_first(old->attr_rows[y][x], old->char_rows[y][x])) {
            // A shown pair at 4 and 5 with x1 at 5 moves x1 back to 4. The walk starts at column 0
            // and steps by whole pairs to find where one begins.
            if (x + 1 == x1) {
                x1 = x;
                break;
            }
            x += 2;
        } else {
            x++;
        }
    }

    text_run run;
    run.colour = t->blank_attr;
    for (int x = x1; x <= x2;) {
        const int cells = cell_span(cur, t->width, x, y);
        const bool changed = cells_differ_text(cur, old, x, y) ||
                             (cells == 2 && cells_differ_text(cur, old, x + 1, y));
        if (!changed) {
            draw_text_run(t, y, run);
            x += cells;
            continue;
        }
        // The old plane is updated before the run is drawn, which works because draw_text_run
        // reads the current plane.
        for (int i = 0; i < cells; i++) copy_cell_text(old, cur, x + i, y);
        add_to_run(t, y, run, x, cells, cur->attr_rows[y][x] & attr_colour_mask);
        x += cells;
    }
    draw_text_run(t, y, run);
}

// Tile cells go to the tile hook one at a time, the others as text; all four bytes
// are compared. Big-tile fillers are kept in step but never drawn.
void term_refresh_row_mixed(term_record* t, int y, int x1, int x2) {
    screen_record* old = t->old_plane;
    screen_record* cur = t->current_plane;

    text_run run;
    run.colour = t->blank_attr;
    for (int x = x1; x <= x2;) {
        const int cells = cell_span(cur, t->width, x, y);
        const bool changed = cells_differ_all(cur, old, x, y) ||
                             (cells == 2 && cells_differ_all(cur, old, x + 1, y));
        if (!changed) {
            draw_text_run(t, y, run);
            x += cells;
            continue;
        }
        for (int i = 0; i < cells; i++) copy_cell_all(old, cur, x + i, y);
        const uint8_t a = cur->attr_rows[y][x];
        const char c = cur->char_rows[y][x];
        // Tested before is_tile, so a filler ends the run but reaches no hook even when its bytes
        // also look like a tile.
        if (is_big_filler(a)) {
            draw_text_run(t, y, run);
        } else if (is_tile(a, c)) {
            draw_text_run(t, y, run);
            t->tile_hook(x, y, 1, cur->attr_rows[y] + x, cur->char_rows[y] + x,
                         cur->tile_attr_rows[y] + x, cur->tile_char_rows[y] + x);
        } else {
            add_to_run(t, y, run, x, cells, a & attr_colour_mask);
        }
        x += cells;
    }
    draw_text_run(t, y, run);
}

// Everything is a tile: a run of changed cells is one tile hook call.
void term_refresh_row_tiles(term_record* t, int y, int x1, int x2) {
    screen_record* old = t->old_plane;
    screen_record* cur = t->current_plane;

    int start = 0;
    int count = 0;
    // Unlike a text run this one ignores colour, because the hook receives each cell's own
    // attribute bytes.
    auto draw = [&]() {
        if (count == 0) return;
        t->tile_hook(start, y, count, cur->attr_rows[y] + start, cur->char_rows[y] + start,
                     cur->tile_attr_rows[y] + start, cur->tile_char_rows[y] + start);
        count = 0;
    };
    for (int x = x1; x <= x2;) {
        const int cells = cell_span(cur, t->width, x, y);
        const bool changed = cells_differ_all(cur, old, x, y) ||
                             (cells == 2 && cells_differ_all(cur, old, x + 1, y));
        if (!changed) {
            draw();
            x += cells;
            continue;
        }
        for (int i = 0; i < cells; i++) copy_cell_all(old, cur, x + i, y);
        if (count == 0) start = x;
        count += cells;
        x += cells;
    }
    draw();
}

// Draws the shown cell under the old soft cursor again, which removes the cursor.
void remove_soft_cursor(term_record* t) {
    // The old plane still holds what lies under the cursor, so this must run before the rows are
    // refreshed and the cursor bytes copied.
    const screen_record* old = t->old_plane;
    if (old->cursor_unusable || !old->cursor_visible) return;
    const int x = old->cursor_x;
    const int y = old->cursor_y;
    if (!inside(t, x, y)) return;
    const uint8_t a = old->attr_rows[y][x];
    const char c = old->char_rows[y][x];
    const int n = (is_pair_first(a, c) && x < t->width - 1) ? 2 : 1;
    if (t->always_tiles) {
        t->tile_hook(x, y, n, old->attr_rows[y] + x, old->char_rows[y] + x,
                     old->tile_attr_rows[y] + x, old->tile_char_rows[y] + x);
    } else if (t->high_tiles && is_tile(a, c)) {
        t->tile_hook(x, y, 1, old->attr_rows[y] + x, old->char_rows[y] + x,
                     old->tile_attr_rows[y] + x, old->tile_char_rows[y] + x);
    } else if (a == 0 && !t->always_text) {
        t->wipe_hook(x, y, n);
    } else {
        t->text_hook(x, y, n, a & attr_colour_mask, old->char_rows[y] + x);
    }
}

void draw_cursor(term_record* t) {
    const screen_record* cur = t->current_plane;
    const int x = cur->cursor_x;
    const int y = cur->cursor_y;
    if (t->soft_cursor) {
        if (cur->cursor_unusable || !cur->cursor_visible || !inside(t, x, y)) return;
        // A cell is two wide when a filler lies to its right or it starts a pair; the last column
        // has no right neighbour and counts as narrow.
        const bool wide = x < t->width - 1 &&
                          (is_big_filler(cur->attr_rows[y][x + 1]) ||
                           is_pair_first(cur->attr_rows[y][x], cur->char_rows[y][x]));
        if (wide) {
            t->big_cursor_hook(x, y);
        } else {
            t->cursor_hook(x, y);
        }
        return;
    }
    if (cur->cursor_unusable) {
        // An unusable cursor may hold x equal to the width, so it is parked in the last column
        // instead.
        t->cursor_hook(t->width - 1, y);
    } else {
        t->cursor_hook(x, y);
    }
    if (cur->cursor_visible) send_general(t, hook_cursor_visible, 1);
}

// A pair cut by the right edge after a resize becomes a space.
void repair_last_column(screen_record* s, int width, int height) {
    const int x = width - 1;
    for (int y = 0; y < height; y++) {
        const uint8_t a = s->attr_rows[y][x];
        // Going from width 80 to 79 with a pair at 78 and 79 leaves a lone lead byte at 78, which
        // becomes a space of the same colour.
        if (a < attr_tile && (a & attr_pair_first)) {
            store_cell(s, x, y, a & attr_colour_mask, ' ', 0, 0);
        }
    }
}

// Frees the plane it is given and returns its replacement, so callers must overwrite their
// pointer. Null stays null, as spare and saved planes may not exist. The shared top-left part is
// kept, and a cursor outside the new size is marked unusable.
screen_record* resize_plane(screen_record* s, int old_w, int old_h, int new_w, int new_h) {
    if (!s) return nullptr;
    screen_record* n = screen_make(new_w, new_h);
    const int w = old_w < new_w ? old_w : new_w;
    const int h = old_h < new_h ? old_h : new_h;
    screen_copy(n, s, w, h);
    screen_free(s, old_w, old_h);
    if (n->cursor_x >= new_w || n->cursor_y >= new_h) n->cursor_unusable = 1;
    if (new_w < old_w) repair_last_column(n, new_w, h);
    return n;
}

} // namespace

// Each kind of byte lives in one block with a row table pointing into it, row 2 of an 80-column
// plane starting at 160. The single block lets term_clear_screen fill the plane at once. The plane
// does not record its size, so the owner must remember it for screen_free.
screen_record* screen_make(int width, int height) {
    screen_record* s = allocate_records<screen_record>(1);
    const int cells = width * height;
    s->attr_rows = allocate_records<uint8_t*>(height);
    s->attr_block = allocate_records<uint8_t>(cells);
    s->char_rows = allocate_records<char*>(height);
    s->char_block = allocate_records<char>(cells);
    s->tile_attr_rows = allocate_records<uint8_t*>(height);
    s->tile_attr_block = allocate_records<uint8_t>(cells);
    s->tile_char_rows = allocate_records<char*>(height);
    s->tile_char_block = allocate_records<char>(cells);
    for (int y = 0; y < height; y++) {
        s->attr_rows[y] = s->attr_block + y * width;
        s->char_rows[y] = s->char_block + y * width;
        s->tile_attr_rows[y] = s->tile_attr_block + y * width;
        s->tile_char_rows[y] = s->tile_char_block + y * width;
    }
    return s;
}

void screen_free(screen_record* s, int width, int height) {
    if (!s) return;
    const int cells = width * height;
    release_records(s->attr_rows, height);
    release_records(s->attr_block, cells);
    release_records(s->char_rows, height);
    release_records(s->char_block, cells);
    release_records(s->tile_attr_rows, height);
    release_records(s->tile_attr_block, cells);
    release_records(s->tile_char_rows, height);
    release_records(s->tile_char_block, cells);
    release_records(s, 1);
}

void screen_copy(screen_record* dest, const screen_record* src, int width, int height) {
    // Copied by rows because the two planes may differ in width, as in resize_plane; the area must
    // fit in both.
    for (int y = 0; y < height; y++) {
        std::memcpy(dest->attr_rows[y], src->attr_rows[y], size_t(width));
        std::memcpy(dest->char_rows[y], src->char_rows[y], size_t(width));
        std::memcpy(dest->tile_attr_rows[y], src->tile_attr_rows[y], size_t(width));
        std::memcpy(dest->tile_char_rows[y], src->tile_char_rows[y], size_t(width));
    }
    copy_cursor_bytes(dest, src);
}

// Clears the record before filling it, so a record still in use must go through term_discard first
// or its buffers are lost. It is neither mapped nor initialised afterwards; term_make_current sees
// to both.
int term_prepare(term_record* t, int width, int height, int key_queue_size) {
    std::memset(t, 0, sizeof *t);
    width = clamp_side(width);
    height = clamp_side(height);
    if (key_queue_size < min_key_queue) key_queue_size = min_key_queue;
    if (key_queue_size > max_key_queue) key_queue_size = max_key_queue;

    t->key_queue = allocate_records<char>(key_queue_size);
    t->key_size = uint16_t(key_queue_size);
    t->width = uint8_t(width);
    t->height = uint8_t(height);
    t->dirty_col_first = allocate_records<uint8_t>(height);
    t->dirty_col_last = allocate_records<uint8_t>(height);
    t->old_plane = screen_make(width, height);
    t->current_plane = screen_make(width, height);
    mark_all_dirty(t);
    // Makes the first refresh clear the window and bring the old plane into line with it.
    t->total_erase = 1;
    term_install_hooks(t, default_hooks);
    return 0;
}

// The four settings are always overwritten, but a null hook leaves the slot as it is, so a front
// end can pass just the hooks it has and keep the defaults for the rest.
void term_install_hooks(term_record* t, const term_hook_set& hooks) {
    t->soft_cursor = hooks.soft_cursor;
    t->high_tiles = hooks.high_tiles;
    t->blank_attr = hooks.blank_attr;
    t->blank_char = hooks.blank_char;
    auto install = [](auto& slot, auto hook) {
        if (hook) slot = hook;
    };
    install(t->init_hook, hooks.init_hook);
    install(t->release_hook, hooks.release_hook);
    install(t->user_hook, hooks.user_hook);
    install(t->general_hook, hooks.general_hook);
    install(t->cursor_hook, hooks.cursor_hook);
    install(t->big_cursor_hook, hooks.big_cursor_hook);
    install(t->wipe_hook, hooks.wipe_hook);
    install(t->text_hook, hooks.text_hook);
    install(t->resized_hook, hooks.resized_hook);
    install(t->tile_hook, hooks.tile_hook);
}

void term_discard(term_record* t) {
    if (!t) return;
    const int w = t->width;
    const int h = t->height;
    screen_free(t->old_plane, w, h);
    screen_free(t->current_plane, w, h);
    screen_free(t->spare_plane, w, h);
    screen_free(t->saved_plane, w, h);
    release_records(t->dirty_col_first, h);
    release_records(t->dirty_col_last, h);
    release_records(t->key_queue, t->key_size);
    // The record itself is not freed, only left zeroed. The pointers to it are then cleared so
    // that later calls do not reach a dead terminal.
    std::memset(t, 0, sizeof *t);
    if (current_term == t) current_term = nullptr;
    for (term_record*& entry : window_terms) {
        if (entry == t) entry = nullptr;
    }
}

// Returns 1 when t is already current and 0 after a switch; null leaves no terminal current. The
// old terminal hears hook_activate 0 while it is still current, and the new one hears 1 once it
// has taken over.
int term_make_current(term_record* t) {
    if (current_term == t) return 1;
    if (current_term) send_general(current_term, hook_activate, 0);
    if (t && !t->initialised) {
        // Runs once per prepared record, before current_term is moved to the new terminal.
        if (t->init_hook) t->init_hook(t);
        t->initialised = 1;
        t->mapped = 1;
    }
    current_term = t;
    if (t) send_general(t, hook_activate, 1);
    return 0;
}

// Returns -1 when refused, 1 when nothing would change and 0 after a resize. The buffers are
// released with the old size before the record takes the new one, and all four planes are replaced
// in step.
int term_change_size(int width, int height) {
    term_record* t = current_term;
    if (t->fixed_shape || width <= 0 || height <= 0) return -1;
    if (width > max_term_side) width = max_term_side;
    if (height > max_term_side) height = max_term_side;
    // A pending change of big-tile mode goes through the full path even when the size is the same.
    if (width == t->width && height == t->height && big_tile_pending == big_tile_mode) return 1;

    big_tile_mode = big_tile_pending;

    const int old_w = t->width;
    const int old_h = t->height;
    release_records(t->dirty_col_first, old_h);
    release_records(t->dirty_col_last, old_h);
    t->dirty_col_first = allocate_records<uint8_t>(height);
    t->dirty_col_last = allocate_records<uint8_t>(height);
    t->old_plane = resize_plane(t->old_plane, old_w, old_h, width, height);
    t->current_plane = resize_plane(t->current_plane, old_w, old_h, width, height);
    t->spare_plane = resize_plane(t->spare_plane, old_w, old_h, width, height);
    t->saved_plane = resize_plane(t->saved_plane, old_w, old_h, width, height);

    t->width = uint8_t(width);
    t->height = uint8_t(height);
    t->total_erase = 1;
    mark_all_dirty(t);
    // Called last, when the record already has its new size and planes.
    if (t->resized_hook) t->resized_hook();
    return 0;
}

int term_call_user_hook() {
    term_record* t = current_term;
    if (!t->user_hook) return -1;
    return t->user_hook(0);
}

// Tolerates having no current terminal, which play_sound and play_music rely on.
int term_send_request(int code, int value) {
    term_record* t = current_term;
    if (!t || !t->general_hook) return 1;
    return t->general_hook(code, value);
}

// Cells outside the terminal are dropped without notice, which lets term_queue_big_cell write at x
// + 1 in the last column. The cursor does not move.
void term_queue_cell(int x, int y, uint8_t attr, char ch, uint8_t tile_attr, char tile_char) {
    term_record* t = current_term;
    if (!inside(t, x, y)) return;
    if (!store_cell(t->current_plane, x, y, attr, ch, tile_attr, tile_char)) return;
    int first = x;
    // The left partner of a second half or filler is redrawn with it.
    if (((attr & attr_pair_second) || is_big_filler(attr)) && x > 0) first = x - 1;
    mark_row_span(t, y, first, x);
}

void term_queue_big_cell(int x, int y, uint8_t attr, char ch, uint8_t tile_attr, char tile_char) {
    if (!big_tile_mode) {
        term_queue_cell(x, y, attr, ch, tile_attr, tile_char);
        return;
    }
    const uint8_t b = uint8_t(ch);
    if (is_tile(attr, ch)) {
        if (!is_tile(tile_attr, tile_char)) {
            tile_attr = 0;
            tile_char = 0;
        }
        term_queue_cell(x, y, attr, ch, tile_attr, tile_char);
        term_queue_cell(x + 1, y, attr_big_filler, big_filler_char, 0, 0);
    } else if (b >= 0x20 && b <= 0x7F) {
        // An ASCII character is replaced by its full-width pair so that it fills both columns.
        const char* pair = full_width_table[b - 0x20];
        term_queue_cell(x, y, attr | attr_pair_first, pair[0], tile_attr, tile_char);
        term_queue_cell(x + 1, y, attr | attr_pair_second, pair[1], 0, 0);
    } else {
        term_queue_cell(x, y, attr, ch, tile_attr, tile_char);
        term_queue_cell(x + 1, y, 1, ' ', 0, 0);
    }
}

// Returns 0 while room is left, 1 when the character reached the right edge, -1 when the cursor is
// unusable and -2 for a zero character. The cursor must be placed again after a 1.
int term_add_char(uint8_t attr, char ch) {
    term_record* t = current_term;
    screen_record* s = t->current_plane;
    if (s->cursor_unusable) return -1;
    if (ch == 0) return -2;
    if (!inside(t, s->cursor_x, s->cursor_y)) {
        s->cursor_unusable = 1;
        return -1;
    }
    if (big_tile_mode) {
        term_queue_big_cell(s->cursor_x, s->cursor_y, attr, ch, 0, 0);
    } else {
        term_queue_cell(s->cursor_x, s->cursor_y, attr, ch, 0, 0);
    }
    int x = s->cursor_x + (big_tile_mode ? 2 : 1);
    // In big-tile mode at width 80, a character at 78 gives x 80, which parks the cursor at 80 and
    // makes it unusable.
    if (x >= t->width) {
        s->cursor_x = t->width;
        s->cursor_unusable = 1;
        return 1;
    }
    s->cursor_x = uint8_t(x);
    return 0;
}

int term_add_string(int max_length, uint8_t attr, const char* text) {
    term_record* t = current_term;
    screen_record* s = t->current_plane;
    if (s->cursor_unusable) return -1;
    const int x0 = s->cursor_x;
    const int y = s->cursor_y;
    if (!inside(t, x0, y)) {
        s->cursor_unusable = 1;
        return -1;
    }
    if (max_length < 0) max_length = t->width + 1;
    int k = 0;
    while (k < max_length && text[k]) k++;

    int result = 0;
    // Text that ends exactly at the edge counts as reaching it: from column 75 of 80, five or more
    // bytes give k 5 and result 5, while four give result 0.
    if (x0 + k >= t->width) {
        k = t->width - x0;
        result = k;
    }

    uint8_t* attrs = s->attr_rows[y];
    int changed_first = t->width;
    int changed_last = -1;
    auto put = [&](int x, uint8_t a, char c) {
        if (store_cell(s, x, y, a, c, 0, 0)) {
            // A changed second half is redrawn with its first half, even when that
            // one is unchanged (the mixed refresh has no scan to find it).
            const int from = (a & attr_pair_second) && x > 0 ? x - 1 : x;
            if (from < changed_first) changed_first = from;
            if (x > changed_last) changed_last = x;
        }
    };

    if (k > 0) {
        // Writing over a second half orphans its first half.
        if (is_pair_second(attrs[x0]) && x0 > 0) put(x0 - 1, attrs[x0 - 1] & attr_colour_mask, ' ');

        int i = 0;
        while (i < k) {
            const char c = text[i];
            if (attr < attr_tile && is_sjis_lead(uint8_t(c))) {
                // A pair with just one column left, or a lead byte at the end of the text, is not
                // stored at all.
                if (i + 1 >= k || text[i + 1] == 0) break;
                put(x0 + i, attr | attr_pair_first, c);
                put(x0 + i + 1, attr | attr_pair_second, text[i + 1]);
                i += 2;
            } else {
                put(x0 + i, attr, c);
                i++;
            }
        }

        // Writing over a first half orphans its second half.
        const int after = x0 + i;
        if (after < t->width && is_pair_second(attrs[after])) {
            put(after, attrs[after] & attr_colour_mask, ' ');
        }
    }

    if (changed_last >= 0) mark_row_span(t, y, changed_first, changed_last);
    s->cursor_x = uint8_t(x0 + k);
    if (result) s->cursor_unusable = 1;
    return result;
}

int term_put_string_at(int x, int y, int max_length, uint8_t attr, const char* text) {
    term_record* t = current_term;
    if (!inside(t, x, y)) return -1;
    screen_record* s = t->current_plane;
    s->cursor_x = uint8_t(x);
    s->cursor_y = uint8_t(y);
    // Lifts the block that an earlier write at the right edge leaves behind.
    s->cursor_unusable = 0;
    return term_add_string(max_length, attr, text);
}

// Also moves the cursor to x, y, even when n is zero or less and nothing is erased. n is cut at
// the right edge.
int term_erase_cells(int x, int y, int n) {
    term_record* t = current_term;
    if (!inside(t, x, y)) return -1;
    screen_record* s = t->current_plane;
    s->cursor_x = uint8_t(x);
    s->cursor_y = uint8_t(y);
    s->cursor_unusable = 0;
    if (n > t->width - x) n = t->width - x;
    if (n <= 0) return 0;

    uint8_t* attrs = s->attr_rows[y];
    char* chars = s->char_rows[y];
    // Both ends grow to whole pairs: erasing 3 cells from 4, with pairs at 3 and 4 and at 6 and 7,
    // clears 3 to 7.
    if (x > 0 && (is_pair_second(attrs[x]) || is_big_filler(attrs[x]))) {
        x--;
        n++;
    }
    int last = x + n - 1;
    if (last < t->width - 1 && attrs[last] < attr_tile && (attrs[last] & attr_pair_first)) last++;

    int changed_first = t->width;
    int changed_last = -1;
    for (int i = x; i <= last; i++) {
        if (attrs[i] == t->blank_attr && chars[i] == t->blank_char) continue;
        store_cell(s, i, y, t->blank_attr, t->blank_char, 0, 0);
        if (i < changed_first) changed_first = i;
        changed_last = i;
    }
    if (changed_last >= 0) mark_row_span(t, y, changed_first, changed_last);
    return 0;
}

int term_clear_screen() {
    term_record* t = current_term;
    screen_record* s = t->current_plane;
    s->cursor_x = 0;
    s->cursor_y = 0;
    s->cursor_unusable = 0;
    const size_t cells = size_t(t->width) * t->height;
    // The rows lie one after another in a single block, so one fill covers the plane. Nothing is
    // drawn until the next term_refresh.
    std::memset(s->attr_block, t->blank_attr, cells);
    std::memset(s->char_block, t->blank_char, cells);
    std::memset(s->tile_attr_block, 0, cells);
    std::memset(s->tile_char_block, 0, cells);
    mark_all_dirty(t);
    t->total_erase = 1;
    return 0;
}

// Reads the current plane, so it sees writes that are not on the display yet. Outside the terminal
// it returns -1 and leaves the outputs alone.
int term_read_cell(int x, int y, uint8_t* out_attr, char* out_char) {
    term_record* t = current_term;
    if (!inside(t, x, y)) return -1;
    *out_attr = t->current_plane->attr_rows[y][x];
    *out_char = t->current_plane->char_rows[y][x];
    return 0;
}

// Draws the difference between the planes and returns 0, or 1 when the terminal is unmapped or has
// nothing to show. The order matters: clear, old soft cursor off, rows, cursor, then the cursor
// bytes are remembered and the end of the frame announced.
int term_refresh() {
    term_record* t = current_term;
    if (!t->mapped) return 1;
    screen_record* old = t->old_plane;
    screen_record* cur = t->current_plane;
    if (t->dirty_row_first > t->dirty_row_last && cursor_bytes_equal(cur, old) && !t->total_erase) {
        return 1;
    }

    if (t->total_erase) {
        send_general(t, hook_clear, 0);
        // After the clear the old plane must describe an empty window with no cursor, or the
        // comparison would skip cells that were wiped.
        old->cursor_unusable = 0;
        old->cursor_visible = 0;
        old->cursor_x = 0;
        old->cursor_y = 0;
        const size_t cells = size_t(t->width) * t->height;
        std::memset(old->attr_block, t->blank_attr, cells);
        std::memset(old->char_block, t->blank_char, cells);
        std::memset(old->tile_attr_block, t->blank_attr, cells);
        std::memset(old->tile_char_block, t->blank_char, cells);
        mark_all_dirty(t);
        t->total_erase = 0;
    }

    if (t->soft_cursor) {
        remove_soft_cursor(t);
    } else if (cur->cursor_unusable || !cur->cursor_visible) {
        send_general(t, hook_cursor_visible, 0);
    }

    const int bottom = t->height - 1;
    if (t->avoid_bottom_right && t->dirty_row_last == bottom && t->dirty_row_first <= bottom) {
        if (t->width < 2) {
            mark_row_clean(t, bottom);
        } else if (t->dirty_col_last[bottom] > t->width - 2) {
            // With avoid_bottom_right at width 80, the bottom row's dirty range ends at 78.
            t->dirty_col_last[bottom] = uint8_t(t->width - 2);
        }
    }

    for (int y = t->dirty_row_first; y <= t->dirty_row_last; y++) {
        const int x1 = t->dirty_col_first[y];
        const int x2 = t->dirty_col_last[y];
        if (x1 > x2) continue;
        if (t->always_tiles) {
            term_refresh_row_tiles(t, y, x1, x2);
        } else if (t->high_tiles) {
            term_refresh_row_mixed(t, y, x1, x2);
        } else {
            term_refresh_row_text(t, y, x1, x2);
        }
        mark_row_clean(t, y);
        if (!t->no_row_events) send_general(t, hook_row_done, y);
    }
    mark_rows_clean(t);

    // Drawn after the rows so that they do not paint over it; the bytes copied next tell the
    // following refresh where to remove it.
    draw_cursor(t);
    copy_cursor_bytes(old, cur);
    send_general(t, hook_frame_done, 0);
    return 0;
}

// Forces the given cells, bounds included, to be drawn again even though the planes agree. The
// refresh at the end covers the entire terminal, so other pending changes appear too.
int term_repaint_rect(int x1, int y1, int x2, int y2) {
    term_record* t = current_term;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > t->width - 1) x2 = t->width - 1;
    if (y2 > t->height - 1) y2 = t->height - 1;
    const screen_record* cur = t->current_plane;
    screen_record* old = t->old_plane;
    // Widening (not replacing) the dirty ranges keeps pending writes elsewhere.
    for (int y = y1; y <= y2 && x1 <= x2; y++) {
        int from = x1;
        int to = x2;
        if (from > 0 && (cur->attr_rows[y][from] & attr_pair_second)) from--;
        if (to < t->width - 1 && (cur->attr_rows[y][to] & attr_pair_first)) to++;
        mark_row_span(t, y, from, to);
        // A zero in the old plane differs from any current character other than zero, so the row
        // refresh draws these cells.
        std::memset(old->char_rows[y] + from, 0, size_t(to - from + 1));
    }
    term_refresh();
    return 0;
}

int term_save_screen() {
    term_record* t = current_term;
    // There is one saved plane per terminal, made at first use; a later save overwrites it.
    if (!t->saved_plane) t->saved_plane = screen_make(t->width, t->height);
    screen_copy(t->saved_plane, t->current_plane, t->width, t->height);
    return 0;
}

int term_restore_screen() {
    term_record* t = current_term;
    if (!t->saved_plane) t->saved_plane = screen_make(t->width, t->height);
    screen_copy(t->current_plane, t->saved_plane, t->width, t->height);
    // Everything is marked, but the refresh still compares with the old plane and draws just the
    // cells that differ.
    mark_all_dirty(t);
    return 0;
}

// The queue is a ring: key_head is the next slot to write, key_tail the next to read, and equal
// values mean empty. One slot stays free to tell full from empty, so size 4 holds three keys and a
// fourth push returns 1.
int term_push_key(char key) {
    term_record* t = current_term;
    const int next = (t->key_head + 1) % t->key_size;
    if (next == t->key_tail) return 1;
    t->key_queue[t->key_head] = key;
    t->key_head = uint16_t(next);
    return 0;
}

// Steps the tail back so that this key is read next; from slot 0 it wraps to the last slot.
// Returns 1 when full.
int term_push_key_front(char key) {
    term_record* t = current_term;
    const int prev = t->key_tail == 0 ? t->key_size - 1 : t->key_tail - 1;
    if (prev == t->key_head) return 1;
    t->key_tail = uint16_t(prev);
    t->key_queue[prev] = key;
    return 0;
}

void (*term_wait_hook)() = nullptr;

// Returns 0 with a key, or 1 with a zero key when none came. Waiting keeps sending hook_event with
// 1 until a key is queued, and a terminal without a general hook ends the wait at once. Polling
// sends hook_event with 0 at most once. With take false the key stays in the queue.
int term_get_key(char* out_key, bool wait, bool take) {
    *out_key = 0;
    if (relay_send_hook) relay_send_hook();
    term_record* t = current_term;
    if (!t->never_bored) send_general(t, hook_bored, 0);

    if (wait) {
        // The hook may switch terminals while it pumps messages.
        for (t = current_term; t->key_head == t->key_tail && t->general_hook; t = current_term) {
            t->general_hook(hook_event, 1);
            if (term_wait_hook) term_wait_hook();
        }
    } else {
        t = current_term;
        if (t->key_head == t->key_tail) send_general(t, hook_event, 0);
    }

    t = current_term;
    if (t->key_head == t->key_tail) return 1;
    *out_key = t->key_queue[t->key_tail];
    if (take) t->key_tail = uint16_t((t->key_tail + 1) % t->key_size);
    return 0;
}

// The hook runs first so that keys it may queue are dropped by the reset, which then acts on the
// terminal that is current afterwards.
int term_flush_keys() {
    send_general(current_term, hook_flush, 0);
    term_record* t = current_term;
    t->key_head = 0;
    t->key_tail = 0;
    return 0;
}
