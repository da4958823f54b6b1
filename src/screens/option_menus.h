// The option menus: the main menu of the options command, the page editor
// for each page of the option table, the cheat, autosave, warning and
// window-flag pages, the delay editor, the saving of every option to
// "pref-opt.prf", and the one-line preference command.
#pragma once
#include <cstdint>

// Command '=': the main menu of every option page and setting.
void options_menu_command();

// Edits the options of one page under the title; birth opens page 6, the
// birth options, as "初期オプション". The birth page is only shown once the
// character exists, unless wizard mode and allow_debug_opts are both on.
void edit_option_page(int page, const char* title);

// The special pages. Setting a cheat option marks the character as one that
// can no longer score, for good.
void edit_cheat_options();
void edit_autosave_options();
void edit_warning_options();
// Which content each window shows; windows whose contents changed are
// cleared and redrawn on leaving.
void edit_window_flags();

// The interval after autosave_interval in the cycle 0, 50, 100, 250, 500,
// 1000, 2500, 5000, 10000, 25000, 0...; 0 after any other value.
uint16_t next_autosave_interval();

// Writes every option of the table as "Y:" or "X:" lines into
// "pref-opt.prf" of the user folder; false when it could not be written
// (the old file then stays).
bool save_option_defaults();

// Command '"': one preference line typed on the top line and applied.
void pref_line_command();
