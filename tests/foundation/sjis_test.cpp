#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/sjis.h"

namespace {

// UTF-8 source text as bytes at run time (plain literals are Shift_JIS).
const char* utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// True when no lead byte is left without its second byte.
bool pairs_whole(const char* text) {
    for (const char* p = text; *p;) {
        if (is_sjis_lead(static_cast<uint8_t>(*p))) {
            if (p[1] == 0) return false;
            p += 2;
        } else {
            p++;
        }
    }
    return true;
}

TEST(Sjis, LeadBytes) {
    for (int b = 0; b < 256; b++) {
        bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(is_sjis_lead(static_cast<uint8_t>(b)), expected) << b;
    }
}

TEST(Sjis, CutLengthNeverSplitsPair) {
    struct cut_case {
        const char* text;
        int width;
        int bytes;
    };
    const cut_case cases[] = {
        {"日本語です", 5, 4},
        {"abcdefgh", 5, 5},
        {"a日本", 2, 1},
        {"a日本", 3, 3},
        {"日本", 0, 0},
        {"日本", 1, 0},
        {"", 10, 0},
        {"ab\x82", 5, 2},  // a stray lead byte before the terminator
        {"日本語", 100, 6},
    };
    for (const cut_case& c : cases) {
        EXPECT_EQ(sjis_cut_length(c.text, c.width), c.bytes) << c.text << " width " << c.width;
    }
}

TEST(Sjis, CopyAndAppendBounded) {
    struct copy_case {
        const char* src;
        int size;
        const char* copied;
    };
    const copy_case cases[] = {
        {"あ", 2, ""},
        {"あ", 3, "あ"},
        {"aあ", 3, "a"},
        {"aあb", 4, "aあ"},
        {"abc", 2, "a"},
        {"abc", 1, ""},
        {"a\x82", 10, "a"},
    };
    for (const copy_case& c : cases) {
        char dest[16];
        std::memset(dest, 'x', sizeof dest);
        EXPECT_EQ(copy_text_bounded(dest, c.src, c.size), static_cast<int>(std::strlen(c.src)));
        EXPECT_STREQ(dest, c.copied) << c.src << " size " << c.size;
        // Nothing written past the bound.
        for (size_t i = static_cast<size_t>(c.size); i < sizeof dest; i++) EXPECT_EQ(dest[i], 'x');
    }
    char untouched[2] = {'x', 'y'};
    EXPECT_EQ(copy_text_bounded(untouched, "abc", 0), 3);
    EXPECT_EQ(untouched[0], 'x');

    struct append_case {
        const char* start;
        const char* src;
        int size;
        const char* joined;
        int length;
    };
    const append_case appends[] = {
        {"ab", "cd", 10, "abcd", 4},
        {"ab", "日本", 5, "ab日", 6},
        {"ab", "日本", 4, "ab", 6},
        {"abc", "d", 4, "abc", 4},
        {"", "日", 3, "日", 2},
    };
    for (const append_case& c : appends) {
        char dest[16];
        std::memset(dest, 'x', sizeof dest);
        std::strcpy(dest, c.start);
        EXPECT_EQ(append_text_bounded(dest, c.src, c.size), c.length);
        EXPECT_STREQ(dest, c.joined);
        for (size_t i = static_cast<size_t>(c.size); i < sizeof dest; i++) EXPECT_EQ(dest[i], 'x');
    }
    // A destination not terminated within size is full: nothing is written.
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(append_text_bounded(full, "e", 4), 5);
    EXPECT_EQ(std::memcmp(full, "abcd", 4), 0);
}

TEST(Sjis, SearchMatchesOnlyAtCharacterStarts) {
    // "表" is 0x95 0x5C: its second byte is '\'.
    const char* text = "表a表\\b";
    EXPECT_EQ(sjis_find_char(text, '\\'), text + 5);
    EXPECT_EQ(sjis_find_char("表", '\\'), nullptr);
    const char* abc = "abc";
    EXPECT_EQ(sjis_find_char(abc, 'c'), abc + 2);
    EXPECT_EQ(sjis_find_char(abc, 0), nullptr);
    // A stray lead byte before the terminator ends the walk.
    EXPECT_EQ(sjis_find_char("a\x95", '\x95'), nullptr);

    struct find_case {
        const char* text;
        const char* needle;
        int offset;  // -1: not found
    };
    const find_case cases[] = {
        {"表a", "\\a", -1},
        {"表a\\a", "\\a", 3},
        {"日本語", "本語", 2},
        {"日本語", "", 0},
        {"日本", "日本語", -1},
        {"", "", 0},
        {"", "a", -1},
        {"ab表", "表", 2},
    };
    for (const find_case& c : cases) {
        const char* found = sjis_find_substring(c.text, c.needle);
        if (c.offset < 0) {
            EXPECT_EQ(found, nullptr) << c.text << " / " << c.needle;
        } else {
            EXPECT_EQ(found, c.text + c.offset) << c.text << " / " << c.needle;
        }
    }
    char writable[] = "abcd";
    char* hit = sjis_find_substring(writable, "cd");
    ASSERT_NE(hit, nullptr);
    *hit = 'C';
    EXPECT_STREQ(writable, "abCd");
}

TEST(Sjis, LowercaseLeavesPairs) {
    // "ア" is 0x83 0x41: its second byte is 'A'.
    char text[] = "ABCアXyz表Q";
    sjis_lowercase_in_place(text);
    EXPECT_STREQ(text, "abcアxyz表q");
}

// The lines of a wrapped buffer, up to the empty line that ends it.
std::vector<std::string> wrapped_lines(const char* dest, int size) {
    std::vector<std::string> lines;
    int pos = 0;
    while (pos < size && dest[pos] != 0) {
        std::string line(dest + pos);
        lines.push_back(line);
        pos += static_cast<int>(line.size()) + 1;
    }
    EXPECT_LT(pos, size) << "no empty line ends the buffer";
    return lines;
}

TEST(Sjis, WrapKeepsMarksOffLineStartsAndLosesNothing) {
    const char* texts[] = {
        "この剣は古代の鍛冶師によって鍛えられた。刃は決して曇らず、持ち主の意志に応える。",
        "ドラゴンスレイヤー。それは竜を倒すためだけに作られた、伝説のロングソードである。",
        "あいうえおかきくけこ。。。さしすせそ、たちつてと、",
        "スーパーヒーローのマントは、風になびく。ミスティーク・ディーヴァ。",
    };
    for (const char* text : texts) {
        // Marks are carried down with the character before them while that
        // tail is under half a line, which holds at the widths the game uses.
        for (int width : {20, 25, 31, 40, 60, 62}) {
            char dest[512];
            wrap_japanese_text(text, width, dest, sizeof dest);
            std::string joined;
            for (const std::string& line : wrapped_lines(dest, sizeof dest)) {
                EXPECT_LE(static_cast<int>(line.size()), width - 1) << line;
                EXPECT_TRUE(pairs_whole(line.c_str())) << line;
                for (const char* mark : {"。", "、", "ー", "ィ"}) {
                    EXPECT_NE(line.compare(0, 2, mark), 0) << "width " << width << ": " << line;
                }
                joined += line;
            }
            EXPECT_EQ(joined, text) << "width " << width;
        }
    }
}

TEST(Sjis, WrapAsciiAndSpaces) {
    // A long word is broken without losing a character.
    const char* word = "abcdefghijklmnopqrstuvwxyz";
    char dest[128];
    wrap_japanese_text(word, 10, dest, sizeof dest);
    std::string joined;
    for (const std::string& line : wrapped_lines(dest, sizeof dest)) {
        EXPECT_LE(line.size(), 9u);
        joined += line;
    }
    EXPECT_EQ(joined, word);

    // Spaces and line feeds at a line end are dropped; controls become spaces.
    wrap_japanese_text("ab\ncd\tef", 20, dest, sizeof dest);
    std::vector<std::string> lines = wrapped_lines(dest, sizeof dest);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[1], "cd ef");

