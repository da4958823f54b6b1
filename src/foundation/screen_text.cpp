/*
 * Puts text on the current terminal. The row-and-column functions hand over to the terminal calls
 * with the colour resolved first, while print_wrapped_text lays text out cell by cell: it asks
 * wrap_start which cells must move to the next row, reads them back from the terminal, erases and
 * queues them again, then sets the cursor itself. The full-screen list saves the screen before
 * drawing and restores it after the last key, so its push and pop must stay paired.
 */
#include "foundation/screen_text.h"

#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/sjis.h"
#include "foundation/term.h"

namespace {

uint8_t shown_attr(uint8_t attr) {
    return use_color ? attr : colour_white;
}


// The cursor follows the written cells; past the right edge or the bottom it
// is unusable, as after any write that runs off the terminal.
void place_cursor(term_record* t, int x, int y) {
    screen_record* s = t->current_plane;
    if (x < 0 || y < 0 || x >= t->width || y >= t->height) {
        // Past the right edge the row is kept and x becomes width, 80 on an 80-column terminal;
        // past the bottom the old position stays and only the flag is set.
        if (y >= 0 && y < t->height) {
            s->cursor_x = t->width;
            s->cursor_y = static_cast<uint8_t>(y);
        }
        s->cursor_unusable = 1;
        return;
    }
    s->cursor_x = static_cast<uint8_t>(x);
    s->cursor_y = static_cast<uint8_t>(y);
    s->cursor_unusable = 0;
}

struct cell {
    uint8_t attr;
    char ch;
};

cell read_cell(int x, int y) {
    cell c{0, ' '};
    if (term_read_cell(x, y, &c.attr, &c.ch) != 0) return cell{0, 0};
    return c;
}

bool is_closing_mark(const char* p) {
    return std::strncmp(p, "。", 2) == 0 || std::strncmp(p, "、", 2) == 0;
}

// First column of what moves to the next row when the character at p does not
// fit at column x of row y; x when nothing moves. The scan starts at the last
// cell written, so that a space just written in the last column ends the row.
int wrap_start(const char* p, bool pair, int x, int y, int width) {
    if (!pair) {
        // Width 80, x 79, last space at 75: the result is 76 and the word's cells 76..78 move. A
        // '(' moves along with its text. Column 0 is not tested, so a row without a break point
        // splits at x.
        for (int i = (x < width ? x : width) - 1; i > 0; --i) {
            char ch = read_cell(i, y).ch;
            if (ch == ' ') return i + 1 < x ? i + 1 : x;
            if (ch == '(') return i < x ? i : x;
        }
        return x;
    }
    if (is_closing_mark(p) && x >= 2) {
        // The character before the mark moves with it if it is a pair, so the mark does not open
        // the row.
        cell before = read_cell(x - 2, y);
        if (before.attr < attr_tile && (before.attr & attr_pair_first)) return x - 2;
    }
    return x;
}

} // namespace

void draw_text_attr(uint8_t attr, const char* text, int row, int column) {
    if (!current_term || !text) return;
    term_put_string_at(column, row, -1, shown_attr(attr), text);
}

void draw_text(const char* text, int row, int column) {
    draw_text_attr(colour_white, text, row, column);
}

void draw_line_attr(uint8_t attr, const char* text, int row, int column) {
    if (!current_term) return;
    if (term_erase_cells(column, row, 255) != 0) return;
    if (text) term_put_string_at(column, row, -1, shown_attr(attr), text);
}

void draw_line(const char* text, int row, int column) {
    draw_line_attr(colour_white, text, row, column);
}

void erase_rows_from(int row) {
    term_record* t = current_term;
    if (!t) return;
    for (int y = row < 0 ? 0 : row; y < t->height; ++y) term_erase_cells(0, y, 255);
}

void erase_rows(int first, int last) {
    term_record* t = current_term;
    if (!t) return;
    for (int y = first < 0 ? 0 : first; y <= last && y < t->height; ++y) term_erase_cells(0, y, 255);
}

void print_wrapped_text(uint8_t attr, const char* text) {
    term_record* t = current_term;
    if (!t || !text) return;
    attr = shown_attr(attr);
    const int width = t->width;
    int x = t->current_plane->cursor_x;
    int y = t->current_plane->cursor_y;
    if (x > width) x = width;

    for (const char* p = text; *p;) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c == '\n') {
            ++p;
            ++y;
            x = 0;
            term_erase_cells(0, y, 255);
            place_cursor(t, x, y);
            continue;
        }
        if (is_sjis_lead(c) && !p[1]) break; // half a pair at the end is dropped
        const bool pair = is_sjis_lead(c);
        const char first = (pair || is_printable_single_byte(c)) ? *p : ' ';
        // On 80 columns a pair may start at 77 at the latest and a single byte at 78. Spaces do
        // not wrap, so only they reach column 79.
        const int limit = pair ? width - 2 : width - 1;

        if (x >= limit && first != ' ') {
            int from = wrap_start(p, pair, x, y, width);
            cell moved[256];
            int n = 0;
            // Read before the erase, which would otherwise lose the cells.
            for (int i = from; i < x && n < 256; ++i) moved[n++] = read_cell(i, y);
            if (n > 0) term_erase_cells(from, y, n);
            ++y;
            term_erase_cells(0, y, 255);
            for (int i = 0; i < n; ++i) term_queue_cell(i, y, moved[i].attr, moved[i].ch, 0, 0);
            x = n;
        }

        if (pair) {
            // wrap_start later looks for attr_pair_first to recognise a pair.
            term_queue_cell(x, y, attr | attr_pair_first, p[0], 0, 0);
            term_queue_cell(x + 1, y, attr | attr_pair_second, p[1], 0, 0);
            x += 2;
            p += 2;
        } else {
            term_queue_cell(x, y, attr, first, 0, 0);
            x += 1;
            p += 1;
        }
        if (x > width) x = width;
        place_cursor(t, x, y);
    }
}

void show_lines_over_screen(const char* title, const char* const* lines, int count, int end_column) {
    constexpr int first_blank_column = 13, text_column = 15, title_row = 1, first_line_row = 2;
    show_message(nullptr);
    // Saved after the message line is closed, so the restored screen does not bring a pending
    // message back.
    push_screen();
    for (int row = title_row; current_term && row < current_term->height; row++)
        term_erase_cells(first_blank_column, row, current_term->width);
    draw_line(title, title_row, text_column);

    int row = first_line_row;
    for (int i = 0; i < count; i++) {
        draw_line(lines[i], row++, text_column);
        // With height 24 the lines fill rows 2..21 and row reaches 22: 20 lines a page, with the
        // page prompt below them.
        if (current_term && row == current_term->height - 2 && i + 1 < count) {
            draw_line("-- 続く --", row, text_column);
            wait_key();
            // Blanks rows 22 to 3 and ends with row at 2, which the next draw_line erases itself.
            for (; row > first_line_row; row--) draw_line("", row, text_column);
        }
    }
    draw_line("[何かキーを押すとゲームに戻ります]", row, end_column);
    wait_key();
    show_message(nullptr);
    pop_screen();
}
