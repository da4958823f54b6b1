/*
 * Expands a format string in one pass, appending literal text and the text of each conversion
 * directly to the destination. run_format does this for the other formatting routines: it gathers
 * one conversion into a small spec, then hands that spec and a single argument to snprintf or to
 * format_user_hook. The format_into routines write into the caller's buffer, while
 * format_shared_va repeats the run with a doubled buffer until nothing is cut. The log and quit
 * routines format into that same shared buffer, so their text lasts only until the next shared
 * result.
 */
#include "foundation/format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/memory.h"
#include "foundation/sjis.h"

namespace {

constexpr int default_size = 32767;
constexpr int spec_limit = 100;        // characters after the '%'
constexpr int user_text_size = 1000;   // what the v and V hook may write
constexpr int shared_size_first = 1024;
constexpr int shared_size_limit = 1 << 24;  // a longer result is cut, not grown for

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The flags, width and precision characters the C formatter knows; anything
// else (a '$' above all, which would reach for other arguments) is refused.
bool is_spec_character(char c) {
    // '*', '^' and letters never get this far, because run_format deals with them before it asks.
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == ' ' || c == '#' ||
           c == '\'';
}

// A fixed list keeps the locale out of it, and negative char values (bytes above 0x7F) need no
// cast as they would for isspace.
bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The default user hook. It ignores the spec, and takes its argument even when there is no room to
// write, so that the conversions after it still read their own arguments.
int print_pointer(char* dest, int size, const char*, va_list* args) {
    void* p = va_arg(*args, void*);
    if (!dest || size <= 0) return 0;
    int n = std::snprintf(dest, size, "<<%p>>", p);
    if (n < 0) {
        dest[0] = '\0';
        return 0;
    }
    // snprintf returns the length it wanted, so a cut text is reported as the size - 1 bytes
    // really written.
    return n < size ? n : size - 1;
}

// The precision of a collected spec, or -1 when it has none.
int spec_precision(const char* spec) {
    const char* dot = std::strchr(spec, '.');
    // A '.' without digits gives 0, as in C, which differs from the -1 of a spec without a
    // precision.
    if (!dot) return -1;
    int precision = 0;
    for (const char* p = dot + 1; *p >= '0' && *p <= '9'; p++) {
        // Digits stop counting once the value has nine of them, so the largest result is 999999999
        // and the int cannot overflow.
        if (precision < 100000000) precision = precision * 10 + (*p - '0');
    }
    return precision;
}

// A precision that would end a string between the two bytes of a pair is
// lowered by one, so the pair is left out instead of leaving its lead byte to
// pair with whatever follows.
void keep_precision_off_pairs(char* spec, const char* text) {
    const int precision = spec_precision(spec);
    if (precision <= 0) return;
    // The walk starts at the beginning because a trail byte may have the value of a lead byte.
    // With 'a' and a two-byte character at precision 2, i goes 0, 1, 3; 3 is past 2, so the
    // precision becomes 1.
    int i = 0;
    while (i < precision && text[i]) {
        i += (is_sjis_lead(static_cast<uint8_t>(text[i])) && text[i + 1]) ? 2 : 1;
    }
    if (i <= precision) return;
    // A precision above 0 means that the '.' is there, so strchr cannot return null.
    char* digits = std::strchr(spec, '.') + 1;
    char* rest = digits;
    while (*rest >= '0' && *rest <= '9') rest++;
    char lowered[16];
    const int n = std::snprintf(lowered, sizeof lowered, "%d", precision - 1);
    // The new number is never longer than the old one.
    std::memmove(digits + n, rest, std::strlen(rest) + 1);
    std::memcpy(digits, lowered, size_t(n));
}

// A negative max_length means up to the terminator. Testing byte by byte is enough: the lead byte
// of a pair is met before its trail byte.
bool text_has_lead_byte(const char* text, int max_length) {
    for (int i = 0; text[i] && (max_length < 0 || i < max_length); i++) {
        if (is_sjis_lead(static_cast<uint8_t>(text[i]))) return true;
    }
    return false;
}

// Skips leading blanks, such as the padding of a width, and changes only the first other
// character: "  orc" becomes "  Orc", while "3 orcs" stays as it is.
void capitalise_first(char* text, int length) {
    for (int i = 0; i < length; i++) {
        if (is_white(text[i])) continue;
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
        return;
    }
}

// The engine behind every entry point. *was_cut tells whether the result was
// shortened to fit, so that format_shared knows to grow.
int run_format(char* dest, int size, const char* format, va_list args, bool* was_cut) {
    *was_cut = false;
    if (!dest || size < 0) return 0;
    if (size == 0) size = default_size;
    if (!format) format = "";

    va_list ap;
    // The hook needs a va_list*, and the address of a va_list parameter need not have that type,
    // since va_list may be an array. A local copy gives a proper address.
    va_copy(ap, args);
    // One byte is kept for the terminator, so a size of 1 leaves room for no text at all.
    const int limit = size - 1;
    int length = 0;
    bool cut = false;
    bool bad = false;
    const char* s = format;

    while (*s && !bad) {
        // A '%' at the very end is not literal text: it goes on to the spec loop, which meets the
        // terminator and marks the format as bad.
        if (*s != '%' || s[1] == '%') {
            if (length >= limit) {
                cut = true;
                break;
            }
            dest[length++] = *s;
            s += (*s == '%') ? 2 : 1;
            continue;
        }
        if (s[1] == 'n') {
            int* store = va_arg(ap, int*);
            if (store) *store = length;
            s += 2;
            continue;
        }
        if (s[1] == 'r') {
            format_user_hook_fn hook = va_arg(ap, format_user_hook_fn);
            // This sets the global hook, so it stays in force for later calls too, even when this
            // format turns out bad.
            format_user_hook = hook ? hook : print_pointer;
            s += 2;
            continue;
        }

        // A conversion: flags, width and precision go into spec; the 'l's and
        // the letter are added once the letter is known.
        char spec[spec_limit + 8];
        // spec_length counts the characters stored and collected those read, which include the
        // 'l's and the letter but not '^'. The '%', 100 collected characters, two 'l's, the letter
        // and the terminator fit in the 108 bytes.
        int spec_length = 1;
        int collected = 0;
        int longs = 0;
        bool capitalise = false;
        char letter = 0;
        spec[0] = '%';
        s++;
        while (!bad) {
            char c = *s;
            if (c == '\0') {
                bad = true;
                break;
            }
            s++;
            if (c == '^') {
                capitalise = true;
                continue;
            }
            if (c == '*') {
                int value = va_arg(ap, int);
                // A negative precision counts as none, as in C.
                if (value < 0 && spec[spec_length - 1] == '.') {
                    // With "%.*d" and -1 the '.' is taken back, leaving "%d".
                    spec_length--;
                    collected--;
                    continue;
                }
                char digits[16];
                // A negative width writes its own '-' flag: "%*d" with -5 becomes "%-5d",
                // left-justified as in C.
                int digit_count = std::snprintf(digits, sizeof digits, "%d", value);
                if (collected + digit_count > spec_limit) {
                    bad = true;
                    break;
                }
                std::memcpy(spec + spec_length, digits, digit_count);
                spec_length += digit_count;
                collected += digit_count;
                continue;
            }
            if (++collected > spec_limit) {
                bad = true;
                break;
            }
            if (c == 'l') {
                longs++;
                continue;
            }
            if (is_letter(c)) {
                letter = c;
                break;
            }
            if (!is_spec_character(c)) {
                bad = true;
                break;
            }
            spec[spec_length++] = c;
        }
        if (bad) break;

        // The letter cannot be 0 here; strchr would find a 0 as the terminator of the list.
        const bool integer = std::strchr("diouxX", letter) != nullptr;
        if (integer) {
            // More than two 'l's count as two, in step with the choice of argument type below.
            for (int i = 0; i < longs && i < 2; i++) spec[spec_length++] = 'l';
        }
        spec[spec_length++] = letter;
        spec[spec_length] = '\0';

        // room leaves out the terminator's byte, hence the room + 1 given to snprintf. Once the
        // result is full, room is 0 and further conversions still take their arguments but add no
        // text.
        const int room = limit - length;
        char* out = dest + length;
        long long full = 0;   // the conversion's whole length
        bool lead = false;    // its text holds a Shift_JIS lead byte
        switch (letter) {
        case 'd':
        case 'i':
            if (longs == 0) full = std::snprintf(out, room + 1, spec, va_arg(ap, int));
            else if (longs == 1) full = std::snprintf(out, room + 1, spec, va_arg(ap, long));
            else full = std::snprintf(out, room + 1, spec, va_arg(ap, long long));
            break;
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            if (longs == 0) full = std::snprintf(out, room + 1, spec, va_arg(ap, unsigned));
            else if (longs == 1) full = std::snprintf(out, room + 1, spec, va_arg(ap, unsigned long));
            else full = std::snprintf(out, room + 1, spec, va_arg(ap, unsigned long long));
            break;
        case 'c': {
            int code = va_arg(ap, int);
            lead = is_sjis_lead(static_cast<uint8_t>(code));
            full = std::snprintf(out, room + 1, spec, code);
            break;
        }
        case 'p':
            full = std::snprintf(out, room + 1, spec, va_arg(ap, void*));
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G':
            full = std::snprintf(out, room + 1, spec, va_arg(ap, double));
            break;
        case 's': {
            const char* text = va_arg(ap, const char*);
            if (!text) text = "";
            // The precision must be settled first: the lead byte test looks only at the part of
            // the text that will be printed.
            keep_precision_off_pairs(spec, text);
            lead = text_has_lead_byte(text, spec_precision(spec));
            full = std::snprintf(out, room + 1, spec, text);
            break;
        }
        case 'v':
        case 'V': {
            char text[user_text_size];
            text[0] = '\0';
            // The hook takes its argument through &ap, so the next conversion continues behind it.
            // Its return value is not used; the length is measured from the text, which is empty
            // if the hook writes nothing.
            format_user_hook(text, user_text_size, spec, &ap);
            text[user_text_size - 1] = '\0';
            full = static_cast<long long>(std::strlen(text));
            lead = text_has_lead_byte(text, -1);
            int copied = full < room ? static_cast<int>(full) : room;
            std::memcpy(out, text, copied);
            out[copied] = '\0';
            break;
        }
        default:
            bad = true;
            break;
        }
        if (bad || full < 0) {
            bad = true;
            break;
        }
        int written = full < room ? static_cast<int>(full) : room;
        // A %c of 0 ends the text there, as in a C string.
        if (const void* end = std::memchr(out, '\0', written)) {
            written = static_cast<int>(static_cast<const char*>(end) - out);
        }
        if (capitalise && !lead) capitalise_first(out, written);
        length += written;
        if (full > room) cut = true;
    }
    va_end(ap);

    // One bad conversion discards the text already written as well. *was_cut stays false, so
    // format_shared_va does not retry with a larger buffer.
    if (bad) {
        dest[0] = '\0';
        return 0;
    }
    if (cut) {
        // Back off a lead byte whose trail byte was cut away.
        int i = 0;
        while (i < length) i += is_sjis_lead(static_cast<uint8_t>(dest[i])) ? 2 : 1;
        // When the last byte kept is a lead byte, the walk steps over the end: for 'a' and a lead
        // byte, i goes 0, 1, 3 with a length of 2, and the length drops to 1.
        if (i > length) length--;
    }
    dest[length] = '\0';
    *was_cut = cut;
    return length;
}

}  // namespace

