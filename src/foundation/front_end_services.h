// What the layers below the front end may take from it, and nothing more.
// Standard headers only: including it brings in no window, platform or toolkit
// header. The hooks and flags the base itself reads are defined in the base
// (front_end_services.cpp) and set by the front end; the rest is owned by the
// front-end file named beside it.
#pragma once
#include <cstdint>

// Filled by relay.cpp with its sender: sends as much of the queued relay
// output as the connection takes without waiting; nothing when nothing is
// queued or no connection exists. The key readers call it before every look
// at the key queue; null while no relay code is linked, when nothing can be
// queued.
extern void (*relay_send_hook)();

// Set by sound.cpp: sound and music are in force (the setting as applied by
// the front end); sound and music requests are sent only while it is set.
extern uint8_t sound_active;

// Set by game_windows.cpp: the tile set in force (0 none, 1..3); map grids are
// drawn as tiles while it is not 0.
extern uint8_t graphics_mode;

// game_windows.cpp: the title of the main window and of the sub-windows
// ("Term-1".."Term-7"), by terminal number.
extern const char* const window_titles[8];

// relay.cpp: the session broadcasts its screen, or watches another game's
// broadcast instead of playing; the broadcast's terminal hooks.
extern uint8_t relay_broadcasting;
extern uint8_t relay_watching;
void install_relay_term_hooks();

// movie_files.cpp: a movie file is played back instead of a game; the loops
// of watching a broadcast and of playing a movie back, which return when it
// ends.
extern uint8_t movie_playing;
void run_watch_loop();
void run_movie_playback_loop();
// movie_files.cpp: the ']' command, which starts or stops recording a movie.
void toggle_movie_recording();
