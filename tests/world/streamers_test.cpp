// The decorations over a whole level: streamers through the rock, rivers,
// patches, lava pools and the blasts of a destroyed level.
#include <gtest/gtest.h>

#include <set>

#include "generation_fixture.h"
#include "world/generation/dungeon_builder.h"
#include "world/generation/streamers.h"
#include "world/line_of_sight.h"

namespace {

struct Decorations : GenerationTest {
    // The features of the level, row after row.
    static std::vector<uint8_t> snapshot() {
        std::vector<uint8_t> out;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) out.push_back(cave_rows[y][x].cell_feature);
        return out;
    }
};

TEST_F(Decorations, StreamersReplaceOnlyRockAndWalls) {
    make_rock_level(44, 132);
    // Columns of every kind of grid a streamer crosses.
    const uint8_t kinds[] = {feature_floor,      feature_closed_door, feature_permanent_first, feature_granite,
                             feature_inner_wall, feature_outer_wall,  feature_solid_wall,      feature_up_stairs};
    // The border row and column keep their make_rock_level features. Inside it, columns where x %
    // 8 is 3 to 6 hold granite and the three walls, and the other four kinds must come through
    // unchanged.
    for (int y = 1; y < level_height - 1; ++y)
        for (int x = 1; x < level_width - 1; ++x) cave_rows[y][x].cell_feature = kinds[x % 8];
    struct { uint8_t vein; int chance; } cases[] = {{feature_magma, 90}, {feature_quartz, 2}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> before = snapshot();
        // Ten streamers run between the two snapshots, so the comparison sees their combined
        // effect and a grid crossed twice still counts once.
        for (int i = 0; i < 10; ++i) lay_streamer(c.vein, c.chance);
        const std::vector<uint8_t> after = snapshot();
        int changed = 0, treasure = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            ++changed;
            // The range test relies on granite and the three wall features being numbered without
            // a gap. The cast to int makes a failure print a number, since a uint8_t would be
            // streamed as a character.
            EXPECT_TRUE(before[i] >= feature_granite && before[i] <= feature_solid_wall) << int(before[i]);
            EXPECT_TRUE(after[i] == c.vein || after[i] == c.vein + 4) << int(after[i]);
            if (after[i] == c.vein + 4) ++treasure;
        }
        EXPECT_GT(changed, 100);
        if (c.chance == 2) {
            // The division rounds down: with 200 changed grids, more than 50 must hold treasure.
            // This bound applies to the quartz case, where a chance of 2 makes treasure common;
            // for magma at 90 the share is left unchecked.
            EXPECT_GT(treasure, changed / 4);
        }
        // The second case needs the original pattern back, or magma left by the first would take
        // up rock that quartz is meant to cross.
        for (int y = 1; y < level_height - 1; ++y)
            for (int x = 1; x < level_width - 1; ++x) cave_rows[y][x].cell_feature = kinds[x % 8];
    }
}

TEST_F(Decorations, ARiverRunsToTheLowerRightQuarterWhichTunnelsThenReach) {
    for (int seed = 0; seed < 30; ++seed) {
        make_rock_level(44, 132);
        // The test expects exactly one centre afterwards, so none may carry over from the previous
        // seed.
        state = generation_state{};
        // The staircase stands in the quarter where the river ends, so some rivers may run over
        // it; it has to survive them.
        cave_rows[30][100].cell_feature = feature_up_stairs;
        seed_random(seed);
        const bool lava = seed % 2;
        lay_river(lava ? feature_glowing_terrain : feature_deep_water, lava ? feature_lava : feature_water);
        ASSERT_EQ(state.centre_count, 1);
        // Half of 44 rows is 22 and half of 132 columns is 66. The upper limits, 43 and 131, are
        // the border row and column, so the centre lies strictly inside them.
        EXPECT_GT(state.centres[0].row, 22);
        EXPECT_GT(state.centres[0].column, 66);
        EXPECT_LT(state.centres[0].row, 43);
        EXPECT_LT(state.centres[0].column, 131);
        int river = 0;
        for (int y = 0; y < level_height; ++y) {
            for (int x = 0; x < level_width; ++x) {
                const grid_cell& g = cave_rows[y][x];
                // River grids are found by exclusion: whatever is not the original rock, border or
                // staircase was laid by the river, whichever of its two features it got.
                if (g.cell_feature == feature_granite || g.cell_feature == feature_permanent ||
                    g.cell_feature == feature_up_stairs)
                    continue;
                ++river;
                EXPECT_TRUE(g.cell_info & grid_in_vault); // never the player's start
                // Comparing with zero turns the masked bits into a bool, so this demands a glow on
                // lava rivers and forbids it on water.
                EXPECT_EQ((g.cell_info & grid_glowing) != 0, lava);
            }
        }
        EXPECT_GT(river, 10);
        EXPECT_EQ(cave_rows[30][100].cell_feature, feature_up_stairs);
    }
}

