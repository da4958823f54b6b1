// The height map and its fills, the level-wide cave and lake, and the
// shaped rooms, on plain levels of rock.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "generation_fixture.h"
#include "world/generation/height_map.h"
#include "world/generation/rooms.h"
#include "world/generation/shaped_rooms.h"
#include "world/grid_directions.h"
#include "world/line_of_sight.h"

namespace {

// Adds the measures that the tests share: a flood over grids of a chosen kind, a list of such
// grids, and a count of marks. If a flood from one grid finds as many as the list holds, the shape
// is in one piece.
struct ShapedRooms : GenerationTest {
    // The tests set fill_parameters and game_under_way, and making a height map sets
    // region_bounds, so these globals are held here for the length of each test.
    saved_globals fills{region_bounds, fill_parameters, game_under_way};

    // The grids of the feature set reached from the grid over that set.
    static std::set<std::pair<int, int>> connected(int row, int column, bool (*in_set)(uint8_t)) {
        std::set<std::pair<int, int>> seen{{row, column}};
        std::vector<std::pair<int, int>> todo{{row, column}};
        while (!todo.empty()) {
            const auto [y, x] = todo.back();
            todo.pop_back();
            for (int d = 0; d < 8; ++d) {
                const int ny = y + neighbour_dy[d], nx = x + neighbour_dx[d];
                if (!grid_in_level(ny, nx) || !in_set(cave_rows[ny][nx].cell_feature)) continue;
                // The insert tells whether the grid is new, so each one is queued once and the
                // flood ends. Diagonal neighbours count as joined, and the starting grid is taken
                // without testing it.
                if (seen.insert({ny, nx}).second) todo.push_back({ny, nx});
            }
        }
        return seen;
    }
    static std::set<std::pair<int, int>> all_grids(bool (*in_set)(uint8_t)) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                if (in_set(cave_rows[y][x].cell_feature)) out.insert({y, x});
        return out;
    }
    static int count_info(uint16_t bits) {
        int n = 0;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                if (cave_rows[y][x].cell_info & bits) ++n;
        return n;
    }
    // A fresh level of rock with a fresh block grid.
    void fresh_level() {
        // The state is wiped first and the level made after it, so the rooms and claims of an
        // earlier round are gone before the next build.
        state = generation_state{};
        make_rock_level(44, 132);
    }
    // Claims every block, so that no room finds space.
    void fill_block_grid() {
        for (int y = 0; y < state.block_rows; ++y)
            for (int x = 0; x < state.block_columns; ++x) state.block_used[y][x] = 1;
    }
};

bool is_floor(uint8_t f) { return f == feature_floor; }
// Leaves out just granite, permanent rock and outer wall; inner walls, water and lava all count as
// open here.
bool is_open(uint8_t f) { return f != feature_granite && f != feature_permanent && f != feature_outer_wall; }

TEST_F(ShapedRooms, HeightsTurnIntoFeaturesByTheCutoffs) {
    make_rock_level(5, 5);
    // Three cutoffs, 10, 20 and 30, followed by the features of the bands below them. A height of
    // exactly 30 still belongs to the last band, and 31 is already wall.
    fill_parameters = {10, 20, 30, feature_deep_water, feature_water, feature_floor, 0};
    struct {
        int height;
        bool passable;
        std::set<int> features;
    } cases[] = {
        {31, false, {feature_outer_wall}}, {255, false, {feature_outer_wall}}, {30, true, {feature_floor}},
        {21, true, {feature_floor}},       {20, true, {feature_water, feature_deep_water}},
        {11, true, {feature_water, feature_deep_water}}, {10, true, {feature_water, feature_deep_water}},
        {0, true, {feature_water, feature_deep_water}},
    };
    for (const auto& c : cases) {
        cave_rows[2][2] = grid_cell{};
        // A height map keeps its heights in cell_feature itself, so the test plants one there and
        // classify_height replaces it with a real feature.
        cave_rows[2][2].cell_feature = static_cast<uint8_t>(c.height);
        EXPECT_EQ(classify_height(2, 2), c.passable) << c.height;
        EXPECT_TRUE(c.features.count(cave_rows[2][2].cell_feature)) << c.height;
        EXPECT_TRUE(cave_rows[2][2].cell_info & grid_in_vault);
        // Reached once, never again.
        EXPECT_FALSE(classify_height(2, 2));
    }
    // Three in four of the middle band are shallow, of the lowest deep.
    int shallow = 0, deep = 0;
    for (int i = 0; i < 4000; ++i) {
        // The grid is cleared before each call, since the mark of the last one would make the next
        // a refusal.
        cave_rows[2][2] = grid_cell{};
        cave_rows[2][2].cell_feature = 15;
        classify_height(2, 2);
        shallow += cave_rows[2][2].cell_feature == feature_water;
        cave_rows[2][2] = grid_cell{};
        cave_rows[2][2].cell_feature = 5;
        classify_height(2, 2);
        deep += cave_rows[2][2].cell_feature == feature_deep_water;
    }
    // 3 in 4 of 4000 is 3000, with a standard deviation of about 27, so 150 leaves ample room for
    // chance.
    EXPECT_NEAR(shallow, 3000, 150);
    EXPECT_NEAR(deep, 3000, 150);
}

