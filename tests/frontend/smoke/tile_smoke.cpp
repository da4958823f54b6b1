// Opens the game windows on a display over a copy of the shipped lib tree,
// starts the game data up, makes a dungeon level and switches the tile modes
// through the menu's commands: none, 8x8, 16x16 and 24x24 (which turns double
// width on). Each mode's map is saved as a PNG file, and so is the level map
// of the 16x16 tiles. Checks that the player's cell shows its tile from the
// bitmap file, stretched by repeated pixels, over the floor where the masked
// tiles are transparent, and that the level map frames the player.
//
//   qv_tile_smoke LIB WORK SHOT
//
// WORK receives the copy of LIB; SHOT names the pictures (SHOT-8x8.png and so on).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/info_init.h"
#include "data/pref_file.h"
#include "data/startup.h"
#include "foundation/keys.h"
#include "foundation/random.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/menu_commands.h"
#include "frontend/program_start.h"
#include "frontend/tiles.h"
#include "frontend/window_settings.h"
#include "foundation/shared_flags.h"
#include "player/birth.h"
#include "player/player_record.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "platform/events.h"
#include "platform/image_file.h"
#include "platform/surface.h"
#include "world/field_of_view.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"
#include "world/light_areas.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"
#include "world/map_panel.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;

struct pixel_image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

void fail(const std::string& what) {
    std::fprintf(stderr, "qv_tile_smoke: %s\n", what.c_str());
    failures++;
}

void settle() {
    terminal_extra_hook(hook_delay, 100);
    terminal_extra_hook(hook_flush, 0);
}

void redraw_level() {
    term_make_current(window_terms[0]);
    term_clear_screen();
    keep_player_in_panel();
    recompute_panel_bounds();
    redraw_map();
    term_refresh();
    settle();
}

// The window's pixels, read back from its saved picture.
bool save(const fs::path& path, pixel_image* im) {
    if (!surface_save_png(front_end_windows[0].window, path.c_str()) ||
        !image_read_png(path.c_str(), &im->width, &im->height, &im->pixels)) {
        fail("cannot write or read back " + path.string());
        return false;
    }
    return true;
}

uint32_t tile_pixel(uint8_t attr, char ch, int x, int y) {
    const int size = tile_bitmap.tile_width;
    const int sx = (uint8_t(ch) & 0x7F) * size + x, sy = (attr & 0x7F) * size + y;
    return tile_bitmap.pixels[size_t(sy) * size_t(tile_bitmap.pixel_width) + size_t(sx)];
}

// The player's cell: each pixel the nearest pixel of the player's tile, or of
// the floor beneath where a masked tile is transparent.
void check_player_cell(const pixel_image& im, const char* mode) {
    const front_end_window& fe = front_end_windows[0];
    uint8_t a, ta;
    char c, tc;
    grid_glyph(player_row, player_col, &a, &c, &ta, &tc);
    if (!(a & 0x80) || !(uint8_t(c) & 0x80)) {
        fail(std::string(mode) + ": the player is not drawn as a tile");
        return;
    }
    const int column = panel_screen_column(player_col), row = player_row - panel_row_shift;
    const int w = fe.cell_width * (big_tile_mode ? 2 : 1), h = fe.cell_height;
    const int left = fe.margin_left + column * fe.cell_width, top = fe.margin_top + row * fe.cell_height;
    const int size = tile_bitmap.tile_width;
    int wrong = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t want = tile_pixel(a, c, x * size / w, y * size / h);
            if (masked_tiles && want == tile_transparent_colour) want = tile_pixel(ta, tc, x * size / w, y * size / h);
            wrong += im.pixels[size_t(top + y) * size_t(im.width) + size_t(left + x)] != want;
        }
    if (wrong) fail(std::string(mode) + ": " + std::to_string(wrong) + " pixels of the player's cell differ");
}

void choose(int command) {
    // Tile modes change only where the game waits for a command's key.
    awaiting_command_key = 1;
    handle_menu_command(command);
    awaiting_command_key = 0;
    char key = 0;
    if (term_get_key(&key, false, true) != 0 || key != 0x12) fail("the tile command asked for no redraw");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv_tile_smoke LIB WORK SHOT\n");
        return 2;
    }
    const fs::path lib = fs::absolute(argv[1]), work = fs::absolute(argv[2]), shot = fs::absolute(argv[3]);
    if (!platform_open(&argc, &argv)) {
        std::fprintf(stderr, "qv_tile_smoke: no display (run it under xvfb-run -a)\n");
        return 2;
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    fs::copy(lib, work / "lib", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(work / "lib" / "data"))
        if (entry.path().extension() == ".raw") fs::remove(entry.path());
    const std::string program = (work / "quorvelinth").string();
    set_up_lib_paths(program.c_str());
    std::ofstream(settings_file_path, std::ios::binary) << "[Term-0]\nBizarre=1\n";
    init_window_colours();
    create_game_windows();
    front_end_window& main = front_end_windows[0];
    system_name = "win";
    term_make_current(window_terms[0]);
    init_game_data();
    initialisation_done = 1;
    if (init_vault_info() != 0) fail("the vault templates do not load");

    // A level as a new character finds it at depth 5.
    wipe_player_record();
    set_up_new_quests(0);
    player.level = 10;
    lcg_mode = 0;
    seed_random(51);
    clear_level_objects();
    clear_monster_list();
    current_depth = 5;
    generate_new_level();
    level_ready = 1;
    game_under_way = 1;
    recompute_field_of_view();
    recompute_player_light_area();

    const struct {
        int command;
        const char* name;
        int mode;
    } modes[] = {{menu_tiles_8x8, "8x8", 1}, {menu_tiles_16x16, "16x16", 2}, {menu_tiles_24x24, "24x24", 3},
                 {menu_tiles_none, "text", 0}};
    pixel_image im;
    for (const auto& m : modes) {
        choose(m.command);
        if (graphics_mode != m.mode) fail(std::string(m.name) + ": the tile set is not in force");
        redraw_level();
        const fs::path picture = shot.parent_path() / (shot.stem().string() + "-" + m.name + ".png");
        if (save(picture, &im) && m.mode) check_player_cell(im, m.name);
        if (m.mode == 3 && !big_tile_mode) fail("the 24x24 tiles did not turn double width on");

        if (m.mode == 2) {
            // The level map of the menu, drawn as it is shown until a key.
            main.map_mode = 1;
            clear_window();
            draw_level_map();
            settle();
            const fs::path map = shot.parent_path() / (shot.stem().string() + "-map.png");
            if (save(map, &im)) {
                const int x = main.margin_left + player_col * main.map_cell_width;
                const int y = main.margin_top + player_row * main.map_cell_height;
                if (main.map_cell_width < 1 || main.map_cell_height < 1) fail("the map cells are empty");
                if (im.pixels[size_t(y) * size_t(im.width) + size_t(x)] != cursor_brush)
                    fail("the level map does not frame the player");
            }
            main.map_mode = 0;
            clear_window();
        }
        std::printf("qv_tile_smoke: %s tiles, cells of %d x %d pixels: %s\n", m.name, main.cell_width,
                    main.cell_height, failures ? "FAILED" : "ok");
    }
    destroy_game_windows();
    std::remove(settings_file_path);
    return failures ? 1 : 0;
}
