// The projection engine: paths and what stops them, the areas of balls,
// beams and breath cones, the fall-off by ring, reflection, jumps, the
// animation and the glyphs and colours it draws with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/projection_path.h"
#include "effects_fixture.h"
#include "foundation/string_table.h"
#include "monsters/race_flags.h"
#include "player/pending_work.h"
#include "world/line_of_sight.h"

namespace {

// These are constexpr, so effect_type_named runs at compile time and the numbers are fixed before
// the fixture sets anything up.
constexpr int gf_missile = effect_type_named("GF_MISSILE");
constexpr int gf_lite_weak = effect_type_named("GF_LITE_WEAK");
constexpr int gf_kill_wall = effect_type_named("GF_KILL_WALL");
constexpr int gf_disintegrate = effect_type_named("GF_DISINTEGRATE");

// Flag sets the callers pass.
constexpr uint32_t player_bolt = 0x84C;
// Lacks 0x800, the reflectable bit that player_bolt adds to 0x4C, so the reflection test spells
// out 0x848 where it needs a monster's bolt that could be turned back.
constexpr uint32_t monster_bolt = 0x48;
constexpr uint32_t monster_ball = 0x70;
// Switches the animation off, as the pause test shows; casts that are checked for damage, light or
// terrain run without its delays.
constexpr uint32_t hidden = projection_hidden;

// The path's grids numbered in order (1..9, then a..z) over the drawing.
std::string path_picture(const path_grid* path, int n) {
    return fixture_picture([&](int y, int x) {
        // The first listing of a grid wins, so a path that met itself would show the lower number.
        // The string has 35 characters: index 8 prints 9, index 9 prints a, and a 36th grid would
        // start again at 1.
        for (int i = 0; i < n; ++i)
            if (path[i].row == y && path[i].column == x) return "123456789abcdefghijklmnopqrstuvwxyz"[i % 35];
        // Grids off the path keep their drawn character, so a target that was not reached still
        // shows as its letter, and a path of length 0 gives back the bare drawing.
        return fixture_rows()[y][x];
    });
}

// The grids a projection listed, as the light it leaves shows them: the
// drawing is made without glow, and GF_LITE_WEAK on the terrain only lights
// what the projection reached.
std::string lit_grids() {
    // A lit grid prints as a star and the others keep their drawn character. The glow stays in the
    // cave after a cast, so a test must redraw the level before it looks at a second projection,
    // or the light of both would show together.
    return EffectTest::mask([](int y, int x) { return (cave_rows[y][x].cell_info & grid_glowing) != 0; });
}

}  // namespace

// Results are read off in two ways: from the hit points that monsters and the player lose, and,
// where the shape of an area matters, from the light or melted walls left in the cave.
struct ProjectionTest : EffectTest {
    int reflector = 0, plain = 0;

    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base's has to be called by hand,
        // before races are added on top of what it prepares.
        EffectTest::SetUp();
        plain = add_effect_race("小鬼", 5);
        reflector = add_effect_race("鏡像", 5, {"REFLECTING"});
    }

    // Counts from full health, so damage from several casts adds up unless the test sets
    // hit_points back in between. It suits survivors only; a killed monster is recognised by race
    // 0 in its slot.
    int hp_lost(int index) const { return monster_list[index].max_hit_points - monster_list[index].hit_points; }
};