    wrap_japanese_text("aaaa bbbb", 6, dest, sizeof dest);
    lines = wrapped_lines(dest, sizeof dest);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "aaaa");
    EXPECT_EQ(lines[1], "bbbb");
}

TEST(Sjis, WrapStaysInsideSmallBuffers) {
    const char* text = "長い説明文がここに続く。小さな出力先に収まるだけ書かれる。";
    for (int size = 1; size <= 40; size++) {
        char dest[64];
        std::memset(dest, 'x', sizeof dest);
        wrap_japanese_text(text, 12, dest, size);
        for (int i = size; i < static_cast<int>(sizeof dest); i++) ASSERT_EQ(dest[i], 'x') << "size " << size;
        for (const std::string& line : wrapped_lines(dest, size)) EXPECT_TRUE(pairs_whole(line.c_str()));
    }
    // Widths too small for any character end instead of looping.
    char dest[64];
    for (int width : {-3, 0, 1, 2}) {
        wrap_japanese_text("日本a", width, dest, sizeof dest);
        for (const std::string& line : wrapped_lines(dest, sizeof dest)) EXPECT_TRUE(line.empty());
    }
}

TEST(Sjis, EucRoundTripOverEveryJisPair) {
    iconv_t reference = iconv_open("SHIFT_JIS", "EUC-JP");
    ASSERT_NE(reference, reinterpret_cast<iconv_t>(-1));
    int checked_against_reference = 0;
    for (int row = 1; row <= 94; row++) {
        for (int cell = 1; cell <= 94; cell++) {
            const char euc[3] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell), 0};
            char text[3];
            std::memcpy(text, euc, 3);
            euc_to_sjis_in_place(text);
            uint8_t lead = static_cast<uint8_t>(text[0]);
            uint8_t trail = static_cast<uint8_t>(text[1]);
            ASSERT_TRUE(is_sjis_lead(lead)) << row << "," << cell;
            ASSERT_TRUE((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)) << row << "," << cell;
            char sjis[3];
            std::memcpy(sjis, text, 3);
            sjis_to_euc_in_place(text);
            ASSERT_EQ(std::memcmp(text, euc, 3), 0) << row << "," << cell;

            // Where iconv knows the character, it agrees.
            char in_copy[3];
            std::memcpy(in_copy, euc, 3);
            char out[8];
            char* in = in_copy;
            size_t in_left = 2;
            char* o = out;
            size_t out_left = sizeof out;
            iconv(reference, nullptr, nullptr, nullptr, nullptr);
            if (iconv(reference, &in, &in_left, &o, &out_left) != static_cast<size_t>(-1) && o - out == 2) {
                EXPECT_EQ(std::memcmp(out, sjis, 2), 0) << row << "," << cell;
                checked_against_reference++;
            }
        }
    }
    iconv_close(reference);
    EXPECT_GT(checked_against_reference, 6000);

    // Known pairs, and ASCII between them.
    char text[] = "あ漢a字";
    sjis_to_euc_in_place(text);
    EXPECT_STREQ(text, "\xA4\xA2\xB4\xC1" "a" "\xBB\xFA");
    euc_to_sjis_in_place(text);
    EXPECT_STREQ(text, "あ漢a字");

    // A stray lead byte keeps its terminator.
    char stray[] = "ab\x82";
    sjis_to_euc_in_place(stray);
    EXPECT_EQ(std::strlen(stray), 3u);
    char stray_euc[] = "ab\xA4";
    euc_to_sjis_in_place(stray_euc);
    EXPECT_EQ(std::strlen(stray_euc), 3u);
}

