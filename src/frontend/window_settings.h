// The front end's own settings file: the graphics, big-tile, sound and
// wallpaper choices, and each window's visibility, font, cell size, size in
// cells, position and keep-on-top flag.
#pragma once

// The settings file, next to the program.
extern char settings_file_path[1024];

// The program's path with ".INI" in place of an ".exe" suffix (any case), or
// with ".INI" appended when there is none. Empty when it does not fit.
void make_settings_file_path(const char* program_path);

// Reads the file into the settings and the eight window records (which hold
// their defaults); missing keys keep the defaults, numbers out of range are
// brought into it.
void load_settings();
// Writes the settings and every window that was made. False, after telling
// the player once through the log, when the file cannot be written.
bool save_settings();
// False when a key of the window's section could not be written.
bool save_window_settings(int index);