// These paths start from the player at row 1, column 1. The start is not part of the list: number
// 1 stands on the first grid after it.
TEST_F(ProjectionTest, PathsFollowTheLineAndStopWhereTheFlagsSay) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%%%%%%%%",
        "%@......a.....#....%",
        "%..................%",
        "%...b..............%",
        "%.........mc.......%",
        "%.......d..........%",
        "%%%%%%%%%%%%%%%%%%%%",
    }));
    // Only 'm' becomes a monster; the other letters are marks for fixture_grid to find. It stands
    // one grid before 'c', so the path to 'c' has to cross it.
    place_monster('m', plain);
    // Worked through for 'c' at range 6: after five steps with one slant the cost is 5.5, still
    // below 6, so a sixth step is taken. It slants too, the cost becomes 7 and the path ends. The
    // last step may thus overshoot the range.
    const struct {
        char target;
        int range;
        uint32_t flags;
        std::vector<std::string_view> expected;
    } cases[] = {
        // Along the row to the target.
        {'a', 18, 0, {"%%%%%%%%%%%%%%%%%%%%",
                      "%@1234567.....#....%",
                      "%..................%",
                      "%...b..............%",
                      "%.........mc.......%",
                      "%.......d..........%",
                      "%%%%%%%%%%%%%%%%%%%%"}},
        // On past it: the wall it runs into is the last grid.
        {'a', 18, path_through_target, {"%%%%%%%%%%%%%%%%%%%%",
                                        "%@123456789abcd....%",
                                        "%..................%",
                                        "%...b..............%",
                                        "%.........mc.......%",
                                        "%.......d..........%",
                                        "%%%%%%%%%%%%%%%%%%%%"}},
        // Through the walls it goes on to the range, stopping on the edge.
        {'a', 18, path_through_target | path_through_walls, {"%%%%%%%%%%%%%%%%%%%%",
                                                             "%@123456789abcdefghi",
                                                             "%..................%",
                                                             "%...b..............%",
                                                             "%.........mc.......%",
                                                             "%.......d..........%",
                                                             "%%%%%%%%%%%%%%%%%%%%"}},
        // A slope of two rows in three columns.
        {'b', 18, 0, {"%%%%%%%%%%%%%%%%%%%%",
                      "%@......a.....#....%",
                      "%.12...............%",
                      "%...3..............%",
                      "%.........mc.......%",
                      "%.......d..........%",
                      "%%%%%%%%%%%%%%%%%%%%"}},
        // A monster is passed, unless the flags stop at one.
        {'c', 18, 0, {"%%%%%%%%%%%%%%%%%%%%",
                      "%@1.....a.....#....%",
                      "%..2345............%",
                      "%...b..678.........%",
                      "%.........9a.......%",
                      "%.......d..........%",
                      "%%%%%%%%%%%%%%%%%%%%"}},
        {'c', 18, path_stop_at_monster, {"%%%%%%%%%%%%%%%%%%%%",
                                         "%@1.....a.....#....%",
                                         "%..2345............%",
                                         "%...b..678.........%",
                                         "%.........9c.......%",
                                         "%.......d..........%",
                                         "%%%%%%%%%%%%%%%%%%%%"}},
        // Each slanted step costs half a grid more: six grids of range take
        // six steps with two slants.
        {'c', 6, path_through_target, {"%%%%%%%%%%%%%%%%%%%%",
                                       "%@1.....a.....#....%",
                                       "%..2345............%",
                                       "%...b..6...........%",
                                       "%.........mc.......%",
                                       "%.......d..........%",
                                       "%%%%%%%%%%%%%%%%%%%%"}},
        // Past the target it enters the bottom wall and stops there.
        {'d', 18, path_through_target, {"%%%%%%%%%%%%%%%%%%%%",
                                        "%@......a.....#....%",
                                        "%.12...............%",
                                        "%...34.............%",
                                        "%.....56..mc.......%",
                                        "%.......7..........%",
                                        "%%%%%%%%%8%%%%%%%%%%"}},
    };
    // One buffer serves all the cases; only the first n entries belong to the current path, and
    // what lies beyond them may be left from an earlier one.
    path_grid path[projection_path_capacity];
    for (const auto& c : cases) {
        const fixture_position to = fixture_grid(c.target);
        // The result is the number of grids written. The case through the walls gives 18, columns
        // 2 to 19, so there the range and the edge of the 20-column level end the path on the same
        // grid.
        const int n = trace_projection_path(path, c.range, player_row, player_col, to.row, to.col, c.flags);
        EXPECT_EQ(path_picture(path, n), fixture_text(c.expected)) << c.target << " range " << c.range << " flags "
                                                                   << c.flags;
    }
    // With the start as the target there is no direction to step in, so nothing is listed. Callers
    // have to cope with a count of 0; a breath aimed this way bursts as a ball, as tested further
    // down.
    EXPECT_EQ(trace_projection_path(path, 18, player_row, player_col, player_row, player_col, 0), 0);
}

TEST_F(ProjectionTest, DiagonalsCostHalfAGridMoreAndEdgesStopPaths) {
    // No border: the path stops on the grid that touches the edge.
    ASSERT_TRUE(draw_fixture_level({
        "..........",
        ".@........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
    }));
    path_grid path[projection_path_capacity];
    // Six grids of range buy four diagonal steps, 4 x 1.5 = 6, so the path ends at row 5, column
    // 5, one step short of the target.
    int n = trace_projection_path(path, 6, 1, 1, 6, 6, 0);
    EXPECT_EQ(path_picture(path, n), fixture_text({
                                         "..........",
                                         ".@........",
                                         "..1.......",
                                         "...2......",
                                         "....3.....",
                                         ".....4....",
                                         "..........",
                                     }));
    // Here the range of 18 is far from spent: eight steps lead to column 9, the last of the ten
    // columns, and the path ends because another step would leave the level.
    n = trace_projection_path(path, 18, 1, 1, 1, 3, path_through_target);
    EXPECT_EQ(path_picture(path, n), fixture_text({
                                         "..........",
                                         ".@12345678",
                                         "..........",
                                         "..........",
                                         "..........",
                                         "..........",
                                         "..........",
                                     }));
}

