/*
 * Checks which part of a level the map area shows and when that part moves. Tests draw an open,
 * remembered level, place the panel with set_panel and the player by coordinates, then call
 * keep_player_in_panel, scroll_panel or a terminal hook and read back the panel bounds. Some go on
 * to refresh the headless terminal and read its cells, which ties map positions to screen
 * positions. Moves go by half a screen, 11 rows or 33 columns on an 80 by 24 terminal, and stop at
 * the level's edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_fixture.h"

namespace {

struct MapPanel : MapTest {
    // An open level, all remembered.
    void make_level(int rows, int columns) {
        ASSERT_TRUE(draw_fixture_level(open_level(rows, columns)));
        remember_all();
    }
    // Changes the coordinates only. The panel and the screen stay as they were until
    // keep_player_in_panel and a redraw are called.
    void put_player(int y, int x) {
        player_row = static_cast<int16_t>(y);
        player_col = static_cast<int16_t>(x);
    }
};

TEST_F(MapPanel, An80By24TerminalShowsFourPanelsOfADungeonLevel) {
    set_panel(11, 33);
    // The map area is the terminal less 2 rows and 14 columns: 24 - 2 = 22 and 80 - 14 = 66.
    EXPECT_EQ(panel_row_count(), 22);
    EXPECT_EQ(panel_column_count(), 66);
    // Bounds are inclusive: 11 + 22 - 1 = 32 and 33 + 66 - 1 = 98.
    EXPECT_EQ(panel_bottom_row, 32);
    EXPECT_EQ(panel_right_column, 98);
    // A shift is what to subtract from a map position to get its screen position. The map starts
    // at screen row 1 and column 13, hence 11 - 1 = 10 and 33 - 13 = 20.
    EXPECT_EQ(panel_row_shift, 10);
    EXPECT_EQ(panel_column_shift, 20);
    // A map column now takes two screen columns. The count follows at once, but the right bound is
    // stored and stays old until it is recomputed.
    big_tile_mode = 1;
    EXPECT_EQ(panel_column_count(), 33);
    recompute_panel_bounds();
    EXPECT_EQ(panel_right_column, 65);
    // One column past the left edge at 33, so 13 + 2 * 1 = 15.
    EXPECT_EQ(panel_screen_column(34), 15);
}

// Where the panel goes for a player at (py, px) on a 44 x 132 level.
TEST_F(MapPanel, ThePanelMovesByHalfScreensWhenThePlayerNearsItsEdge) {
    make_level(44, 132);
    // The panel moves once the player is less than 2 rows or 4 columns from its edge: in a panel
    // of columns 0 to 65, column 62 is 3 away and moves it, 61 is 4 away and does not. The
    // furthest panel starts at row 44 - 22 = 22 and column 132 - 66 = 66. Centring puts the player
    // half a screen in, 20 - 11 = 9 and 40 - 33 = 7, within the same limits.
    struct {
        const char* what;
        int top, left, py, px;
        bool centre;
        int want_top, want_left;
    } cases[] = {
        {"row 20 of a panel from 0", 0, 0, 20, 10, false, 11, 0},
        {"row 1 of a panel from 11", 11, 0, 1, 10, false, 0, 0},
        {"two rows from the bottom: no move", 0, 0, 19, 10, false, 0, 0},
        {"column 62, four from the right", 0, 0, 10, 62, false, 0, 33},
        {"column 61 stays", 0, 0, 10, 61, false, 0, 0},
        {"column 36 of a panel from 33", 0, 33, 10, 36, false, 0, 0},
        {"the bottom edge holds the panel", 11, 0, 40, 10, false, 22, 0},
        {"a jump far away", 0, 0, 43, 131, false, 22, 66},
        {"centred", 0, 0, 20, 40, true, 9, 7},
        {"centred near the corner", 11, 33, 2, 2, true, 0, 0},
        {"centred near the far corner", 0, 0, 43, 131, true, 22, 66},
    };
    for (const auto& c : cases) {
        center_player = c.centre;
        set_panel(c.top, c.left);
        put_player(c.py, c.px);
        // Cleared so that a flag found afterwards was set by this call.
        player.redraw_flags = player.update_flags = player.window_flags = 0;
        keep_player_in_panel();
        EXPECT_EQ(panel_top_row, c.want_top) << c.what;
        EXPECT_EQ(panel_left_column, c.want_left) << c.what;
        EXPECT_EQ(panel_bottom_row, c.want_top + 21) << c.what;
        const bool moved = c.want_top != c.top || c.want_left != c.left;
        EXPECT_EQ((player.redraw_flags & redraw_map_area) != 0, moved) << c.what;
        // Compared whole: a move asks for exactly these two windows, and no move asks for none.
        EXPECT_EQ(player.window_flags, moved ? (window_overhead | window_dungeon) : 0u) << c.what;
    }
}

TEST_F(MapPanel, APanelMoveInterruptsThePlayerUnlessCentring) {
    make_level(44, 132);
    disturb_panel = 1;
    set_panel(0, 0);
    put_player(20, 10);
    running_count = 5;
    keep_player_in_panel();
    EXPECT_EQ(running_count, 0);
    center_player = 1;
    running_count = 5;
    // Row 30 centred gives top row 30 - 11 = 19, so the panel does move here and the run still
    // goes on.
    put_player(30, 10);
    keep_player_in_panel();
    EXPECT_EQ(panel_top_row, 19);
    EXPECT_EQ(running_count, 5);
}

TEST_F(MapPanel, ScrollingStopsAtTheLevelsEdges) {
    make_level(44, 132);
    put_player(5, 5);
    set_panel(22, 0);
    // The arguments count half screens, rows first. The panel is already at its lowest, so nothing
    // moves and the result is false.
    EXPECT_FALSE(scroll_panel(1, 0));
    EXPECT_EQ(panel_top_row, 22);
    EXPECT_FALSE(scroll_panel(0, -1));
    EXPECT_TRUE(scroll_panel(-1, 1));
    EXPECT_EQ(panel_top_row, 11);
    EXPECT_EQ(panel_left_column, 33);
    // Three half screens would give row 44 and column 132; both are cut back to 22 and 66, and it
    // still counts as a move.
    EXPECT_TRUE(scroll_panel(3, 3));
    EXPECT_EQ(panel_top_row, 22);
    EXPECT_EQ(panel_left_column, 66);
    // The map was redrawn for the new panel: the level's bottom-right
    // corner on the screen's last map row and column.
    term_refresh();
    // Map row 43 is on screen row 43 - 22 + 1 = 22, map column 131 on 131 - 66 + 13 = 78.
    EXPECT_EQ(headless_cell_at(win, 78, 22).ch, '#');
    EXPECT_EQ(headless_cell_at(win, 77, 21).ch, '.');
    EXPECT_EQ(player.redraw_flags & redraw_map_area, 0u);
}

// The town on a terminal wider than it: the panel stays at column 0.
TEST_F(MapPanel, ALevelNarrowerThanTheMapAreaKeepsThePanelAtItsLeft) {
    make_level(20, 40);
    put_player(10, 38);
    set_panel(0, 0);
    keep_player_in_panel();
    EXPECT_EQ(panel_left_column, 0);
    EXPECT_FALSE(scroll_panel(0, 1));
    // A panel already past its limit is brought back, not just kept from going further.
    set_panel(0, 30);
    keep_player_in_panel();
    EXPECT_EQ(panel_left_column, 0);
}

// Terminals too small for half a screen: the panel still reaches the player.
TEST_F(MapPanel, ATerminalTooSmallForHalfAScreenNeverHangs) {
    make_level(44, 132);
    // Less 14 columns and 2 rows, these leave 0 by 1, 1 by 2, 2 by 0 and nothing at all. Half of 1
    // is 0 in integers, so stepping by half screens alone would never get to the player.
    for (const auto& size : {std::pair{14, 3}, std::pair{15, 4}, std::pair{16, 2}, std::pair{1, 1}}) {
        headless_scope tiny(size.first, size.second);
        set_panel(0, 0);
        put_player(40, 120);
        keep_player_in_panel();
        EXPECT_GE(panel_top_row, 0);
        EXPECT_LE(panel_top_row, level_height);
        EXPECT_GE(panel_left_column, 0);
        EXPECT_LE(panel_left_column, level_width);
        put_player(1, 1);
        keep_player_in_panel();
        EXPECT_EQ(panel_top_row, 0) << size.first << "x" << size.second;
        EXPECT_EQ(panel_left_column, 0) << size.first << "x" << size.second;
        // The result does not matter here; the call and the drawing after it only have to return.
        scroll_panel(1, 1);
        draw_and_refresh();
    }
}

// Walking east along a row, the map jumps half a screen at column 62.
TEST_F(MapPanel, WalkingToTheEdgeScrollsTheShownMapByHalfAScreen) {
    make_level(44, 132);
    set_panel(0, 0);
    for (int x = 55; x <= 62; ++x) {
        put_player(10, x);
        keep_player_in_panel();
        player.redraw_flags |= redraw_map_area;
        apply_redraw_flags();
        term_refresh();
        // Column 62 is the first one less than 4 from the right edge at 65.
        const int left = x < 62 ? 0 : 33;
        EXPECT_EQ(panel_left_column, left) << x;
        EXPECT_EQ(headless_cell_at(win, x - left + 13, 11).ch, '@') << x;
    }
    // The old position is floor again and the level's right wall is shown.
    EXPECT_EQ(headless_cell_at(win, 13 + 61, 11).ch, '.');
    // From screen column 13 the row shows map columns 33 to 98: 29 floors up to 61, the player at
    // 62, and 36 more floors.
    EXPECT_EQ(headless_row(win, 11).substr(13), std::string(29, '.') + '@' + std::string(36, '.'));
}

TEST_F(MapPanel, TheResizeHookKeepsThePlayerOnTheResizedScreen) {
    make_level(44, 132);
    win->term.resized_hook = main_term_resize_hook;
    put_player(30, 100);
    set_panel(22, 66);
    awaiting_command = 1;
    ASSERT_EQ(headless_resize(win, 40, 12), 0);
    // 10 rows, 26 columns: the panel comes back from the level's far corner
    // by half screens until the player is inside it.
    EXPECT_EQ(panel_top_row, 24);
    // The map area is now 10 by 26, so half screens are 5 and 13. From the far corner, rows go 34,
    // 29, 24, since at 29 the player's row 30 is only 1 from the edge; columns go 106, 93.
    EXPECT_EQ(panel_left_column, 93);
    const int sx = panel_screen_column(100), sy = 30 - panel_row_shift;
    EXPECT_EQ(headless_cell_at(win, sx, sy).ch, '@');
    EXPECT_EQ(win->term.current_plane->cursor_x, sx);
    EXPECT_EQ(win->term.current_plane->cursor_y, sy);

    level_ready = 0;  // nothing to keep without a level
    ASSERT_EQ(headless_resize(win, 80, 24), 0);
    // With 22 rows shown, the limit would be 22, so a top row of 24 shows that the hook left the
    // panel alone.
    EXPECT_EQ(panel_top_row, 24);
}

TEST_F(MapPanel, TheRedrawHookRedrawsTheWholeMainScreen) {
    make_level(44, 132);
    put_player(5, 5);
    set_panel(0, 0);
    draw_and_refresh();
    headless_scope other(20, 5);  // current, as a sub-window's refresh leaves it
    // Emptied so that the entries looked for below come from the hook.
    headless_clear_log(win);
    main_term_redraw_hook();
    // The hook makes the main terminal current and leaves it so.
    EXPECT_EQ(current_term, &win->term);
    EXPECT_NE(headless_log(win, false).find("react"), std::string::npos);
    EXPECT_NE(headless_log(win, false).find("clear"), std::string::npos);
    EXPECT_EQ(headless_cell_at(win, 18, 6).ch, '@');
    EXPECT_EQ(player.window_flags, 0u);  // no sub-window shows anything
}

}  // namespace
