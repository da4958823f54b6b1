// Tile sets, the tile hook, the wallpaper and the level map on the headless
// windows: each set loaded with its size, name and mask, numbers without a
// set refused, masked tiles showing the terrain through the transparent
// colour, stretching by repeated pixels, the wallpaper repeated from the
// window's corner, and the whole level in map cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap_builder.h"
#include "data/pref_file.h"
#include "foundation/keys.h"
#include "frontend/menu_commands.h"
#include "frontend/program_start.h"
#include "game/game_state.h"
#include "player/player_record.h"
#include "support/fixture_glyphs.h"
#include "support/fixture_level.h"
#include "support/temp_tree.h"
#include "window_fixture.h"
#include "world/map_memory.h"

namespace {

constexpr uint32_t key = tile_transparent_colour;
constexpr uint32_t red = 0xFF0000;

// Tile 0, the floor: every pixel its own colour. Tile 1, a monster: red on
// every other pixel, transparent between.
uint32_t floor_pixel(int x, int y) { return 0x004000u + uint32_t(x) * 0x10u + uint32_t(y) * 0x010000u; }
uint32_t monster_pixel(int x, int y) { return (x + y) % 2 == 0 ? red : key; }

std::string tile_set_file(int size) {
    std::vector<uint32_t> pixels(size_t(2 * size * size));
    for (int y = 0; y < size; y++)
        for (int x = 0; x < 2 * size; x++)
            pixels[size_t(y * 2 * size + x)] = x < size ? floor_pixel(x, y) : monster_pixel(x - size, y);
    return bitmap_of_pixels(2 * size, size, pixels);
}

const uint8_t tile_row0 = 0x80;
const char floor_tile = char(0x80), monster_tile = char(0x81);

struct Tiles : FrontEndWindows {
    temp_tree tree;
    saved_globals kept{graf_dir, graphics_name};

