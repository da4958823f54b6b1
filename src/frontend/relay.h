// The network relay: the main terminal's drawing turned into relay messages,
// queued in a ring and sent over one TCP connection without ever holding up
// play; the same messages go into a movie file while one is recorded.
//
// A message is a type byte, raw field bytes and a terminating zero; columns
// and rows are sent plus 1, so that no field byte is zero:
//   's' x+1 y+1 attr char          one cell
//   'n' x+1 y+1 count attr char    count (1..127) cells of one single-byte character
//   't' x+1 y+1 cells attr text    a run of text in EUC-JP
//   'w' x+1 y+1 count              count blank cells
//   'c' x+1 y+1 / 'C' x+1 y+1      the cursor, the double-width cursor
//   'x' code+1                     general hook codes 3, 4 and 6 only
//   'd' digits                     time stamp in tenths of a second; a frame ends here
#pragma once
#include <cstddef>
#include <cstdint>

// relay_broadcasting, relay_watching and install_relay_term_hooks are declared
// with the other services for lower layers.
#include "foundation/front_end_services.h"

constexpr size_t relay_ring_size = 1048576;

// The ring of messages waiting to be sent (broadcasting) or drawn (watching,
// playing back); null until reset_relay_queues.
extern char* relay_ring_buffer;
extern size_t relay_ring_write;
extern size_t relay_ring_read;
extern size_t relay_ring_fill;

// The connection to the relay server (-1 none) and its settings.
constexpr int relay_server_size = 256;
extern int relay_socket;
extern char relay_server[relay_server_size];
extern int relay_port;
extern int relay_delay; // tenths of a second a watcher holds each frame back

// The longest display delay the settings may ask for (ten minutes), so that a
// watcher never waits longer than that for a frame.
constexpr int relay_delay_limit = 6000;

// The clock the stamps come from, in milliseconds: a steady clock of the
// desktop's; tests put one of their own.
extern int64_t (*relay_milliseconds)();
int64_t relay_tenths_now();

// Saves the five drawing hooks of the main terminal (general, cursor, big
// cursor, wipe, text) and puts the relay's wrappers in their place; once.
void install_relay_term_hooks();
// Puts the saved hooks back and clears relay_broadcasting.
void restore_term_hooks();

// The wrappers: each queues its message, then calls the saved hook with the
// same arguments and returns its result (the general one -1 when none was
// saved).
int relay_text_hook(int x, int y, int n, uint8_t attr, const char* text);
int relay_wipe_hook(int x, int y, int n);
int relay_xtra_hook(int code, int value);
int relay_cursor_hook(int x, int y);
int relay_big_cursor_hook(int x, int y);

// A zero-terminated message into the movie file while recording and into the
// ring while broadcasting, watching or playing back. 0; -1 when the ring
// overflowed (the broadcast or the watch is then over).
int queue_relay_message(const char* message);

// Sends as much of the queued relay output as the connection takes without
// waiting; nothing when nothing is queued or no connection exists. The key
// readers reach it through relay_send_hook, filled before the program starts.
void send_queued_relay_bytes();

// What went wrong with a broadcast or a recording inside a drawing hook,
// where nothing may wait for the player: shown through the log hook at the
// next look at the key queue (send_queued_relay_bytes), then forgotten.
void note_relay_failure(const char* text);
void show_relay_failure();
// The server closed or broke the connection, noted in the words a
// broadcaster and a watcher are both told.
void note_relay_disconnected();

// Reads "server:", "port:" and "delay:" from the file of that name in the
// xtra folder. 0 when a server and a port (1..65535) were given; -1 otherwise
// or when the file cannot be opened.
int read_relay_settings(const char* file_name);
// Empties the ring and the timing queue and gives the ring its memory. 0; -1
// when the memory cannot be had.
int reset_relay_queues();
// The settings, the ring and the connection for broadcasting or watching
// (the caller sets the mode first). 0 when connected; -1 with a report on
// standard output.
int open_relay_connection(const char* file_name);
// Closes the connection, if any.
void close_relay_connection();

// Two or more bytes all equal to the first, which is not a lead byte.
bool is_uniform_run(const char* text, int count);

// The messages for a run of cells as the text hook sends them, into out
// (room for size bytes): 's', 'n' or 't' messages back to back, each with its
// zero. The byte count; 0 when nothing can be sent (a place or count outside
// the wire format's range).
int encode_text_run(char* out, int size, int x, int y, int n, uint8_t attr, const char* text);
// Room encode_text_run needs at most.
constexpr int relay_text_run_room = 1024;
