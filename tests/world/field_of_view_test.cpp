/*
 * Checks what the player sees, what is lit by the player or by monsters, and what is remembered as
 * a result. A test draws a level as text, runs the recomputations and usually compares pictures:
 * fixture_mask shows the level with blanks wherever a grid lacks the given flags. Where both are
 * recomputed, the view comes before the light. Tests move the player by writing player_row and
 * player_col, after which the view stays stale until it is recomputed. Memory outlives the view,
 * so a second picture in the same test also holds what earlier steps remembered.
 */
#include <gtest/gtest.h>

#include "world/field_of_view.h"
#include "world/grid_lists.h"
#include "world/light_areas.h"
#include "world/noise_flow.h"
#include "world/map_reveal.h"
#include "world_fixture.h"

namespace {

struct View : WorldTest {};

TEST_F(View, ALitRoomIsSeenAndRememberedExceptBehindItsPillar) {
    // In these drawings a comma is lit room floor and a dot is dark floor; & is the player on lit
    // floor and @ the player on dark floor.
    ASSERT_TRUE(draw_fixture_level({"#################",
                                    "#,,,,,,,,,#######",
                                    "#,,,,,,,,,#######",
                                    "#,,,,#,,,,#######",
                                    "#,,,,,,,,,#######",
                                    "#,,,,&,,,,'.....#",
                                    "#,,,,,,,,,###.###",
                                    "###########......"}));
    recompute_field_of_view();
    // The pillar stands two rows above the player and is itself in view. Its shadow widens with
    // distance: one grid is lost in the row behind it, then three in each of the two rows beyond.
    EXPECT_EQ(fixture_mask(grid_in_view), fixture_text({"####   ####      ",
                                                        "#,,,   ,,,#      ",
                                                        "#,,,, ,,,,#      ",
                                                        "#,,,,#,,,,#      ",
                                                        "#,,,,,,,,,#######",
                                                        "#,,,,&,,,,'.....#",
                                                        "#,,,,,,,,,###.###",
                                                        "###########      "}));
    // The dark corridor beyond the door is in view but not seen.
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"####   ####      ",
                                                          "#,,,   ,,,#      ",
                                                          "#,,,, ,,,,#      ",
                                                          "#,,,,#,,,,#      ",
                                                          "#,,,,,,,,,#      ",
                                                          "#,,,,&,,,,       ",
                                                          "#,,,,,,,,,#      ",
                                                          "###########      "}));
    // The recomputation has to hand back its working list empty and its temporary marks cleared.
    // fixture_mask(0) is the all-blank picture, so the next check demands that no grid still
    // carries either mark.
    EXPECT_EQ(temp_count, 0);
    EXPECT_EQ(fixture_mask(grid_marked | grid_view_seen), fixture_mask(0));
}

TEST_F(View, ADarkCorridorIsRememberedOnlyWhereTheLightFalls) {
    ASSERT_TRUE(draw_fixture_level({"##########",
                                    "#.........",
                                    "#.####.###",
                                    "#.####.###",
                                    "#@####.###",
                                    "#.####.###",
                                    "#.........",
                                    "##########"}));
    recompute_field_of_view();
    // The view does not depend on light: the dark corridor is in view up to both corners, with one
    // grid visible around each bend.
    EXPECT_EQ(fixture_mask(grid_in_view), fixture_text({"####      ",
                                                        "#..       ",
                                                        "#.#       ",
                                                        "#.#       ",
                                                        "#@#       ",
                                                        "#.#       ",
                                                        "#..       ",
                                                        "####      "}));
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_mask(0));  // nothing: the corridor is dark

    // A torch of radius 2 lights two grids up and down the corridor; its walls
    // are remembered, its floor only with view_torch_grids.
    player.light_radius = 2;
    // The player has not moved, so the view computed above still holds and only the light needs
    // recomputing.
    recompute_player_light_area();
    // The player is in row 4, so radius 2 reaches rows 2 to 6. Row 1 is three grids away and stays
    // dark, while at the lower bend the light also takes in one grid to the side.
    EXPECT_EQ(fixture_mask(grid_lit_by_player), fixture_text({"          ",
                                                              "          ",
                                                              "#.#       ",
                                                              "#.#       ",
                                                              "#@#       ",
                                                              "#.#       ",
                                                              "#..       ",
                                                              "          "}));
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"          ",
                                                          "          ",
                                                          "# #       ",
                                                          "# #       ",
                                                          "# #       ",
                                                          "# #       ",
                                                          "#         ",
                                                          "          "}));
    // Grids that stay lit are not looked at again: after a step north with
    // view_torch_grids on, only the newly lit floor is remembered.
    view_torch_grids = 1;
    // From row 3 the light reaches rows 1 to 5, so row 1 is newly lit and its two floor grids are
    // remembered. The floor in rows 2 to 5 was lit before and stays unremembered, even with the
    // option now on. The wall in row 6 has dropped out of the light but keeps its memory.
    player_row = 3;
    recompute_field_of_view();
    recompute_player_light_area();
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"          ",
                                                          "#..       ",
                                                          "# #       ",
                                                          "# #       ",
                                                          "# #       ",
                                                          "# #       ",
                                                          "#         ",
                                                          "          "}));
}