    void SetUp() override {
        FrontEndWindows::SetUp();
        tree.use_folder(graf_dir, "graf");
        tree.write("graf/8X8.BMP", tile_set_file(8));
        tree.write("graf/16X16.BMP", tile_set_file(16));
        tree.write("graf/24X24.BMP", tile_set_file(24));
    }
    void TearDown() override {
        tile_bitmap = tile_bitmap_record{};
        tile_mask.clear();
        FrontEndWindows::TearDown();
    }
    // Windows with cells of the size given, the set loaded and in force.
    void make_with(int set, int cell_width, int cell_height) {
        setting("Term-0", "FontWid", cell_width);
        setting("Term-0", "FontHgt", cell_height);
        make();
        graphics_wanted = uint8_t(set);
        ASSERT_EQ(load_tiles(), set);
        graphics_mode = uint8_t(set);
    }
    uint32_t at(int x, int y) const { return surface_pixel(main.window, x, y); }
    int left(int column) const { return main.margin_left + column * main.cell_width; }
    int top(int row) const { return main.margin_top + row * main.cell_height; }
};

TEST_F(Tiles, EachSetLoadsWithItsSizeNameAndMask) {
    const struct {
        int set, size;
        const char* name;
        bool masked;
    } sets[] = {{1, 8, "old", false}, {2, 16, "new", true}, {3, 24, "old", true}};
    for (const auto& s : sets) {
        SCOPED_TRACE(s.set);
        graphics_wanted = uint8_t(s.set);
        masked_tiles = 0;
        ASSERT_EQ(load_tiles(), s.set);
        EXPECT_EQ(tile_bitmap.tile_width, s.size);
        EXPECT_EQ(tile_bitmap.tile_height, s.size);
        EXPECT_STREQ(graphics_name, s.name);
        EXPECT_EQ(masked_tiles, s.masked);
        // The monster tile's second pixel is transparent, its first is not.
        EXPECT_EQ(tile_mask[size_t(s.size + 1)], s.masked ? 0 : 1);
        EXPECT_EQ(tile_mask[size_t(s.size)], 1);
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(Tiles, NumbersWithoutASetFailCleanly) {
    for (int wanted : {4, 5, 100, 255}) {
        graphics_wanted = uint8_t(wanted);
        EXPECT_EQ(load_tiles(), 0) << wanted;
    }
    EXPECT_TRUE(logged.empty());
    make();
    graphics_wanted = 200; // as the settings file may give it
    react_to_settings();
    EXPECT_EQ(graphics_mode, 0);
    EXPECT_EQ(graphics_wanted, 0);
    EXPECT_EQ(last_log(), "グラフィックスを初期化できません!");
}

TEST_F(Tiles, AMissingOrBrokenSetIsNamedWithWhatIsWrong) {
    std::remove(tree.path("graf/16X16.BMP").c_str());
    graphics_wanted = 2;
    EXPECT_EQ(load_tiles(), 0);
    EXPECT_EQ(last_log(), "ビットマップ '16X16.BMP' を読み込めません。(ファイルを開けません)");
    tree.write("graf/16X16.BMP", "BMxx");
    EXPECT_EQ(load_tiles(), 0);
    EXPECT_EQ(last_log(), "ビットマップ '16X16.BMP' を読み込めません。(0 バイト目: ファイルのヘッダが途中で切れています)");
}

TEST_F(Tiles, AMonsterOverTheFloorShowsTheFloorThroughItsTransparentPixels) {
    make_with(2, 16, 16);
    draw_tile_run(2, 3, 1, &tile_row0, &monster_tile, &tile_row0, &floor_tile);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(at(left(2) + x, top(3) + y), monster_pixel(x, y) == key ? floor_pixel(x, y) : red)
                << x << "," << y;
}

TEST_F(Tiles, TheSameTileAboveAndBelowIsTheTileAlone) {
    make_with(3, 24, 24);
    draw_tile_run(0, 0, 1, &tile_row0, &floor_tile, &tile_row0, &floor_tile);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 24; x++) ASSERT_EQ(at(left(0) + x, top(0) + y), floor_pixel(x, y));
}

TEST_F(Tiles, LargerCellsRepeatPixelsAndBigTilesTakeTwoCells) {
    make_with(1, 16, 24);
    big_tile_mode = 1;
    // Each tile and its filler cell, as the terminal hands them over.
    draw_tile_run(1, 1, 1, &tile_row0, &floor_tile, &tile_row0, &floor_tile);
    draw_tile_run(3, 1, 1, &tile_row0, &monster_tile, &tile_row0, &monster_tile);
    // Each 8 x 8 pixel becomes 4 x 3; the unmasked monster tile keeps its
    // own colour where the masked sets are transparent.
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 32; x++) {
            ASSERT_EQ(at(left(1) + x, top(1) + y), floor_pixel(x / 4, y / 3)) << x << "," << y;
            ASSERT_EQ(at(left(3) + x, top(1) + y), monster_pixel(x / 4, y / 3)) << x << "," << y;
        }
}

TEST_F(Tiles, ATileBeyondTheBitmapIsBlackAndATileOutsideTheWindowIsNotDrawn) {
    make_with(1, 8, 8);
    const uint8_t far_row = 0x80 | 90;
    draw_tile_run(0, 0, 1, &far_row, &floor_tile, &far_row, &floor_tile);
    EXPECT_EQ(at(left(0) + 3, top(0) + 3), 0u);
    headless_draws.clear();
    draw_tile_run(main.columns, 0, 1, &tile_row0, &floor_tile, &tile_row0, &floor_tile);
    EXPECT_TRUE(headless_draws.empty());
}

TEST_F(Tiles, WithoutATileSetTheCellsAreWiped) {
    make();
    draw_tile_run(4, 5, 2, &tile_row0, &floor_tile, &tile_row0, &floor_tile);
    ASSERT_EQ(headless_draws.size(), 1u);
    EXPECT_EQ(headless_draws[0].kind, headless_draw_fill);
}

TEST_F(Tiles, TheWallpaperRepeatsFromTheWindowsCorner) {
    const std::vector<uint32_t> picture = {0x101010, 0x202020, 0x303030, 0x404040, 0x505050, 0x606060};
    const std::string path = tree.write("bg.bmp", bitmap_of_pixels(3, 2, picture));
    make(); // the settings file, read here, names no wallpaper
    std::snprintf(wallpaper_path, sizeof wallpaper_path, "%s", path.c_str());
    wallpaper_setting = 1;
    ASSERT_EQ(load_wallpaper(), 1);
    paint_wallpaper(main.window, {5, 7, 40, 30});
    for (int y = 7; y < 30; y++)
        for (int x = 5; x < 40; x++) ASSERT_EQ(at(x, y), picture[size_t((y % 2) * 3 + x % 3)]);

    tree.write("bg.bmp", "this is not a bitmap file");
    EXPECT_EQ(load_wallpaper(), 0);
    EXPECT_EQ(wallpaper_setting, 0);
    EXPECT_EQ(wallpaper_bitmap, nullptr);
    EXPECT_EQ(last_log(), "壁紙用ビットマップ '" + path + "' を読み込めません。(0 バイト目: BMP ファイルではありません)");
}

struct LevelMap : Tiles {
    saved_globals level{player, level_width, level_height, player_row, player_col, feature_info_array,
                        feature_info_count, race_info_array, race_info_count, kind_info_array, kind_info_count};
    fixture_glyph_tables glyphs;

