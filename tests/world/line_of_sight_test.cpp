/*
 * Exercises the geometry that sight and projections rest on: distance, lines of sight between two
 * grids, what the player sees, stepping a line past its end, projection paths and random picks
 * near a centre. Most tests draw a level as text and look up letters for the end points, while
 * distance and line stepping work on bare coordinates. The random picks tie the parts together, as
 * a picked grid must satisfy both the distance and the sight functions. Positions are given row
 * first, then column.
 */
#include <gtest/gtest.h>

#include "effects/projection_path.h"
#include "foundation/random.h"
#include "monsters/monster_record.h"
#include "world/line_of_sight.h"
#include "world_fixture.h"

namespace {

TEST(GridDistance, RefinesTheQuickEstimateTowardsTheTrueLength) {
    // (dy, dx): distance, and the quick estimate where the two differ.
    struct { int dy, dx, distance; } cases[] = {
        {0, 0, 0},  {12, 0, 12}, {0, 7, 7},   {1, 1, 1},   {2, 1, 2},   {2, 2, 3},   {3, 4, 5},
        {5, 5, 7},  {10, 10, 15}, {20, 3, 21}, {12, 12, 17}, {14, 14, 20}, {20, 20, 29}, {65, 197, 208},
    };
    for (const auto& c : cases) {
        // The estimate is the larger difference plus half the smaller. For (12, 12) that is 12 + 6
        // = 18, while the true length is about 16.97 and the refined result 17.
        EXPECT_EQ(grid_distance(10, 10, 10 + c.dy, 10 + c.dx), c.distance) << c.dy << "," << c.dx;
        // Swapping the ends and mirroring the columns must not change the distance.
        EXPECT_EQ(grid_distance(10 + c.dy, 10 - c.dx, 10, 10), c.distance) << "reversed " << c.dy << "," << c.dx;
    }
    // The large diagonals are where the refinement parts from the estimate.
    EXPECT_EQ(approximate_distance(12, 12), 18);
    // The sign of a difference is ignored: 20 + 10 = 30.
    EXPECT_EQ(approximate_distance(20, -20), 30);
}

// Within one grid of the true length, from above.
TEST(GridDistance, StaysFiniteFarOffTheLevel) {
    // The true length is exactly 50000. The squares add up to 2,500,000,000, more than a signed
    // 32-bit integer holds, so the result has to be reached without overflowing one.
    EXPECT_EQ(grid_distance(0, 0, 30000, 40000), 50001);
}

struct Sight : WorldTest {
    struct sight_case {
        char from, to;
        bool seen;
    };
    // The level stays in place after the call, so a test can go on to ask about bare coordinates
    // on the same map.
    void check(std::initializer_list<std::string_view> level, std::initializer_list<sight_case> cases) {
        ASSERT_TRUE(draw_fixture_level(level));
        for (const auto& c : cases) {
            const fixture_position a = fixture_grid(c.from), b = fixture_grid(c.to);
            EXPECT_EQ(grids_in_sight(a.row, a.col, b.row, b.col), c.seen) << c.from << " -> " << c.to;
        }
    }
};

TEST_F(Sight, StraightLinesStopAtWallsBetweenButNotAtTheEnds) {
    check({"#######",
           "#a.#.b#",
           "#c.#..#",
           "#d....#",
           "#######"},
          {{'a', 'b', false}, {'b', 'a', false}, {'a', 'a', true}, {'a', 'c', true}, {'a', 'd', true},
           {'c', 'b', false}, {'d', 'b', false}});  // d -> b runs through the middle of the wall
    // A wall at the end of the line, and two adjacent walls.
    EXPECT_TRUE(grids_in_sight(1, 1, 1, 3));
    // Neighbours have no grid between them that could block the line. (0,0) and (1,1) see each
    // other although both grids beside that diagonal are walls.
    EXPECT_TRUE(grids_in_sight(0, 1, 0, 2));
    EXPECT_TRUE(grids_in_sight(0, 0, 1, 1));
}

TEST_F(Sight, AKnightsMoveLooksPastTheNearColumn) {
    // For two rows and one column the deciding grid is the middle one in the starting end's own
    // column: (1,0) from a, which is open, but (1,1) from b, which is wall. Sight is therefore not
    // symmetric, and the order of the arguments matters.
    check({"a#",
           ".#",
           ".b"},
          {{'a', 'b', true}, {'b', 'a', false}});  // from b the near column is the wall
    // With the near column walled the line is blocked, though the other side is open.
    check({"a.",
           "#.",
           ".b"},
          {{'a', 'b', false}});
}

TEST_F(Sight, AnExactDiagonalTestsOnlyTheDiagonal) {
    // Everything off the diagonal is wall, so a single look beside the line would block it.
    check({"a####",
           "#.###",
           "##.##",
           "###.#",
           "####b"},
          {{'a', 'b', true}, {'b', 'a', true}});
    check({"a##",
           "###",
           "##b"},
          {{'a', 'b', false}});
}

TEST_F(Sight, SlopesPassCornersButNotPillars) {
    // From a at (0,0) to b at (2,5) the line drops 0.4 of a row per column. At column 2 it is 0.8
    // down, nearest to row 1, where the pillar stands. The line from c stays between rows 3 and 2
    // and misses it.
    check({"a.....",
           "..#...",
           ".....b",
           "c....."},
          {{'a', 'b', false}, {'b', 'a', false}, {'c', 'b', true}});
    // The same slope without the pillar is open in both directions.
    check({"a.....",
           "......",
           ".....b"},
          {{'a', 'b', true}, {'b', 'a', true}});
}

struct PlayerSight : WorldTest {};

TEST_F(PlayerSight, LightViewAndBlindness) {
    ASSERT_TRUE(draw_fixture_level({"#####",
                                    "#a@b#",
                                    "#####"}));
    grid_cell& a = cave_rows[1][1];
    // grid_lit_by_player is enough by itself. Otherwise the grid must be in view and also have
    // light, from its own glow or from a monster. Blindness overrides both.
    struct { uint16_t info; int16_t blind; bool seen; } cases[] = {
        {grid_lit_by_player, 0, true},
        {grid_lit_by_player, 3, false},
        {grid_in_view | grid_glowing, 0, true},
        {grid_in_view | grid_lit_by_monster, 0, true},
        {grid_in_view, 0, false},
        {grid_glowing, 0, false},
        {grid_in_view | grid_glowing, 1, false},
    };
    for (const auto& c : cases) {
        // Overwrites the whole flag word, so nothing from drawing the level or from the previous
        // case remains.
        a.cell_info = c.info;
        player.timed_blind = c.blind;
        EXPECT_EQ(player_sees_grid(1, 1), c.seen) << c.info << " blind " << c.blind;
    }
}

// A wall is seen from its lit side: the grid one step towards the player.
TEST_F(PlayerSight, AWallNeedsALitGridOnThePlayersSide) {
    ASSERT_TRUE(draw_fixture_level({"#######",
                                    "#..@..#",
                                    "#######"}));
    grid_cell& wall = cave_rows[0][1];
    wall.cell_info = grid_in_view | grid_glowing;
    // The player is at (1,3), so the step from the wall at (0,1) leads to (1,2), which is still
    // dark. The wall's own glow does not count for it.
    EXPECT_FALSE(player_sees_grid(0, 1));
    cave_rows[1][2].cell_info |= grid_glowing;  // one step towards the player
    EXPECT_TRUE(player_sees_grid(0, 1));
    cave_rows[1][2].cell_info = grid_lit_by_monster;
    EXPECT_TRUE(player_sees_grid(0, 1));
    wall.cell_info = grid_lit_by_player;
    // With the player's light on the wall itself, the neighbour is not needed: it is dark again
    // and the wall is still seen.
    cave_rows[1][2].cell_info = 0;
    EXPECT_TRUE(player_sees_grid(0, 1));
}

TEST_F(PlayerSight, TheDarkGridUnderThePlayer) {
    ASSERT_TRUE(draw_fixture_level({"#@,#"}));
    EXPECT_TRUE(player_grid_unlit());
    cave_rows[0][1].cell_info |= grid_in_view | grid_glowing;
    EXPECT_FALSE(player_grid_unlit());
    // The grid still glows; being blind alone makes it count as unlit.
    player.timed_blind = 5;
    EXPECT_TRUE(player_grid_unlit());
}

TEST(ExtendLine, StepsOnPastTheEndOfTheLine) {
    // The first two rows chain, the second starting where the first ended. The line moves half a
    // column per row: at row 5 it is at 2.5 and stays in column 2, at row 6 it reaches 3.
    struct { int y1, x1, y2, x2, y, x, next_y, next_x; } cases[] = {
        {0, 0, 4, 2, 4, 2, 5, 2},        // past the target, mostly vertical
        {0, 0, 4, 2, 5, 2, 6, 3},
        {0, 0, 0, 3, 0, 3, 0, 4},        // along a row
        {10, 10, 7, 10, 7, 10, 6, 10},   // upwards
        {10, 10, 8, 4, 8, 4, 8, 3},      // up and left, mostly horizontal
        {10, 10, 8, 4, 8, 3, 7, 2},
        {5, 5, 5, 5, 5, 5, 5, 5},        // no line: nothing moves
    };
    for (const auto& c : cases) {
        int y = c.y, x = c.x;
        // Moves the point in place but takes the direction from the original ends, so those stay
        // the same on repeated steps while the point advances.
        extend_line_point(&y, &x, c.y1, c.x1, c.y2, c.x2);
        EXPECT_EQ(y, c.next_y) << c.y1 << "," << c.x1 << " -> " << c.y2 << "," << c.x2;
        EXPECT_EQ(x, c.next_x) << c.y1 << "," << c.x1 << " -> " << c.y2 << "," << c.x2;
    }
}

struct Projection : WorldTest {
    // Lists the grids in the order the path visits them. The starting grid is not part of a path,
    // so a path to the start itself gives an empty text.
    std::string path_text(int y1, int x1, int y2, int x2, int range, uint32_t flags) {
        path_grid path[projection_path_capacity];
        const int n = trace_projection_path(path, range, y1, x1, y2, x2, flags);
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "(" + std::to_string(path[i].row) + "," + std::to_string(path[i].column) + ")";
        return text;
    }
};

TEST_F(Projection, PathsStopAtTheTargetAWallAMonsterTheRangeOrTheEdge) {
    ASSERT_TRUE(draw_fixture_level({"##########",
                                    "#a..b..#.#",
                                    "#........#",
                                    "#...c....#",
                                    "##########"}));
    // Range 18 is long enough here for another rule to end the path, except in the row with range
    // 2. In the slope from (1,1) to (3,7) the line drops a third of a row per column: column 2 is
    // at 1.33, row 1; column 3 at 1.67, row 2; column 6 at 2.67, row 3.
    struct { int y2, x2, range; uint32_t flags; const char* path; } cases[] = {
        {1, 4, 18, 0, "(1,2)(1,3)(1,4)"},
        {1, 4, 18, path_through_target, "(1,2)(1,3)(1,4)(1,5)(1,6)(1,7)"},   // on into the wall
        {1, 8, 18, path_through_walls, "(1,2)(1,3)(1,4)(1,5)(1,6)(1,7)(1,8)"},
        {1, 4, 2, 0, "(1,2)(1,3)"},                                            // range
        {3, 3, 18, 0, "(2,2)(3,3)"},                                           // diagonal
        {3, 3, 18, path_through_target, "(2,2)(3,3)(4,4)"},                    // ends on the edge
        {3, 7, 18, 0, "(1,2)(2,3)(2,4)(2,5)(3,6)(3,7)"},                       // a slope
        {1, 1, 18, 0, ""},                                                     // the start itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(path_text(1, 1, c.y2, c.x2, c.range, c.flags), c.path) << c.y2 << "," << c.x2 << " " << c.flags;

    make_races(0);
    put_monster(fixture_grid('b'), 2);
    // The path includes the monster's own grid and ends there. The next flag ignores this monster
    // until it becomes a pet.
    EXPECT_EQ(path_text(1, 1, 1, 6, 18, path_stop_at_monster), "(1,2)(1,3)(1,4)");
    EXPECT_EQ(path_text(1, 1, 1, 6, 18, path_stop_at_pet), "(1,2)(1,3)(1,4)(1,5)(1,6)");
    monsters[1].status |= status_pet;
    EXPECT_EQ(path_text(1, 1, 1, 6, 18, path_stop_at_pet), "(1,2)(1,3)(1,4)");
}

// A diagonal step costs one and a half towards the range.
TEST_F(Projection, ADiagonalRunsOutAfterTwoThirdsOfTheRange) {
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(40, std::string(40, '.'))));
    path_grid path[projection_path_capacity];
    // The target is 37 diagonal steps away with no wall between, so the range alone ends the path:
    // 12 steps at 1.5 use up 18. Along a row the same range gives 18 steps.
    EXPECT_EQ(trace_projection_path(path, 18, 1, 1, 38, 38, 0), 12);
    EXPECT_EQ(trace_projection_path(path, 18, 1, 1, 1, 38, 0), 18);
}

