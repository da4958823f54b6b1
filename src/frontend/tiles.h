// Tiles, bitmaps and the wallpaper: the three tile sets of the graf folder
// with their transparency mask, the tile hook of every window, the wallpaper
// behind the text, and the view of the whole level drawn in tiles.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/dib_file.h"
#include "platform/surface.h"

struct platform_pattern;

// One tile set of the graphics menu, by graphics_wanted (0 none, 1..3).
struct tile_set_info {
    const char* file; // in graf_dir
    uint8_t size;     // tile width and height
    const char* graf; // the preference variable GRAF while it is in force
    uint8_t masked;
};
constexpr int tile_set_count = 4;
constexpr tile_set_info tile_sets[tile_set_count] = {
    {nullptr, 0, "", 0},
    {"8X8.BMP", 8, "old", 0},
    {"16X16.BMP", 16, "new", 1},
    {"24X24.BMP", 24, "old", 1},
};
// Pixels of this colour show the tile beneath in the masked sets.
constexpr uint32_t tile_transparent_colour = 0x020202;

extern tile_bitmap_record tile_bitmap; // the set in force
extern std::vector<uint8_t> tile_mask; // 1 where the tile bitmap is not transparent
extern uint8_t masked_tiles;           // the tile set in force has a mask

extern int32_t wallpaper_setting;          // the wallpaper is wanted while not 0
extern char wallpaper_path[1024];          // its bitmap file
extern platform_pattern* wallpaper_bitmap; // the loaded wallpaper, null when none

// The tile set of graphics_wanted: its number, or 0 when it cannot be loaded
// (a number without a tile set, a missing or broken file, each logged).
int load_tiles();
// The tile hook of every window: n map tiles at cell (x, y), each over its
// terrain tile in a masked set; without a tile set in force, wipes the cells.
int draw_tile_run(int x, int y, int n, const uint8_t* attrs, const char* chars,
                  const uint8_t* tile_attrs, const char* tile_chars);

// Loads the wallpaper of wallpaper_path when the setting is on: 1, or 0 (the
// setting then goes off, with a message when the file cannot be read).
int load_wallpaper();
// Tiles the wallpaper over the pixel rectangle of the window, repeated from
// the client area's corner; nothing when none is loaded.
void paint_wallpaper(platform_window* w, const pixel_rect& r);

// The map command: the whole level in tiles on the main window until a key.
void show_level_map();
// Draws the level map on the main window (also when a window in map mode is
// painted); nothing without tiles or a level.
void draw_level_map();