TEST_F(Decorations, PatchesHoldRubbleTreesAndNowAndThenAnUpStaircase) {
    int stairs = 0;
    for (bool downward : {false, true}) {
        ironman_downward = downward;
        for (int i = 0; i < 60; ++i) {
            make_rock_level(22, 33);
            for (int y = 1; y < 21; ++y)
                for (int x = 1; x < 32; ++x) cave_rows[y][x].cell_feature = feature_floor;
            // The patch builder takes the column first, so this is row 10, column 16, whereas
            // cave_rows and grid_distance take the row first.
            scatter_feature_patch(16, 10);
            for (int y = 0; y < level_height; ++y) {
                for (int x = 0; x < level_width; ++x) {
                    const grid_cell& g = cave_rows[y][x];
                    const bool in_patch = grid_distance(y, x, 10, 16) < 4;
                    // Either bit is enough inside the patch, but outside it both must be clear.
                    EXPECT_EQ((g.cell_info & (grid_in_room | grid_glowing)) != 0, in_patch) << y << "," << x;
                    if (!in_patch) continue;
                    const std::set<int> allowed = {feature_floor, feature_rubble, feature_trees, feature_up_stairs};
                    EXPECT_TRUE(allowed.count(g.cell_feature)) << int(g.cell_feature);
                    if (g.cell_feature == feature_up_stairs) {
                        // Row and column are packed into one number, here 1016. Columns stay below
                        // 100, so no other grid gives the same value, and a staircase can pass
                        // only at the patch's middle.
                        EXPECT_EQ(y * 100 + x, 10 * 100 + 16);
                        EXPECT_FALSE(downward);
                        ++stairs;
                    }
                }
            }
        }
    }
    // Staircases are expected only from the 60 patches with downward false, so more than one in
    // ten of those must have produced one.
    EXPECT_GT(stairs, 5);
}

TEST_F(Decorations, LavaPoolsLeaveProtectedGridsAlone) {
    make_rock_level(22, 33);
    for (int y = 1; y < 21; ++y)
        for (int x = 1; x < 32; ++x) cave_rows[y][x].cell_feature = feature_floor;
    // Both protected grids lie within the pool, one at its centre and one directly below.
    cave_rows[10][16].cell_feature = feature_down_stairs;
    cave_rows[11][16].cell_feature = feature_shop_first;
    place_lava_pool(16, 10);
    EXPECT_EQ(cave_rows[10][16].cell_feature, feature_down_stairs);
    EXPECT_EQ(cave_rows[11][16].cell_feature, feature_shop_first);
    EXPECT_GT(count_feature(feature_lava) + count_feature(feature_glowing_terrain), 15);
    // Outside the pool the floor must be untouched; a grid four rows straight below the centre is
    // already outside. The border is skipped because it was never floor.
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            if (grid_distance(y, x, 10, 16) >= 4 && grid_inside_border(y, x)) {
                EXPECT_EQ(cave_rows[y][x].cell_feature, feature_floor);
            }
}

// On a level small enough that every blast reaches its middle.
TEST_F(Decorations, BlastsEmptyTheirCirclesOfMonstersEvenOnFixedGrids) {
    make_rock_level(16, 30);
    make_races(0);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 29; ++x) cave_rows[y][x].cell_feature = feature_up_stairs;
    const int monster = put_monster({8, 15}, 2);
    blast_level();
    // The link runs both ways, so the index in the grid and the record in the monster list must
    // both be cleared.
    EXPECT_EQ(cave_rows[8][15].cell_monster, 0);
    EXPECT_EQ(monster_list[monster].race, 0);
    // The interior is 14 rows by 28 columns, 392 staircases, and none may be lost: a blast clears
    // the occupant even where it may not change the feature.
    EXPECT_EQ(count_feature(feature_up_stairs), 14 * 28);

    make_rock_level(16, 30);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 29; ++x) {
            cave_rows[y][x].cell_feature = feature_floor;
            // The three bits are set beforehand so that the check after the blast shows them being
            // removed.
            cave_rows[y][x].cell_info = grid_in_room | grid_glowing | grid_memorised;
        }
    put_object({8, 15});
    blast_level();
    EXPECT_EQ(cave_rows[8][15].cell_object, 0);
    EXPECT_EQ(cave_rows[8][15].cell_info & (grid_in_room | grid_glowing | grid_memorised), 0);
    // What a blasted grid becomes is left to chance, so the middle may be any of these, its old
    // floor included.
    const std::set<int> allowed = {feature_granite, feature_quartz, feature_magma, feature_floor};
    EXPECT_TRUE(allowed.count(cave_rows[8][15].cell_feature));
    // The interior was all floor before the blast, so quartz here proves that features were
    // rewritten.
    EXPECT_GT(count_feature(feature_quartz), 0);
}

}  // namespace
