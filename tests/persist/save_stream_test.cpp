// The save file's container: the byte chain and its two sums, texts cut to
// their buffers while the reader stays in step, the text code taken from the
// first text that shows one, and the end of a short file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/sjis.h"
#include "persist/save_stream.h"
#include "support/save_file_bytes.h"
#include "support/saved_globals.h"

namespace {

using bytes = save_bytes;

// What the writer calls do to a memory stream after the chain starts at seed.
template <class F>
bytes written(uint8_t seed, F write) {
    return written_to_memory([&] {
        start_save_chain(seed);
        write();
        return true;
    });
}

// Reads the file with the chain at seed, from 4 bytes into the file, while
// it lives.
struct reading {
    bytes file;
    std::FILE* stream;
    reading(bytes f, uint8_t seed) : file(std::move(f)) {
        stream = save_stream = fmemopen(file.data(), file.size(), "rb");
        start_save_chain(seed);
        start_save_reading(4);
    }
    ~reading() {
        std::fclose(stream);
        if (save_stream == stream) save_stream = nullptr;
    }
};

class SaveStream : public testing::Test {
protected:
    saved_globals kept{save_stream, chain_byte, plain_sum, written_sum, save_kanji_code, load_progress_row};
};

TEST_F(SaveStream, ZeroBytesRepeatTheSeedAndReadBackAsZeros) {
    const bytes file = written(0x5A, [] {
        for (int i = 0; i < 6; ++i) save_put_u8(0);
    });
    EXPECT_EQ(file, bytes(6, 0x5A));
    EXPECT_EQ(plain_sum, 0u);
    EXPECT_EQ(written_sum, 6u * 0x5A);
    reading r(file, 0x5A);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(save_get_u8(), 0);
    EXPECT_FALSE(save_ran_short());
}

TEST_F(SaveStream, WideValuesGoLowByteFirstThroughTheChain) {
    const bytes file = written(0x10, [] {
        save_put_u16(0x1234);
        save_put_u32(0xCAFEF00D);
        save_put_u8(0x80);
    });
    // Plain bytes 34 12 0D F0 FE CA 80, each XORed with the file byte before.
    const bytes plain = {0x34, 0x12, 0x0D, 0xF0, 0xFE, 0xCA, 0x80};
    uint8_t chain = 0x10;
    uint32_t plain_total = 0, written_total = 0;
    ASSERT_EQ(file.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        chain ^= plain[i];
        EXPECT_EQ(file[i], chain) << i;
        plain_total += plain[i];
        written_total += file[i];
    }
    EXPECT_EQ(plain_sum, plain_total);
    EXPECT_EQ(written_sum, written_total);

    reading r(file, 0x10);
    uint16_t a;
    uint32_t b;
    save_get_u16(&a);
    save_get_u32(&b);
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0xCAFEF00Du);
    EXPECT_EQ(save_get_u8(), 0x80);
    EXPECT_EQ(plain_sum, plain_total);
    EXPECT_EQ(written_sum, written_total);
}

TEST_F(SaveStream, TextsAreCutToTheirBufferAndTheNextFieldStillReads) {
    struct text_case {
        const char* stored;
        int size;
        const char* kept;
    };
    const text_case cases[] = {
        {"", 8, ""},
        {"abcdefg", 8, "abcdefg"},          // size - 1 bytes: whole
        {"abcdefgh", 8, "abcdefg"},         // size bytes: cut
        {"abcdefghijklmnop", 8, "abcdefg"}, // far longer
        {"abcdef漢", 8, "abcdef"},          // the cut falls inside a pair
        {"漢字", 1, ""},
    };
    save_kanji_code = kanji_code_sjis;
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.stored);
        const bytes file = written(0x33, [&] {
            save_put_string(c.stored);
            save_put_u16(0xBEEF);
        });
        reading r(file, 0x33);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        save_get_string(buffer, c.size);
        EXPECT_STREQ(buffer, c.kept);
        uint16_t next;
        save_get_u16(&next);
        EXPECT_EQ(next, 0xBEEF);
    }
}

TEST_F(SaveStream, TheFirstTextWithPairsFixesTheTextCode) {
    char euc_first[16], euc_second[16];
    std::strcpy(euc_first, "剣");
    std::strcpy(euc_second, "盾abc");
    sjis_to_euc_in_place(euc_first);
    sjis_to_euc_in_place(euc_second);
    const bytes file = written(0x00, [&] {
        save_put_string("plain");
        save_put_string(euc_first);
        save_put_string(euc_second);
    });
    char buffer[16];
    {
    reading r(file, 0x00);
    save_kanji_code = kanji_code_unknown;
    save_get_string(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "plain");
    EXPECT_EQ(save_kanji_code, kanji_code_unknown);
    save_get_string(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "剣");
    EXPECT_EQ(save_kanji_code, kanji_code_euc);
    save_get_string(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "盾abc");
    }

    // Shift_JIS, as this game writes, stays as it is.
    const bytes sjis = written(0x00, [] { save_put_string("盾"); });
    reading again(sjis, 0x00);
    save_kanji_code = kanji_code_sjis;
    save_get_string(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "盾");
}

TEST_F(SaveStream, PastTheEndEveryByteIsZeroAndTheOffsetIsKept) {
    const bytes file = written(0x77, [] {
        save_put_u8(9);
        save_put_string("abc");
    });
    reading r(file, 0x77);
    EXPECT_EQ(save_get_u8(), 9);
    char buffer[8];
    save_get_string(buffer, sizeof buffer);
    EXPECT_FALSE(save_ran_short());
    uint32_t value = 1;
    save_get_u32(&value);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(save_ran_short());
    // A text past the end is empty, and the loops over counts end.
    save_get_string(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    save_skip_bytes(0xFFFFFFFF);
    load_progress_row = 2;
    EXPECT_EQ(save_short_fault("試し"), save_error_short);
    EXPECT_EQ(load_progress_row, 3);
    // 4 header bytes and the 5 of the file: the sixth is missing.
    start_save_reading(4);
    EXPECT_FALSE(save_ran_short());
}

} // namespace