TEST_F(View, APillarCastsAShadowAcrossAnOpenRoom) {
    ASSERT_TRUE(draw_fixture_level({"%%%%%%%%%%%%%%%",
                                    "%.............%",
                                    "%.............%",
                                    "%.............%",
                                    "%......#......%",
                                    "%.............%",
                                    "%......@......%",
                                    "%.............%",
                                    "%%%%%%%%%%%%%%%"}));
    recompute_field_of_view();
    // The same shadow as in the lit room, one grid and then three, though the floor here is dark.
    // The walls at the sides are in view as well, and only the stretch of the top wall inside the
    // shadow is missing.
    EXPECT_EQ(fixture_mask(grid_in_view), fixture_text({"%%%%%%   %%%%%%",
                                                        "%.....   .....%",
                                                        "%.....   .....%",
                                                        "%...... ......%",
                                                        "%......#......%",
                                                        "%.............%",
                                                        "%......@......%",
                                                        "%.............%",
                                                        "%%%%%%%%%%%%%%%"}));
}

// Grids that stay in view are neither remembered again nor redrawn; only
// grids that come into view are.
TEST_F(View, OnlyGridsNewToTheViewAreRemembered) {
    ASSERT_TRUE(draw_fixture_level({"#######",
                                    "#,,A,,#",
                                    "#,,&,,#",
                                    "#######",
                                    "#,,B,,#",
                                    "#######"}));
    const fixture_position a = fixture_grid('A');
    const int object = put_object(a);
    recompute_field_of_view();
    ASSERT_TRUE(cave_rows[a.row][a.col].cell_info & grid_memorised);
    ASSERT_TRUE(objects[object].marks & mark_seen);

    // Memory and mark are wiped by hand while the grid stays in view. If the recomputation handled
    // grids already in view again, both would come back at once.
    cave_rows[a.row][a.col].cell_info &= static_cast<uint16_t>(~grid_memorised);
    objects[object].marks = 0;
    recompute_field_of_view();
    EXPECT_FALSE(cave_rows[a.row][a.col].cell_info & grid_memorised);
    EXPECT_FALSE(objects[object].marks & mark_seen);

    // Out of view (the player behind the wall) and back again.
    const fixture_position b = fixture_grid('B');
    // Only the row changes, since A, & and B share a column. The wall row between them cuts off
    // the upper room.
    player_row = static_cast<int16_t>(b.row);
    recompute_field_of_view();
    EXPECT_FALSE(cave_rows[a.row][a.col].cell_info & grid_in_view);
    // Back to the row of &, so the grid comes into view anew and both the memory and the object's
    // mark must return.
    player_row = 2;
    recompute_field_of_view();
    EXPECT_TRUE(cave_rows[a.row][a.col].cell_info & grid_memorised);
    EXPECT_TRUE(objects[object].marks & mark_seen);
}

