/*
 * Draws small levels as text, rebuilds the field of view and then the light of the player, a
 * monster or glowing terrain, and compares the grids that carry one cell_info flag with an
 * expected picture. The view has to be rebuilt first, because which grids are lit or remembered
 * depends on what the player has in view. The two light fixtures wrap that order in a helper named
 * lit, so a test can change a radius, a flag or a position and simply ask for the new picture.
 */
#include <gtest/gtest.h>

#include "world/field_of_view.h"
#include "world/grid_lists.h"
#include "world/light_areas.h"
#include "world_fixture.h"

namespace {

// Race flags handed to make_races. The tests set has_lite_1 and has_lite_2 together for a light of
// radius 1 + 2 = 3; self_lite_1 differs from has_lite_1 in that sleep and daylight do not put it
// out.
constexpr uint32_t has_lite_1 = 0x100, self_lite_1 = 0x200, has_lite_2 = 0x400;

// lit can be called repeatedly on one level: it stores the radius, rebuilds view and light, and
// returns the new picture, so a smaller radius must also take away marks set by a larger one.
struct PlayerLight : WorldTest {
    std::string lit(int radius) {
        player.light_radius = static_cast<int16_t>(radius);
        recompute_field_of_view();
        recompute_player_light_area();
        return fixture_mask(grid_lit_by_player);
    }
};

TEST_F(PlayerLight, TheRadiusSpreadsPastOpenGridsOnly) {
    ASSERT_TRUE(draw_fixture_level({"###########",
                                    "#.........#",
                                    "####.######",
                                    "####@......",
                                    "####.######",
                                    "####.######",
                                    "###########"}));
    // Radius 1: the eight neighbours, walls included.
    EXPECT_EQ(lit(1), fixture_text({"           ",
                                    "           ",
                                    "   #.#     ",
                                    "   #@.     ",
                                    "   #.#     ",
                                    "           ",
                                    "           "}));
    // Radius 2: two steps out beyond the open neighbours north, south and
    // east, not through the wall to the west.
    EXPECT_EQ(lit(2), fixture_text({"           ",
                                    "   ...     ",
                                    "   #.##    ",
                                    "   #@..    ",
                                    "   #.##    ",
                                    "   #.#     ",
                                    "           "}));
    // Radius 3 adds the grids in view within the radius (the larger axis
    // difference plus half the smaller).
    EXPECT_EQ(lit(3), fixture_text({"   ###     ",
                                    "   ...     ",
                                    "   #.###   ",
                                    "   #@...   ",
                                    "   #.###   ",
                                    "   #.#     ",
                                    "   ###     "}));
    // Three rebuilds must leave nothing behind: temp_count is back at zero and no grid still
    // carries grid_marked.
    EXPECT_EQ(temp_count, 0);
    EXPECT_EQ(fixture_mask(grid_marked), fixture_mask(0));
}

TEST_F(PlayerLight, NoLightTakesTheLightOffAndALargeOneIsCapped) {
    // The level is open and large enough that neither radius 14 nor 20 reaches its edge, so
    // nothing cuts the light short and the count is at its highest.
    std::vector<std::string> rows(66, std::string(198, '.'));
    rows[33][99] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    lit(14);
    // 581 is the number of grids whose larger axis difference plus half the smaller, rounded down,
    // is at most 14: 29 in the player's own row and 276 on either side of it. Radius 20 gives the
    // same count, so the cap is 14.
    EXPECT_EQ(player_light_count, 581);  // the most the list must hold
    lit(20);
    EXPECT_EQ(player_light_count, 581);
    // Radius 0 has to empty the list and also clear the flag on the grids that were in it.
    lit(0);
    EXPECT_EQ(player_light_count, 0);
    EXPECT_EQ(fixture_mask(grid_lit_by_player), fixture_mask(0));
}

// The walls a light reaches are remembered; floor only with view_torch_grids.
TEST_F(PlayerLight, LitWallsAreRemembered) {
    // The setting is tried off first. That pass ends with no floor remembered, so the floor in the
    // second picture can only come from view_torch_grids.
    for (uint8_t torch : {0, 1}) {
        ASSERT_TRUE(draw_fixture_level({"#####",
                                        "#.@.#",
                                        "#####"}));
        view_torch_grids = torch;
        lit(1);
        EXPECT_EQ(fixture_mask(grid_memorised),
                  torch ? fixture_text({" ### ", " .@. ", " ### "}) : fixture_text({" ### ", "     ", " ### "}));
    }
}

// lit takes no radius here, since the strength comes from the race flags. make_races therefore
// runs before the monster is placed and lit is called.
struct MonsterLight : WorldTest {
    std::string lit() {
        recompute_field_of_view();
        recompute_monster_light_area();
        return fixture_mask(grid_lit_by_monster);
    }
};

TEST_F(MonsterLight, CarriedLightIsOutAsleepAndInTheTownByDay) {
    ASSERT_TRUE(draw_fixture_level({"#######",
                                    "#.....#",
                                    "#.@.a.#",
                                    "#.....#",
                                    "#######"}));
    const std::string one_around_a = fixture_text({"       ", "   ... ", "   .a. ", "   ... ", "       "});
    // Depth 0 is the town, where the turn decides between day (10) and night (60000). At depth 1
    // the turn plays no part in these cases.
    struct { uint32_t flags; int16_t sleep; int depth; uint32_t turn; bool lit; } cases[] = {
        {has_lite_1, 0, 1, 0, true},
        {has_lite_1, 5, 1, 0, false},      // asleep
        {has_lite_1, 0, 0, 10, false},     // the town by day
        {has_lite_1, 0, 0, 60000, true},   // the town by night
        {self_lite_1, 5, 0, 10, true},     // shines itself, asleep and by day
        {0, 0, 1, 0, false},
    };
    for (const auto& c : cases) {
        make_races(c.flags);
        // Starts each case with an empty monster list, so the sleep counter passed below belongs
        // to the one monster present.
        monsters.clear();
        put_monster(fixture_grid('a'), 1, c.sleep);
        current_depth = static_cast<int16_t>(c.depth);
        game_turn = c.turn;
        EXPECT_EQ(lit(), c.lit ? one_around_a : fixture_mask(0)) << c.flags << " " << c.sleep << " " << c.depth;
    }
}

// The view reaches 20 grids and the brightest light 3, so a monster 23 grids
// away may light grids in view; the monster's own stored distance decides.
TEST_F(MonsterLight, ReachesTwentyThreeGridsAndNoFurther) {
    ASSERT_TRUE(draw_fixture_level({"###########################",
                                    "#@......................a.#",
                                    "###########################"}));
    make_races(has_lite_1 | has_lite_2);
    const int m = put_monster(fixture_grid('a'), 1);
    ASSERT_EQ(monsters[m].distance, 23);
    // The monster itself is out of view, so it lights no walls.
    EXPECT_EQ(lit(), fixture_text({"                           ",
                                   "                     .     ",
                                   "                           "}));
    // Just the stored number changes. The monster still stands at column 24, yet its light goes
    // out, which shows that the distance is read from the record and not worked out from the
    // positions.
    monsters[m].distance = 24;
    EXPECT_EQ(lit(), fixture_mask(0));
}

TEST_F(MonsterLight, RadiusThreeSpreadsThroughOpenGrids) {
    // The light's edge follows the same measure as the player's. From a at (4,5), grid (7,6) is 3
    // down and 1 across, 3 + 0 = 3, and is lit; (7,7) is 3 + 1 = 4 and stays dark.
    ASSERT_TRUE(draw_fixture_level({"###########",
                                    "#.........#",
                                    "#.........#",
                                    "#....#....#",
                                    "#...#a....#",
                                    "#.........#",
                                    "#.........#",
                                    "#@........#",
                                    "###########"}));
    make_races(has_lite_1 | has_lite_2);
    put_monster(fixture_grid('a'), 1);
    // Nothing north past the pillar, nothing west past the wall, and
    // nothing the pillars hide from the player.
    EXPECT_EQ(lit(), fixture_text({"           ",
                                   "           ",
                                   "   .       ",
                                   "    .  ..  ",
                                   "    #a...  ",
                                   "    .....  ",
                                   "   .....   ",
                                   "    ...    ",
                                   "           "}));
}

// A corridor's wall seen from the room below is lit on its far side: only
// the wall grid on the line from the monster to the player counts as lit.
TEST_F(MonsterLight, AWallFacingAwayFromThePlayerStaysDark) {
    ASSERT_TRUE(draw_fixture_level({"#############",
                                    "#.....a.....#",
                                    "#####.#######",
                                    "#...........#",
                                    "#...........#",
                                    "#...........#",
                                    "#.@.........#",
                                    "#############"}));
    make_races(has_lite_1);
    put_monster(fixture_grid('a'), 1);
    EXPECT_EQ(lit(), fixture_text({"      ##     ",
                                   "      a      ",
                                   "     .#      ",
                                   "             ",
                                   "             ",
                                   "             ",
                                   "             ",
                                   "             "}));
    // Row 2, column 7 touches the monster's grid and is in view, so its absence from the picture
    // above comes from the facing rule and not from the player being unable to see it.
    EXPECT_TRUE(cave_rows[2][7].cell_info & grid_in_view);
    // The three lit walls are remembered, while the two lit floor grids, the monster's own and the
    // gap at (2,5), are not.
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"      ##     ",
                                                          "             ",
                                                          "      #      ",
                                                          "             ",
                                                          "             ",
                                                          "             ",
                                                          "             ",
                                                          "             "}));
}

