// The game's own formatter (each single conversion handed to the C library),
// its shared growable buffer, and the log and quit routines.
//
// Conversions: d i o u x X c p e f g E G s, and v V through format_user_hook.
// "%^..." capitalises the first letter of a conversion's text unless the text
// holds a Shift_JIS lead byte. A string's precision never ends inside a pair:
// "%.3s" of "aあい" gives "aあ". "%n" stores the length so far into an int*.
// "%r" takes a format_user_hook_fn as the new user hook (null restores the
// pointer printer). 'l' and "ll" take long and long long for d i o u x X; they
// change nothing for the other letters. 'L', unknown letters, a '%' at the end
// or a spec of more than 100 characters make the whole result empty.
//
// Formats are always the program's own literals: outside text goes through
// "%s". No printf attribute, since '^', 'v' and 'r' are our own.
#pragma once
#include <cstdarg>

// The v and V conversions: writes at most size - 1 bytes and a terminator into
// dest, taking its one argument from *args; returns the length written.
using format_user_hook_fn = int (*)(char* dest, int size, const char* spec, va_list* args);

extern format_user_hook_fn format_user_hook;
extern void (*quit_hook)(const char* text);
extern void (*log_hook)(const char* text);
extern const char* program_name;

// The buffer of format_shared, made on first use (1024 bytes) and doubled
// whenever a result would not fit; never shrunk.
extern char* format_buffer;
extern int format_buffer_size;

// Formats into dest, never writing more than size bytes (size 0 means 32767;
// a negative size writes nothing). A result cut short never ends in the lead
// byte of a split Shift_JIS pair. Returns the length of the result.
int format_into(char* dest, int size, const char* format, ...);
int format_into_va(char* dest, int size, const char* format, va_list args);
// As format_into with a size of 32767: only for buffers known to be that large.
int format_into_large(char* dest, const char* format, ...);

// Formats into the shared buffer and returns it; the text stays valid until
// the next format_shared, log_formatted or quit_formatted. A null format
// returns the buffer unchanged.
char* format_shared(const char* format, ...);
char* format_shared_va(const char* format, va_list args);

// A warning: through log_hook when set, else "name: text" on standard error.
void log_message(const char* text);
void log_formatted(const char* format, ...);

// Calls quit_hook, then exits: 0 for no text, the number of a text starting
// with '-' or '+', otherwise logs the text and exits with -1.
[[noreturn]] void quit_with_message(const char* text);
[[noreturn]] void quit_formatted(const char* format, ...);
