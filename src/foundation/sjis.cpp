/*
 * Walks, cuts, searches, wraps and converts byte strings in which a character takes one or two
 * bytes. The Shift_JIS helpers step with sjis_char_length or sjis_step_length, so a second byte
 * that looks like a letter is not read as a character. The EUC-JP conversions keep lengths and
 * work in place, while normalise_text_line_code converts UTF-8 into a separate buffer and copies
 * it back. detect_kanji_code runs euc_to_sjis_in_place itself when the pairs prove to be EUC-JP.
 */
#include "foundation/sjis.h"

#include <iconv.h>

#include <cstring>

#include "foundation/message.h"

namespace {

// Pairs that should not begin a wrapped line.
bool is_line_start_mark(const char* p) {
    static constexpr const char* marks[] = {"。", "、", "ィ", "ー"};
    for (const char* m : marks) {
        if (p[0] == m[0] && p[1] == m[1]) return true;
    }
    return false;
}

}  // namespace

int sjis_previous_char_start(const char* text, int pos) {
    int i = 0;
    int previous = 0;
    // With a pair followed by 'a', pos 3 gives 2 and pos 2 gives 0, because previous records a
    // start before the step past it.
    while (i < pos && text[i]) {
        previous = i;
        i += sjis_step_length(text + i);
    }
    return previous;
}

int sjis_cut_length(const char* text, int width) {
    int used = 0;
    int n;
    while ((n = sjis_char_length(text + used)) != 0) {
        // A pair needs two free columns: with width 3 and two pairs, the second is refused at used
        // 2 and the result is 2.
        if (n == 1 ? used >= width : used >= width - 1) break;
        used += n;
    }
    return used;
}

int copy_text_bounded(char* dest, const char* src, int size) {
    int length = static_cast<int>(std::strlen(src));
    if (size <= 0) return length;
    int pos = 0;
    int n;
    // The terminator's byte is held back here. With size 4, two pairs copy as one, since the
    // second would need bytes 2 and 3.
    while ((n = sjis_char_length(src + pos)) != 0 && pos + n <= size - 1) {
        dest[pos] = src[pos];
        if (n == 2) dest[pos + 1] = src[pos + 1];
        pos += n;
    }
    dest[pos] = 0;
    return length;
}

int append_text_bounded(char* dest, const char* src, int size) {
    int src_length = static_cast<int>(std::strlen(src));
    if (size <= 0) return src_length;
    // A destination that is not terminated inside the buffer counts as full.
    const void* end = std::memchr(dest, 0, static_cast<size_t>(size));
    int length = end ? static_cast<int>(static_cast<const char*>(end) - dest) : size;
    // A result of size or more tells the caller the text was cut: size 8, "abc" and "defgh" copy
    // four more bytes and return 8.
    if (length < size - 1) copy_text_bounded(dest + length, src, size - length);
    return length + src_length;
}

const char* sjis_find_substring(const char* text, const char* needle) {
    size_t needle_length = std::strlen(needle);
    const char* p = text;
    for (;;) {
        // Compared at character starts, so a needle cannot match from the middle of a pair.
        if (std::strncmp(p, needle, needle_length) == 0) return p;
        int n = sjis_char_length(p);
        if (n == 0) return nullptr;
        p += n;
    }
}

char* sjis_find_substring(char* text, const char* needle) {
    return const_cast<char*>(sjis_find_substring(static_cast<const char*>(text), needle));
}

const char* sjis_find_char(const char* text, char c) {
    const char* p = text;
    int n;
    while ((n = sjis_char_length(p)) != 0) {
        if (*p == c) return p;
        p += n;
    }
    return nullptr;
}

char* sjis_find_char(char* text, char c) {
    return const_cast<char*>(sjis_find_char(static_cast<const char*>(text), c));
}

