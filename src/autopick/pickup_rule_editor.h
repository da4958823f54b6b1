// The full-screen editor of the auto-pickup rule file: plain lines with a
// selection, cut and paste, search by text or by object, an explanation of
// the rule under the cursor, and menu commands that change the words and
// the action of the selected rules. The rule list is rebuilt from the file
// when it closes.
#pragma once
#include <cstdint>

#include "autopick/rule_editor_lines.h"
#include "objects/object_record.h"

// Where the cursor was when the editor last closed, and the game turn of the
// autosave made on opening it.
extern int editor_saved_column;
extern int editor_saved_row;
extern uint32_t editor_autosave_turn;

struct rule_editor_state {
    int width, height; // the terminal width; text rows (terminal height - 5)
    int cursor_column, cursor_line; // byte column, line index
    int top_line, left_column;      // first line and byte column shown
    int previous_width, previous_height, previous_cursor_line, previous_top_line, previous_left_column;
    int mark_column, mark_line;
    uint8_t mark_flag; // 0 none, 1 a selection, 3 one begun with a shifted cursor key

    bool has_search_object;
    object_record search_object;
    char* search_text;    // owned; for an object "<name>"
    char* destroyed_line; // the rule of the last object destroyed, or null

    char** yank;          // owned pieces, joined by line breaks when pasted
    int yank_count, yank_capacity;
    bool yank_line_end;   // the yanked text ends with a line break

    char* lines[editor_line_slots]; // owned, null after the last
    int line_count;
    uint8_t line_states[editor_line_slots]; // editor_line_* bits

    uint16_t redraw; // editor_redraw_* bits
    int line_to_redraw;
    int which_file; // 1 the character's file, 0 the shared one
    int previous_command;
    bool changed;
};

// Selection marks.
constexpr uint8_t editor_mark_none = 0;
constexpr uint8_t editor_mark_set = 1;
constexpr uint8_t editor_mark_shifted = 3; // begun with a shifted cursor key

// Line states.
constexpr uint8_t editor_line_inactive = 0x01;   // a condition above it is false
constexpr uint8_t editor_line_condition = 0x02;  // a "?:" line
constexpr uint8_t editor_line_registered = 0x04; // inside the registered block

// Redraw bits.
constexpr uint16_t editor_redraw_text = 0x01;
constexpr uint16_t editor_redraw_separator = 0x04;
constexpr uint16_t editor_redraw_all = 0x08;
constexpr uint16_t editor_redraw_not_found = 0x10;
constexpr uint16_t editor_redraw_no_pattern = 0x20;
constexpr uint16_t editor_redraw_states = 0x40;
constexpr uint16_t editor_redraw_skipped_inactive = 0x80;
constexpr uint16_t editor_redraw_only_inactive = 0x100;

// Results of editor_run_command.
enum : int { editor_go_on = 0, editor_leave = 1, editor_leave_and_save = 2 };

// Edits the rule file and rebuilds the rule list from it on leaving.
void run_pickup_rule_editor();

// Carries out one command of the editor's table on the state: 0 go on, 1
// leave without saving, 2 save and leave.
int editor_run_command(rule_editor_state* state, int code);

// Keeps the cursor on a line of the buffer and within its line.
void editor_clamp_cursor(rule_editor_state* state);

// A condition line ("?:"), whose value switches the lines after it.
inline bool editor_is_condition_line(const char* text) { return text[0] == '?' && text[1] == ':'; }