TEST_F(Projection, ClearProjectionReachesTheTargetOrTheWallItIsIn) {
    ASSERT_TRUE(draw_fixture_level({"#########",
                                    "#a..#..b#",
                                    "#.......#",
                                    "#########"}));
    EXPECT_TRUE(has_clear_projection(2, 1, 2, 7));
    EXPECT_FALSE(has_clear_projection(1, 1, 1, 7));  // behind the wall
    // At column 4, halfway, the line is at row 1.5 and is taken as row 1, where the wall stands.
    EXPECT_FALSE(has_clear_projection(1, 1, 2, 7));  // the line grazes the wall
    EXPECT_TRUE(has_clear_projection(1, 1, 1, 4));   // the wall itself
    EXPECT_FALSE(has_clear_projection(1, 1, 1, 1));  // no path at all
    // The range is a global setting here, not an argument. With 3, the target six columns away is
    // out of reach and the one three columns away is just within it.
    projection_range = 3;
    EXPECT_FALSE(has_clear_projection(2, 1, 2, 7));
    EXPECT_TRUE(has_clear_projection(2, 1, 2, 4));
}

struct NearbyGrid : WorldTest {};

TEST_F(NearbyGrid, DrawsOnlyGridsInRangeInsideTheBorderAndInSight) {
    ASSERT_TRUE(draw_fixture_level({"############",
                                    "#....#.....#",
                                    "#..a.#.....#",
                                    "#....#.....#",
                                    "#..........#",
                                    "############"}));
    // A fixed seed makes the 500 draws the same on every run.
    seed_random(7);
    const fixture_position a = fixture_grid('a');
    for (int i = 0; i < 500; ++i) {
        int y = -1, x = -1;
        // Part of the room behind the wall in column 5 is within distance 4 but out of sight, so
        // distance alone would let wrong grids through.
        ASSERT_TRUE(pick_random_nearby_grid(&y, &x, a.row, a.col, 4));
        EXPECT_TRUE(y > 0 && y < level_height - 1 && x > 0 && x < level_width - 1) << y << "," << x;
        EXPECT_LE(grid_distance(a.row, a.col, y, x), 4) << y << "," << x;
        EXPECT_TRUE(grids_in_sight(a.row, a.col, y, x)) << y << "," << x;
    }
}