// Asks two questions of the same pair of grids: grid_open_between lets granite pass,
// grids_in_sight does not. The answers differ only for 'b', where the granite at column 3 lies
// between.
TEST_F(ProjectionTest, DisintegrationSeesThroughEveryWallButThePermanentOnes) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%",
        "%a.#.b.%c%",
        "%...:....%",
        "%d..$....%",
        "%%%%%%%%%%",
    }));
    const fixture_position a = fixture_grid('a');
    const struct {
        char to;
        bool open, in_sight;
    } cases[] = {{'b', true, false}, {'c', false, false}, {'d', true, true}};
    for (const auto& c : cases) {
        const fixture_position to = fixture_grid(c.to);
        EXPECT_EQ(grid_open_between(a.row, a.col, to.row, to.col), c.open) << c.to;
        EXPECT_EQ(grids_in_sight(a.row, a.col, to.row, to.col), c.in_sight) << c.to;
    }
    // Shop and building entrances stop it as permanent walls do.
    cave_rows[1][3].cell_feature = feature_shop_first;
    // Column 3 held the granite that left the way to 'b' open a moment ago. Only its feature has
    // changed, so the new answer is due to the entrance alone.
    EXPECT_FALSE(grid_open_between(a.row, a.col, 1, 5));
    cave_rows[1][3].cell_feature = feature_building_first;
    EXPECT_FALSE(grid_open_between(a.row, a.col, 1, 5));
}

TEST_F(ProjectionTest, BallsReachTheGridsInSightOfTheirCentreRingByRing) {
    const std::vector<std::string_view> level = {
        "###########",
        "#.........#",
        "#.........#",
        "#...#.....#",
        "#....c....#",
        "#.........#",
        "#.........#",
        "#...@.....#",
        "###########",
    };
    // Radius 1 takes in the diagonal neighbours, while radius 2 leaves out the grids two rows and
    // two columns off. At radius 3 the pillar at row 3, column 4 hides row 2, column 3, while the
    // mirror image at row 2, column 7 is lit.
    const struct {
        int radius;
        std::vector<std::string_view> expected;
    } cases[] = {
        {0, {"###########",
             "#.........#",
             "#.........#",
             "#...#.....#",
             "#....*....#",
             "#.........#",
             "#.........#",
             "#...@.....#",
             "###########"}},
        {1, {"###########",
             "#.........#",
             "#.........#",
             "#...***...#",
             "#...***...#",
             "#...***...#",
             "#.........#",
             "#...@.....#",
             "###########"}},
        // Walls in sight are reached too.
        {2, {"###########",
             "#.........#",
             "#...***...#",
             "#..*****..#",
             "#..*****..#",
             "#..*****..#",
             "#...***...#",
             "#...@.....#",
             "###########"}},
        // The pillar hides the grid behind it.
        {3, {"###########",
             "#...***...#",
             "#...****..#",
             "#.*******.#",
             "#.*******.#",
             "#.*******.#",
             "#..*****..#",
             "#...***...#",
             "###########"}},
    };
    for (const auto& c : cases) {
        // The glow of the smaller ball before would otherwise count towards the larger one and
        // could cover a gap in it.
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
        const fixture_position centre = fixture_grid('c');
        // With no damage and only the terrain affected, light is the sole trace. The player's own
        // grid at row 7, column 4 is lit at radius 3 like other floor.
        cast_projection(0, c.radius, centre.row, centre.col, 0, gf_lite_weak,
                        projection_at_target | projection_terrain | hidden);
        EXPECT_EQ(lit_grids(), fixture_text(c.expected)) << "radius " << c.radius;
    }
}

TEST_F(ProjectionTest, ARadiusNineBallKeepsTheRingOfEveryGridItLists) {
    // An open level far larger than the ball: more than 255 grids are listed.
    std::vector<std::string> rows(25, std::string(25, '.'));
    // The outer walls stand 12 rows or columns from the centre, so a radius of 9 does not meet
    // them and nothing blocks the sight inside it.
    for (std::string& row : rows) row.front() = row.back() = '#';
    rows.front() = rows.back() = std::string(25, '#');
    rows[12][12] = 'c';
    ASSERT_TRUE(draw_fixture_level(rows));
    cast_projection(0, 9, 12, 12, 0, gf_lite_weak, projection_at_target | projection_terrain | hidden);
    // The two counts come from different sources, one from the light in the cave and one from
    // grid_distance. With nothing in the way of sight they must agree exactly.
    int listed = 0, expected = 0;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) {
            listed += (cave_rows[y][x].cell_info & grid_glowing) != 0;
            expected += grid_distance(12, 12, y, x) <= 9;
        }
    EXPECT_EQ(listed, expected);
    // Past 255 entries a position in the list no longer fits in eight bits: ring boundaries kept
    // in a byte would wrap and give outer grids the wrong ring.
    EXPECT_GT(listed, 255);

    // A monster's ball of 1000 reaches the player on the last grids of the
    // outer ring with a tenth of it, on the inner rings with more.
    const int caster = place_monster(fixture_position{1, 1}, plain);
    // Eight rows and four columns away still count as ring 9, so the outer ring is tried both
    // close to the axis and well off it.
    const struct {
        int row, col, ring;
    } grids[] = {{21, 13, 9}, {20, 16, 9}, {20, 12, 8}, {19, 12, 7}, {12, 13, 1}, {12, 12, 0}};
    for (const auto& g : grids) {
        // Guards the table itself: a wrong ring here would make the damage check below compare
        // with the wrong number.
        ASSERT_EQ(grid_distance(12, 12, g.row, g.col), g.ring);
        player_row = static_cast<int16_t>(g.row);
        player_col = static_cast<int16_t>(g.col);
        // Starting from full health, the loss read afterwards belongs to this one cast.
        player.hp = player.max_hp;
        cast_projection(caster, 9, 12, 12, 1000, gf_missile, projection_at_target | monster_ball | hidden);
        // The damage is divided by ring + 1 and rounded up: ring 9 gives 1009 / 10 = 100, ring 8
        // gives 1008 / 9 = 112, ring 1 gives 1001 / 2 = 500 and the centre the full 1000.
        EXPECT_EQ(player.max_hp - player.hp, (1000 + g.ring) / (g.ring + 1)) << g.row << "," << g.col;
    }
}