void sjis_lowercase_in_place(char* text) {
    char* p = text;
    int n;
    while ((n = sjis_char_length(p)) != 0) {
        // A pair's second byte can lie in the range of 'A' to 'Z', so the length test keeps it
        // from being altered.
        if (n == 1 && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
        p += n;
    }
}

// Fills a line until the next character does not fit, then drops a space, pulls the tail back to
// break_at or ends the line as it stands. A line feed ends a line early and is dropped like a
// space.
void wrap_japanese_text(const char* text, int width, char* dest, int size) {
    if (size <= 0) return;
    int limit = width - 1;
    int read = 0;
    int write = 0;
    int line_length = 0;
    // Read position where the current line may end: the last character that
    // is not a line-start mark, so a mark moves down together with it.
    int break_at = 0;
    for (;;) {
        int n = sjis_char_length(text + read);
        if (n == 0) break;
        uint8_t first = static_cast<uint8_t>(text[read]);
        bool mark = n == 2 && is_line_start_mark(text + read);
        char shown = n == 1 && !is_printable_single_byte(first) ? ' ' : text[read];
        bool line_feed = first == '\n';

        if (line_length + n > limit || line_feed) {
            int read_before = read;
            if (n == 1 || mark) {
                if (shown == ' ') {
                    read += 1;
                } else if (read - break_at < line_length / 2) {
                    // Carry the short tail since the break point to the next line.
                    write -= read - break_at;
                    // With width 9, four pairs and then a mark, read is 8 and break_at 6; 2 is
                    // under half of 8, so the fourth pair moves down and the mark follows it.
                    read = break_at;
                    if (text[read] == ' ') read++;
                }
                // Otherwise the line simply ends before this character.
            }
            // A character too wide for an empty line would loop forever.
            if (line_length == 0 && read == read_before) break;
            if (write >= size - 1) break;
            dest[write++] = 0;
            line_length = 0;
            break_at = read;
            continue;
        }

        // Room is kept for a two-byte character, its line's terminator and the final empty line.
        if (write + 3 >= size) break;
        dest[write++] = shown;
        if (n == 2) dest[write++] = text[read + 1];
        if (!mark) break_at = read;
        read += n;
        line_length += n;
    }
    // The last line's terminator and the empty line that ends the whole.
    for (int k = 0; k < 2 && write + k < size; k++) dest[write + k] = 0;
}

void sjis_to_euc_in_place(char* text) {
    uint8_t* p = reinterpret_cast<uint8_t*>(text);
    while (*p) {
        if (*p < 0x80) {
            p++;
            continue;
        }
        if (p[1] == 0) break;
        unsigned a = p[0];
        unsigned b = p[1];
        unsigned first;
        unsigned second;
        // Second bytes below 0x9F belong to the odd row of the two that share a lead, the others
        // to the even row. 0x83 0x41 becomes 0xA5 0xA2, and 0x82 0xA0 becomes 0xA4 0xA2.
        if (b < 0x9F) {
            second = b < 0x7F ? b + 0x61 : b + 0x60;
            first = a < 0xE0 ? 2 * a - 0x61 : 2 * a - 0xE1;
        } else {
            second = b + 2;
            first = a < 0xE0 ? 2 * a - 0x60 : 2 * a - 0xE0;
        }
        p[0] = static_cast<uint8_t>(first);
        p[1] = static_cast<uint8_t>(second);
        p += 2;
    }
}

void euc_to_sjis_in_place(char* text) {
    uint8_t* p = reinterpret_cast<uint8_t*>(text);
    while (*p) {
        if (*p < 0x80) {
            p++;
            continue;
        }
        if (p[1] == 0) break;
        unsigned a = p[0];
        unsigned b = p[1];
        unsigned first;
        unsigned second;
        // The inverse of sjis_to_euc_in_place: 0xA5 0xA2 gives 0x52 + 0x31 = 0x83 and 0xA2 - 0x61
        // = 0x41. Leads from 0xDF up gain 0x40 more to jump the gap between 0x9F and 0xE0.
        if (a & 1) {
            first = a < 0xDF ? (a >> 1) + 0x31 : (a >> 1) + 0x71;
            second = b < 0xE0 ? b - 0x61 : b - 0x60;
        } else {
            first = a < 0xDF ? (a >> 1) + 0x30 : (a >> 1) + 0x70;
            second = b - 2;
        }
        p[0] = static_cast<uint8_t>(first);
        p[1] = static_cast<uint8_t>(second);
        p += 2;
    }
}

int detect_kanji_code(char* text) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int code = 0;
    while (*p) {
        if (*p < 0x80) {
            p++;
            continue;
        }
        uint8_t a = p[0];
        uint8_t b = p[1];
        if (b == 0) break;
        // A pair that fits neither pattern, such as 0xE0 0xA1, which both codes can hold, stays 0
        // and casts no vote.
        int kind = 0;
        if (((a >= 0xA1 && a <= 0xDF) || a == 0xFD || a == 0xFE) && b >= 0xA1 && b <= 0xFE) {
            kind = 2;
        } else if (a >= 0x81 && a <= 0x9F && ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC))) {
            kind = 3;
        } else if (a >= 0xE0 && a <= 0xFC && b >= 0x40 && b <= 0x7E) {
            kind = 3;
        }
        if (kind != 0) {
            if (code == 0) {
                code = kind;
            } else if (code != kind) {
                return 0;
            }
        }
        p += 2;
    }
    if (code == 2) euc_to_sjis_in_place(text);
    return code;
}

