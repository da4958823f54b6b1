/*
 * Draws map grids as tiles cut from one large bitmap, and keeps the wallpaper pattern. load_tiles
 * puts the bitmap and its mask in place; draw_tile_run then composes each cell in memory, terrain
 * first and the foreground tile over it, and copies it to the current window. The level map takes
 * the same path, with map_mode swapping the terminal's cell size for one worked out from the
 * level's size. show_level_map sets that mode, waits for a key and brings the normal view back.
 */
#include "frontend/tiles.h"

#include <algorithm>

#include "data/pref_file.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/program_start.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_memory.h"

tile_bitmap_record tile_bitmap;
std::vector<uint8_t> tile_mask;
uint8_t masked_tiles = 0;

int32_t wallpaper_setting = 0;
char wallpaper_path[1024] = "bg.bmp";
platform_pattern* wallpaper_bitmap = nullptr;

namespace {

constexpr const char* unreadable_bitmap = "ビットマップ '%s' を読み込めません。%s";
constexpr const char* unreadable_wallpaper = "壁紙用ビットマップ '%s' を読み込めません。%s";

// What was wrong, and where in the file when that is known.
struct reason_text {
    char text[160];
};
reason_text reason_of(const dib_error& why) {
    reason_text r;
    if (why.offset < 0)
        format_into(r.text, sizeof r.text, "(%s)", why.reason);
    else
        format_into(r.text, sizeof r.text, "(%ld バイト目: %s)", why.offset, why.reason);
    return r;
}

// The tile of an attribute and character pair: its pixels' top-left corner in
// the bitmap, or false when the bitmap holds no such tile.
bool tile_origin(uint8_t attr, char ch, int* sx, int* sy) {
    // The low seven bits of ch choose the column and those of attr the row. With 16-pixel tiles,
    // attr 0x83 and ch 0x85 give sx 80 and sy 48. Both are written even when the answer is false.
    const int w = tile_bitmap.tile_width, h = tile_bitmap.tile_height;
    *sx = (uint8_t(ch) & 0x7F) * w;
    *sy = (attr & 0x7F) * h;
    return w > 0 && h > 0 && *sx + w <= tile_bitmap.pixel_width && *sy + h <= tile_bitmap.pixel_height;
}

size_t bitmap_at(int x, int y) { return size_t(y) * size_t(tile_bitmap.pixel_width) + size_t(x); }

// One destination cell of dw x dh pixels: the foreground tile over the
// background one, each stretched by repeating or dropping pixels.
void compose_tile(std::vector<uint32_t>& out, int dw, int dh, uint8_t attr, char ch, uint8_t bg_attr,
                  char bg_char) {
    const int tw = tile_bitmap.tile_width, th = tile_bitmap.tile_height;
    int fx, fy, bx = 0, by = 0;
    const bool fg = tile_origin(attr, ch, &fx, &fy);
    const bool bg = masked_tiles && tile_origin(bg_attr, bg_char, &bx, &by);
    const bool same = bg && fg && fx == bx && fy == by;
    out.assign(size_t(dw) * size_t(dh), 0);
    for (int y = 0; y < dh; y++) {
        // Scales by integer division: 16 tile rows on 24 pixels give rows 0, 0, 1, 2, 2, 3 and so
        // on up to 15, never past the tile. dh must not be 0, which draw_tile_run sees to.
        const int ty = y * th / dh;
        for (int x = 0; x < dw; x++) {
            const int tx = x * tw / dw;
            uint32_t& p = out[size_t(y) * size_t(dw) + size_t(x)];
            if (bg) p = tile_bitmap.pixels[bitmap_at(bx + tx, by + ty)];
            if (!fg || same) continue;
            const size_t at = bitmap_at(fx + tx, fy + ty);
            // The transparent pixels of a masked tile leave the terrain showing.
            if (!masked_tiles || tile_mask[at]) p = tile_bitmap.pixels[at];
        }
    }
}

} // namespace

int load_tiles() {
    // The settings file may ask for any number: only 1..3 name a set.
    if (graphics_wanted < 1 || graphics_wanted >= tile_set_count) return 0;
    const tile_set_info& set = tile_sets[graphics_wanted];
    graphics_name = set.graf;
    masked_tiles = set.masked;

    char path[1024];
    tile_bitmap_record loaded;
    // Filled in beforehand for the failures that come before read_dib_path can give a reason; the
    // offset -1 makes reason_of leave out the byte position.
    dib_error why{-1, graf_dir ? "ファイルの名前が長すぎます" : "タイルのフォルダが決まっていません"};
    if (!graf_dir || join_path(path, sizeof path, graf_dir, set.file) != 0 ||
        !read_dib_path(path, &loaded, &why)) {
        log_formatted(unreadable_bitmap, set.file, reason_of(why).text);
        return 0;
    }
    loaded.tile_width = loaded.tile_height = set.size;
    // Replaced only after a successful read, with the mask sized to match right after:
    // compose_tile uses one position for both arrays.
    tile_bitmap = std::move(loaded);
    tile_mask.assign(tile_bitmap.pixels.size(), 1);
    if (masked_tiles)
        for (size_t i = 0; i < tile_mask.size(); i++) tile_mask[i] = tile_bitmap.pixels[i] != tile_transparent_colour;

    if (!build_palette()) {
        log_message("パレットを実現できません！");
        return 0;
    }
    return graphics_wanted;
}