TEST_F(ProjectionTest, BreathConesWidenFromTheBreatherTowardsTheirRadius) {
    const std::vector<std::string_view> level = {
        "%%%%%%%%%%%%%%%%",
        "%..............%",
        "%..............%",
        "%..............%",
        "%@..........t..%",
        "%..............%",
        "%..............%",
        "%..............%",
        "%%%%%%%%%%%%%%%%",
    };
    // The player is at column 1, the target at column 12. With radius 2 the rows next to the axis
    // are lit from column 8, with radius 4 already from column 4, so a larger radius also starts
    // the widening sooner. Radius 2 ends at 12 + 2 = 14; radius 4 ends there too, since the border
    // at column 15 stays dark.
    const struct {
        int radius;
        std::vector<std::string_view> expected;
    } cases[] = {
        // It starts on the breather's grid and reaches its radius past the
        // target, widening as its base moves along the path.
        {2, {"%%%%%%%%%%%%%%%%",
             "%..............%",
             "%...........**.%",
             "%.......*******%",
             "%**************%",
             "%.......*******%",
             "%...........**.%",
             "%..............%",
             "%%%%%%%%%%%%%%%%"}},
        {4, {"%%%%%%%%%%%%%%%%",
             "%........******%",
             "%.....*********%",
             "%...***********%",
             "%**************%",
             "%...***********%",
             "%.....*********%",
             "%........******%",
             "%%%%%%%%%%%%%%%%"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
        const fixture_position t = fixture_grid('t');
        // The sign picks the shape: a negative radius asks for a breath of that size, a positive
        // one for a ball.
        cast_projection(0, -c.radius, t.row, t.col, 0, gf_lite_weak, projection_terrain);
        EXPECT_EQ(lit_grids(), fixture_text(c.expected)) << "radius " << c.radius;
    }
}

TEST_F(ProjectionTest, BreathsAtTheBreatherOrIntoAWallBurstAsBalls) {
    const std::vector<std::string_view> level = {
        "%%%%%%%%%",
        "%.......%",
        "%...@#..%",
        "%.......%",
        "%%%%%%%%%",
    };
    // Both casts must leave this picture, a ball of radius 1 round the player's own grid, with the
    // wall beside it included.
    const std::string ball = fixture_text({
        "%%%%%%%%%",
        "%..***..%",
        "%..***..%",
        "%..***..%",
        "%%%%%%%%%",
    });
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
    // Breather and target share a grid, so the path is empty and there is no axis for a cone to
    // follow.
    cast_projection(0, -1, player_row, player_col, 0, gf_lite_weak, projection_terrain);
    EXPECT_EQ(lit_grids(), ball);
    // Without a fresh level the light of the first cast alone would satisfy the second check.
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
    // Aimed at column 7, but the wall at column 5 comes first, so the burst stays on the last open
    // grid, the player's own at column 4.
    cast_projection(0, -1, player_row, player_col + 3, 0, gf_lite_weak, projection_terrain);
    EXPECT_EQ(lit_grids(), ball) << "the first path grid is a wall";
}

TEST_F(ProjectionTest, BreathsFallOffAcrossTheirAxisAndBallsByRing) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%",
        "%..........%",
        "%m....@....%",
        "%.....q....%",
        "%..........%",
        "%%%%%%%%%%%%",
    }));
    // Both breaths come from this monster at column 1 and are aimed at row 2, column 6; only the
    // player's place changes between them.
    const int breather = place_monster('m', plain);
    // On the axis, five grids from the breather, the player takes it whole;
    // one grid off the axis, half. A breath is never reflected.
    player.reflects = 1;
    // What weakens a breath is the distance from its axis, not from the breather, so the five
    // grids of travel cost nothing here.
    cast_projection(breather, -3, player_row, player_col, 300, gf_missile, monster_ball);
    EXPECT_EQ(player.max_hp - player.hp, 300);
    player.hp = player.max_hp;
    const fixture_position q = fixture_grid('q');
    // The player steps off the axis to row 3 while the aim stays on row 2. One grid off counts as
    // ring 1: (300 + 1) / 2 = 150.
    player_row = static_cast<int16_t>(q.row);
    player_col = static_cast<int16_t>(q.col);
    cast_projection(breather, -3, 2, 6, 300, gf_missile, monster_ball);
    EXPECT_EQ(player.max_hp - player.hp, 150);

    // A ball of 100 by ring, and the cap on what a monster's projection does.
    const struct {
        int damage, ring, taken;
    } cases[] = {{100, 0, 100}, {100, 1, 50}, {100, 2, 34}, {100, 3, 25}, {1, 3, 1}, {3000, 1, 800}};
    // Rounding up gives 102 / 3 = 34 for 100 at ring 2, and 4 / 4 = 1 for 1 at ring 3, so a weak
    // ball still does something. In the last case the cap works before the division: 3000 gives
    // 800, as 1600 would at ring 1, and not 1500. It is no flat limit of 800, since the
    // radius-nine ball takes 1000 at its centre.
    for (const auto& c : cases) {
        player_row = 2;
        // Moving along row 2 makes the column offset equal to the ring: column 8 is ring 2.
        player_col = static_cast<int16_t>(6 + c.ring);
        player.hp = player.max_hp;
        cast_projection(breather, 3, 2, 6, c.damage, gf_missile, projection_at_target | monster_ball);
        EXPECT_EQ(player.max_hp - player.hp, c.taken) << c.damage << " at ring " << c.ring;
    }
}

