// Program start and shutdown: the entry that stands in for Windows' own, the
// message-box hooks before and after the windows exist, the lib tree beside
// the program, the command line, the idle prompt, the close box and the
// orderly end that writes the settings file.
#pragma once
#include <cstdint>

// The game data are loaded.
extern uint8_t initialisation_done;
// A session was started from the menu or the command line; never cleared.
extern uint8_t game_started;

// Under the xtra directory: tile bitmaps, sounds, music, and a help folder
// that is set and never used. Null until set_up_lib_paths.
extern char* graf_dir;
extern char* sound_dir;
extern char* music_dir;
extern char* xtra_help_dir;

// The prompt of the idle loop, at column 8 of row 23.
extern const char* const idle_prompt;

// The whole program: start-up, then the idle loop until the program ends
// through the quit hook. Returns only when the display cannot be opened (1).
int front_end_main(int argc, char** argv);

// Start-up after the display is open, up to and including the idle prompt.
// program is the executable's path, command_line the text after its name.
void start_front_end(const char* program, const char* command_line);
// Waits for and handles window events until the program ends.
[[noreturn]] void run_idle_loop();

// The settings file and the lib tree from the program's path, init_directory_paths,
// and the checks of every folder and of the news file; quits on anything missing.
void set_up_lib_paths(const char* program);
// True when the path, with one trailing '/' removed, names an existing directory.
bool directory_exists(const char* path);
// Quits with "必要なファイル[%s]が見あたりません。" unless the path names an
// existing file that is not a directory.
void require_file(const char* path);
// require_file for a save file to play, which must also leave room for the
// copies its saves write beside it: otherwise quits with
// "セーブファイル[%s]は名前が長すぎます。..." naming the longest name allowed.
void require_save_file(const char* path);

// The command line after the program's name: a switch (-c, -p or -x with its
// argument right after the letter) or a save file.
void interpret_command_line(const char* command_line);

// The log hooks: a warning box without an owner, and one over the main window.
void early_warning_box(const char* text);
void warn_box_over_main_window(const char* text);
// The quit and core hooks, before and after the windows exist. Both end the
// program: status 0 without a text, 1 after showing one.
[[noreturn]] void early_error_exit(const char* text);
[[noreturn]] void shut_down_front_end(const char* text);

// The main window's close box and the Exit command: during play at a command
// prompt the message line is closed, the view and light marks are forgotten
// and the save-and-quit key goes first in the current terminal's queue;
// elsewhere in play a refusal; without a game the program ends.
void handle_close_request();
// The end of the desktop session: a character in play is saved at once, as
// an emergency save, whatever the game waits for; then the program ends. A
// save that fails is reported and the game goes on.
void handle_session_end();
