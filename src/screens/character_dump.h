// The character dump: the character described in a text file.
#pragma once

// Writes the dump to the file of that name in the user folder: 0, or -1
// when it could not be written. Only the entry point so far: it writes
// nothing and reports failure.
int write_character_dump(const char* name);