int draw_tile_run(int x, int y, int n, const uint8_t* attrs, const char* chars, const uint8_t* tile_attrs,
                  const char* tile_chars) {
    front_end_window* fe = current_window();
    if (!fe || n <= 0 || x < 0 || y < 0) return 0;
    // In map mode x and y count level grids, which may exceed the terminal's columns and rows, so
    // this limit holds for text cells only.
    if (!fe->map_mode && (x >= fe->columns || y >= fe->rows)) return 0;
    if (graphics_mode == 0 || tile_bitmap.pixels.empty()) return wipe_window_cells(x, y, n);

    // A big tile covers two cells while step stays at one, because x goes on counting terminal
    // cells. With 8-pixel cells, the tile at x 10 starts 80 pixels from the margin and is 16 wide.
    const int dw = fe->map_mode ? fe->map_cell_width : fe->cell_width * (big_tile_mode ? 2 : 1);
    const int dh = fe->map_mode ? fe->map_cell_height : fe->cell_height;
    const int step = fe->map_mode ? fe->map_cell_width : fe->cell_width;
    if (dw <= 0 || dh <= 0) return 0;
    std::vector<uint32_t> cell;
    for (int i = 0; i < n; i++) {
        compose_tile(cell, dw, dh, attrs[i], chars[i], tile_attrs[i], tile_chars[i]);
        surface_put_pixels(fe->window, fe->margin_left + (x + i) * step, fe->margin_top + y * dh, dw, dh,
                           cell.data());
    }
    return 0;
}

int load_wallpaper() {
    pattern_destroy(wallpaper_bitmap);
    wallpaper_bitmap = nullptr;
    if (!wallpaper_setting) return 0;
    tile_bitmap_record picture;
    dib_error why{-1, ""};
    if (read_dib_path(wallpaper_path, &picture, &why))
        wallpaper_bitmap = pattern_create(picture.pixel_width, picture.pixel_height, picture.pixels.data());
    // An unreadable file and a pattern that could not be made both end here. With the setting at
    // 0, paint_wallpaper draws nothing and a later save_settings writes the wallpaper as off.
    if (!wallpaper_bitmap) {
        log_formatted(unreadable_wallpaper, path_for_display(wallpaper_path).text, reason_of(why).text);
        wallpaper_setting = 0;
        return 0;
    }
    wallpaper_setting = 1;
    return 1;
}

void paint_wallpaper(platform_window* w, const pixel_rect& r) {
    if (wallpaper_setting && wallpaper_bitmap) surface_fill_pattern(w, r, wallpaper_bitmap);
}

void draw_level_map() {
    front_end_window& main = front_end_windows[0];
    // The caller must have set map_mode: without it draw_tile_run would use the text cell size and
    // the terminal's limits.
    if (!main.window || !graphics_mode || level_width <= 0 || level_height <= 0 || !cave_rows[0]) return;
    term_record* old = current_term;
    if (current_term != &main.terminal) term_make_current(&main.terminal);
    // At least a pixel a grid: a level wider than the window in pixels runs
    // off its edge rather than vanish.
    main.map_cell_width = std::max(1, main.columns * main.cell_width / level_width);
    // 24 rows of 16 pixels and a level 66 grids high give 384 / 66 = 5 pixels a grid; the 54
    // pixels left over stay unused at the bottom.
    main.map_cell_height = std::max(1, main.rows * main.cell_height / level_height);
    const int width = std::min<int>(level_width, cave_column_count);
    const int height = std::min<int>(level_height, cave_row_count);
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < height; y++) {
            uint8_t a, ta;
            char c, tc;
            grid_glyph(y, x, &a, &c, &ta, &tc);
            // Only a pair with the high bit set in both bytes is drawn as a tile; other grids are
            // left as they are on the window.
            if ((a & 0x80) && (uint8_t(c) & 0x80)) draw_tile_run(x, y, 1, &a, &c, &ta, &tc);
        }
    }
    const int left = main.margin_left + player_col * main.map_cell_width;
    const int top = main.margin_top + player_row * main.map_cell_height;
    surface_frame(main.window, {left, top, left + main.map_cell_width, top + main.map_cell_height}, cursor_brush);
    if (old && old != current_term) term_make_current(old);
}

void show_level_map() {
    front_end_window& main = front_end_windows[0];
    if (!graphics_mode || !window_terms[0]) return;
    term_record* old = current_term;
    term_make_current(window_terms[0]);
    clear_window();
    main.map_mode = 1;
    draw_level_map();
    char key;
    term_get_key(&key, true, true);
    term_send_request(hook_flush, 0);
    // Whatever came with the key is thrown away with it.
    current_term->key_head = current_term->key_tail = 0;
    // Back to text cells before the terminal is drawn again, or term_refresh would have its tiles
    // placed by the map's cell size.
    main.map_mode = 0;
    clear_window();
    // The map was drawn without changing the terminal's contents, so term_refresh has to redraw
    // the whole window and not just changed cells.
    current_term->total_erase = 1;
    term_refresh();
    if (old && old != current_term) term_make_current(old);
}
