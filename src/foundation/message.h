// The top message line with its more-prompt, the message log, and the nesting
// pair through which full-screen displays borrow the screen.
#pragma once
#include <cstdint>

// Top line.
constexpr int message_width = 72;
extern int message_column;           // just after the last message; only while on the top line
extern uint8_t message_on_top_line;  // a message stands on the top line

// Full-screen borrowing.
extern int screen_save_depth;
extern uint8_t screen_borrowed; // non-zero while a full-screen display owns the screen

// The message log: a ring of slots (one always free) over a ring of texts.
constexpr int message_log_slots = 2048;
constexpr int message_log_text_size = 32768;
extern uint16_t message_log_offsets[message_log_slots];
extern char message_log_text[message_log_text_size];
extern uint16_t message_log_oldest; // slot of the oldest kept message
extern uint16_t message_log_next;   // slot the next message takes
extern uint16_t message_log_head;   // next free byte of the text ring
extern uint16_t message_log_limit;  // how far the current pass through the text ring reached

// A data line quoted in an error report is cut to this many bytes (with its
// terminator): the report, with its words around the line, then stays within
// the 1000 bytes the top line takes, above which a text is not shown at all.
constexpr int message_quote_size = 960;

// What the message line keeps of the player, handed in by the player's floor
// (player_record.cpp, before main): the flag that skips more-prompts until the
// next command and the count of messages logged since the last command point
// into the player record; the hooks say whether hit points are low and mark
// the message window for a redraw. Until then the flag and count are the
// line's own, hit points are never low and no window is marked.
extern uint8_t* more_prompts_skipped;
extern uint16_t* messages_since_command_count;
extern bool (*hit_points_low_hook)();
extern void (*message_window_hook)();

// Shows text on the top line, after the more-prompt when it does not fit
// beside the pending one; logs it while the game is under way. Null only
// closes a pending line. The text is never written to.
void show_message(const char* text);
void show_message_fmt(const char* format, ...);
// Shows "-続く-" at the column, waits for the acknowledgement and clears the
// top line.
void wait_more_prompt(int column);

void push_screen();
void pop_screen();

void add_to_message_log(const char* text);
// Messages held, 0..message_log_slots - 1.
int message_log_count();
// The message of age k (0 the newest); "" for an age not held.
const char* message_text_by_age(int k);
// Empties the log and its text ring.
void clear_message_log();
// Checks the log's indices and offsets (after loading it): false when any is
// out of range.
bool message_log_is_valid();