TEST_F(View, TheWholeViewAndTheSurfaceView) {
    // Open floor without any wall, with the player near the middle, so that neither walls nor the
    // level's edge shorten the view.
    std::vector<std::string> rows(66, std::string(198, '.'));
    rows[33][99] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    // Gives the farthest step in a direction that is in view, or 0 if there is none. Going up to
    // 29 steps looks past the expected limit of 20 yet stays on the level: from row 33 it spans
    // rows 4 to 62.
    auto reach = [](int dy, int dx) {
        int far = 0;
        for (int d = 1; d < 30; ++d)
            if (cave_rows[33 + dy * d][99 + dx * d].cell_info & grid_in_view) far = d;
        return far;
    };
    recompute_field_of_view();
    EXPECT_EQ(view_count, 1149);  // the most a view can hold
    EXPECT_EQ(reach(0, 1), 20);
    EXPECT_EQ(reach(-1, 0), 20);
    EXPECT_EQ(reach(1, 1), 13);

    // The reduced view applies on the surface only.
    view_reduce_view = 1;
    recompute_field_of_view();
    // Still the full count, because the level drawn here is not on the surface; the option takes
    // effect only once current_depth is 0.
    EXPECT_EQ(view_count, 1149);
    current_depth = 0;
    recompute_field_of_view();
    EXPECT_EQ(reach(0, -1), 10);
    EXPECT_EQ(reach(1, 0), 10);
    EXPECT_EQ(reach(-1, 1), 6);
    // Halving the reach leaves about a quarter of the area, and 1149 / 4 is about 287, so 400 is a
    // loose upper bound.
    EXPECT_LT(view_count, 400);
}

TEST_F(View, ForgettingTheViewEmptiesIt) {
    ASSERT_TRUE(draw_fixture_level({"#####",
                                    "#,&,#",
                                    "#####"}));
    recompute_field_of_view();
    // The whole level of 3 by 5 grids, walls included.
    ASSERT_EQ(view_count, 15);
    clear_view_and_redraw();
    EXPECT_EQ(view_count, 0);
    EXPECT_EQ(fixture_mask(grid_in_view), fixture_text({"     ", "     ", "     "}));
    // Only the view is dropped; what was remembered while it was in view stays.
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"#####", "#,&,#", "#####"}));
}

// A quest map may be drawn without a wall border: the view, the lights, the
// flow and the reveals keep to the level all the same.
TEST_F(View, ALevelWithoutABorderIsNeverLeft) {
    ASSERT_TRUE(draw_fixture_level({"@.........a",
                                    "...........",
                                    "..........."}));
    player.light_radius = 5;
    make_races(0x300);  // HAS_LITE_1 | SELF_LITE_1
    put_monster(fixture_grid('a'), 1);
    // Two opposite corners and the centre, so that view, light and flow run up against every edge
    // of the level.
    for (fixture_position at : {fixture_position{0, 0}, fixture_position{2, 10}, fixture_position{1, 5}}) {
        player_row = static_cast<int16_t>(at.row);
        player_col = static_cast<int16_t>(at.col);
        recompute_field_of_view();
        recompute_player_light_area();
        recompute_monster_light_area();
        recompute_flow_costs();
        // All 3 * 11 grids and nothing more: a larger count would mean that grids outside the
        // level had been taken in.
        EXPECT_EQ(view_count, 33) << at.row << "," << at.col;
        // The top right corner must carry the stamp of the latest flow, which shows that the flow
        // crossed the level, ten columns from the first position.
        EXPECT_EQ(cave_rows[0][10].flow_stamp, flow_generation);
    }
    // A radius far larger than the level, so the reveal has to be cut off at all four edges.
    reveal_map_around_player(30);
    reveal_whole_level(0, true);
    // The monster in the corner lights its own grid and the three neighbours that exist.
    EXPECT_EQ(fixture_mask(grid_lit_by_monster), fixture_text({"         .a",
                                                               "         ..",
                                                               "           "}));
}

}  // namespace
