/*
 * Converts key bytes to readable escapes and back. Each converter walks its input once and writes
 * through a text_writer, whose cut flag ends the loop and becomes the false result. Trigger
 * sequences follow trigger_template, which trigger_name_to_keys expands and trigger_to_printable
 * matches against the incoming keys. The trigger tables are only read here, and must be filled
 * before a bracket name can be resolved.
 */
#include "foundation/key_text.h"

#include <cstring>
#include <initializer_list>

#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/sjis.h"

char* trigger_template = nullptr;
// Entry i here and entry i of trigger_modifier_names describe the same modifier: its letter in a
// key sequence and its name in a bracket text.
char trigger_modifier_chars[trigger_modifier_max + 1];
char* trigger_modifier_names[trigger_modifier_max];
int16_t trigger_count = 0;
// The three tables share one index. Any entry may be null: a null name is skipped, and a null
// shift key falls back to the plain one.
char* trigger_names[trigger_max];
char* trigger_keys[trigger_max];
char* trigger_shift_keys[trigger_max];

namespace {

// Bounded output of the key-text converters: an item is written whole or not
// at all, and once one does not fit nothing more is written.
struct text_writer {
    char* dest;
    int size;
    int length = 0;
    bool cut = false;

    bool put(const char* text, int n) {
        if (cut) return false;
        // size includes the terminator, so a size of 5 takes four bytes. The converters refuse
        // sizes below 1, which leaves finish a byte to write.
        if (length + n > size - 1) {
            cut = true;
            return false;
        }
        std::memcpy(dest + length, text, n);
        length += n;
        return true;
    }
    bool put(const char* text) { return put(text, static_cast<int>(std::strlen(text))); }
    bool put_byte(uint8_t b) {
        char c = static_cast<char>(b);
        return put(&c, 1);
    }
    void finish() { dest[length] = '\0'; }
};

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive (ASCII letters only) comparison of n bytes; stops at the
// first difference, so a shorter text is never read past its terminator.
bool equal_ignoring_case(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// The letters decide how many modifiers there are; the cap keeps the index inside the arrays of
// names and flags.
int modifier_count() {
    int n = static_cast<int>(std::strlen(trigger_modifier_chars));
    return n < trigger_modifier_max ? n : trigger_modifier_max;
}

// Just past the ']' that closes a bracket text, stepping over Shift_JIS pairs;
// null when the text ends first.
const char* skip_bracket_text(const char* s) {
    while (*s && *s != ']') {
        // A trail byte can have the value of ']' (0x5D) and would otherwise end the bracket text
        // in the middle of a character.
        if (is_sjis_lead(static_cast<uint8_t>(*s)) && s[1]) s += 2;
        else ++s;
    }
    return *s ? s + 1 : nullptr;
}

// "\[" has been read; s follows the '['. Writes the trigger's key sequence and
// returns where the conversion goes on, or null when the text ended.
const char* trigger_name_to_keys(text_writer& w, const char* s) {
    if (!trigger_template) return skip_bracket_text(s);

    bool named[trigger_modifier_max] = {};
    int modifiers = modifier_count();
    // Strips modifier names from the front until a whole round finds none, so they may come in any
    // order. If "shift-" is a modifier name, "shift-F1]" sets its flag and leaves "F1]".
    for (bool matched = true; matched;) {
        matched = false;
        for (int i = 0; i < modifiers; ++i) {
            const char* name = trigger_modifier_names[i];
            if (!name || !*name) continue; // an empty name would match forever
            int n = static_cast<int>(std::strlen(name));
            if (equal_ignoring_case(s, name, n)) {
                named[i] = true;
                s += n;
                matched = true;
                break;
            }
        }
    }

    int found = -1;
    int name_length = 0;
    for (int i = 0; i < trigger_count; ++i) {
        const char* name = trigger_names[i];
        if (!name) continue;
        int n = static_cast<int>(std::strlen(name));
        // The ']' must follow directly, so that "F1" is not taken for the start of "F10".
        if (equal_ignoring_case(s, name, n) && s[n] == ']') {
            found = i;
            name_length = n;
            break;
        }
    }

    if (found < 0) {
        const char* after = skip_bracket_text(s);
        if (!after) return nullptr;
        // An unknown name becomes an empty sequence, the start byte followed at once by the
        // closing 0x0D.
        w.put("\x1F\r");
        return after;
    }

    bool shift = false;
    for (int i = 0; i < modifiers; ++i) {
        if (named[i] && trigger_modifier_chars[i] == 'S') shift = true;
    }
    const char* key_text = trigger_keys[found];
    // Shift selects the other key text where there is one, but its letter is still written for
    // '&'.
    if (shift && trigger_shift_keys[found]) key_text = trigger_shift_keys[found];
    if (!key_text) key_text = "";

    // The sequence goes in whole or not at all: half a sequence would swallow
    // the keys after it.
    int start = w.length;
    w.put_byte(key_trigger_start);
    // With the template "&_#", the modifier letter 'S' named and the key text "3B", the bytes are
    // 0x1F, "S_3B" and 0x0D. Modifier letters come out in table order, whatever the order in the
    // text.
    for (const char* t = trigger_template; *t; ++t) {
        if (*t == '#') {
            w.put(key_text);
        } else if (*t == '&') {
            for (int i = 0; i < modifiers; ++i) {
                if (named[i]) w.put(&trigger_modifier_chars[i], 1);
            }
        } else {
            w.put(t, 1);
        }
    }
    w.put("\r");
    // Only the length is taken back; cut stays set, so the converter stops and reports false.
    if (w.cut) w.length = start;
    return s + name_length + 1;
}

// Any other character counts as 0, so "\xg4" gives 4.
int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

int decimal_digit_value(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// keys follow a 0x1F. When they form a sequence of the template naming a known
// trigger, writes its bracket text and sets *after past the 0x0D.
bool trigger_to_printable(text_writer& w, const char* keys, const char** after) {
    if (!trigger_template) return false;
    bool seen[trigger_modifier_max] = {};
    int modifiers = modifier_count();
    const char* key_text = keys;
    int key_length = 0;
    const char* q = keys;
    for (const char* t = trigger_template; *t; ++t) {
        if (*t == '&') {
            // Takes as many modifier letters as follow, in any order, or none.
            for (;;) {
                if (!*q) break;
                const char* m = static_cast<const char*>(std::memchr(trigger_modifier_chars, *q, modifiers));
                if (!m) break;
                seen[m - trigger_modifier_chars] = true;
                ++q;
            }
        } else if (*t == '#') {
            // Nothing marks the length of the key text, so it runs up to the closing 0x0D.
            key_text = q;
            while (*q && *q != '\r') ++q;
            key_length = static_cast<int>(q - key_text);
        } else {
            if (*q != *t) return false;
            ++q;
        }
    }
    if (*q != '\r') return false;

    int found = -1;
    for (int i = 0; i < trigger_count && found < 0; ++i) {
        for (const char* k : {trigger_keys[i], trigger_shift_keys[i]}) {
            // The lengths are compared first because key_text is not terminated at key_length.
            // Plain and shifted key texts both lead to the same name; shift itself shows through
            // its modifier letter.
            if (k && static_cast<int>(std::strlen(k)) == key_length &&
                equal_ignoring_case(k, key_text, key_length)) {
                found = i;
                break;
            }
        }
    }
    if (found < 0 || !trigger_names[found]) return false;

    int start = w.length;
    w.put("\\[");
    for (int i = 0; i < modifiers; ++i) {
        if (seen[i] && trigger_modifier_names[i]) w.put(trigger_modifier_names[i]);
    }
    w.put(trigger_names[found]);
    w.put("]");
    // The result is still true when the name did not fit: the sequence was recognised, and the
    // caller must not print its start byte as an ordinary control character.
    if (w.cut) w.length = start;
    *after = q + 1;
    return true;
}

} // namespace

bool printable_to_keys(char* dest, int size, const char* text) {
    if (!dest || size <= 0) return false;
    text_writer w{dest, size};
    const char* s = text ? text : "";
    while (*s && !w.cut) {
        char c = *s;
        if (c == '^') {
            if (!s[1]) break;
            // The mask makes "^A" and "^a" both 1.
            w.put_byte(static_cast<uint8_t>(s[1]) & 0x1F);
            s += 2;
            continue;
        }
        if (c != '\\') {
            w.put(s, 1);
            ++s;
            continue;
        }

        // An escape cut short by the end of the text ends the conversion.
        char e = s[1];
        if (!e) break;
        // s now stands behind the letter of the escape, where its digits or bracket text begin.
        s += 2;
        switch (e) {
        case 'e': w.put_byte(27); break;
        case 'b': w.put_byte(8); break;
        case 'n': w.put_byte(10); break;
        case 'r': w.put_byte(13); break;
        case 't': w.put_byte(9); break;
        case 's': w.put_byte(32); break;
        case '\\': w.put_byte('\\'); break;
        case '^': w.put_byte('^'); break;
        case 'x':
            if (!s[0] || !s[1]) {
                // Pointing s at an empty text ends the outer loop, so an incomplete escape writes
                // nothing and does not count as cut.
                s = "";
                break;
            }
            w.put_byte(static_cast<uint8_t>(hex_digit_value(s[0]) * 16 + hex_digit_value(s[1])));
            s += 2;
            break;
        case '0':
        case '1':
        case '2':
        case '3':
            if (!s[0] || !s[1]) {
                s = "";
                break;
            }
            // "\101" gives 64 + 0 + 1 = 65, 'A'. Since 8 and 9 count as digits too, the sum can
            // pass 255: "\399" is 273, which wraps to 17.
            w.put_byte(static_cast<uint8_t>(
                ((e - '0') * 64 + decimal_digit_value(s[0]) * 8 + decimal_digit_value(s[1])) % 256));
            s += 2;
            break;
        case '[': {
            const char* after = trigger_name_to_keys(w, s);
            s = after ? after : "";
            break;
        }
        default: break; // both characters are dropped
        }
    }
    w.finish();
    return !w.cut;
}

bool keys_to_printable(char* dest, int size, const char* keys) {
    if (!dest || size <= 0) return false;
    text_writer w{dest, size};
    const char* k = keys ? keys : "";
    while (*k && !w.cut) {
        uint8_t c = static_cast<uint8_t>(*k);
        if (c == key_trigger_start) {
            const char* after = nullptr;
            // On false nothing has been written, and the start byte is printed below like any
            // other control byte.
            if (trigger_to_printable(w, k + 1, &after)) {
                k = after;
                continue;
            }
        }
        // The step comes before the switch because its cases continue the outer loop directly.
        ++k;
        switch (c) {
        case 8: w.put("\\b"); continue;
        case 9: w.put("\\t"); continue;
        case 10: w.put("\\n"); continue;
        case 13: w.put("\\r"); continue;
        case 27: w.put("\\e"); continue;
        case 32: w.put("\\s"); continue;
        case '\\': w.put("\\\\"); continue;
        case '^': w.put("\\^"); continue;
        default: break;
        }
        if (c < 32) {
            // Adding 64 is undone by the mask in printable_to_keys: 1 becomes "^A" and 31 becomes
            // "^_".
            char pair[2] = {'^', static_cast<char>(c + 64)};
            w.put(pair, 2);
        } else if (c > 126) {
            // Four characters and the terminator. Bytes from 127 up are written in hex, so the
            // result is plain ASCII even for Shift_JIS keys.
            char hex[5];
            format_into(hex, sizeof hex, "\\x%02X", c);
            w.put(hex, 4);
        } else {
            w.put_byte(c);
        }
    }
    w.finish();
    return !w.cut;
}