TEST_F(ShapedRooms, AHeightMapKeepsItsCornersRimAndCentre) {
    fresh_level();
    // Centre row 20, column 60, 30 wide and 16 high: half of each to either side gives columns 45
    // to 75 and rows 12 to 28.
    make_height_map(20, 60, 30, 16, 2, 8, 20);
    EXPECT_EQ(region_bounds.left, 45);
    EXPECT_EQ(region_bounds.right, 75);
    EXPECT_EQ(region_bounds.top, 12);
    EXPECT_EQ(region_bounds.bottom, 28);
    EXPECT_EQ(cave_rows[20][60].cell_feature, 0);
    for (auto [y, x] : {std::pair{12, 45}, {12, 75}, {28, 45}, {28, 75}}) EXPECT_EQ(cave_rows[y][x].cell_feature, 30);
    for (int y = 12; y <= 28; ++y)
        for (int x = 45; x <= 75; ++x)
            if (y == 12 || y == 28 || x == 45 || x == 75) {
                // The rim lies above the cutoff of 20 given to the map, so a fill with that cutoff
                // meets wall there and cannot leave the region.
                EXPECT_GT(cave_rows[y][x].cell_feature, 20) << y << "," << x;
            }
    // Only the region changed.
    EXPECT_EQ(cave_rows[11][60].cell_feature, feature_granite);
    EXPECT_EQ(cave_rows[20][76].cell_feature, feature_granite);
    // Sizes are kept within 4..254 and the region within the level.
    make_height_map(20, 60, 1, 600, 2, 8, 20);
    EXPECT_EQ(region_bounds.right - region_bounds.left, 4);
    EXPECT_EQ(region_bounds.top, 0);
    EXPECT_EQ(region_bounds.bottom, 40);
}

TEST_F(ShapedRooms, ACaveRegionIsOneWalledRoomOrGranite) {
    current_depth = 10;
    int filled = 0;
    for (int i = 0; i < 40; ++i) {
        fresh_level();
        const int cutoff = 4 + static_cast<int>(random_below(20));
        // The cutoff runs from 4 to 23 and the grid size is 1, 2, 4 or 8, so the loop tries both
        // cramped and roomy caves.
        make_height_map(22, 66, 40, 30, 1 << random_below(4), 8, cutoff);
        if (!fill_cave_region(22, 66, 40, 30, cutoff, true, true)) {
            // A refused fill has to undo itself: no mark and no floor may stay, or a further try
            // on the same ground would start from leftovers.
            EXPECT_EQ(count_info(grid_in_vault | grid_in_room), 0);
            EXPECT_EQ(count_feature(feature_floor), 0);
            continue;
        }
        ++filled;
        // The vault mark serves the flood only and must be gone from a finished cave, because
        // other code reads it as a real vault.
        EXPECT_EQ(count_info(grid_in_vault), 0);
        // All its floor is one piece, lit room grids, walled by outer wall.
        const auto floor = all_grids(is_floor);
        // The flood below starts from the first floor grid, which has to exist.
        ASSERT_FALSE(floor.empty());
        EXPECT_EQ(connected(floor.begin()->first, floor.begin()->second, is_floor).size(), floor.size());
        for (auto [y, x] : floor) {
            ASSERT_EQ(cave_rows[y][x].cell_info & (grid_in_room | grid_glowing), grid_in_room | grid_glowing);
            for (int d = 0; d < 8; ++d) {
                const uint8_t f = cave_rows[y + neighbour_dy[d]][x + neighbour_dx[d]].cell_feature;
                // Granite next to the floor would mean a missing wall, and any other value could
                // be a height that was left in the map.
                ASSERT_TRUE(f == feature_floor || f == feature_outer_wall) << y << "," << x << ": " << int(f);
            }
        }
    }
    // Some refusals are expected, but more than 30 of the 40 must fill, or the checks above would
    // prove little.
    EXPECT_GT(filled, 30);
    // A cutoff below every height fills nothing: the region is granite again.
    fresh_level();
    make_height_map(22, 66, 40, 30, 2, 8, 4);
    // Heights start at 0, so none is within a cutoff of -1. The whole region must then turn from
    // heights back to granite, giving all 42 x 130 = 5460 inner grids.
    EXPECT_FALSE(fill_cave_region(22, 66, 40, 30, -1, true, true));
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
    EXPECT_EQ(count_info(grid_in_vault | grid_in_room | grid_glowing), 0);
}