TEST_F(ProjectionTest, BoltsStrikeTheWallTheyHitAndBallsBurstBeforeIt) {
    const std::vector<std::string_view> level = {
        "%%%%%%%%%%",
        "%@....#..%",
        "%........%",
        "%%%%%%%%%%",
    };
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
    // Radius 0 makes it a bolt. The wall at column 6 is itself the last grid of the path and takes
    // the effect, which is what lets a bolt dig.
    cast_projection(0, 0, 1, 6, 0, gf_kill_wall, projection_terrain | hidden);
    EXPECT_EQ(cave_rows[1][6].cell_feature, feature_floor);

    // Puts the melted wall back; the next cast would otherwise find open floor at column 6.
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
    // Only the wall is lit. The four floor grids the bolt crosses stay dark, since it is beams
    // that affect their trail.
    cast_projection(0, 0, 1, 6, 0, gf_lite_weak, projection_terrain | hidden);
    EXPECT_EQ(lit_grids(), fixture_text({
                               "%%%%%%%%%%",
                               "%@....*..%",
                               "%........%",
                               "%%%%%%%%%%",
                           }));
    // The ball's centre is the last open grid.
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
    // With its centre at column 5 the ball covers columns 4 to 6, so the wall aimed at is still
    // reached, as part of ring 1, and so is the outer wall in row 0.
    cast_projection(0, 1, 1, 6, 0, gf_lite_weak, projection_terrain | hidden);
    EXPECT_EQ(lit_grids(), fixture_text({
                               "%%%%***%%%",
                               "%@..***..%",
                               "%...***..%",
                               "%%%%%%%%%%",
                           }));
}

TEST_F(ProjectionTest, BeamsHitTheirWholeTrailAtFullStrength) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%",
        "%@.a..b...t%",
        "%..........%",
        "%%%%%%%%%%%%",
    }));
    // They stand 2 and 5 grids from the player. Equal losses below show that neither the distance
    // nor the first monster in the way weakens the beam.
    const int a = place_monster('a', plain), b = place_monster('b', plain);
    const fixture_position t = fixture_grid('t');
    // Carries damage 40 but the flag for terrain only. The losses checked below add up both casts,
    // and their total of 40 leaves no room for a share from this one.
    cast_projection(0, 0, t.row, t.col, 40, gf_lite_weak, projection_beam | projection_terrain | hidden);
    // The caster's own grid is listed first.
    EXPECT_EQ(lit_grids(), fixture_text({
                               "%%%%%%%%%%%%",
                               "%**********%",
                               "%..........%",
                               "%%%%%%%%%%%%",
                           }));
    cast_projection(0, 0, t.row, t.col, 40, gf_missile, 0x46 | hidden);
    EXPECT_EQ(hp_lost(a), 40);
    EXPECT_EQ(hp_lost(b), 40);
}

