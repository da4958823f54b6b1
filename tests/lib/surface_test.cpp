// The shipped surface: each town of lib/ and the wilderness squares around
// it, built as the player's square by day and by night, are walled by the
// ring of their neighbours' edges, drawn from their terrain, crossed by
// their roads and give the player ground to stand on; the same seeds give
// the same map.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/maxima.h"
#include "data/map_file.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

// Number of wilderness squares with a nonzero town, compared at the end of the walk so that a map
// without towns cannot pass unnoticed.
constexpr int surface_towns = 6;

// Fixture that loads the wilderness map, gives each square a repeatable seed and builds single
// squares on demand. build_at writes to the global cave, player and monster list and returns a
// copy of the grids, so a test can compare several builds although each one overwrites the last.
// The live globals describe only the latest build.
struct ShippedSurface : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals level{player, game_turn, level_height, level_width, player_row, player_col, current_depth,
                        generation_depth, monster_making_level, object_making_level, level_ready,
                        panel_top_row, panel_left_column, map_file_mode};
    saved_globals randomness{random_state, lcg_mode, lcg_state, race_filter_hook, race_filter_hook2};
    saved_globals options{view_perma_grids};

    void SetUp() override {
        player = player_record{};
        current_depth = 0;
        view_perma_grids = 1;
        level_ready = 0;
        clear_monster_list();
        clear_level_objects();
        // Must follow the player reset above: the ring test reads the starting square from player,
        // and the reset would wipe what the map file put there.
        ASSERT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), 0);
        // The seeds a new character's wilderness gets.
        seed_random(2024);
        // The sequence starts from a fixed seed, so every run gives each square the same number,
        // from 0 to 2^28 - 1, which fits the signed seed field.
        lcg_mode = 0;
        for (int y = 0; y < wilderness_height; ++y)
            for (int x = 0; x < wilderness_width; ++x)
                wilderness_map[y][x].seed = static_cast<int32_t>(random_below(1u << 28));
    }
    void TearDown() override {
        clear_monster_list();
        clear_level_objects();
        apply_race_filters(nullptr, nullptr);
    }

    // Copies of the cave grids laid out row by row: grid (r, c) is at r * 198 + c, so (1, 5) is at
    // 203.
    struct built {
        std::vector<uint8_t> features, mimics;
        std::vector<uint16_t> info;
    };

    // The surface on square (y, x) as the driver builds it: a cleared grid
    // and lists, a fixed random sequence.
    static built build_at(int y, int x, uint32_t turn) {
        clear_monster_list();
        clear_level_objects();
        clear_cave_grids();
        // The whole player is reset here, so a caller that needs the old wilderness position must
        // read it before the first build.
        player = player_record{};
        player.wilderness_y = y;
        player.wilderness_x = x;
        game_turn = turn;
        // The same sequence for each build leaves the square, its stored seeds and the turn as
        // what can make two builds differ.
        seed_random(7);
        build_surface_level();
        built b;
        for (int r = 0; r < cave_row_count; ++r)
            for (int c = 0; c < cave_column_count; ++c) {
                b.features.push_back(cave_rows[r][c].cell_feature);
                b.mimics.push_back(cave_rows[r][c].cell_mimic);
                b.info.push_back(cave_rows[r][c].cell_info);
            }
        return b;
    }

    static std::set<int> terrain_features(int terrain) {
        // The set drops repeated features, since only membership matters to the caller.
        std::set<int> out(terrain_height_features[terrain], terrain_height_features[terrain] + terrain_height_count);
        out.insert(feature_floor); // roads
        return out;
    }
};

