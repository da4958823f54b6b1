// Snapshots of the main screen: a text dump with a block of colour letters
// ("dump.txt" in the user folder), which can be loaded back and shown, and an
// HTML page framed by the user's template "htmldump.prf".
#pragma once

// The ')' command: asks for a text or an HTML snapshot and writes it, with
// the map shown in text symbols while it is taken.
void save_screen_dump_command();

// Asks for the HTML file's name (in the user folder unless the player typed
// an absolute path and confirmed it; an existing file only after asking) and
// writes the screen there.
void ask_html_dump_name();

// Writes the current screen as HTML to path. from_game: the game's commands
// (the screen is borrowed, the result is reported); 0 from the desktop's menu,
// whose dialog asked for the path (failures are silent there).
void write_screen_html(const char* path, int from_game);

// The '(' command: shows "dump.txt" of the user folder until a key; a broken
// file is reported with its name and line.
void load_screen_dump_command();
