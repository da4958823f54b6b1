// Key reading: the one key reader with keymap replay, macros and the special-key
// sequences of keys without a character, and the macro tables. Key texts are in
// key_text.h, the bell, sound and music requests in sound_requests.h.
#pragma once
#include <cstdint>

// Special key bytes.
constexpr uint8_t key_none = 0x1D;          // dropped by wait_key
constexpr uint8_t key_macro_end = 0x1E;     // ends macro_in_progress
constexpr uint8_t key_trigger_start = 0x1F; // a trigger sequence up to a byte <= 0x20 or >= 0x80
constexpr uint8_t key_escape = 27;

// Macros: typed patterns replaced by action texts.
constexpr int macro_max = 256;
extern char* macro_patterns[macro_max];
extern char* macro_actions[macro_max];
extern int16_t macro_count;
extern uint8_t macro_first_keys[256]; // entry b set when some pattern begins with b
constexpr int macro_key_buffer_size = 1024;
extern char macro_key_buffer[macro_key_buffer_size]; // keys read while a pattern may match

// Reading state.
extern const char* pending_keymap_keys; // keymap action keys still to return; null none
extern uint8_t macro_in_progress;
extern uint8_t trigger_in_progress;
// One-shot bytes, all cleared whenever wait_key returns.
extern uint8_t discard_pending_keys; // throw away everything pending first
extern uint8_t key_raw_mode;         // take the next key straight from the queue
extern uint8_t key_scan_mode;        // do not wait for a key
extern uint8_t awaiting_command_key; // the command reader waits for a command

// Called when the key reader starts to wait, before it forgets the
// interrupts counted so far: the game's safe point for recorded signals.
extern void (*key_wait_hook)();

// The next key, from the main terminal's queue (0 only in scan mode when no key
// came). Refreshes the screen once while it idles.
uint8_t wait_key();
// Every key one key press sent, read raw into keys (at most size - 1 bytes,
// the rest dropped, then terminated): the first waits, the others are taken
// while they are there already. Keys pending before and after are discarded.
void read_raw_key_sequence(char* keys, int size);
// A key, or 0 after a macro's action was pushed into the queue.
uint8_t read_key_expanding_macros();
// Throws away the rest of a macro in progress, up to its end marker.
void drain_key_buffer();

// Index of the macro whose pattern equals pattern, -1 when none.
int lookup_macro_pattern(const char* pattern);
// 0; -1 when the pattern or the action is missing or empty (pattern), or when
// all macro_max macros are in use. An existing pattern gets the new action.
int define_macro(const char* pattern, const char* action);