TEST_F(ShapedRooms, AWaterLakeIsDeepInTheMiddleWithAShoreAndLavaGlows) {
    fresh_level();
    make_height_map(22, 66, 40, 30, 2, 4, 40);
    // The cutoffs 10, 25 and 40 split the heights into deep water, shallows and shore. The map is
    // lowest in the middle, which is why the deep water gathers there.
    ASSERT_TRUE(fill_lake_region(22, 66, 40, 30, 10, 25, 40, lake_water));
    // Deep water lies nearer the middle than the shallows.
    long deep_distance = 0, shallow_distance = 0;
    int deep = 0, shallow = 0;
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 132; ++x) {
            const grid_cell& g = cave_rows[y][x];
            EXPECT_EQ(g.cell_info & (grid_in_vault | grid_in_room), 0);
            const uint8_t f = g.cell_feature;
            if (f == feature_granite || f == feature_permanent) continue;
            ASSERT_TRUE(f == feature_deep_water || f == feature_water || f == feature_floor) << int(f);
            if (f == feature_deep_water) {
                ++deep;
                deep_distance += grid_distance(22, 66, y, x);
            } else if (f == feature_water) {
                ++shallow;
                shallow_distance += grid_distance(22, 66, y, x);
            }
        }
    }
    // Both counts are divisors below, so they are checked before use.
    ASSERT_GT(deep, 0);
    ASSERT_GT(shallow, 0);
    // Compares averages, since the fill mixes the two kinds of water and a single deep grid may
    // well lie further out than a shallow one.
    EXPECT_LT(deep_distance / deep, shallow_distance / shallow);
    // Lava glows; a kind outside the table fills nothing.
    fresh_level();
    make_height_map(22, 66, 40, 30, 2, 4, 40);
    ASSERT_TRUE(fill_lake_region(22, 66, 40, 30, 10, 25, 40, lake_lava));
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 132; ++x) {
            const grid_cell& g = cave_rows[y][x];
            if (g.cell_feature == feature_lava || g.cell_feature == feature_glowing_terrain) {
                ASSERT_TRUE(g.cell_info & grid_glowing) << y << "," << x;
            }
        }
    fresh_level();
    make_height_map(22, 66, 40, 30, 2, 4, 40);
    EXPECT_FALSE(fill_lake_region(22, 66, 40, 30, 10, 25, 40, 6));
    // The height map was already drawn over the rock, so refusing the kind must also put the
    // granite back.
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
}

