// The character's name and the file base name made from it: the name's
// check, the base of the save path, and the name prompts of birth and of the
// character sheet.
#pragma once

// The name with every byte a file name may not hold turned into '_' and
// the unprintable ones dropped, at most 30 bytes of double-byte characters;
// "PLAYER" when nothing is left. The stem of the character's preference,
// dump and movie files.
constexpr int player_base_name_size = 32;
extern char player_base_name[player_base_name_size];

// Whether a name made from the player's words (a base name, a dump or
// record file name) may be joined to a folder as one file of it: not empty,
// not "." or "..", and without '/', '\\' or ':' (outside double-byte
// characters).
bool is_safe_file_name(const char* name);

// Checks the name (a control byte ends the program with a message naming
// it), makes player_base_name from it, sets the save path from it when none
// is set yet, and, when a running character's base name changed, reloads
// its auto-pickup rules.
void validate_player_name();

// Birth's name prompt on the top line, at most 15 bytes; Enter takes the
// name typed, ESC keeps the old one; an empty name becomes "PLAYER".
void ask_player_name();

// The character sheet's rename: the name is edited in its field on row 1,
// Enter takes it, ESC keeps the old one; the field is drawn again.
void rename_from_sheet();
