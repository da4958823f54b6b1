// The bitmap reader: each depth and header form read into the right pixels,
// and every kind of broken file refused with the offset of its fault, never
// read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap_builder.h"
#include "frontend/dib_file.h"
#include "support/temp_tree.h"

namespace {

// A 2 x 2 picture of four colours at 8 bits.
std::string small() { return bitmap(2, 2, 8, {0x112233, 0x445566, 0x778899, 0xAABBCC}, {std::string("\x00\x01", 2), "\x02\x03"}); }

// Each read goes through a real file in a temporary tree, always under the same name, so one
// picture replaces the last. r and why are shared by the reads of a test.
struct Bitmaps : ::testing::Test {
    temp_tree tree;
    tile_bitmap_record r;
    dib_error why{0, nullptr};

    int read(const std::string& bytes) {
        const std::string path = tree.write("t.bmp", bytes);
        return read_dib_path(path.c_str(), &r, &why);
    }
};

TEST_F(Bitmaps, EachDepthGivesItsPixelsTopRowFirst) {
    // The builder stores the bottom row first, so the indices lie in the file as 2 3, then 0 1,
    // and the reader has to turn the rows round.
    ASSERT_EQ(read(small()), 1);
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC}));

    // The leftmost pixel is the highest bit: 0xA0 is 1010 0000, and its first three bits give
    // white, black, white.
    ASSERT_EQ(read(bitmap(3, 1, 1, {0x000000, 0xFFFFFF}, {"\xA0"})), 1); // 101
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF}));

    // The high half of a byte comes first, so 0x21 0x00 reads as 2, 1, 0 and the last half byte is
    // unused.
    ASSERT_EQ(read(bitmap(3, 1, 4, {0x010101, 0x020202, 0x030303}, {"\x21\x00"})), 1); // 2 1 0
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x030303, 0x020202, 0x010101}));

    // Colours are stored blue first: bytes 01 02 03 become 0x030201. The six bytes of the row are
    // padded to eight.
    ASSERT_EQ(read(bitmap(2, 1, 24, {}, {std::string("\x01\x02\x03\x04\x05\x06", 6)})), 1);
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x030201, 0x060504}));

    ASSERT_EQ(read(bitmap(1, 2, 32, {}, {std::string("\x10\x20\x30\x00", 4), std::string("\x40\x50\x60\x00", 4)})), 1);
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x302010, 0x605040}));
}

TEST_F(Bitmaps, ACoreHeaderAtEightBitsHas256ColoursWidened) {
    std::vector<uint32_t> colours(256);
    // This header has no colour count, so 8 bits implies 256 entries, here of three bytes each.
    // Index 5 gives 5 in red and 250 in blue, 0x0500FA.
    for (int i = 0; i < 256; i++) colours[size_t(i)] = uint32_t(i) << 16 | uint32_t(255 - i);
    ASSERT_EQ(read(bitmap(2, 1, 8, colours, {"\x05\xFA"}, true)), 1);
    EXPECT_EQ(r.colour_count, 256u);
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x0500FA, 0xFA0005}));
}

TEST_F(Bitmaps, ANegativeHeightStoresTheTopRowFirst) {
    std::string s = small();
    // The stored rows stay as they were and only the sign changes, so the row with indices 2 3,
    // first in the file, is now the top one.
    put32(s, 22, uint32_t(-2));
    ASSERT_EQ(read(s), 1);
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x778899, 0xAABBCC, 0x112233, 0x445566}));
}

TEST_F(Bitmaps, AnIndexBeyondTheColourTableIsBlack) {
    // The table has one colour. Index 9 gives black and the file is still accepted.
    ASSERT_EQ(read(bitmap(2, 1, 8, {0x123456}, {std::string("\x00\x09", 2)})), 1);
    EXPECT_EQ(r.pixels, (std::vector<uint32_t>{0x123456, 0}));
}

struct bad_case {
    const char* what;
    std::string bytes;
    long offset;
};

// The text is taken by value, so each broken case starts from an unchanged good file.
std::string with32(std::string s, size_t at, uint32_t v) {
    put32(s, at, v);
    return s;
}
std::string with16(std::string s, size_t at, uint32_t v) {
    put16(s, at, v);
    return s;
}

TEST_F(Bitmaps, BrokenFilesAreRefusedWithTheirFaultsOffset) {
    const std::string good = small();
    // The pixel rows start after the 14-byte file header, the 40-byte information header and four
    // colours of 4 bytes, at 70. Two rows of 4 bytes bring the whole file to 78.
    const long bits = 14 + 40 + 16;
    const bad_case cases[] = {
        {"empty", "", 0},
        {"not BM", "XY" + good.substr(2), 0},
        {"file header cut", good.substr(0, 10), 0},
        {"information header cut", good.substr(0, 20), 14},
        {"header size neither 12 nor 40 and more", with32(good, 14, 20), 14},
        {"header larger than the file", with32(good, 14, 4000), 14},
        {"zero width", with32(good, 18, 0), 18},
        {"negative width", with32(good, 18, uint32_t(-2)), 18},
        {"zero height", with32(good, 22, 0), 18},
        {"huge width", with32(good, 18, 100000), 18},
        {"two planes", with16(good, 26, 2), 26},
        {"seven bits", with16(good, 28, 7), 28},
        {"compressed", with32(good, 30, 1), 30},
        {"too many colours", with32(good, 46, 300), 46},
        {"image size smaller than the rows", with32(good, 34, 4), 34},
        {"colour table cut", good.substr(0, 60), 54},
        {"bits offset inside the colour table", with32(good, 10, 60), 10},
        {"bits offset past the end", with32(good, 10, 5000), 5000},
        {"bits cut", good.substr(0, size_t(bits) + 5), bits},
        // Without an image size in the header, the sizes alone decide.
        {"width beyond the bits", with32(with32(good, 34, 0), 18, 40), bits},
        {"height beyond the bits", with32(with32(good, 34, 0), 22, 9), bits},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects -7, so a reader that refuses a file without filling in the offset fails
        // the check below.
        why = {-7, nullptr};
        EXPECT_EQ(read(c.bytes), 0);
        EXPECT_EQ(why.offset, c.offset);
        EXPECT_NE(why.reason, nullptr);
        EXPECT_TRUE(r.pixels.empty());
    }
}

TEST_F(Bitmaps, AMissingFileOrAFolderIsRefused) {
    EXPECT_EQ(read_dib_path(tree.path("none.bmp").c_str(), &r, &why), 0);
    // No file was opened, so there is no position to name and the offset is -1.
    EXPECT_EQ(why.offset, -1);
    tree.make_folder("dir.bmp");
    EXPECT_EQ(read_dib_path(tree.path("dir.bmp").c_str(), &r, &why), 0);
}

} // namespace