TEST(Sjis, DetectKanjiCode) {
    const char* sjis_text = "日本語のテキスト";
    char euc_text[32];
    std::strcpy(euc_text, sjis_text);
    sjis_to_euc_in_place(euc_text);

    struct detect_case {
        std::string text;
        int code;
        std::string after;
    };
    const detect_case cases[] = {
        {"plain ascii", 0, "plain ascii"},
        {"", 0, ""},
        {sjis_text, 3, sjis_text},
        {std::string("x") + euc_text, 2, std::string("x") + sjis_text},
        {std::string(sjis_text) + euc_text, 0, std::string(sjis_text) + euc_text},
        {std::string(euc_text) + sjis_text, 0, std::string(euc_text) + sjis_text},
    };
    for (const detect_case& c : cases) {
        char buffer[128];
        std::strcpy(buffer, c.text.c_str());
        EXPECT_EQ(detect_kanji_code(buffer), c.code) << c.text;
        EXPECT_EQ(std::string(buffer), c.after);
    }
}

TEST(Sjis, WellFormedUtf8IsStrict) {
    struct utf8_case {
        const char* text;
        bool well_formed;
    };
    const utf8_case cases[] = {
        {"", true},
        {"ascii only", true},
        {utf8(u8"日本語"), true},
        {utf8(u8"é±"), true},
        {"\xF0\x9F\x98\x80", true},   // U+1F600
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xC0\x80", false},           // overlong NUL
        {"\xC1\xBF", false},           // overlong
        {"\xE0\x80\xAF", false},       // overlong three-byte
        {"\xF0\x80\x80\xAF", false},   // overlong four-byte
        {"\xED\xA0\x80", false},       // surrogate
        {"\xF4\x90\x80\x80", false},   // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\x80", false},               // lone continuation
        {"\xE6\x97", false},           // cut in the middle
        {"\xE6\x97" "a", false},
        // Shift_JIS half-width katakana lines: ｱｲｳ, ﾁｱ (C1 B1), ﾀｲ (C0 B2).
        {"\xB1\xB2\xB3", false},
        {"\xC1\xB1", false},
        {"\xC0\xB2", false},
        // Shift_JIS text never passes.
        {"日本語", false},
    };
    for (const utf8_case& c : cases) {
        EXPECT_EQ(is_well_formed_utf8(c.text), c.well_formed) << c.text;
    }
}