TEST_F(ShippedSurface, EveryTownAndTheSquaresAroundItBuildByDayAndNight) {
    int towns_seen = 0;
    for (int ty = 0; ty < wilderness_height; ++ty) {
        for (int tx = 0; tx < wilderness_width; ++tx) {
            if (wilderness_map[ty][tx].town == 0) continue;
            ++towns_seen;
            // The three by three block is read without a bounds check, so it relies on towns lying
            // off the outermost rows and columns of the map.
            for (int y = ty - 1; y <= ty + 1; ++y) {
                for (int x = tx - 1; x <= tx + 1; ++x) {
                    const wilderness_cell cell = wilderness_map[y][x];
                    if (cell.terrain == 0) continue; // the map's edge is never entered
                    // One turn on each side of the 50000 that the checks below use to tell day
                    // from night.
                    for (uint32_t turn : {10000u, 60000u}) {
                        SCOPED_TRACE("square " + std::to_string(y) + "," + std::to_string(x) +
                                     (turn < 50000 ? " by day" : " by night"));
                        const built b = build_at(y, x, turn);
                        EXPECT_EQ(level_height, 66);
                        EXPECT_EQ(level_width, 198);
                        // build_at cleared the player, so the build itself has to set this index,
                        // and on a square without a town it must be 0.
                        EXPECT_EQ(player.current_town_index, cell.town);
                        const std::set<int> allowed = terrain_features(cell.terrain);
                        for (int r = 0; r < 66; ++r) {
                            for (int c = 0; c < 198; ++c) {
                                const grid_cell& g = cave_rows[r][c];
                                // The ring is rows 0 and 65 and columns 0 and 197, which leaves
                                // rows 1 to 64 and columns 1 to 196 as the inside.
                                const bool ring = r == 0 || c == 0 || r == 65 || c == 197;
                                if (ring) {
                                    ASSERT_EQ(g.cell_feature, feature_permanent) << r << "," << c;
                                    // The ring is permanent in its feature, so what it shows of
                                    // the neighbour is held in the mimic, which must not be empty.
                                    ASSERT_NE(g.cell_mimic, 0) << r << "," << c;
                                } else {
                                    ASSERT_NE(g.cell_feature, 0) << r << "," << c;
                                    // Town squares are held only to the nonzero check, because
                                    // their features are not limited to the terrain's list.
                                    if (cell.town == 0) { ASSERT_TRUE(allowed.count(g.cell_feature)) << r << "," << c; }
                                }
                                const uint16_t light = g.cell_info & (grid_glowing | grid_memorised);
                                const int f = g.cell_feature;
                                if (turn < 50000) {
                                    // By day both bits must be set on every grid, the ring
                                    // included.
                                    ASSERT_EQ(light, grid_glowing | grid_memorised) << r << "," << c;
                                } else if (ring || f <= 2 || (f >= 83 && f <= 97)) {
                                    // By night neither bit may be set on these grids; other inside
                                    // features are left unchecked.
                                    ASSERT_EQ(light, 0) << r << "," << c;
                                }
                            }
                        }
                        // Roads run to the edges they name.
                        if (cell.roads & road_north) { EXPECT_EQ(cave_rows[1][99].cell_feature, feature_floor); }
                        // Row 64 is the last inside the ring and column 99 the middle of 198; the
                        // east and west roads likewise meet the edge at row 33 of 66.
                        if (cell.roads & road_south) { EXPECT_EQ(cave_rows[64][99].cell_feature, feature_floor); }
                        if (cell.roads & road_east) { EXPECT_EQ(cave_rows[33][196].cell_feature, feature_floor); }
                        if (cell.roads & road_west) { EXPECT_EQ(cave_rows[33][1].cell_feature, feature_floor); }
                        // The player stands inside on open ground, alone.
                        EXPECT_TRUE(player_row >= 1 && player_row <= 64 && player_col >= 1 && player_col <= 196);
                        EXPECT_FALSE(wall_like(cave_rows[player_row][player_col].cell_feature));
                        EXPECT_EQ(cave_rows[player_row][player_col].cell_monster, 0);
                        EXPECT_EQ(player.surface_row, player_row);
                        // Monsters stand where the grid says, one to a grid.
                        for (int m = 1; m < monster_high_water; ++m) {
                            const monster_record& mon = monster_list[m];
                            // A race of 0 marks an unused list entry.
                            if (mon.race == 0) continue;
                            // A grid holds one monster index, so if two monsters claimed the same
                            // grid, one of them would fail here.
                            EXPECT_EQ(cave_rows[mon.row][mon.column].cell_monster, m);
                        }
                        // The same seeds build the same square.
                        const built again = build_at(y, x, turn);
                        // The second build has overwritten the cave, so the comparison is with the
                        // copy in b. It comes last because the checks above read the live grids
                        // and monster list.
                        EXPECT_EQ(again.features, b.features);
                        EXPECT_EQ(again.mimics, b.mimics);
                        EXPECT_EQ(again.info, b.info);
                    }
                }
            }
        }
    }
    EXPECT_EQ(towns_seen, surface_towns);
}

TEST_F(ShippedSurface, TheRingShowsWhatTheNeighbourBuilds) {
    // Round the starting town: each neighbour built as the player's square
    // has at its edge what the ring showed of it.
    const int y = player.wilderness_y, x = player.wilderness_x;
    // The neighbours at y - 1 and x - 1 are built below, so the start may not lie in row or column
    // 0.
    ASSERT_TRUE(y >= 1 && x >= 1);
    const built home = build_at(y, x, 10000);
    // Looks up what home's ring showed, from the copy, since building the neighbours replaces the
    // live cave.
    const auto mimic = [&](int r, int c) { return home.mimics[r * 198 + c]; };
    const built north = build_at(y - 1, x, 10000);
    const built south = build_at(y + 1, x, 10000);
    const built west = build_at(y, x - 1, 10000);
    const built east = build_at(y, x + 1, 10000);
    for (int c = 1; c <= 196; ++c) {
        // The neighbour's own row 65 is its ring, so its last real row, 64, is what home's row 0
        // must show. To the south, the neighbour's row 1 matches home's row 65.
        EXPECT_EQ(north.features[64 * 198 + c], mimic(0, c)) << c;
        EXPECT_EQ(south.features[1 * 198 + c], mimic(65, c)) << c;
    }
    for (int r = 1; r <= 64; ++r) {
        // The same rule sideways: the western square's column 196 appears in home's column 0, and
        // the eastern square's column 1 in column 197.
        EXPECT_EQ(west.features[r * 198 + 196], mimic(r, 0)) << r;
        EXPECT_EQ(east.features[r * 198 + 1], mimic(r, 197)) << r;
    }
    // A ring corner shows the diagonal neighbour's nearest inside corner: home's (0, 0) is grid
    // (64, 196) of the square up and to the left, at index 12868. The opposite corner is checked
    // the same way.
    EXPECT_EQ(build_at(y - 1, x - 1, 10000).features[64 * 198 + 196], mimic(0, 0));
    EXPECT_EQ(build_at(y + 1, x + 1, 10000).features[1 * 198 + 1], mimic(65, 197));
}

} // namespace
