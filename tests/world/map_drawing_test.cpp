#include <gtest/gtest.h>

#include "effects/projection_path.h"
#include "world/field_of_view.h"
#include "world/light_areas.h"
#include "map_fixture.h"
#include "support/fixture_map_scene.h"

namespace {

struct MapDrawing : MapTest {
    headless_cell shown(fixture_position p) {
        term_refresh();
        return headless_cell_at(win, panel_screen_column(p.col), p.row - panel_row_shift);
    }
};

// The scene of the map tests: terrain by light, remembered grids out of
// sight, the object seen (not the one never seen), a monster, the player.
TEST_F(MapDrawing, ALevelShowsTerrainByLightRememberedGridsObjectsAMonsterAndThePlayer) {
    make_map_scene(glyphs, objects, monsters);
    set_panel(0, 0);
    recompute_field_of_view();
    recompute_player_light_area();
    draw_and_refresh();
    std::vector<std::string> text = map_scene_text, colours = map_scene_colours;
    // Blank right of and below the level.
    for (std::vector<std::string>* rows : {&text, &colours}) {
        for (std::string& row : *rows) row += ' ';
        rows->push_back(std::string(28, ' '));
    }
    EXPECT_EQ(map_text(7, 28), fixture_text(text));
    EXPECT_EQ(map_colours(7, 28), fixture_text(colours));
}

// The state colours override the map's, with tiles off only.
TEST_F(MapDrawing, InvulnerabilityMonochromeAndWraithFormRecolourTheMap) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#.@o#", "#####"}));
    remember_all();
    put_seen_monster(fixture_grid('o'), 1);
    set_panel(0, 0);
    struct {
        const char* what;
        int16_t invulnerable;
        bool colour, wraith, tiles;
        uint8_t attr;
    } cases[] = {
        {"plain", 0, true, false, false, 5},
        {"invulnerable", 10, true, true, false, 1},
        {"colour off", 0, false, true, false, 1},
        {"wraith form", 0, true, true, false, 8},
        {"tiles keep their attribute", 10, false, true, true, 5},
    };
    for (const auto& c : cases) {
        player.timed_invuln = c.invulnerable;
        use_color = c.colour;
        player.wraith_form = c.wraith;
        graphics_mode = c.tiles;
        redraw_grid(fixture_grid('o').row, fixture_grid('o').col);
        EXPECT_EQ(shown(fixture_grid('o')).attr, c.attr) << c.what;
        EXPECT_EQ(monochrome_map_attr(5), c.attr) << c.what;
    }
}

TEST_F(MapDrawing, AGridOutsideThePanelIsNeitherDrawnNorAsksTheSubWindows) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#.@.#", "#####"}));
    remember_all();
    set_panel(0, 2);
    player.window_flags = 0;
    redraw_grid(1, 1);  // left of the panel
    EXPECT_EQ(player.window_flags, 0u);
    draw_glyph_at_grid(4, '*', 1, 1);
    redraw_grid(1, 9);  // inside the panel, outside the level
    EXPECT_EQ(player.window_flags, 0u);
    term_refresh();
    EXPECT_EQ(headless_screen(win), "");
    redraw_grid(1, 2);
    EXPECT_EQ(player.window_flags, window_overhead | window_dungeon);
    draw_glyph_at_grid(4, '*', 1, 3);
    term_refresh();
    EXPECT_EQ(headless_row(win, 2), "             @*");
    EXPECT_EQ(headless_cell_at(win, 14, 2).attr, 4);
}

TEST_F(MapDrawing, TheCursorGoesToAGridOnlyWhenItLiesOnTheTerminal) {
    set_panel(10, 20);
    screen_record* s = win->term.current_plane;
    s->cursor_unusable = 1;
    move_cursor_to_grid(15, 30);
    EXPECT_EQ(s->cursor_x, 23);
    EXPECT_EQ(s->cursor_y, 6);
    EXPECT_EQ(s->cursor_unusable, 0);
    s->cursor_unusable = 1;
    for (const fixture_position p : {fixture_position{8, 30}, {15, 6}, {15, 90}, {40, 30}}) {
        move_cursor_to_grid(p.row, p.col);
        EXPECT_EQ(s->cursor_x, 23);
        EXPECT_EQ(s->cursor_unusable, 1);
    }
}

