/*
 * Checks the whole level drawn small enough for one terminal, and the command that shows it.
 * draw_reduced_map merges blocks of grids into cells, frames them from column 12 on and returns
 * the player's place within that frame, so a test adds 12 to the column to find the screen
 * position. The tests draw a level, mark it remembered, draw into the main headless terminal or a
 * smaller scoped one, refresh, and compare its rows. The command tests feed keys in advance and
 * read the terminal's log, because the map is gone from the screen by the time the command
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopick/pickup_rules.h"
#include "world/reduced_map.h"
#include "map_fixture.h"
#include "support/saved_pickup_rules.h"

namespace {

struct ReducedMap : MapTest {};

TEST_F(ReducedMap, ADungeonLevelHalvesIntoAnEightyByTwentyFourScreen) {
    ASSERT_TRUE(draw_fixture_level(open_level(44, 132)));
    remember_all();
    player_row = 21;
    player_col = 65;
    int cy = -1, cx = -1;
    // The frame takes 2 rows and 2 columns and the margin 12, leaving 22 by 66 cells for 44 by 132
    // grids: two grids to a cell each way. Row 21 falls in cell 10 and column 65 in cell 32, and
    // the border adds 1 to each.
    draw_reduced_map(&cy, &cx);
    term_refresh();
    EXPECT_EQ(cy, 11);
    EXPECT_EQ(cx, 33);
    EXPECT_EQ(headless_cell_at(win, 12 + cx, cy).ch, '@');
    EXPECT_EQ(headless_row(win, 0), std::string(12, ' ') + '+' + std::string(66, '-') + '+');
    EXPECT_EQ(headless_row(win, 23), std::string(12, ' ') + '+' + std::string(66, '-') + '+');
    // The walls win over the floor they share cells with.
    EXPECT_EQ(headless_row(win, 1), std::string(12, ' ') + '|' + std::string(66, '#') + '|');
    // Level rows 2 and 3 share this line, so only the side walls show here, while the line above
    // also holds the top wall.
    EXPECT_EQ(headless_row(win, 2), std::string(12, ' ') + "|#" + std::string(64, '.') + "#|");
}

// Four grids to a cell: the wall over floor, an object over the wall, a
// monster over objects, the player over a monster; lit and dark floor look
// alike, whatever the light options.
TEST_F(ReducedMap, MergedGridsShowTheOneOfHighestPriority) {
    ASSERT_TRUE(draw_fixture_level({"############",
                                    "#.@oac.....#",
                                    "#..........#",
                                    "#...d......#",
                                    "#..........#",
                                    "#.>........#",
                                    "#..........#",
                                    "############"}));
    remember_all();
    for (const char mark : {'a', 'c', 'd'}) {
        const fixture_position p = fixture_grid(mark);
        // Without the seen mark, remembering the floor alone does not stand for knowing the object
        // on it.
        objects[put_object(p)].marks |= mark_seen;
    }
    put_seen_monster(fixture_grid('o'), 1);
    put_seen_monster(fixture_grid('a'), 2);
    const fixture_position lit = {4, 5};
    cave_rows[lit.row][lit.col].cell_info |= grid_lit_by_player | grid_in_view;
    // 20 - 14 = 6 columns and 6 - 2 = 4 rows, so the 12 by 8 level again merges two by two.
    headless_scope sub(20, 6);  // 4 rows by 6 columns of cells
    int cy, cx;
    draw_reduced_map(&cy, &cx);
    term_refresh();
    // The 'k' cell covers both 'a' and 'c' with the wall above them, and the monster on 'a' wins.
    // The '@' cell also holds the monster on 'o'.
    EXPECT_EQ(headless_screen(sub), fixture_text({"            +------+",
                                                   "            |#@k###|",
                                                   "            |#.|..#|",
                                                   "            |#>...#|",
                                                   "            |######|",
                                                   "            +------+"}));
    EXPECT_EQ(cy, 1);
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(headless_cell_at(sub, 15, 3).attr, 1);  // the lit floor's cell: standard white
}

TEST_F(ReducedMap, BigTilesTakeTwoCellsAndPlaceThePlayerByThem) {
    ASSERT_TRUE(draw_fixture_level({"######", "#.@..#", "######"}));
    remember_all();
    big_tile_mode = 1;
    headless_scope sub(24, 5);  // (24 - 16) / 2 = 4 columns of cells
    int cy, cx;
    draw_reduced_map(&cy, &cx);
    term_refresh();
    EXPECT_EQ(headless_row(sub, 0), std::string(12, ' ') + "＋－－－－＋");
    EXPECT_EQ(headless_row(sub, 2), std::string(12, ' ') + "｜＃＠＃　｜");
    EXPECT_EQ(cy, 2);
    // The player's grid column 2 falls in cell 1; the border makes it 2, and two screen columns to
    // a cell make it 4.
    EXPECT_EQ(cx, 4);
}

// Sub-windows too low or narrow for a map: nothing drawn, nothing divided by 0.
TEST_F(ReducedMap, ATerminalWithNoRoomForTheMapDrawsNothing) {
    ASSERT_TRUE(draw_fixture_level({"####", "#@.#", "####"}));
    remember_all();
    // Widths and heights that leave exactly 0 cells, 14 - 14 and 2 - 2, and one that goes below 0.
    // The position must still be written, as 0 in place of the -1 set before.
    for (const auto& size : {std::pair{14, 10}, std::pair{30, 2}, std::pair{1, 1}}) {
        headless_scope sub(size.first, size.second);
        int cy = -1, cx = -1;
        draw_reduced_map(&cy, &cx);
        term_refresh();
        EXPECT_EQ(headless_screen(sub), "");
        EXPECT_EQ(cy, 0);
        EXPECT_EQ(cx, 0);
    }
    big_tile_mode = 1;
    // One column is left after the wide frame, and (17 - 16) / 2 rounds down to 0 cells.
    headless_scope sub(17, 10);
    int cy, cx;
    draw_reduced_map(&cy, &cx);
    EXPECT_EQ(headless_screen(sub), "");
}

TEST_F(ReducedMap, TheMapCommandShowsTheMapUntilAKeyAndGivesTheScreenBack) {
    ASSERT_TRUE(draw_fixture_level({"####", "#@.#", "####"}));
    remember_all();
    term_put_string_at(0, 5, -1, 1, "before");
    term_refresh();
    // Cleared after the first refresh, so the log holds just what the command itself draws.
    headless_clear_log(win);
    headless_type(win, "x");
    view_whole_map();
    EXPECT_EQ(headless_script_left(win), 0u);
    const std::string log = headless_log(win);
    EXPECT_NE(log.find("text 0,0 c1 \"お待ち下さい..."), std::string::npos);
    EXPECT_NE(log.find("text 0,23 c1 \"            +------何かキーを押すとゲームに戻ります-"), std::string::npos);
    // The player at row 1, column 1 lies in the frame at 2, 2, and the 12 columns of margin make
    // screen column 14.
    EXPECT_NE(log.find("cursor 14,2"), std::string::npos) << log;
    EXPECT_EQ(screen_borrowed, 0);
    term_refresh();
    EXPECT_EQ(headless_screen(win), fixture_text({"", "", "", "", "", "before"}));
}

// With rules loaded, 'M', 'K' and 'N' redraw the map for their actions;
// any other key ends the command.
TEST_F(ReducedMap, WithRulesTheMapCommandTogglesTheRuleDisplay) {
    ASSERT_TRUE(draw_fixture_level({"####", "#@.#", "####"}));
    remember_all();
    saved_pickup_rules rules;
    clear_pickup_rules();
    ASSERT_EQ(add_pickup_rule_line("~がらくた"), 0);
    headless_clear_log(win);
    // Three keys that redraw and a space that ends the command; a key left over would mean that it
    // ended too early.
    headless_type(win, "MKN ");
    view_whole_map();
    clear_pickup_rules();
    EXPECT_EQ(headless_script_left(win), 0u);
    const std::string log = headless_log(win);
    EXPECT_NE(log.find("何かキーを押してください('M':拾う 'N':放置 'K':壊すアイテムを表示)"), std::string::npos);
    // The filter is shared state, so it must be off again once the command ends, even after the
    // last toggle 'N'.
    EXPECT_EQ(map_pickup_filter, 0);
}

}  // namespace
