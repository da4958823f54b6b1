// The editor of the character's background lines at birth, Shift_JIS aware:
// a double-byte character is moved over, blanked and typed as one.
#pragma once

// Whether the byte at position starts a double-byte character, scanning
// from the start of the text so that a pair's second byte never counts.
bool starts_double_byte_char(const char* text, int position);

// Edits the four background lines in place on page 1 of the character
// sheet, as 59 columns each: cursor keys (or Ctrl-P, N, F, B) move,
// Backspace blanks the character before the cursor, a typed character
// replaces the one under it; Enter keeps the lines, ESC brings the old ones
// back.
void edit_history();