TEST_F(ShapedRooms, LevelWideCavesAndLakesStayInsideInOnePiece) {
    current_depth = 35;
    for (int i = 0; i < 10; ++i) {
        fresh_level();
        make_cave_level();
        const auto open = all_grids(is_open);
        ASSERT_GE(open.size(), 10u);
        // With one piece, a start from any open grid finds the rest, so no part of the cave is cut
        // off.
        EXPECT_EQ(connected(open.begin()->first, open.begin()->second, is_open).size(), open.size());
        for (auto [y, x] : open) ASSERT_TRUE(grid_inside_border(y, x)) << y << "," << x;
        EXPECT_EQ(count_info(grid_in_vault | grid_in_room), 0);
    }
    // The rim keeps a level-wide lake off the border, and the flood covers
    // the level rather than stopping beside it.
    for (int kind = lake_lava; kind < lake_kind_count; ++kind) {
        fresh_level();
        make_lake_level(kind);
        const auto open = all_grids([](uint8_t f) { return f != feature_granite && f != feature_permanent; });
        // A third of the 5460 inner grids is 1820, which a small pool that stopped early would not
        // reach.
        EXPECT_GT(open.size(), 42u * 130u / 3) << kind;
        for (auto [y, x] : open) ASSERT_TRUE(grid_inside_border(y, x)) << y << "," << x;
    }
    // An unknown kind is refused with a note, the level as it was.
    fresh_level();
    game_under_way = 1;
    // With the log empty, the message of age 0 can come only from the call below.
    clear_message_log();
    make_lake_level(8);
    ASSERT_GE(message_log_count(), 1);
    EXPECT_STREQ(message_text_by_age(0), "不正な湖タイプ (8)");
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
}

TEST_F(ShapedRooms, AFillThatNeverTakesGivesUpAndLeavesTheRock) {
    // A level too small for ten grids: every try fails, and the tries end.
    make_rock_level(6, 6);
    // The real check is that the call returns: the inner area is just 4 by 4, so the tries must be
    // limited in number.
    make_cave_level();
    EXPECT_EQ(count_feature(feature_floor), 0);
    make_lake_level(lake_water);
    EXPECT_EQ(count_feature(feature_floor), 0);
    EXPECT_EQ(count_feature(feature_deep_water) + count_feature(feature_water), 0);
}

// Depth 15 is the last lit depth, so the loop takes it along with 1 and 8.
TEST_F(ShapedRooms, RoundRoomsAreLitDownToDepthFifteen) {
    for (int depth : {1, 8, 15}) {
        current_depth = static_cast<int16_t>(depth);
        for (int i = 0; i < 20; ++i) {
            fresh_level();
            ASSERT_TRUE(build_round_room());
            const generation_point c = state.centres[state.centre_count - 1];
            for (int y = 0; y < 44; ++y)
                for (int x = 0; x < 132; ++x) {
                    const grid_cell& g = cave_rows[y][x];
                    // The level was bare rock before the build, so all floor near the centre
                    // belongs to this room and must carry both marks.
                    if (g.cell_feature == feature_floor && grid_distance(c.row, c.column, y, x) < 8) {
                        ASSERT_EQ(g.cell_info & (grid_in_room | grid_glowing), grid_in_room | grid_glowing);
                    }
                    // The floor is walled by outer wall, never bare granite
                    // (the level's border, made permanent later, aside).
                    if (g.cell_feature != feature_floor) continue;
                    for (int d = 0; d < 8; ++d) {
                        const int ny = y + neighbour_dy[d], nx = x + neighbour_dx[d];
                        if (grid_inside_border(ny, nx)) {
                            ASSERT_NE(cave_rows[ny][nx].cell_feature, feature_granite);
                        }
                    }
                }
        }
    }
}

TEST_F(ShapedRooms, TheBlobsChamberStandsOnlyInAnOpenMiddle) {
    current_depth = 12;
    int chambers = 0;
    for (int i = 0; i < 200; ++i) {
        fresh_level();
        ASSERT_TRUE(build_blob_room());
        const generation_point c = state.centres[state.centre_count - 1];
        const int cy = c.row, cx = c.column;
        int walls = 0, doors = 0;
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                walls += cave_rows[y][x].cell_feature == feature_inner_wall;
                doors += cave_rows[y][x].cell_feature == feature_secret_door;
            }
        // No inner wall means that the chamber was not built this time, because its surroundings
        // were not open enough. With 200 builds, at least one must have it.
        if (walls == 0) continue;
        ++chambers;
        // The 3 by 3 chamber has 8 grids round its centre: 7 walls and one secret door as the way
        // in.
        EXPECT_EQ(walls, 7);
        EXPECT_EQ(doors, 1);
        EXPECT_TRUE(cave_rows[cy][cx].cell_feature == feature_floor || cave_rows[cy][cx].cell_feature == feature_hidden_trap);
        // The ring around the chamber is the open floor it was built in.
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x)
                if (std::abs(y - cy) == 2 || std::abs(x - cx) == 2) {
                    const uint8_t f = cave_rows[y][x].cell_feature;
                    EXPECT_TRUE(f == feature_floor || f == feature_hidden_trap) << int(f); // its traps
                }
    }
    EXPECT_GT(chambers, 0);
}