TEST(Sjis, Utf8ToSjisBoundedByOutput) {
    struct convert_case {
        const char* text;
        int out_size;
        bool ok;
        const char* out;
    };
    const convert_case cases[] = {
        {utf8(u8"日本語"), 16, true, "日本語"},
        {utf8(u8"日本語"), 7, true, "日本語"},
        // The third character would straddle the end: it is left out.
        {utf8(u8"日本語"), 6, false, "日本"},
        {utf8(u8"日本語"), 1, false, ""},
        {utf8(u8"aｱｲ"), 4, true, "aｱｲ"},
        {utf8(u8"abc"), 4, true, "abc"},
        // No code-page form.
        {"\xF0\x9F\x98\x80", 16, false, ""},
        // Not UTF-8.
        {"\xC0\x80", 16, false, ""},
    };
    for (const convert_case& c : cases) {
        char out[32];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(utf8_to_sjis(c.text, out, c.out_size), c.ok) << c.out;
        EXPECT_STREQ(out, c.out);
        for (size_t i = static_cast<size_t>(c.out_size); i < sizeof out; i++) EXPECT_EQ(out[i], 'x');
    }

    // At most 1024 bytes with the terminator, whatever the buffer.
    std::string long_text(1023, 'a');
    std::vector<char> big(4096);
    EXPECT_TRUE(utf8_to_sjis(long_text.c_str(), big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(std::strlen(big.data()), 1023u);
    long_text += 'a';
    EXPECT_FALSE(utf8_to_sjis(long_text.c_str(), big.data(), static_cast<int>(big.size())));
}

TEST(Sjis, NormaliseLineCode) {
    struct line_case {
        const char* line;
        const char* after;
    };
    const line_case cases[] = {
        {"N:1:ascii line", "N:1:ascii line"},
        {utf8(u8"N:2:ロングソード"), "N:2:ロングソード"},
        {utf8(u8"D:ｱｲｳと全角"), "D:ｱｲｳと全角"},
        // Already Shift_JIS: left as it is.
        {"N:3:ロングソード", "N:3:ロングソード"},
        // Shift_JIS half-width katakana passing the loose test (C1 B1, C0 B2)
        // or well-formed but without a code-page form (C4 B3 is U+0133).
        {"D:\xC1\xB1", "D:\xC1\xB1"},
        {"D:\xC0\xB2", "D:\xC0\xB2"},
        {"D:\xC4\xB3", "D:\xC4\xB3"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const line_case& c : cases) {
        char line[64];
        std::strcpy(line, c.line);
        normalise_text_line_code(line, sizeof line);
        EXPECT_STREQ(line, c.after) << c.line;
    }

    // The size given bounds the result: bytes past it keep the old text.
    const char* text = utf8(u8"日本語");
    char line[10];
    std::strcpy(line, text);
    normalise_text_line_code(line, 5);
    EXPECT_STREQ(line, "日本");
    EXPECT_EQ(std::memcmp(line + 5, text + 5, 5), 0);
}

}  // namespace