TEST_F(ProjectionTest, NothingBurstsBeyondEighteenGridsOfTravel) {
    std::vector<std::string> rows(3, std::string(30, '.'));
    rows.front() = rows.back() = std::string(30, '%');
    rows[1].front() = rows[1].back() = '%';
    rows[1][1] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    // Raised well past 18, so the range cannot be what ends the flight.
    projection_range = 40;
    // Twenty grids from the player at column 1, two beyond the limit; the other monster is nine
    // away and well inside it.
    const int far = place_monster(fixture_position{1, 21}, plain);
    const int near = place_monster(fixture_position{1, 10}, plain);
    // Without a burst there is no damage and the result is false, though the target is within the
    // raised range.
    EXPECT_FALSE(cast_projection(0, 2, 1, 21, 100, gf_missile, monster_ball | hidden));
    EXPECT_EQ(hp_lost(far), 0);
    // A beam still strikes its trail.
    cast_projection(0, 0, 1, 21, 100, gf_missile, 0x46 | hidden);
    // Both lose the full 100, so the limit of eighteen does not cut a beam short and the nearer
    // monster does not shield the farther one.
    EXPECT_EQ(hp_lost(near), 100);
    EXPECT_EQ(hp_lost(far), 100);
}

TEST_F(ProjectionTest, ReflectingMonstersTurnBoltsBackNineTimesInTen) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%",
        "%.......%",
        "%.@..r..%",
        "%....m..%",
        "%.......%",
        "%%%%%%%%%",
    }));
    // The message, the learnt flag and the visibility checked below rest on the player seeing the
    // mirror.
    watch_whole_level();
    const int mirror = place_monster('r', reflector);
    const fixture_position r = fixture_grid('r');
    int struck = 0;
    // At one strike in ten, 200 bolts strike about 20 times with a standard deviation of about 4.
    // The bounds of 5 and 40 lie more than three deviations out, so chance alone hardly breaks
    // them.
    for (int i = 0; i < 200; ++i) {
        // Comparing before and after counts a strike once, whatever it takes off.
        const int before = monster_list[mirror].hit_points;
        cast_projection(0, 0, r.row, r.col, 1, gf_missile, player_bolt | hidden);
        struck += monster_list[mirror].hit_points < before;
    }
    EXPECT_GT(struck, 5) << monster_list[mirror].visible;
    EXPECT_LT(struck, 40);
    EXPECT_TRUE(said("攻撃は跳ね返った！"));
    // One reflection the player sees is enough to teach the trait: the bit is then set in what is
    // known of the race.
    EXPECT_TRUE(race_info_array[reflector].known_flags[1] & race_flag_named("REFLECTING").mask);
    ASSERT_TRUE(monster_list[mirror].visible);

    // Without the reflectable bit, and as a ball, it always strikes.
    monster_list[mirror].hit_points = monster_list[mirror].max_hit_points;
    // Twenty bolts without 0x800, then twenty balls with it, 1 damage apiece: a single one turned
    // back would leave the sum short of 40. The balls show that the bit has no say once there is a
    // radius.
    for (int i = 0; i < 20; ++i) cast_projection(0, 0, r.row, r.col, 1, gf_missile, 0x4C | hidden);
    for (int i = 0; i < 20; ++i) cast_projection(0, 1, r.row, r.col, 1, gf_missile, 0x78 | 0x800 | hidden);
    EXPECT_EQ(hp_lost(mirror), 40);

    // A monster's bolt from the next grid is never turned back.
    const int neighbour = place_monster('m', plain);
    monster_list[mirror].hit_points = monster_list[mirror].max_hit_points;
    // 0x848 carries the reflectable bit, so it is the caster's place, directly below the mirror,
    // that lets all twenty strike.
    for (int i = 0; i < 20; ++i) cast_projection(neighbour, 0, r.row, r.col, 1, gf_missile, 0x848 | hidden);
    EXPECT_EQ(hp_lost(mirror), 20);
}

TEST_F(ProjectionTest, ABoltReflectedTowardsBeyondTheLevelStopsAtItsEdge) {
    // The player stands on the last row inside the border: a reflection aims
    // at up to two rows below, one of them beyond the level.
    const std::vector<std::string_view> level = {
        "#######",
        "#.....#",
        "#..r..#",
        "#..@..#",
        "#######",
    };
    int melted = 0;
    // Reflection and its direction are left to chance, so one shot proves little; over sixty some
    // should come down towards the edge.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
        // The cave below the level holds walls the bolt must never reach.
        for (int x = 0; x < level_width; ++x) cave_rows[level_height][x].cell_feature = feature_granite;
        // Gives the trial an unhurt mirror alone on the level. Index 0 stands for the player as a
        // caster, so monsters begin at slot 1, and the race's count of the living returns to 0 to
        // match the emptied list.
        monsters.assign(monsters.size(), monster_record{});
        monster_high_water = 1;
        races[reflector].alive_now = 0;
        const int mirror = place_monster('r', reflector);
        // The player shoots up from row 3 at row 2. Turned back, the bolt may aim at row 5, but
        // the level has five rows and its last is row 4.
        cast_projection(0, 0, 2, 3, 1, gf_kill_wall, player_bolt | projection_terrain | hidden);
        for (int x = 0; x < level_width; ++x) {
            EXPECT_EQ(cave_rows[level_height][x].cell_feature, feature_granite) << x;
            // Row 4 is the bottom wall, so floor there means that a reflected bolt came down and
            // ended on the edge.
            melted += cave_rows[level_height - 1][x].cell_feature == feature_floor;
        }
        // An effect on walls leaves the mirror alive in its slot.
        EXPECT_EQ(monster_list[mirror].race, reflector);
    }
    // Without this the row below the level could stay whole merely because no bolt went that way.
    EXPECT_GT(melted, 0);
}

