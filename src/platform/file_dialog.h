// The open and save dialogs for one file. Titles and filter names are Shift_JIS;
// paths are the file system's own bytes.
#pragma once

struct platform_window;

struct file_dialog_spec {
    const char* title;             // null for the toolkit's own
    const char* filter_name;       // "Save Files (*.)"
    const char* pattern;           // "*", "*.dvm": a glob on the file name
    const char* start_directory;   // null for the current one
    const char* default_extension; // save dialog: added to a name without one; null none
};

// Modal over owner; true with the chosen path in out (at most size - 1 bytes),
// false when cancelled, failed or the path does not fit. The open dialog only
// accepts existing files; the save dialog asks before replacing one. Neither
// changes the current directory.
bool file_dialog_open(platform_window* owner, const file_dialog_spec& spec, char* out, int size);
bool file_dialog_save(platform_window* owner, const file_dialog_spec& spec, char* out, int size);
