// Tiles, bitmaps and the wallpaper. Only what the game windows call so far:
// no tile set or wallpaper file is read yet.
#pragma once
#include <cstdint>

#include "platform/surface.h"

struct platform_pattern;

extern int32_t wallpaper_setting;    // the wallpaper is wanted while not 0
extern char wallpaper_path[1024];    // its bitmap file
extern platform_pattern* wallpaper_bitmap; // the loaded wallpaper, null when none
extern uint8_t masked_tiles;         // the tile set in force has a mask

// The tile set of graphics_wanted: its number, or 0 when none could be
// loaded (a number without a tile set, and so far every number).
int load_tiles();
// Tiles the wallpaper over the pixel rectangle of the window, repeated from
// the client area's corner; nothing when none is loaded.
void paint_wallpaper(platform_window* w, const pixel_rect& r);
// The tile hook: without a tile set in force, wipes the cells.
int draw_tile_run(int x, int y, int n, const uint8_t* attrs, const char* chars,
                  const uint8_t* tile_attrs, const char* tile_chars);
// The level map of a window in map mode; nothing to draw without tiles.
void draw_level_map();