TEST_F(ShapedRooms, BigPatternedRoomsAndLakeRoomsAreWalledRooms) {
    current_depth = 5;
    for (int i = 0; i < 30; ++i) {
        fresh_level();
        ASSERT_TRUE(build_big_patterned_room());
        // The state is fresh, so the room's centre is the first entry. It spans 5 rows and 12
        // columns to either side, 11 by 25 in all.
        const generation_point c = state.centres[0];
        for (int y = c.row - 5; y <= c.row + 5; ++y)
            for (int x = c.column - 12; x <= c.column + 12; ++x) {
                ASSERT_TRUE(cave_rows[y][x].cell_info & grid_in_room);
                const bool edge = y == c.row - 5 || y == c.row + 5 || x == c.column - 12 || x == c.column + 12;
                if (edge) {
                    ASSERT_EQ(cave_rows[y][x].cell_feature, feature_outer_wall);
                } else {
                    ASSERT_TRUE(cave_rows[y][x].cell_feature == feature_floor ||
                                cave_rows[y][x].cell_feature == feature_inner_wall);
                }
            }
        // A lake room: its room grids ringed with floor.
        fresh_level();
        ASSERT_TRUE(build_lake_room());
        int ring = 0, ring_floor = 0;
        const generation_point l = state.centres[0];
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 132; ++x) {
                const grid_cell& g = cave_rows[y][x];
                if (!(g.cell_info & grid_in_room)) continue;
                // A room grid is on the ring if one of its four straight neighbours is outside the
                // room. Reading those neighbours without a bounds check relies on room grids
                // staying off the level's border.
                const bool on_ring = !(cave_rows[y - 1][x].cell_info & grid_in_room) ||
                                     !(cave_rows[y + 1][x].cell_info & grid_in_room) ||
                                     !(cave_rows[y][x - 1].cell_info & grid_in_room) ||
                                     !(cave_rows[y][x + 1].cell_info & grid_in_room);
                ring += on_ring;
                ring_floor += on_ring && g.cell_feature == feature_floor;
            }
        EXPECT_GT(ring, 0);
        // Every ring grid must be floor, so a walk round the lake stays possible whatever fills
        // its middle.
        EXPECT_EQ(ring_floor, ring);
        EXPECT_TRUE(cave_rows[l.row][l.column].cell_info & grid_in_room);
    }
}

TEST_F(ShapedRooms, FractalCaveRoomsAreOnePieceOfRoom) {
    current_depth = 10;
    for (int i = 0; i < 30; ++i) {
        fresh_level();
        ASSERT_TRUE(build_fractal_cave_room());
        EXPECT_EQ(count_info(grid_in_vault), 0);
        const auto floor = all_grids(is_floor);
        ASSERT_FALSE(floor.empty());
        // Joined by the eight neighbours, as in the flood, so two parts that touch only at a
        // corner count as one piece.
        EXPECT_EQ(connected(floor.begin()->first, floor.begin()->second, is_floor).size(), floor.size());
        for (auto [y, x] : floor) ASSERT_TRUE(cave_rows[y][x].cell_info & grid_in_room);
    }
}

TEST_F(ShapedRooms, ShapedRoomsFailOnlyForWantOfSpace) {
    fresh_level();
    // With each block claimed, the search for space fails in every builder.
    fill_block_grid();
    for (bool (*build)() : {build_fractal_cave_room, build_round_room, build_blob_room, build_lake_room,
                            build_big_patterned_room}) {
        EXPECT_FALSE(build());
    }
    // Failing must come before any digging: the rock is whole and no centre was recorded for a
    // room that does not exist.
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
    EXPECT_EQ(state.centre_count, 0);
}

} // namespace
