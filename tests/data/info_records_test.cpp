/*
 * Checks the codecs that turn seven kinds of info record into fixed byte images and back, the
 * bounds check on their name and text offsets, and the lookup of colour letters. The first test
 * sends a patterned image through decode and encode for each row of a codec table, and the second
 * sets a few fields and looks for their bytes at known places. The two complete each other: a
 * round trip alone would still pass if two fields of one size had traded places.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/info_records.h"

namespace {

struct codec_case {
    const char* table;
    const info_record_codec* codec;
    uint16_t image_size;
};

const codec_case codec_cases[] = {
    {"feature", &feature_info_codec, 24}, {"kind", &kind_info_codec, 72},
    {"artifact", &artifact_info_codec, 52}, {"ego", &ego_info_codec, 40},
    {"race", &race_info_codec, 136},      {"vault", &vault_info_codec, 12},
    {"magic", &magic_info_codec, 148},
};

// Any image decodes and encodes back to itself: every byte of the image is
// one field's, none is skipped or written twice.
TEST(InfoRecords, EveryImageByteRoundTrips) {
    for (const codec_case& c : codec_cases) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(c.codec->image_size, c.image_size);
        // `again` starts as 0xEE, so a byte that encode leaves unwritten differs from the pattern
        // instead of passing as zero.
        std::vector<uint8_t> image(c.image_size), again(c.image_size, 0xEE);
        // 37 is odd, so the values do not repeat within 256 bytes. The largest image has 148, so
        // two bytes put in each other's place are noticed.
        for (size_t i = 0; i < image.size(); i++) image[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> record(c.codec->memory_size);
        EXPECT_EQ(c.codec->decode(image.data(), record.data()), image.data() + c.image_size);
        EXPECT_EQ(c.codec->encode(record.data(), again.data()), again.data() + c.image_size);
        EXPECT_EQ(image, again);
    }
}

// Fields land at the offsets of the cache image, little-endian.
TEST(InfoRecords, FieldsAtTheirOffsets) {
    uint8_t image[148];

    kind_info k{};
    k.activation = 0x01020304;
    k.flavour = -2;
    k.cost = 1000;
    kind_info_codec.encode(&k, image);
    EXPECT_EQ(image[68], 0x04);
    EXPECT_EQ(image[71], 0x01);
    EXPECT_EQ(image[62], 0xFE);
    EXPECT_EQ(image[63], 0xFF);
    EXPECT_EQ(image[28] | image[29] << 8, 1000);

    race_info r{};
    r.known_flags[0] = 0xA1B2C3D4;
    r.blows[1].sides = 9;
    r.max_alive = 7;
    race_info_codec.encode(&r, image);
    EXPECT_EQ(image[108], 0xD4);
    EXPECT_EQ(image[111], 0xA1);
    // Blows start at byte 64 and take 4 bytes each; sides is the fourth byte of blow 1, at 71.
    EXPECT_EQ(image[64 + 4 + 3], 9);
    EXPECT_EQ(image[86], 7);

    artifact_info a{};
    a.created = 2;
    a.activation = 5;
    artifact_info_codec.encode(&a, image);
    EXPECT_EQ(image[46], 2);
    EXPECT_EQ(image[48], 5);

    ego_info e{};
    e.max_pval = -3;
    e.activation = 6;
    ego_info_codec.encode(&e, image);
    EXPECT_EQ(image[15], 0xFD);
    EXPECT_EQ(image[36], 6);

    feature_info f{};
    f.priority = 0x1234;
    f.display_char[2] = 'x';
    feature_info_codec.encode(&f, image);
    EXPECT_EQ(image[10], 0x34);
    EXPECT_EQ(image[11], 0x12);
    EXPECT_EQ(image[23], 'x');

    vault_info v{};
    v.width = 33;
    vault_info_codec.encode(&v, image);
    EXPECT_EQ(image[11], 33);

    magic_info m{};
    m.spells[1][0].level = 42;
    m.spells[1][15].exp = 43;
    magic_info_codec.encode(&m, image);
    // A row of 16 spells takes 64 bytes, so spells[1][0] starts at 84. The exp of spells[1][15] is
    // at 84 + 60 + 3 = 147, the last byte of the image.
    EXPECT_EQ(image[20 + 64], 42);
    EXPECT_EQ(image[147], 43);
}

// Offsets of names and texts must lie inside the used buffers; a vault's map
// must end before the text buffer's final terminator.
TEST(InfoRecords, OffsetsMustFitTheBuffers) {
    kind_info k{};
    k.name = 9;
    EXPECT_TRUE(kind_info_codec.offsets_fit(&k, 10, 0));
    EXPECT_FALSE(kind_info_codec.offsets_fit(&k, 9, 0));
    k.name = 0;
    k.flavour_text = 12;
    // The flavour text is measured against the names: 12 is outside 10, although the text size of
    // 100 would take it.
    EXPECT_FALSE(kind_info_codec.offsets_fit(&k, 10, 100));
    k.flavour_text = 0;
    k.text = 1;
    EXPECT_FALSE(kind_info_codec.offsets_fit(&k, 10, 0));

    race_info r{};
    r.english_name = 50;
    EXPECT_FALSE(race_info_codec.offsets_fit(&r, 50, 1000));

    vault_info v{};
    v.text = 1;
    v.height = 2;
    v.width = 3;
    EXPECT_TRUE(vault_info_codec.offsets_fit(&v, 0, 8)); // map 1..6, terminator 7
    EXPECT_FALSE(vault_info_codec.offsets_fit(&v, 0, 7));
}

TEST(InfoRecords, ColourLetters) {
    const char letters[] = "dwsorgbuDWvyRGBU";
    for (int i = 0; i < 16; i++) EXPECT_EQ(colour_letter_to_index(letters[i]), i) << letters[i];
    // '\0' is among them because a search through a letter string can match the terminator and
    // give 16.
    for (char c : {'x', 'A', 'X', ' ', '\0', '-', '*'}) {
        EXPECT_EQ(colour_letter_to_index(c), -1) << int(c);
    }
}

} // namespace
