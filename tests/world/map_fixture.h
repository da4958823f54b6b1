// World tests that draw: a fixture level with the fixture glyphs on a
// headless 80 x 24 main window, the panel over the level, and helpers that
// read the map back as text and as colour letters.
#pragma once
#include <string>
#include <vector>

#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/front_end_services.h"
#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "player/pending_work.h"
#include "player/subwindows.h"
#include "support/fixture_glyphs.h"
#include "support/headless_term.h"
#include "world/grid_lists.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"
#include "world/map_panel.h"
#include "world_fixture.h"

// A level of rows x columns: floor inside a granite border.
inline std::vector<std::string> open_level(int rows, int columns) {
    std::vector<std::string> level(rows, '#' + std::string(columns - 2, '.') + '#');
    level.front() = level.back() = std::string(columns, '#');
    return level;
}

struct MapTest : WorldTest {
    saved_globals glyph_tables{feature_info_array, feature_info_count, kind_info_array, kind_info_count};
    saved_globals drawing{use_color, graphics_mode, graphics_name, big_tile_mode, new_ascii_graphics,
                          view_yellow_lite, view_bright_lite, view_granite_lite, view_special_lite,
                          view_unsafe_grids, player_symbols, display_path, center_player, disturb_panel,
                          map_pickup_filter, map_pickup_rule, map_pickup_object, map_glyph_priority};
    saved_globals panel{panel_top_row, panel_left_column, panel_bottom_row, panel_right_column, panel_row_shift,
                        panel_column_shift, level_ready, awaiting_command, game_under_way, screen_borrowed,
                        window_terms, subwindow_masks, current_term};
    fixture_glyph_tables glyphs;
    headless_scope win{80, 24};

    void SetUp() override {
        WorldTest::SetUp();
        install_fixture_glyphs(glyphs);
        use_color = 1;
        graphics_mode = 0;
        big_tile_mode = 0;
        new_ascii_graphics = 1;
        view_yellow_lite = view_bright_lite = view_granite_lite = view_special_lite = 1;
        view_unsafe_grids = 0;
        center_player = 0;
        disturb_panel = 0;
        map_pickup_filter = 0;
        level_ready = 1;
        game_under_way = 1;
        screen_borrowed = 0;
        for (term_record*& t : window_terms) t = nullptr;
        for (uint32_t& mask : subwindow_masks) mask = 0;
        window_terms[0] = &win->term;
    }

    // The panel with its top-left grid at (top, left).
    void set_panel(int top, int left) {
        panel_top_row = static_cast<int16_t>(top);
        panel_left_column = static_cast<int16_t>(left);
        recompute_panel_bounds();
    }

    // Every grid of the drawn level remembered and glowing.
    void remember_all() {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised | grid_glowing;
    }

    // A monster the player sees.
    int put_seen_monster(fixture_position at, int race) {
        const int m = put_monster(at, race);
        monsters[m].visible = 1;
        return m;
    }

    void draw_and_refresh() {
        redraw_map();
        term_refresh();
    }

    // The map area's rows as drawn: screen rows 1 .. rows from column 13,
    // columns cells each, trailing blanks kept.
    std::string map_text(int rows, int columns) const {
        std::string text;
        for (int y = 1; y <= rows; ++y) {
            if (y > 1) text += '\n';
            for (int x = 13; x < 13 + columns; ++x) text += headless_cell_at(win, x, y).ch;
        }
        return text;
    }

    // The same cells as colour letters (dwsorgbuDWvyRGBU), blank where the
    // cell is blank.
    std::string map_colours(int rows, int columns) const {
        static const char letters[] = "dwsorgbuDWvyRGBU";
        std::string text;
        for (int y = 1; y <= rows; ++y) {
            if (y > 1) text += '\n';
            for (int x = 13; x < 13 + columns; ++x) {
                const headless_cell c = headless_cell_at(win, x, y);
                text += c.ch == ' ' ? ' ' : letters[c.attr & 15];
            }
        }
        return text;
    }
};
