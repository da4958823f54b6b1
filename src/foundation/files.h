// Paths, text lines, descriptor block I/O and random lines from sectioned text files.
#pragma once
#include <cstddef>
#include <cstdio>

// Joins directory and name with '/' into dest (size 0 means 32767). The name is
// taken alone when it begins with '~' or '/' or the directory is empty or null;
// no second '/' is added when the directory already ends in one.
// Returns 0; -1 when the result does not fit (dest is then empty, so that
// opening it fails instead of opening a shortened path).
// For the program's own names only: check names from outside with is_safe_relative_name.
int join_path(char* dest, int size, const char* dir, const char* name);

// True when a name from outside the program (a preference include, a name built
// from the player's name) stays inside the folder it is joined to: not null or
// empty, not beginning with '/' or '~', no ".." component, no backslash (the
// second byte of a Shift_JIS pair is not a backslash).
bool is_safe_relative_name(const char* name);

// Results of read_text_line.
constexpr int text_line_read = 0; // a whole line is in the buffer
constexpr int text_line_end = 1;  // end of file or read error; the buffer is empty
constexpr int text_line_cut = 2;  // the line did not fit, or ended in half a pair, and was cut

// Raw bytes of one line read before conversion; longer lines are cut.
constexpr int text_line_raw_max = 1023;

// Reads one line into buffer: a UTF-8 line becomes Shift_JIS, tabs become spaces
// to the next multiple of 8 columns, CR and other control bytes are dropped, and
// a Shift_JIS lead byte is copied with the byte after it, whatever that is, so
// that a pair is never split. A last line without a line feed is a line.
// A line over text_line_raw_max raw bytes, one that does not fit in size - 1
// bytes, or one that ends in a lead byte returns text_line_cut with the part
// before (cut at a character boundary); the rest of that line is skipped, and
// the next call reads the next line. Read every line with
// `while ((r = read_text_line(...)) != text_line_end)` and report text_line_cut
// with the line number.
int read_text_line(FILE* stream, char* buffer, int size);

// Opens name with open(2) flags (created files get mode 0644). Returns the
// descriptor, or -1 (also for a name of 1024 bytes or more). Only a regular
// file is opened, and never with a wait: a FIFO, a device or a folder where a
// file belongs is refused with "'%s'は通常のファイルではありません。" in the
// log (errno is then EINVAL), since reading one could block start-up for
// ever or never end.
int open_file_fd(const char* name, int flags);
constexpr const char* not_a_regular_file = "'%s'は通常のファイルではありません。";

// The file opened for reading as a text stream, as open_file_fd opens it; null
// when it cannot be opened or is not a regular file.
FILE* open_file_stream(const char* name);

// A path from the file system (UTF-8 on the desktop) as Shift_JIS for a
// message: each character that has no Shift_JIS form, each byte that starts
// no UTF-8 character and each control byte shows as '?'. Only for showing: the
// path itself stays as the file system gave it. Cut at a character boundary
// to fit; a null path shows as empty.
struct shown_path {
    char text[1024];
};
shown_path path_for_display(const char* path);

// Move n bytes in pieces of 16384 bytes. Return 0 when all n moved, 1 when a
// piece moved less than asked (or failed), -1 for a negative descriptor.
int read_fd_block(int fd, void* buffer, size_t n);
int write_fd_block(int fd, const void* data, size_t n);

// 0 when closed, 1 when closing failed, -1 for a negative descriptor.
int close_fd(int fd);

// Renames from to to, replacing a file there in one step, and makes the new
// name last through a crash (the folder is synced). False when the rename
// failed: both files are then as they were.
bool rename_durably(const char* from, const char* to);

// Replaces the file at path by one holding the n bytes: they are written to a
// new file at temp_path (one left there before is removed first), synced to
// the disk, and only then renamed over path. False when any step failed: path
// is then as it was and temp_path is gone.
bool replace_file_with_bytes(const char* path, const char* temp_path, const void* data, size_t n);
// The same for a file that only caches what other files hold: nothing is
// forced onto the disk, so that a crash soon after may leave it cut short or
// gone, which its reader must be able to tell.
bool replace_cache_with_bytes(const char* path, const char* temp_path, const void* data, size_t n);

// 0 when closed, 1 when closing failed (written data may be lost), -1 for no stream.
int close_stream(FILE* stream);

// Whether monster race race_index has the MALE (sex 'M') or FEMALE ('F') flag.
// The race tables set this once loaded; while null no race has either flag.
// The routine set here checks race_index itself.
extern bool (*race_has_sex_flag)(int race_index, char sex);

// Picks one line at random from the first section of file_name (in file_dir)
// whose header "N:<selector>" matches race_index: '*' any race, 'M' or 'F' a race
// with that flag, or the race number. The line goes to out, cut at a character
// boundary to out_size - 1 bytes. Returns 0 with a line; -1 when the file cannot
// be opened, no section matches or it has no line (out is then empty), or a
// header is empty ("Error in line %d of %s!" is shown).
int pick_random_text_line(const char* file_name, int race_index, char* out, int out_size);

// As pick_random_text_line for race 0, picking again (ten picks in all) until the
// line holds double-byte text; after ten picks the last one is the result.
int pick_random_jp_line(const char* file_name, char* out, int out_size);
// Makes and opens for writing a new text file of a fresh name in the user
// folder (before one is set: $TMPDIR, else /tmp), readable by its owner
// only; its path goes to path_out. Null when none could be made, path_out
// then holding the name tried (empty when even that did not fit). The
// caller closes and removes it.
FILE* open_temporary_text_file(char* path_out, int size);
