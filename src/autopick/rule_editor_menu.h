// The rule editor's command table: the menu that ESC opens, with its
// submenus, and the control keys of the commands.
#pragma once
#include <cstdint>

// Command codes of the rule editor.
enum : int {
    editor_quit = 1,
    editor_save_and_quit = 2,
    editor_revert = 3,
    editor_help = 4,
    editor_new_line = 5,
    editor_left = 6,
    editor_down = 7,
    editor_up = 8,
    editor_right = 9,
    editor_line_start = 10,
    editor_line_end = 11,
    editor_page_up = 12,
    editor_page_down = 13,
    editor_first_line = 14,
    editor_last_line = 15,
    editor_cut = 16,
    editor_copy = 17,
    editor_paste = 18,
    editor_select = 19,
    editor_kill_line = 20,
    editor_delete_char = 21,
    editor_backspace = 22,
    editor_search = 23,
    editor_search_forward = 24,
    editor_search_backward = 25,
    editor_search_object = 26,
    editor_search_destroyed = 27,
    editor_insert_object = 28,
    editor_insert_destroyed = 29,
    editor_insert_condition = 30,
    editor_insert_macro = 31,
    editor_insert_keymap = 32,
    editor_action_pick_up = 33,
    editor_action_destroy = 34,
    editor_action_leave = 35,
    editor_action_ask = 36,
    editor_action_no_map = 37,
    // 38..81: toggle one keyword or class word, the row's word index.
    editor_word_first = 38,
    editor_word_last = 81,
};

// One row of the table. A row with code -1 opens the rows after it that lie
// one level deeper; level -1 rows are keys without a menu entry.
struct rule_editor_menu_row {
    const char* label; // null ends the table
    int8_t level;
    uint8_t key;       // the control key or DEL, 0 none
    int16_t code;
    int8_t word;       // the word a toggle changes: keywords 0..31, classes 32..49; -1 none
};
constexpr int16_t editor_submenu = -1;

extern const rule_editor_menu_row rule_editor_menu[];

// The word index a toggle command changes, -1 for any other code.
int editor_word_of_command(int code);

// The command of the first row with that key, 0 when none has it.
int editor_command_of_key(int key);

// Shows the menu of the rows of level that follow first_row (at most 26,
// lettered) in a box and reads a choice: the command's code, or 0 when the
// player left the menu. A submenu is opened one level deeper; ESC there goes
// back up. Any other key gives the command of its control key.
int editor_menu(int level, int first_row);