// Each map column takes two cells: a full-width pair for a text glyph.
TEST_F(MapDrawing, BigTilesDrawEachGridOverTwoCells) {
    ASSERT_TRUE(draw_fixture_level({"####", "#.@#", "####"}));
    remember_all();
    big_tile_mode = 1;
    set_panel(0, 0);
    draw_and_refresh();
    EXPECT_EQ(headless_row(win, 2), std::string(13, ' ') + "＃．＠＃");
    EXPECT_EQ(panel_screen_column(2), 17);
}

// Rows and columns of the map area beyond a small level are blanked.
TEST_F(MapDrawing, TheMapAreaBeyondTheLevelIsBlanked) {
    for (int y = 0; y < 24; ++y) term_put_string_at(0, y, -1, 1, std::string(80, 'x').c_str());
    ASSERT_TRUE(draw_fixture_level({"####", "#.@#", "####"}));
    remember_all();
    set_panel(0, 0);
    draw_and_refresh();
    EXPECT_EQ(headless_row(win, 0), std::string(80, 'x'));
    EXPECT_EQ(headless_row(win, 1), std::string(13, 'x') + "####" + std::string(62, ' ') + "x");
    EXPECT_EQ(headless_row(win, 2), std::string(13, 'x') + "#.@#" + std::string(62, ' ') + "x");
    EXPECT_EQ(headless_row(win, 4), std::string(12, 'x') + std::string(67, ' ') + "x");
    EXPECT_EQ(headless_row(win, 22), std::string(12, 'x') + std::string(67, ' ') + "x");
    EXPECT_EQ(headless_row(win, 23), std::string(80, 'x'));
    // A panel scrolled so the level starts below the first map row.
    set_panel(-2, 0);
    draw_and_refresh();
    EXPECT_EQ(headless_row(win, 3), std::string(13, 'x') + "####" + std::string(62, ' ') + "x");
    EXPECT_EQ(headless_row(win, 1), std::string(12, 'x') + std::string(67, ' ') + "x");
}

// The grids around the player fill the sub-window (an odd size leaves its
// last row and column); outside the level the glyph of feature 0.
TEST_F(MapDrawing, TheOverheadSubWindowCentresThePlayerAndShowsNothingOutsideTheLevel) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#@..#", "#..>#", "#####"}));
    remember_all();
    fixture_feature_glyph(glyphs.features[feature_nothing], '?', 8, 1);
    headless_scope sub(9, 5);
    draw_overhead_subwindow();
    term_refresh();
    EXPECT_EQ(headless_screen(sub), fixture_text({"??#####?", "??#@..#?", "??#..>#?", "??#####?"}));
    EXPECT_EQ(headless_cell_at(sub, 0, 0).attr, 8);
}

// The path from the player: '*' up to the target in slate, past it in dark
// grey, ending on the first remembered wall.
TEST_F(MapDrawing, ThePathStopsAtARememberedWallAndDarkensPastTheTarget) {
    ASSERT_TRUE(draw_fixture_level({"#############", "#@..a.o.....#", "#############"}));
    remember_all();
    set_panel(0, 0);
    put_seen_monster(fixture_grid('o'), 1);
    const fixture_position target = fixture_grid('a');
    draw_target_path(target.row, target.col);
    term_refresh();
    EXPECT_EQ(headless_row(win, 2).substr(13), "#@***********");
    EXPECT_EQ(map_colours(2, 13).substr(14), "swsssDgDDDDDD");
    // A monster in the path colour turns its star white.
    glyphs.races[1].display_attr = 8;
    draw_target_path(target.row, target.col);
    term_refresh();
    EXPECT_EQ(headless_cell_at(win, 13 + 6, 2).attr, 1);
    // Invulnerable: every star white, as is the map beneath.
    player.timed_invuln = 3;
    draw_target_path(target.row, target.col);
    term_refresh();
    EXPECT_EQ(map_colours(2, 13).substr(14), "wwwwwwwwwwwww");
}

TEST_F(MapDrawing, NoPathWithoutDisplayPathOrRange) {
    ASSERT_TRUE(draw_fixture_level({"#######", "#@..a.#", "#######"}));
    remember_all();
    set_panel(0, 0);
    saved_globals kept{projection_range};
    display_path = 0;
    draw_target_path(1, 4);
    display_path = 1;
    projection_range = -1;
    draw_target_path(1, 4);
    term_refresh();
    EXPECT_EQ(headless_screen(win), "");
}

}  // namespace