TEST_F(ProjectionTest, JumpsMoveThePlayerAlongThePathFirst) {
    const std::vector<std::string_view> level = {
        "%%%%%%%%%%%%%%",
        "%@.......m...%",
        "%............%",
        "%%%%%%%%%%%%%%",
    };
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(level.begin(), level.end())));
    place_monster('m', plain);
    // The range holds the jump to five grids.
    projection_range = 5;
    // Aimed eleven grids away at column 12, but five grids from column 1 end at column 6.
    cast_projection(0, 0, 1, 12, 0, effect_type_named("GF_JUMP"), 0x44 | hidden);
    EXPECT_EQ(player_row, 1);
    EXPECT_EQ(player_col, 6);
    // A monster ending the path: the player lands one grid short of it. The
    // jump takes the range as it is: 0 would be a single grid.
    projection_range = 10;
    // From column 6 the monster at column 9 is three steps away, well within 10, and the player
    // stops on the second step.
    cast_projection(0, 0, 1, 9, 0, effect_type_named("GF_JUMP"), 0x4C | hidden);
    EXPECT_EQ(player_col, 8);
    // On the spot.
    cast_projection(0, 0, player_row, player_col, 0, effect_type_named("GF_JUMP"), 0x44 | hidden);
    // Start and target are the same, so the path is empty; the jump still gives its message and
    // leaves the player in place.
    EXPECT_TRUE(said("あなたはその場で飛び跳ねた。"));
    EXPECT_EQ(player_col, 8);
}

TEST_F(ProjectionTest, APlayerBoltThatHitsOneSeenMonsterTracksIt) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%",
        "%@..a..%",
        "%%%%%%%%",
    }));
    watch_whole_level();
    const int a = place_monster('a', plain);
    // True because a monster was affected. The cast also leaves its findings in shared variables,
    // which are read here before another projection can change them.
    EXPECT_TRUE(cast_projection(0, 0, 1, 4, 5, gf_missile, player_bolt | hidden));
    EXPECT_EQ(monsters_hit_count, 1);
    EXPECT_EQ(last_monster_hit_row, 1);
    EXPECT_EQ(last_monster_hit_col, 4);
    // The health display follows the monster by its index, the recall by its race, hence the two
    // different numbers.
    EXPECT_EQ(player.health_tracked_monster, a);
    EXPECT_EQ(player.recall_tracked_race, plain);
    // Column 2 is empty floor and the monster stands at column 4, so the bolt ends without
    // touching anything.
    EXPECT_FALSE(cast_projection(0, 0, 1, 2, 5, gf_missile, monster_bolt | hidden)) << "nothing there";
}

TEST_F(ProjectionTest, TheAnimationPausesForEachShownGridUnlessBlindOrHidden) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%",
        "%@......%",
        "%.......%",
        "%%%%%%%%%",
    }));
    // Pauses go with the grids that are shown, so the whole level is put in view to leave none out
    // of the count.
    watch_whole_level();
    // With a factor of 2 a pause lasts 8 milliseconds, the length checked at the end of the loop.
    base_delay_factor = 2;
    const struct {
        bool blind;
        uint32_t flags;
        size_t pauses;
    } cases[] = {
        {false, 0x78, 4 + 2}, // four grids of travel, then rings 0 and 1
        {true, 0x78, 0},
        {false, 0x78 | hidden, 0},
    };
    for (const auto& c : cases) {
        player.timed_blind = c.blind ? 10 : 0;
        // The window keeps the delays of earlier casts as well, so they must be dropped before the
        // next count.
        main_window->delays.clear();
        // From column 1 to column 5 the travel gives four pauses, and the burst adds one for ring
        // 0 and one for ring 1. A ring pauses once, however many grids it has.
        cast_projection(0, 1, 1, 5, 0, gf_lite_weak, c.flags);
        EXPECT_EQ(main_window->delays.size(), c.pauses) << c.blind << " " << c.flags;
        for (int ms : main_window->delays) EXPECT_EQ(ms, 8);
    }
}

