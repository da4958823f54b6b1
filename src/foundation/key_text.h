// Key texts: key bytes written as text ("^A", "\e", "\x4a", "\[shift-F1]") and
// back, with the trigger tables that name the keys without a character.
#pragma once
#include <cstdint>

// Triggers: names for keys without a character. In the template '#' stands for
// a trigger's key text and '&' for the modifier letters.
constexpr int trigger_modifier_max = 12;
constexpr int trigger_max = 200;
extern char* trigger_template;                                // null when none
extern char trigger_modifier_chars[trigger_modifier_max + 1]; // 'S' is shift
extern char* trigger_modifier_names[trigger_modifier_max];
extern int16_t trigger_count;
extern char* trigger_names[trigger_max];
extern char* trigger_keys[trigger_max];
extern char* trigger_shift_keys[trigger_max];

// Key text ("^A", "\e", "\x4a", "\[shift-F1]"...) to key bytes, and back. Each
// writes at most size bytes including the terminator, never part of an escape
// or a trigger sequence; false when the text was cut short to fit.
bool printable_to_keys(char* dest, int size, const char* text);
bool keys_to_printable(char* dest, int size, const char* keys);
