// The debug command: one key read after Ctrl-A runs a tool for testing.
// Also the routines other code uses: the roll of the hit-point table and the
// plain name of a kind.
#pragma once

// Reads one key and runs its debug command; the count typed before Ctrl-A
// is the argument of several.
void debug_command_dispatch();

// A number for a debug tool, asked with the current value as the default
// (at most length bytes typed); false when cancelled.
bool ask_debug_number(const char* prompt, long current, int length, long* out);

// Rolls the character's hit points of every level anew into the cumulative
// table: the hit die and three rolls of it for level 1, one roll more for each
// level after, again until level 50's total lies within 5 percent of its
// expected 27 x hit die + 26. With redraw the maximum hit points are worked
// out and shown at once. Level 50's total.
int roll_hit_dice_table(bool redraw);
// The kind's name without its leading blanks and "&" and with every "~"
// dropped, into buffer of size bytes (Shift_JIS pairs kept whole); empty for
// a kind outside the table.
void kind_plain_name(char* buffer, int size, int kind);
