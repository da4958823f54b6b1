// Opens the game windows on a display and draws the map tests' scene on the
// main window through the map drawer: a lit room with the player, an object
// and a monster, a dark corridor, a dark room remembered from before. Saves the
// window as a PNG file (to look at by hand) and checks its cells: the map
// shows the expected glyphs in the expected colours, and every glyph cell
// holds the very pixels the window's font draws for that character in that
// colour; blank cells are black.
//
//   qv_map_smoke [map.png]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "platform/image_file.h"
#include "platform/program_path.h"
#include "platform/surface.h"
#include "reference_text.h"
#include "support/fixture_map_scene.h"
#include "world/field_of_view.h"
#include "world/level_state.h"
#include "world/light_areas.h"
#include "world/map_drawing.h"
#include "world/map_panel.h"

namespace {

constexpr char colour_letters[] = "dwsorgbuDWvyRGBU";
constexpr int map_column = 13; // the map's first screen column, below the message row

int failures = 0;

void fail(const std::string& what, int x, int y) {
    std::fprintf(stderr, "qv_map_smoke: %s at cell (%d, %d)\n", what.c_str(), x, y);
    failures++;
}

pixel_rect cell_rect(const front_end_window& fe, int x, int y) {
    const int left = fe.margin_left + x * fe.cell_width, top = fe.margin_top + y * fe.cell_height;
    return {left, top, left + fe.cell_width, top + fe.cell_height};
}

// Every map cell: the terminal holds the expected glyph, and the window
// shows the font's pixels for it (or nothing for a blank).
void check_map(const pixel_image& im, const front_end_window& fe) {
    const run_layout layout = {fe.cell_width, fe.cell_height, fe.font_cell_width, fe.font_cell_height,
                               fe.bizarre != 0};
    const screen_record* plane = fe.terminal.current_plane;
    for (int row = 0; row < int(map_scene_text.size()); ++row) {
        for (int col = 0; col < int(map_scene_text[row].size()); ++col) {
            const int x = map_column + col, y = row + 1;
            const char ch = plane->char_rows[y][x];
            const uint8_t attr = plane->attr_rows[y][x];
            if (ch != map_scene_text[row][col]) fail(std::string("the map shows '") + ch + "'", x, y);
            const pixel_rect r = cell_rect(fe, x, y);
            if (ch == ' ') {
                if (lit_pixels(im, r.left, r.top, r.right, r.bottom) != 0) fail("a blank map cell is not black", x, y);
                continue;
            }
            if (colour_letters[attr & 15] != map_scene_colours[row][col])
                fail(std::string("the glyph's colour is ") + colour_letters[attr & 15], x, y);
            const char text[2] = {ch, 0};
            const pixel_image reference = reference_run(fe.font, layout, text, attribute_colour(attr));
            if (lit_pixels(reference, 0, 0, reference.width, reference.height) == 0) {
                fail("the font draws nothing for the glyph", x, y);
            } else if (!differing_cells(im, r.left, r.top, reference, layout, text).empty()) {
                fail(std::string("the cell differs from the font's '") + ch + "'", x, y);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "map_smoke.png";
    if (!platform_open(&argc, &argv)) {
        std::fprintf(stderr, "qv_map_smoke: no display (run it under xvfb-run -a)\n");
        return 2;
    }
    std::string program;
    if (!program_path(program)) program = "qv_map_smoke";
    make_settings_file_path(program.c_str());
    // The main window alone, one character per cell.
    std::ofstream(settings_file_path, std::ios::binary | std::ios::trunc) << "[Term-0]\nBizarre=1\n";
    init_window_colours();
    create_game_windows();
    front_end_window& main = front_end_windows[0];
    terminal_extra_hook(hook_flush, 0);

    fixture_glyph_tables glyphs;
    std::vector<object_record> objects;
    std::vector<monster_record> monsters;
    term_make_current(&main.terminal);
    make_map_scene(glyphs, objects, monsters);
    level_ready = 1;
    panel_top_row = 0;
    panel_left_column = 0;
    recompute_panel_bounds();
    recompute_field_of_view();
    recompute_player_light_area();
    redraw_map();
    term_refresh();
    terminal_extra_hook(hook_delay, 100); // lets the window map and paint
    terminal_extra_hook(hook_flush, 0);

    pixel_image im;
    if (!surface_save_png(main.window, out.c_str()) ||
        !image_read_png(out.c_str(), &im.width, &im.height, &im.pixels)) {
        std::fprintf(stderr, "qv_map_smoke: cannot write or read back %s\n", out.c_str());
        destroy_game_windows();
        return 1;
    }
    check_map(im, main);
    std::printf("qv_map_smoke: main window %d x %d cells of %d x %d pixels, %s: %s\n", main.columns, main.rows,
                main.cell_width, main.cell_height, out.c_str(), failures ? "FAILED" : "ok");
    destroy_game_windows();
    std::remove(settings_file_path);
    return failures ? 1 : 0;
}
