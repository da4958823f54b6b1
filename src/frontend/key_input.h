// Keys of the windows onto the current terminal's key queue: typed characters
// as they are, keys without a character as trigger sequences (0x1F, the
// modifier letters, 'x', 'K' for a keypad key, the scan code in hexadecimal,
// 0x0D) that only macros give a meaning.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// The next typed character is not pushed (it belongs to a key already turned
// into a trigger sequence).
extern uint8_t drop_next_char;

// By virtual-key code: the key always gives a trigger sequence; the key is left
// to the desktop even while Alt is held (the menus' letters among them).
extern uint8_t special_key_table[256];
extern uint8_t alt_exempt_key_table[256];

// Fills both tables from their zero-terminated lists.
void fill_key_flag_tables();

// A key went down: true when a trigger sequence was queued for it (the whole
// sequence, or nothing when the queue has no room for all of it).
bool push_special_key(const key_event& key);

// A typed character (or an input method's text): pushed onto the current
// terminal's queue unless drop_next_char was set, which clears it. Zero bytes
// are skipped, and a Shift_JIS pair goes in whole or not at all.
void push_typed_text(const char* text, int length);
