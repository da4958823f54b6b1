// Initialisation files: "[section]" lines, then "key=value" lines. Sections
// and keys match without regard to ASCII case; values are bytes (Shift_JIS).
// Every call opens and closes the file. Only a regular file is read or
// replaced: a FIFO, a device or a folder under the name reads as missing and
// is never written.
#pragma once

// The key's value as a decimal integer: fallback when the file, section or key
// is missing; 0 when the value does not begin with a number; leading digits
// count ("12px" is 12); values beyond the int range are clamped to it.
int profile_read_int(const char* path, const char* section, const char* key, int fallback);
// Copies the key's value (one pair of enclosing double quotes removed), or
// fallback when missing, into out, at most size - 1 bytes, never ending on
// half a Shift_JIS pair. Returns the length copied.
int profile_read_string(const char* path, const char* section, const char* key,
                        const char* fallback, char* out, int size);
// Sets the key, adding the section and key when missing and keeping every
// other line. The file is replaced whole; false when it cannot be written
// (the old file is then unchanged).
bool profile_write_string(const char* path, const char* section, const char* key,
                          const char* value);
bool profile_write_int(const char* path, const char* section, const char* key, int value);
// True when something that is not a regular file stands under the name.
bool profile_is_not_a_file(const char* path);
