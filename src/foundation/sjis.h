// Shift_JIS text helpers that keep a pair whole, EUC-JP conversion, and the
// UTF-8 lines of data files turned into Shift_JIS.
#pragma once
#include <cstdint>

#include "platform/sjis_lead.h" // is_sjis_lead, the one lead-byte test

// Bytes of the character at p: 2 for a pair, 1 for a single byte, 0 at the
// terminator or at a lead byte whose second byte is the terminator, so that
// a walker never steps past the end of a badly cut text.
inline int sjis_char_length(const char* p) {
    uint8_t b = static_cast<uint8_t>(p[0]);
    if (b == 0) return 0;
    if (!is_sjis_lead(b)) return 1;
    return p[1] != 0 ? 2 : 0;
}

// Bytes to step over at p: as sjis_char_length, but 1 for a lead byte just
// before the terminator, so that a walker always moves; 0 only at the end.
inline int sjis_step_length(const char* p) {
    const int n = sjis_char_length(p);
    return n ? n : (*p ? 1 : 0);
}

// A byte that is a character by itself: printable ASCII, or half-width
// katakana, which are characters of the code page too.
constexpr bool is_printable_single_byte(uint8_t b) {
    return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
}

// Start of the character before byte pos of text, walking from the start so
// that a pair is stepped over whole; 0 when pos is at or before the first.
int sjis_previous_char_start(const char* text, int pos);

// Bytes of the longest prefix that fits in width columns without splitting a
// pair. A lead byte just before the terminator is never counted.
int sjis_cut_length(const char* text, int width);

// Copies at most size - 1 bytes and terminates (nothing for size <= 0); a pair
// that would not fit whole, or whose second byte is the terminator, is left
// out. Returns the length of src.
int copy_text_bounded(char* dest, const char* src, int size);

// Appends src after dest within size bytes; returns the length the joined
// text would have. Nothing is copied when dest already fills the buffer.
int append_text_bounded(char* dest, const char* src, int size);

// First occurrence of needle starting at a character start, or null. An empty
// needle matches at the start.
const char* sjis_find_substring(const char* text, const char* needle);
char* sjis_find_substring(char* text, const char* needle);

// First character start holding byte c, or null; never a pair's second byte
// and never the terminator.
const char* sjis_find_char(const char* text, char c);
char* sjis_find_char(char* text, char c);

// ASCII letters to lower case; pairs untouched.
void sjis_lowercase_in_place(char* text);

// Wraps text into lines of at most width - 1 bytes, each terminated, the whole
// ended by one more terminator, all within size bytes. "。", "、", "ィ" and "ー"
// do not begin a line when the character before them can go with them.
void wrap_japanese_text(const char* text, int width, char* dest, int size);

// In-place conversions between Shift_JIS and EUC-JP (lengths unchanged). A
// lead byte just before the terminator is left as it is.
void sjis_to_euc_in_place(char* text);
void euc_to_sjis_in_place(char* text);

// 2 when the text's double-byte pairs are EUC-JP (the text is then converted
// to Shift_JIS in place), 3 when Shift_JIS, 0 when none or both kinds occur.
int detect_kanji_code(char* text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_well_formed_utf8(const char* text);
// Bytes of the well-formed UTF-8 character at text, 0 at the terminator or
// where no well-formed character starts.
int utf8_char_length(const char* text);

// UTF-8 to code page 932 into out (at most min(out_size, 1024) bytes with the
// terminator). False when a character has no code-page form, the input is not
// UTF-8, or the result does not fit; out is then terminated but incomplete.
// out must not overlap text.
bool utf8_to_sjis(const char* text, char* out, int out_size);

// A well-formed UTF-8 line with a byte of 0x80 or above becomes Shift_JIS in
// place within size bytes; any other line is left alone. A failed conversion
// leaves the line unchanged and shows a warning.
void normalise_text_line_code(char* line, int size);
