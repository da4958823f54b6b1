// The shipped glyphs on the map: after a full start-up over lib/ and the
// play session's reset of the visuals, a level drawn by the map drawer shows
// the player, and lit, standard and dark floor apart, unknown grids blank
// and unknown grids with undetected traps marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "foundation/options.h"
#include "lib/started_lib.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_drawing.h"
#include "world/map_panel.h"

namespace {

// The display glyphs of the tables, put back when the test ends.
template <class Record>
struct kept_table {
    Record* records;
    std::vector<Record> copy;
    kept_table(Record* r, int count) : records(r), copy(r, r + count) {}
    ~kept_table() { std::copy(copy.begin(), copy.end(), records); }
};

TEST(shipped_map, TheFeaturesTheMapNamesAreDrawnApart) {
    started_lib& lib = started_lib::get();
    ASSERT_FALSE(lib.lib.empty());
    saved_globals kept{player, level_height, level_width, player_row, player_col, panel_top_row, panel_left_column,
                       panel_bottom_row, panel_right_column, panel_row_shift, panel_column_shift, view_unsafe_grids};
    kept_table<feature_info> features(feature_info_array, feature_info_count);
    kept_table<race_info> races(race_info_array, race_info_count);
    kept_table<kind_info> kinds(kind_info_array, kind_info_count);
    restore_default_visuals();

    player = player_record{};
    term_make_current(&lib.screen->w->term);
    ASSERT_TRUE(draw_fixture_level({"######", "#,,@.#", "######"}));
    for (int x = 0; x < level_width; ++x) {
        cave_rows[0][x].cell_info |= grid_memorised;
        cave_rows[1][x].cell_info |= grid_memorised;
    }
    cave_rows[1][2].cell_info |= grid_lit_by_player | grid_in_view;
    cave_rows[1][1].cell_info |= grid_in_view;
    cave_rows[2][1].cell_info |= grid_trap_undetected;
    view_unsafe_grids = 1;
    panel_top_row = panel_left_column = 0;
    recompute_panel_bounds();
    redraw_map();
    term_refresh();

    const auto cell = [&](int y, int x) { return headless_cell_at(*lib.screen, 13 + x, 1 + y); };
    EXPECT_EQ(cell(1, 3).ch, '@');
    const headless_cell lit = cell(1, 2), standard = cell(1, 1), dark = cell(1, 4);
    EXPECT_NE(standard.ch, ' ');
    EXPECT_EQ(lit.ch, standard.ch);
    EXPECT_EQ(dark.ch, standard.ch);
    EXPECT_NE(lit.attr, standard.attr);
    EXPECT_NE(dark.attr, standard.attr);
    EXPECT_NE(cell(0, 0).ch, ' ');  // a remembered wall
    EXPECT_EQ(cell(2, 2).ch, ' ');  // unknown
    EXPECT_NE(cell(2, 1).ch, ' ');  // unknown, traps not yet detected
}

}  // namespace
