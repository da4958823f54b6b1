// Text on the current terminal by row and column (row first, unlike the
// terminal's own calls), erasing, and text that wraps at the terminal's width
// without breaking Japanese badly.
#pragma once
#include <cstdint>

// Writes text at (column, row) in attr (white when use_color is off); nothing
// when the place lies outside the terminal.
void draw_text_attr(uint8_t attr, const char* text, int row, int column);
// As draw_text_attr in white.
void draw_text(const char* text, int row, int column);
// Erases from (column, row) to the end of the row, then writes the text there.
void draw_line_attr(uint8_t attr, const char* text, int row, int column);
void draw_line(const char* text, int row, int column);
// Blanks whole rows from row to the bottom, leaving the cursor at the start of
// the last row erased.
void erase_rows_from(int row);
// Blanks whole rows first..last, those the terminal has.
void erase_rows(int first, int last);
// Writes at the cursor, going on to the next row at the width: a word (or a
// text from '(') moves whole, and no row starts with "。" or "、".
void print_wrapped_text(uint8_t attr, const char* text);

// A full-screen list over the saved screen: rows from 1 down blanked from
// column 13, the title on row 1 and the lines from row 2, all at column 15.
// When the page is full (two rows above the bottom, read again after each
// wait) and more remain, "-- 続く --" waits for a key and the page is blanked
// from row 3. After the last line "[何かキーを押すとゲームに戻ります]" at
// end_column on the next row waits for a key; the screen is then given back.
void show_lines_over_screen(const char* title, const char* const* lines, int count, int end_column);