    // A 198 x 66 level of granite round floor, every grid remembered, the
    // floor and granite drawn as the floor and monster tiles.
    void make_level() {
        std::vector<std::string> rows(66, '#' + std::string(196, '.') + '#');
        rows.front() = rows.back() = std::string(198, '#');
        rows[20][30] = '@';
        ASSERT_TRUE(draw_fixture_level(rows));
        install_fixture_glyphs(glyphs);
        for (int level = 0; level < 3; level++) {
            glyphs.features[feature_floor].display_attr[level] = tile_row0;
            glyphs.features[feature_floor].display_char[level] = floor_tile;
            glyphs.features[feature_granite].display_attr[level] = tile_row0;
            glyphs.features[feature_granite].display_char[level] = monster_tile;
        }
        for (int y = 0; y < level_height; y++)
            for (int x = 0; x < level_width; x++) cave_rows[y][x].cell_info |= grid_memorised;
    }
};

TEST_F(LevelMap, AWholeLevelFitsTheMainWindowInMapCells) {
    make_with(2, 8, 16);
    make_level();
    main.map_mode = 1;
    draw_level_map();
    main.map_mode = 0;
    // 640 / 198 and 384 / 66.
    EXPECT_EQ(main.map_cell_width, 3);
    EXPECT_EQ(main.map_cell_height, 5);
    const auto map_pixel = [&](int col, int row, int dx, int dy) {
        return at(main.margin_left + col * 3 + dx, main.margin_top + row * 5 + dy);
    };
    // A floor grid: the 16 x 16 tile shrunk by dropping pixels.
    EXPECT_EQ(map_pixel(50, 30, 1, 2), floor_pixel(1 * 16 / 3, 2 * 16 / 5));
    // A wall grid, whose terrain is its own tile: the tile as it is.
    EXPECT_EQ(map_pixel(0, 0, 0, 0), red);
    EXPECT_EQ(map_pixel(0, 0, 1, 0), key);
    // The player's grid (text, not a tile) is left empty inside its frame.
    EXPECT_EQ(map_pixel(30, 20, 0, 0), cursor_brush);
    EXPECT_EQ(map_pixel(30, 20, 1, 1), 0u);
}

TEST_F(LevelMap, TheMapCommandWaitsForAKeyAndThrowsAwayWhatCameWithIt) {
    make_with(1, 8, 16);
    make_level();
    term_push_key('a');
    term_push_key('b');
    show_level_map();
    EXPECT_EQ(main.map_mode, 0);
    char k = 0;
    EXPECT_EQ(term_get_key(&k, false, true), 1);
    EXPECT_EQ(main.terminal.key_head, 0);
    EXPECT_EQ(main.terminal.key_tail, 0);

    // Without tiles there is no map.
    graphics_mode = 0;
    term_push_key('c');
    show_level_map();
    EXPECT_EQ(term_get_key(&k, false, true), 0);
    EXPECT_EQ(k, 'c');
}

} // namespace

namespace {

struct TileMenu : Tiles {
    saved_globals waits{awaiting_command_key, awaiting_command};
    char next_key() {
        char k = 0;
        return term_get_key(&k, false, true) == 0 ? k : 0;
    }
};

TEST_F(TileMenu, The24x24TilesTurnDoubleWidthOnAndNoneLeavesItOn) {
    make();
    awaiting_command_key = 1;
    handle_menu_command(menu_tiles_24x24);
    EXPECT_EQ(graphics_mode, 3);
    EXPECT_EQ(big_tile_pending, 1);
    EXPECT_EQ(big_tile_mode, 1);
    EXPECT_EQ(next_key(), 0x12);
    handle_menu_command(menu_tiles_none);
    EXPECT_EQ(graphics_mode, 0);
    EXPECT_EQ(big_tile_pending, 1);
    EXPECT_EQ(next_key(), 0x12);
    // The map item is offered only with tiles.
    headless_menu_open(main.window);
    EXPECT_FALSE(headless_menu_find(main.window, menu_map)->enabled);
    handle_menu_command(menu_tiles_16x16);
    headless_menu_open(main.window);
    EXPECT_TRUE(headless_menu_find(main.window, menu_map)->enabled);
}

TEST_F(TileMenu, TheWallpaperItemsLoadTheChosenBitmap) {
    make();
    awaiting_command_key = 1;
    const std::string path = tree.write("wall.bmp", bitmap_of_pixels(1, 1, {0x123456}));
    headless_file_dialog_answer = path;
    handle_menu_command(menu_choose_wallpaper);
    ASSERT_EQ(headless_dialogs.size(), 1u);
    EXPECT_EQ(headless_dialogs[0].title, "壁紙を選んでね。");
    EXPECT_EQ(headless_dialogs[0].filter_name, "Bitmap Files (*.bmp)");
    EXPECT_EQ(headless_dialogs[0].pattern, "*.bmp");
    EXPECT_EQ(wallpaper_setting, 1);
    EXPECT_EQ(std::string(wallpaper_path), path);
    ASSERT_NE(wallpaper_bitmap, nullptr);
    EXPECT_EQ(next_key(), 0x12);
    // Off, and on again from the same file.
    handle_menu_command(menu_wallpaper);
    EXPECT_EQ(wallpaper_setting, 0);
    EXPECT_EQ(wallpaper_bitmap, nullptr);
    handle_menu_command(menu_wallpaper);
    EXPECT_EQ(wallpaper_setting, 1);
    EXPECT_NE(wallpaper_bitmap, nullptr);
    // A cancelled choice keeps the wallpaper and still redraws.
    while (next_key()) {
    }
    headless_file_dialog_answer.clear();
    handle_menu_command(menu_choose_wallpaper);
    EXPECT_EQ(wallpaper_setting, 1);
    EXPECT_EQ(next_key(), 0x12);
}

} // namespace
