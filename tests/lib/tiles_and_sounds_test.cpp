// The shipped tiles and sounds: graf.prf read in each tile mode without a bad
// line, every look it gives a feature, an object kind, a monster race, a
// projection and the player by class and race a tile inside all three
// bitmaps, the masked sets' terrain opaque; and every sound event and music
// key of the configuration files naming a file that is there.
#include <gtest/gtest.h>

#include <string>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "effects/effect_types.h"
#include "foundation/front_end_services.h"
#include "foundation/paths.h"
#include "frontend/program_start.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "lib/started_lib.h"
#include "platform/headless/headless_platform.h"
#include "player/player_tables.h"
#include "support/saved_globals.h"

namespace {

struct ShippedTiles : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{graphics_mode, graphics_name};
    tile_bitmap_record sets[tile_set_count];

    void SetUp() override {
        for (int s = 1; s < tile_set_count; s++) {
            const std::string path = std::string(QV_LIB_DIR) + "/xtra/graf/" + tile_sets[s].file;
            dib_error why{0, ""};
            ASSERT_EQ(read_dib_path(path.c_str(), &sets[s], &why), 1) << path << ": " << why.offset;
        }
    }
    void TearDown() override {
        graphics_mode = 0;
        restore_default_visuals();
    }
    // The glyph is a tile, and every set has it.
    void expect_tile(uint8_t attr, char ch, const std::string& what) {
        ASSERT_TRUE((attr & 0x80) && (uint8_t(ch) & 0x80)) << what << " is not a tile";
        for (int s = 1; s < tile_set_count; s++) {
            const int size = tile_sets[s].size;
            EXPECT_LE(((uint8_t(ch) & 0x7F) + 1) * size, sets[s].pixel_width) << what << " in " << tile_sets[s].file;
            EXPECT_LE(((attr & 0x7F) + 1) * size, sets[s].pixel_height) << what << " in " << tile_sets[s].file;
        }
    }
};

TEST_F(ShippedTiles, TheSetsAreWholeTilesWideAndHigh) {
    for (int s = 1; s < tile_set_count; s++) {
        EXPECT_EQ(sets[s].pixel_width % tile_sets[s].size, 0) << tile_sets[s].file;
        EXPECT_EQ(sets[s].pixel_height % tile_sets[s].size, 0) << tile_sets[s].file;
    }
}

TEST_F(ShippedTiles, EveryLookOfGrafPrfIsATileOfEachSet) {
    started_lib& lib = started_lib::get();
    for (int mode = 1; mode < tile_set_count; mode++) {
        SCOPED_TRACE(mode);
        graphics_mode = uint8_t(mode);
        graphics_name = tile_sets[mode].graf;
        lib.take_messages();
        restore_default_visuals();
        EXPECT_TRUE(lib.take_messages().empty());
        // Records the data files leave out have no glyph of their own.
        for (int f = 0; f < feature_info_count; f++)
            for (int level = 0; level < 3 && feature_info_array[f].char_[0]; level++)
                expect_tile(feature_info_array[f].display_attr[level], feature_info_array[f].display_char[level],
                            "feature " + std::to_string(f));
        for (int k = 1; k < kind_info_count; k++)
            if (kind_info_array[k].char_) expect_tile(kind_info_array[k].display_attr, kind_info_array[k].display_char,
                                                     "kind " + std::to_string(k));
        for (int r = 0; r < race_info_count; r++)
            if (race_info_array[r].char_) expect_tile(race_info_array[r].display_attr, race_info_array[r].display_char,
                                                     "race " + std::to_string(r));
        for (int i = 48; i < 128; i++)
            expect_tile(bolt_glyph_attrs[i], bolt_glyph_chars[i], "projection " + std::to_string(i));
    }
    // The player by class (row 36 + class) and race (column), as the old sets draw it.
    for (int c = 0; c < player_class_count; c++)
        for (int r = 0; r < player_race_count; r++)
            expect_tile(uint8_t(164 + c), char(128 + r), "the player of class " + std::to_string(c));
}

TEST_F(ShippedTiles, TerrainOfTheMaskedSetsIsOpaque) {
    graphics_mode = 2;
    graphics_name = "new";
    restore_default_visuals();
    for (int s : {2, 3}) {
        const int size = tile_sets[s].size;
        for (int f = 0; f < feature_info_count; f++) {
            const feature_info& feature = feature_info_array[f];
            for (int level = 0; level < 3 && feature.char_[0]; level++) {
                const int x0 = (uint8_t(feature.display_char[level]) & 0x7F) * size;
                const int y0 = (feature.display_attr[level] & 0x7F) * size;
                int transparent = 0;
                for (int y = y0; y < y0 + size; y++)
                    for (int x = x0; x < x0 + size; x++)
                        transparent += sets[s].pixels[size_t(y) * size_t(sets[s].pixel_width) + size_t(x)] ==
                                       tile_transparent_colour;
                EXPECT_EQ(transparent, 0) << "feature " << f << " in " << tile_sets[s].file;
            }
        }
    }
}

TEST(ShippedSounds, EveryEventAndMusicKeyNamesAFileThatIsThere) {
    saved_globals kept{sound_dir, music_dir};
    std::string sound = std::string(QV_LIB_DIR) + "/xtra/sound", music = std::string(QV_LIB_DIR) + "/xtra/music";
    sound_dir = sound.data();
    music_dir = music.data();
    release_sound_config();
    load_sound_config();
    load_music_config();
    for (int n = 1; n < sound_name_count; n++) EXPECT_NE(sound_files[n][0], nullptr) << sound_names[n];
    for (int n = 1; n < music_name_count; n++) EXPECT_NE(music_files[n][0], nullptr) << music_names[n];
    release_sound_config();
}

} // namespace
