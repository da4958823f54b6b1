/*
 * Works on a padded copy of the background lines and writes it back once, on leaving. The loop
 * redraws the copy, reads a key, then moves the cursor, changes the copy or leaves; Enter and ESC
 * end in the same write, ESC having first put the old text into the copy. Moves that land on a
 * pair's second byte step back to its first, so that the cursor stands on whole characters.
 */
#include "player/history_editor.h"

#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/keys.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "player/player_record.h"
#include "screens/character_sheet.h"

// Walks over whole characters and asks whether the walk lands on position. With a single byte and
// then a pair, position 1 gives true, while 2 gives false because the walk goes from 1 to 3.
// Testing the byte alone would not do, as a second byte can have a lead byte's value. A position
// past the terminator gives false.
bool starts_double_byte_char(const char* text, int position) {
    int i = 0;
    while (i < position && text[i]) {
        if (is_sjis_lead(static_cast<uint8_t>(text[i])) && text[i + 1]) i += 2;
        else ++i;
    }
    return i == position && is_sjis_lead(static_cast<uint8_t>(text[i])) && text[i + 1];
}

namespace {

// The line's last byte is its terminator.
constexpr int last_column = history_line_size - 2;
constexpr int text_column = 10, first_row = 12;
constexpr int key_ctrl_b = 0x02, key_ctrl_f = 0x06, key_ctrl_h = 0x08, key_ctrl_n = 0x0E, key_ctrl_p = 0x10;

using history_lines = char[history_line_count][history_line_size];

// On a pair's second byte.
bool inside_pair(const char* line, int column) { return column > 0 && starts_double_byte_char(line, column - 1); }

int char_width_at(const char* line, int column) { return starts_double_byte_char(line, column) ? 2 : 1; }

// Blanks the character at the column, both bytes of a pair.
void blank_char_at(char* line, int column) {
    // From a pair's second byte it first moves to the lead byte, so that the width comes out as 2
    // and both halves go.
    if (inside_pair(line, column)) --column;
    const int width = char_width_at(line, column);
    for (int i = 0; i < width && column + i <= last_column; ++i) line[column + i] = ' ';
}

void draw_lines(const history_lines& lines, int line, int column) {
    for (int i = 0; i < history_line_count; ++i) draw_text(lines[i], first_row + i, text_column);
    char under[3] = {lines[line][column], 0, 0};
    if (starts_double_byte_char(lines[line], column)) under[1] = lines[line][column + 1];
    draw_text_attr(colour_light_blue, under, first_row + line, text_column + column);
    // The cursor on the character, not after it.
    term_erase_cells(text_column + column, first_row + line, 0);
}

// From column 0 it goes to the last character of the line above; at the start of the first line
// nothing moves.
void step_back(const history_lines& lines, int& line, int& column) {
    if (column > 0) {
        --column;
        if (inside_pair(lines[line], column)) --column;
    } else if (line > 0) {
        --line;
        column = last_column;
        if (inside_pair(lines[line], column)) --column;
    }
}

// Writes one character (one or two bytes) at the column. A pair cut by the
// write loses its other half too, so that no half of a character is left.
void put_char(char* line, int column, const char* bytes, int width) {
    if (inside_pair(line, column)) line[column - 1] = ' ';
    const int end = column + width - 1;
    // This test needs the old text, so it comes before the copy. One byte typed over a pair at
    // columns 4 and 5 gives end 4, and the half left at 5 is blanked.
    if (starts_double_byte_char(line, end) && end + 1 <= last_column) line[end + 1] = ' ';
    std::memcpy(line + column, bytes, width);
}

} // namespace

void edit_history() {
    history_lines kept;
    std::memcpy(kept, player_history, sizeof kept);
    history_lines lines;
    for (int i = 0; i < history_line_count; ++i) {
        // Spaces up to the last column let the cursor stand, and text be typed, beyond the end of
        // a short line.
        std::memset(lines[i], ' ', last_column + 1);
        lines[i][last_column + 1] = '\0';
        const int length = static_cast<int>(strnlen(player_history[i], last_column + 1));
        std::memcpy(lines[i], player_history[i], length);
    }

    draw_character_sheet(1);
    draw_text_attr(colour_light_green, "(キャラクターの生い立ち - 編集モード)", 11, 20);
    draw_text("[ カーソルキーで移動、Enterで終了 ]", 17, 23);

    int line = 0, column = 0;
    for (;;) {
        draw_lines(lines, line, column);
        const int key = read_key_with_special_keys(1);
        if (key == special_key_up || key == key_ctrl_p) {
            line = line > 0 ? line - 1 : history_line_count - 1;
            if (inside_pair(lines[line], column)) --column;
        } else if (key == special_key_down || key == key_ctrl_n) {
            line = line < history_line_count - 1 ? line + 1 : 0;
            if (inside_pair(lines[line], column)) --column;
        } else if (key == special_key_right || key == key_ctrl_f) {
            // At the end of the last line the cursor stays, whereas up, down and typing wrap round
            // between the last line and the first.
            const int next = column + char_width_at(lines[line], column);
            if (next <= last_column) column = next;
            else if (line < history_line_count - 1) {
                ++line;
                column = 0;
            }
        } else if (key == special_key_left || key == key_ctrl_b) {
            step_back(lines, line, column);
        } else if (key == key_ctrl_h) {
            step_back(lines, line, column);
            blank_char_at(lines[line], column);
        } else if (key == '\r' || key == '\n') {
            term_erase_cells(0, 11, 255);
            term_erase_cells(0, 17, 255);
            draw_text_attr(colour_light_green, "(キャラクターの生い立ち - 編集済み)", 11, 20);
            // The character under the cursor goes back to the plain colour.
            for (int i = 0; i < history_line_count; ++i) draw_text(lines[i], first_row + i, text_column);
            break;
        } else if (key == key_escape) {
            erase_rows_from(11);
            draw_text_attr(colour_light_green, "(キャラクターの生い立ち)", 11, 25);
            std::memcpy(lines, kept, sizeof lines);
            for (int i = 0; i < history_line_count; ++i) draw_text(lines[i], first_row + i, text_column);
            break;
        } else if (key < 0x100 && is_sjis_lead(static_cast<uint8_t>(key))) {
            // A second byte can have the value of an ordinary key, 0x5C for instance, so it is
            // read here and does not reach the key tests above. A value out of range drops both
            // bytes.
            key_raw_mode = 1;
            const uint8_t trail = wait_key();
            // Only a pair the code page knows is stored.
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC) continue;
            // A pair needs two columns, so from the last one it goes to the start of the next
            // line; put_char relies on both bytes fitting.
            if (column == last_column) {
                line = line < history_line_count - 1 ? line + 1 : 0;
                column = 0;
            }
            const char pair[2] = {static_cast<char>(key), static_cast<char>(trail)};
            put_char(lines[line], column, pair, 2);
            column += 2;
        } else if (key < 0x100 && is_printable_single_byte(static_cast<uint8_t>(key))) {
            const char byte = static_cast<char>(key);
            put_char(lines[line], column, &byte, 1);
            ++column;
        } else {
            continue;
        }
        if (column > last_column) {
            line = line < history_line_count - 1 ? line + 1 : 0;
            column = 0;
        }
    }
    // After ESC the copy holds the old lines again, so this write changes nothing then.
    for (int i = 0; i < history_line_count; ++i) set_history_line(i, lines[i]);
}
