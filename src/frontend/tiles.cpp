#include "frontend/tiles.h"

#include "frontend/game_windows.h"

int32_t wallpaper_setting = 0;
char wallpaper_path[1024] = "bg.bmp";
platform_pattern* wallpaper_bitmap = nullptr;
uint8_t masked_tiles = 0;

int load_tiles() { return 0; }

void paint_wallpaper(platform_window* w, const pixel_rect& r) {
    if (wallpaper_setting && wallpaper_bitmap) surface_fill_pattern(w, r, wallpaper_bitmap);
}

int draw_tile_run(int x, int y, int n, const uint8_t*, const char*, const uint8_t*, const char*) {
    return wipe_window_cells(x, y, n);
}

void draw_level_map() {}
