// The receiving side of the relay stream and the movie files that hold the
// same stream: recording the game's own screen (the ']' command), watching a
// broadcast with its display delay, and playing a movie back at the pace it
// was recorded. Every message that arrives is checked whole before it is kept,
// and again against the terminal before anything is drawn or stored.
#pragma once
#include <cstddef>
#include <cstdint>

// movie_playing, run_watch_loop and run_movie_playback_loop are declared with
// the other services for lower layers.
#include "foundation/front_end_services.h"

extern uint8_t movie_recording;

// The ']' command: asks for a file in the user folder and starts recording
// into it, or stops the recording under way.
void toggle_movie_recording();
// The bytes of one message into the movie file; a failed write ends the
// recording (with a note for the player) and the game goes on.
void record_movie_bytes(const char* data, size_t n);

// Time stamps of the frames waiting to be drawn, in tenths of a second.
constexpr int timing_queue_size = 4096;
// Between two frames a watcher or a replay waits at most this long (a
// minute), however far apart their stamps are; a stamp earlier than the one
// before counts as the same moment.
constexpr int64_t frame_gap_limit = 600;
void reset_timing_queue();
// A watched frame's stamp: the first of a run sets the display offset, a
// change of lag moves it. 0; -1 when the queue overflowed (the watch ends).
int note_watch_stamp(int64_t stamp);
// A replayed frame's stamp; the first one of the replay sets the offset. 0.
int note_movie_stamp(int64_t stamp);

// Bytes received or read that do not make a whole message yet.
constexpr int receive_buffer_size = 1024;
void reset_receive_buffer();
// What the connection has, taken into the ring message by message. 0; -1 when
// the connection ended, a message was bad or a queue overflowed.
int receive_relay_data();
// The next piece of the movie file, taken in the same way. 0; -1 at its end
// or at a bad message.
int read_movie_chunk();

// Enlarges the main terminal when x + count columns or row y do not fit.
void grow_view_terminal(int x, int y, int count);
// Draws the frame at the head of the timing queue once its time has come;
// true when one was drawn.
bool draw_due_frame();

// Opens the movie for a replay; false, told through the log hook, when it
// cannot be opened or the ring cannot be had.
bool open_movie_for_playback(const char* path);
// The path of the movie a name on the command line stands for: the file the
// ']' prompt makes of that name (in the user folder, an absolute path as it
// stands), or, when there is none, the name with the ".dvm" the prompt
// offers. Empty when it does not fit.
void movie_path_for_name(const char* name, char* path, int size);
