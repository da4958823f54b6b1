// Marked sections of the player's preference files: the macros, keymaps,
// display symbols and colours written back as blocks between a begin line and
// an end line that counts the lines inside, so that writing a block again
// replaces the old copy and leaves the player's own lines as they were.
#pragma once
#include <cstdio>

// Starts a new version of the file at path: every line of it but the older
// section of mark, whole whatever its length, then the new begin line and its
// two warning lines. False, with the reason on the message line, when the
// file cannot be read or written or no new version can be made; the file is
// then as it was.
bool open_dump_section(const char* path, const char* mark);

// open_dump_section on the named file of the user folder. A name that would
// reach outside it is refused as a file that cannot be opened, as the
// preference reader refuses to read it.
bool open_user_dump_section(const char* name, const char* mark);

// Formats into the open section and counts its line feeds; the bytes written
// (0 when no section is open).
int dump_section_print(const char* format, ...);

// Ends the section (two warning lines, the end line with the count) and puts
// the new version in place of the file in one step. False, with a message,
// when writing failed: the old file is then left as it was.
bool close_dump_section();

// Copies the file at path into out without the section of the mark that
// open_dump_section set: a section is dropped only when its end line counts
// its lines rightly, else only its begin line is left out. True when there is
// no such file; false when it exists but cannot be read.
bool remove_dump_section(const char* path, FILE* out);

// The "Macro Dump" and "Keymap Dump" sections (the keymaps of the active
// keyset only) into the named file of the user folder: 0, or -1 when the
// section could not be written.
int dump_macros_to_file(const char* name);
int dump_keymaps_to_file(const char* name);
