/*
 * Turns a left-button drag into a rectangle of cells, inverts it on the window's surface and puts
 * its text on the clipboard. The press stores the anchor, each move takes back the last inversion
 * before drawing the next, and the release reads the text from the terminal's current plane and
 * repaints the window. The globals carry the drag from one mouse report to the next, so the stored
 * corner has to match the rectangle now on screen.
 */
#include "frontend/mouse_selection.h"

#include <algorithm>
#include <vector>

#include "frontend/game_windows.h"
#include "platform/clipboard.h"
#include "platform/surface.h"

uint8_t selection_dragging = 0;
uint8_t selection_highlighted = 0;
int selection_anchor_column = 0, selection_anchor_row = 0;
int selection_corner_column = 0, selection_corner_row = 0;

namespace {

// The cell under a pixel, the margins not subtracted, kept inside the grid.
void cell_of(const front_end_window* fe, int x, int y, int* column, int* row) {
    // A cell size of zero is raised to 1 so that the divisions below stay valid. With cells 8
    // pixels wide, x = 20 falls in column 2.
    int cw = std::max(1, int(fe->cell_width)), ch = std::max(1, int(fe->cell_height));
    *column = std::clamp(x / cw, 0, std::max(0, int(fe->columns) - 1));
    *row = std::clamp(y / ch, 0, std::max(0, int(fe->rows) - 1));
    if (x < 0) *column = 0;
    if (y < 0) *row = 0;
}

void invert_between(front_end_window* fe, int c1, int r1, int c2, int r2) {
    // Both corners belong to the rectangle, hence the + 1: columns 5 and 3 give left 3 and width
    // 3. Calling this again with the same corners restores the pixels.
    int left = std::min(c1, c2), top = std::min(r1, r2);
    invert_cells(fe, left, top, std::abs(c2 - c1) + 1, std::abs(r2 - r1) + 1);
}

bool second_half(const term_record* t, int x, int y) {
    // The pair bits are read as pair marks only in attributes below attr_tile.
    uint8_t a = uint8_t(t->current_plane->attr_rows[y][x]);
    return a < attr_tile && (a & attr_pair_second);
}

bool first_half(const term_record* t, int x, int y) {
    uint8_t a = uint8_t(t->current_plane->attr_rows[y][x]);
    return a < attr_tile && (a & attr_pair_first);
}

} // namespace

void invert_cells(front_end_window* fe, int column, int row, int width, int height) {
    if (!fe->window || width <= 0 || height <= 0) return;
    int cw = fe->cell_width, ch = fe->cell_height;
    for (int y = row; y < row + height; y++)
        for (int x = column; x < column + width; x++) {
            int left = fe->margin_left + x * cw, top = fe->margin_top + y * ch;
            surface_invert(fe->window, {left, top, left + cw - 1, top + ch - 1});
        }
}

int selection_text(const term_record* t, int x1, int y1, int x2, int y2, char* out, int size) {
    if (size <= 0) return 0;
    out[0] = 0;
    if (!t || !t->current_plane) return 0;
    // The corners are sorted first and then clamped: on a terminal 80 wide, 90 and -2 become
    // 0..79.
    int left = std::clamp(std::min(x1, x2), 0, t->width - 1);
    int right = std::clamp(std::max(x1, x2), 0, t->width - 1);
    int top = std::clamp(std::min(y1, y2), 0, t->height - 1);
    int bottom = std::clamp(std::max(y1, y2), 0, t->height - 1);
    bool several = bottom > top;
    int n = 0;
    auto put = [&](char c) {
        // The last byte is kept for the terminator; text beyond it is dropped.
        if (n < size - 1) out[n++] = c;
    };
    for (int y = top; y <= bottom; y++) {
        const char* row = t->current_plane->char_rows[y];
        for (int x = left; x <= right; x++) {
            char c = row[x];
            // Half a character is no character: the pair marks say which half a
            // cell is, where the byte alone cannot.
            if (x == left && second_half(t, x, y)) c = ' ';
            // In the terminal's last column a first half is kept as it is.
            if (x == right && right < t->width - 1 && first_half(t, x, y)) c = ' ';
            if (c == 0x7F) c = '#';
            put(c);
        }
        if (several) {
            put('\r');
            put('\n');
        }
    }
    out[n] = 0;
    return n;
}

void handle_mouse_selection(front_end_window* fe, mouse_action action, int x, int y) {
    if (!fe->window) return;
    int column, row;
    cell_of(fe, x, y, &column, &row);
    switch (action) {
    case mouse_left_down:
        selection_anchor_column = selection_corner_column = column;
        selection_anchor_row = selection_corner_row = row;
        selection_dragging = 1;
        return;
    case mouse_move:
        if (!selection_dragging) return;
        // The old rectangle must be inverted back while the corner still holds its old value; the
        // first move has none to take back.
        if (selection_highlighted)
            invert_between(fe, selection_anchor_column, selection_anchor_row,
                           selection_corner_column, selection_corner_row);
        else
            selection_highlighted = 1;
        invert_between(fe, selection_anchor_column, selection_anchor_row, column, row);
        selection_corner_column = column;
        selection_corner_row = row;
        return;
    case mouse_left_up: {
        if (!selection_dragging) return;
        selection_dragging = 0;
        selection_highlighted = 0;
        const term_record* t = &fe->terminal;
        if (!t->current_plane) return;
        int width = std::abs(column - selection_anchor_column) + 1;
        int height = std::abs(row - selection_anchor_row) + 1;
        // A 10 by 2 selection gets 27 bytes and needs 25: two rows of 10 cells plus CR LF, and the
        // terminator.
        std::vector<char> text(size_t(width + 3) * size_t(height) + 1);
        selection_text(t, selection_anchor_column, selection_anchor_row, column, row, text.data(),
                       int(text.size()));
        // A clipboard that cannot be taken loses the text, as nothing else could use it.
        clipboard_set_text(text.data());
        // The inversion touched only the surface, not the plane, so a refresh from the plane
        // removes it. term_refresh works on the current terminal, so this one is made current for
        // the call and the previous one put back.
        term_record* old = current_term;
        term_make_current(&fe->terminal);
        fe->terminal.total_erase = 1;
        term_refresh();
        if (old && old != current_term) term_make_current(old);
        return;
    }
    }
}