TEST_F(ProjectionTest, BoltGlyphsFollowTheDirectionAndColoursTheType) {
    // Fills the table so that a glyph gives away its own index: the character is i / 16 and the
    // colour i % 16. Entry 52 reads '3' with colour 4, which is what a red ball must return below.
    for (int i = 0; i < bolt_glyph_count; ++i) {
        bolt_glyph_attrs[i] = static_cast<uint8_t>(i % 16);
        bolt_glyph_chars[i] = static_cast<char>(i / 16 + '0');
    }
    effect_colour_strings[gf_missile] = static_cast<uint16_t>(intern_string("r"));
    const struct {
        int py, px, y, x;
        char ch;
    } steps[] = {
        {5, 5, 5, 5, '3'}, // ball
        {4, 5, 5, 5, '4'}, // vertical
        {5, 4, 5, 5, '5'}, // horizontal
        {4, 6, 5, 5, '6'}, // from up-right
        {4, 4, 5, 5, '7'}, // from up-left
        {3, 4, 5, 5, '3'}, // no straight step
    };
    for (const auto& s : steps) {
        // The shape follows from the step between the previous grid, given first, and the present
        // one. The result packs the character into the high byte and the colour into the low one.
        const uint16_t glyph = bolt_glyph(s.py, s.px, s.y, s.x, gf_missile);
        EXPECT_EQ(static_cast<char>(glyph >> 8), s.ch) << s.py << "," << s.px;
        EXPECT_EQ(glyph & 0xFF, 4) << "red, the colour letter 'r'";
    }
    // No string, no colour, or a letter outside the colour letters: white.
    EXPECT_EQ(effect_type_colour(gf_kill_wall), 1);
    effect_colour_strings[gf_kill_wall] = static_cast<uint16_t>(intern_string("?"));
    EXPECT_EQ(effect_type_colour(gf_kill_wall), 1);
    // Overrules the string: the missile type still has its 'r' from above, yet comes out white.
    use_color = 0;
    EXPECT_EQ(effect_type_colour(gf_missile), 1);
    // The tiles draw each family in its own colour.
    graphics_name = "new";
    EXPECT_EQ(effect_type_colour(effect_type_named("GF_FIRE")), 0);
    // 15 although the string is still 'r' and use_color is still 0, so with these tiles neither
    // decides the colour.
    EXPECT_EQ(effect_type_colour(gf_missile), 15);
    EXPECT_EQ(effect_type_colour(gf_kill_wall), 1);
    // Either of two colours is accepted, so one call would show little; repeated calls check that
    // no third turns up.
    for (int i = 0; i < 50; ++i) {
        const int c = effect_type_colour(effect_type_named("GF_NUKE"));
        EXPECT_TRUE(c == 4 || c == 5) << c;
    }
}

TEST_F(ProjectionTest, DisintegrationMeltsTheWallsItsBallReaches) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%",
        "%...%...%",
        "%..#c#..%",
        "%...#...%",
        "%@......%",
        "%%%%%%%%%",
    }));
    const fixture_position c = fixture_grid('c');
    // Radius 1 round row 2, column 4 covers three granite walls and the permanent one above, so a
    // single cast shows both outcomes. The damage is 0, so melting does not depend on it.
    cast_projection(0, 1, c.row, c.col, 0, gf_disintegrate, projection_at_target | projection_terrain | hidden);
    EXPECT_EQ(cave_rows[2][3].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[2][5].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[3][4].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[1][4].cell_feature, feature_permanent) << "permanent walls stay";
}

TEST_F(ProjectionTest, MonstersStruckByMonstersAndByThePlayer) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%",
        "%@.a.b.m.%",
        "%........%",
        "%%%%%%%%%%",
    }));
    // Stands at column 7, two grids from the centre at column 5, and so inside its own ball of
    // radius 2.
    const int caster = place_monster('m', plain);
    const int near = place_monster('b', plain, 100);
    const int far = place_monster('a', plain, 10);
    // A monster's ball: the one at its centre takes it whole, the one at
    // ring 2 a third, and the caster itself nothing.
    cast_projection(caster, 2, 1, 5, 60, gf_missile, monster_ball | hidden);
    EXPECT_EQ(hp_lost(near), 60);
    // Ring 2 gives (60 + 2) / 3 = 20, twice what it had. Race 0 marks the slot as empty, so the
    // hit points left in it are no longer worth reading.
    EXPECT_EQ(monster_list[far].race, 0) << "20 of its 10 hit points";
    EXPECT_EQ(hp_lost(caster), 0);
    // The killed monster is counted, the caster caught in its own ball is not.
    EXPECT_EQ(monsters_hit_count, 2);
    // The player's bolt kills through the kill's own path.
    cast_projection(0, 0, 1, 5, 100, gf_missile, player_bolt | hidden);
    // The ball left it 40 of its 100 hit points, so a bolt of 100 is more than enough.
    EXPECT_EQ(monster_list[near].race, 0);
}