format_user_hook_fn format_user_hook = print_pointer;
void (*quit_hook)(const char* text) = nullptr;
void (*log_hook)(const char* text) = nullptr;
const char* program_name = nullptr;

// The pointer and the size must change together, because release_bytes is given the size of the
// block.
char* format_buffer = nullptr;
int format_buffer_size = 0;

int format_into_va(char* dest, int size, const char* format, va_list args) {
    bool cut;
    return run_format(dest, size, format, args, &cut);
}

int format_into(char* dest, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = format_into_va(dest, size, format, args);
    va_end(args);
    return length;
}

int format_into_large(char* dest, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = format_into_va(dest, default_size, format, args);
    va_end(args);
    return length;
}

// Each try formats from the start with a fresh copy of the arguments, so the old text need not be
// kept when the buffer grows. No argument may point into the shared buffer, which is overwritten
// while the arguments are read.
char* format_shared_va(const char* format, va_list args) {
    if (!format_buffer) {
        format_buffer_size = shared_size_first;
        format_buffer = static_cast<char*>(allocate_zeroed(format_buffer_size));
    }
    if (!format) return format_buffer;
    for (;;) {
        va_list ap;
        va_copy(ap, args);
        bool cut;
        run_format(format_buffer, format_buffer_size, format, ap, &cut);
        va_end(ap);
        // Doubling from 1024 reaches the limit of 1 << 24 exactly, after 14 steps; at that size a
        // cut result is returned as it is.
        if (!cut || format_buffer_size >= shared_size_limit) return format_buffer;
        release_bytes(format_buffer, format_buffer_size);
        format_buffer_size *= 2;
        format_buffer = static_cast<char*>(allocate_zeroed(format_buffer_size));
    }
}

char* format_shared(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* result = format_shared_va(format, args);
    va_end(args);
    return result;
}

void log_message(const char* text) {
    if (!text) text = "";
    // The hook replaces the output to standard error rather than adding to it.
    if (log_hook) {
        log_hook(text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_name ? program_name : "???", text);
}

void log_formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = format_shared_va(format, args);
    va_end(args);
    // The text lies in the shared buffer, so a log_hook that calls format_shared overwrites the
    // text it was given.
    log_message(text);
}

void quit_with_message(const char* text) {
    // The hook runs before the text is examined and is given a null text unchanged, so it must
    // accept null.
    if (quit_hook) quit_hook(text);
    if (!text) std::exit(0);
    // Such a text is not logged. "-2" gives -2, "+3" gives 3, and a sign with no number after it
    // gives 0.
    if (text[0] == '-' || text[0] == '+') std::exit(static_cast<int>(std::strtol(text, nullptr, 10)));
    log_message(text);
    std::exit(-1);
}

void quit_formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = format_shared_va(format, args);
    va_end(args);
    quit_with_message(text);
}
