// The lines of the rule file as the rule editor holds them: read whole or
// refused, the shared file made on the editor's first run, and written back
// through a new file renamed over the old one.
#pragma once

// A line holds at most editor_line_max bytes; the buffer has editor_line_slots
// slots, null after the last line. A file of more lines, or with a longer
// line, is refused rather than cut, since saving it would lose the rest.
constexpr int editor_line_max = 1023;
constexpr int editor_line_slots = 3000;
constexpr int editor_file_line_limit = editor_line_slots - 1;
// No line is added (split, new line, paste) once this many are held.
constexpr int editor_line_add_limit = editor_line_slots - 2;

// Results of read_rule_file_lines.
enum : int {
    rule_lines_read = 0,
    rule_lines_missing = 1,  // the file cannot be opened
    rule_lines_too_many = 2, // more than editor_file_line_limit lines
    rule_lines_too_long = 3, // a line over editor_line_max bytes (its number in *bad_line)
};

// Reads the rule file of that name in the user folder into lines (owned
// texts, null-terminated) and *count. On any result but rule_lines_read the
// lines are left empty.
int read_rule_file_lines(const char* name, char** lines, int* count, int* bad_line);

// The lines the editor opens: the character's rule file (*which_file 1), else
// the shared one (0), else the shared one made now (create_user_rule_file);
// one empty line when none can be read. False, with a message and no lines,
// when the file that exists is too big to edit whole.
bool load_editor_lines(char** lines, int* count, int* which_file);

// Tells the player that the editor runs for the first time and writes the
// shared rule file: a notice, then a copy of the game's own picktype.prf.
// False when it could not be written (nothing is left behind).
bool create_user_rule_file();

// Writes each line and a line feed to the file of that name in the user
// folder, in place of the old file in one step. False when any write failed:
// the old file is then as it was.
bool write_editor_lines(const char* name, char* const* lines);

// Frees every line and nulls the slots.
void free_editor_lines(char** lines);