// A centre shut in by walls with a wide range: the draws rarely land in sight
// of it, and when none does the centre itself is the answer.
TEST_F(NearbyGrid, AShutInCentreStillGetsAGrid) {
    std::vector<std::string> rows(66, std::string(198, '#'));
    rows[30][100] = 'a';
    ASSERT_TRUE(draw_fixture_level(rows));
    seed_random(3);
    // Solid rock leaves just the centre and its eight neighbours in sight, so a result may be at
    // most one row and one column away, however wide the range.
    for (int i = 0; i < 5; ++i) {
        int y = -1, x = -1;
        ASSERT_TRUE(pick_random_nearby_grid(&y, &x, 30, 100, 150));
        EXPECT_LE(std::abs(y - 30), 1);
        EXPECT_LE(std::abs(x - 100), 1);
    }
}

TEST_F(NearbyGrid, DistanceZeroIsTheCentreAndABorderCentreGivesUp) {
    ASSERT_TRUE(draw_fixture_level({"#####",
                                    "#.a.#",
                                    "#####"}));
    int y = -1, x = -1;
    EXPECT_TRUE(pick_random_nearby_grid(&y, &x, 1, 2, 0));
    EXPECT_EQ(y, 1);
    EXPECT_EQ(x, 2);
    // Resets both outputs so that the checks below can tell that a failed pick leaves them
    // untouched.
    y = x = -1;
    EXPECT_FALSE(pick_random_nearby_grid(&y, &x, 0, 2, 0));
    EXPECT_EQ(y, -1);
    EXPECT_EQ(x, -1);
    // From the border with room to move, a grid inside is found.
    EXPECT_TRUE(pick_random_nearby_grid(&y, &x, 0, 2, 1));
    // Row 1 is the one row that is both inside the border and within one grid of row 0; the column
    // may vary.
    EXPECT_EQ(y, 1);
}

}  // namespace