int utf8_char_length(const char* text) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    uint8_t b = p[0];
    if (b < 0x80) return b ? 1 : 0;
    int more;
    // Range of the first continuation byte; it excludes overlong forms,
    // surrogates and code points above U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The terminator is below every lower bound, so a truncated sequence fails here or in the loop
    // before a byte past the end is read. 0xE0 0x80 fails because 0x80 is under 0xA0.
    if (p[1] < low || p[1] > high) return 0;
    for (int k = 2; k <= more; k++) {
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
    }
    return more + 1;
}

bool is_well_formed_utf8(const char* text) {
    while (*text) {
        int n = utf8_char_length(text);
        if (n == 0) return false;
        text += n;
    }
    return true;
}

bool utf8_to_sjis(const char* text, char* out, int out_size) {
    if (out_size <= 0) return false;
    int limit = out_size < 1024 ? out_size : 1024;
    out[0] = 0;
    // Opened once and kept: data files convert thousands of lines at start-up.
    static iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    // Resets the shared converter, which an earlier failed call may have left in mid-state.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);

    char* in = const_cast<char*>(text);
    size_t in_left = std::strlen(text);
    char* dest = out;
    size_t out_left = static_cast<size_t>(limit - 1);
    size_t result = iconv(converter, &in, &in_left, &dest, &out_left);
    // The second call flushes the converter and runs only if the first one succeeded; dest marks
    // how far the output got either way.
    bool ok = result != static_cast<size_t>(-1) &&
              iconv(converter, nullptr, nullptr, &dest, &out_left) != static_cast<size_t>(-1);
    *dest = 0;
    return ok;
}

void normalise_text_line_code(char* line, int size) {
    bool has_high = false;
    for (const char* p = line; *p; p++) {
        if (static_cast<uint8_t>(*p) >= 0x80) {
            has_high = true;
            break;
        }
    }
    // Plain ASCII needs no change, and a line that is not well-formed UTF-8 is taken to be in
    // another code already.
    if (!has_high || !is_well_formed_utf8(line)) return;
    // Converted aside so that a failure leaves the line as it was.
    char converted[1024];
    if (!utf8_to_sjis(line, converted, sizeof converted)) {
        show_message("警告:文字コードの変換に失敗しました");
        show_message(nullptr);
        return;
    }
    copy_text_bounded(line, converted, size);
}
