// A left-button drag over the main window selects a rectangle of cells, shown
// inverted while dragging; letting go copies its text to the clipboard.
#pragma once
#include <cstdint>

#include "foundation/term.h"
#include "platform/mouse.h"

struct front_end_window;

extern uint8_t selection_dragging;
extern uint8_t selection_highlighted; // an inverted rectangle is drawn
extern int selection_anchor_column, selection_anchor_row;
extern int selection_corner_column, selection_corner_row; // the last corner inverted

// Inverts the cells of the rectangle (exclusive-or with white over each cell
// area, one pixel short in width and height).
void invert_cells(front_end_window* fe, int column, int row, int width, int height);

// A mouse report of the main window, in client pixels.
void handle_mouse_selection(front_end_window* fe, mouse_action action, int x, int y);

// The text of the cells x1..x2, y1..y2 (inclusive, any order) of the terminal's
// current plane, as it goes to the clipboard: a character cut by the left or
// right edge becomes a space, 0x7F becomes '#', and with more than one row
// every row ends with CR LF. Writes at most size - 1 bytes and a terminator
// (room for (width + 3) x height + 1 is always enough); returns the length.
int selection_text(const term_record* t, int x1, int y1, int x2, int y2, char* out, int size);