// A monster out of view lights the floor around it that is in view, never a wall.
TEST_F(MonsterLight, AnUnseenMonsterLightsNoWalls) {
    ASSERT_TRUE(draw_fixture_level({"#########",
                                    "#@......#",
                                    "######.##",
                                    "######a##",
                                    "#########"}));
    make_races(has_lite_1);
    put_monster(fixture_grid('a'), 1);
    // The gap at (2,6) is the one open neighbour of the monster at (3,6). The monster's own grid
    // stays unlit because it is out of view.
    EXPECT_EQ(lit(), fixture_text({"         ", "         ", "      .  ", "         ", "         "}));
}

TEST_F(MonsterLight, TheLightFollowsTheMonster) {
    ASSERT_TRUE(draw_fixture_level({"##########",
                                    "#@...a..b#",
                                    "##########"}));
    make_races(self_lite_1);
    const int m = put_monster(fixture_grid('a'), 1);
    lit();
    // Moves the monster by hand, which takes three writes: its column, the old grid's cell_monster
    // and the new grid's. Its stored distance is left as it was; that does no harm here, since the
    // true distances, 4 before and 7 after, are both well within 23.
    monsters[m].column = 8;
    cave_rows[1][5].cell_monster = 0;
    cave_rows[1][8].cell_monster = static_cast<int16_t>(m);
    // No mark is left around column 5, so the second rebuild removed the first one's light before
    // adding its own.
    EXPECT_EQ(lit(), fixture_text({"       ###", "       .b#", "       ###"}));
    EXPECT_EQ(fixture_mask(grid_marked), fixture_mask(0));
    EXPECT_EQ(temp_count, 0);
    // Drops the light without computing a new one: the list and the flags must be cleared
    // together.
    clear_monster_lit_marks();
    EXPECT_EQ(monster_light_count, 0);
    EXPECT_EQ(fixture_mask(grid_lit_by_monster), fixture_mask(0));
}

struct GlowingTerrain : WorldTest {};

TEST_F(GlowingTerrain, GlowsOnItsNeighboursUpToTheBorder) {
    ASSERT_TRUE(draw_fixture_level({"######",
                                    "#~...#",
                                    "#..@.#",
                                    "######"}));
    // Takes the glow off the terrain grid itself, so that its glow in the picture below has to
    // come from light_around_glowing_terrain.
    cave_rows[1][1].cell_info &= static_cast<uint16_t>(~grid_glowing);
    recompute_field_of_view();
    // The object lies diagonally next to the terrain, on a grid about to be lit and in the
    // player's view, which is why it ends up marked as seen.
    const int object = put_object({2, 2});
    light_around_glowing_terrain();
    EXPECT_EQ(fixture_mask(grid_glowing), fixture_text({"###   ", "#~.   ", "#..   ", "      "}));
    // Those the player sees are remembered, with their objects seen.
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"###   ", "#~.   ", "#..   ", "      "}));
    EXPECT_TRUE(objects[object].marks & mark_seen);
}

}  // namespace
