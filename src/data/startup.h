// The start-up sequence: news screen, score file, table maxima, the six info
// files, the wilderness, towns, buildings, quests, level arrays, allocation
// tables and the start-up preference files, each with its progress note.
#pragma once

// Runs the sequence once the main terminal exists and init_directory_paths
// and system_name are set. Returns only when every step succeeded; any
// failure quits with its report.
void init_game_data();

// Writes a progress note on row 23 of the current terminal (only when it is
// wider than 20 and taller than 23 cells; the row is erased anyway).
void show_init_note(const char* text);

// Logs the message and the three lines about a missing or broken lib folder,
// then quits with "致命的なエラー。".
[[noreturn]] void quit_lib_missing(const char* message);
