// A new version of a text file, written beside the old one and put in its
// place in one step, so that a failure part way leaves the old file whole.
//
//   file_rewrite rewrite;
//   if (!begin_file_rewrite(&rewrite, path)) ...;     // nothing changed
//   std::fputs("...", rewrite.stream);                // the whole new text
//   if (!finish_file_rewrite(&rewrite)) ...;          // the old file stays
#pragma once
#include <cstdio>
#include <sys/types.h>

struct file_rewrite {
    FILE* stream;         // the new version, open for writing; null when none
    char path[1024];      // the file it replaces
    char temp_path[1024]; // the new version's own name until it is renamed
};

// Makes the new version's file in path's folder under a fresh name, with the
// permissions of the file at path (0644 when there is none yet). False when
// it could not be made: rewrite->stream is then null and temp_path holds the
// name pattern tried, for a message.
bool begin_file_rewrite(file_rewrite* rewrite, const char* path);

// Flushes and syncs the new version and renames it over path. False when any
// write or step failed: path is then as it was and the new version is gone.
bool finish_file_rewrite(file_rewrite* rewrite);

// Closes and removes the new version; path stays as it was.
void abandon_file_rewrite(file_rewrite* rewrite);

// Reads one line of any length with its line feed (none on a last line
// without one) into *line, grown as needed (free() it when done; null to
// start). The length in bytes, or -1 at the end of the file or on an error.
ssize_t read_whole_line(FILE* stream, char** line, size_t* capacity);
