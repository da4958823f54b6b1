// The room planner, the block grid, the drawing and stocking helpers and
// the four basic rooms, on plain levels of rock.
#include <gtest/gtest.h>

#include <algorithm>

#include "generation_fixture.h"
#include "world/generation/basic_rooms.h"
#include "world/generation/rooms.h"
#include "world/grid_directions.h"

namespace {

struct Rooms : GenerationTest {
    // Weighs a plan by the cost of each kind, the measure in which the planner's budget is
    // counted.
    int plan_cost(const int planned[room_kind_count]) {
        int cost = 0;
        for (int k = 0; k < room_kind_count; ++k) cost += planned[k] * room_kind_table[k].cost;
        return cost;
    }
};

TEST_F(Rooms, ThePlanSpendsTheBudgetOfALevel) {
    make_rock_level(44, 132);
    for (int depth : {1, 5, 12, 25, 39}) {
        current_depth = static_cast<int16_t>(depth);
        for (int i = 0; i < 50; ++i) {
            int planned[room_kind_count];
            plan_room_kinds(planned);
            // A budget of 17; the last kind may overdraw it by its cost less one.
            EXPECT_GE(plan_cost(planned), 17);
            // A plan that stands at 16 may still take one more room, and at a cost of 4 that ends
            // at 20.
            EXPECT_LE(plan_cost(planned), 20);
            for (int k = 0; k < room_kind_count; ++k) {
                if (depth < room_kind_table[k].min_depth) {
                    EXPECT_EQ(planned[k], 0) << k << " at " << depth;
                }
            }
        }
    }
}

TEST_F(Rooms, IronmanRoomsPlansOnlyLargeVaultsAtAnyDepth) {
    make_rock_level(44, 132);
    ironman_rooms = 1;
    for (int depth : {1, 20, 39}) {
        current_depth = static_cast<int16_t>(depth);
        int planned[room_kind_count];
        plan_room_kinds(planned);
        // Looks at the whole plan, so another kind slipped in beside the large vaults fails too.
        for (int k = 0; k < room_kind_count; ++k) EXPECT_EQ(planned[k], k == room_large_vault ? 5 : 0) << k;
    }
}

TEST_F(Rooms, DeepLevelsAndCaveLevelsPlanFromTheTable) {
    make_rock_level(44, 132);
    // Bands past the table's last take its last column.
    for (int depth : {41, 60, 99, 127}) {
        current_depth = static_cast<int16_t>(depth);
        int planned[room_kind_count];
        plan_room_kinds(planned);
        // Only the lower bound is checked here: a depth past the table must still spend the budget
        // instead of reading beyond the table or planning nothing.
        EXPECT_GE(plan_cost(planned), 17);
    }
    current_depth = 30;
    state.cave = 1;
    // The draw is random, so one plan without a fractal cave would prove little; 50 in a row make
    // a chance pass unlikely.
    for (int i = 0; i < 50; ++i) {
        int planned[room_kind_count];
        plan_room_kinds(planned);
        EXPECT_EQ(planned[room_fractal_cave], 0);
    }
}

TEST_F(Rooms, AlignedSpansStartWhereTheirWidthSuits) {
    make_rock_level(66, 198);
    // Alignment goes by the start column modulo 3. A span of 2 may start at 0 or 1, where it stays
    // inside its group of three, but not at 2; a span of 4 may start at 0 or 2.
    struct { int width, column; bool aligned_ok; } cases[] = {
        {1, 0, true}, {1, 1, true}, {1, 2, true},
        {2, 0, true}, {2, 1, true}, {2, 2, false},
        {3, 0, true}, {3, 1, false}, {3, 2, false},
        {4, 0, true}, {4, 1, false}, {4, 2, true},
        {5, 0, true}, {5, 1, false}, {5, 2, false},
        {6, 3, true}, {6, 4, false},
    };
    for (const auto& c : cases) {
        dungeon_align = 1;
        EXPECT_EQ(block_span_free(1, c.width, 0, c.column), c.aligned_ok) << c.width << " at " << c.column;
        dungeon_align = 0;
        EXPECT_TRUE(block_span_free(1, c.width, 0, c.column)) << c.width << " at " << c.column;
    }
    // The loop leaves dungeon_align at 0, so from here on a refusal comes from the bounds or a
    // used block, not from alignment. Three blocks from column 16 would need column 18, and the
    // last is 17.
    EXPECT_FALSE(block_span_free(1, 3, 0, 16)); // past the grid's 18 columns
    EXPECT_FALSE(block_span_free(7, 1, 0, 0));  // past its 6 rows
    state.block_used[2][5] = 1;
    // Two by two blocks from row 1, column 4 cover rows 1 to 2 and columns 4 to 5, so one used
    // block in the far corner is enough to refuse the span.
    EXPECT_FALSE(block_span_free(2, 2, 1, 4));
}

TEST_F(Rooms, RoomSpaceIsClaimedByBlocksAndCentred) {
    make_rock_level(44, 132);
    dungeon_align = 1;
    int rooms = 0, cy, cx;
    // Each success claims its blocks, so the loop ends when the grid is full. Alignment matters
    // here: spans of 3 start at columns 0, 3, 6 or 9 and tile the 12 columns without gaps, which
    // makes the count certain.
    while (find_room_space(&cy, &cx, 11, 25)) {
        ++rooms;
        // A span of 1 x 3 blocks, aligned: centred on the middle of its blocks.
        EXPECT_TRUE(cy == 5 || cy == 16 || cy == 27 || cy == 38) << cy;
        EXPECT_TRUE(cx == 16 || cx == 49 || cx == 82 || cx == 115) << cx;
        EXPECT_EQ(state.centres[state.centre_count - 1].row, cy);
        EXPECT_EQ(state.centres[state.centre_count - 1].column, cx);
    }
    EXPECT_EQ(rooms, 16); // four rows of four spans
    for (int y = 0; y < state.block_rows; ++y)
        for (int x = 0; x < state.block_columns; ++x) EXPECT_EQ(state.block_used[y][x], 1);
    make_rock_level(44, 132);
    // The claims of the loop above must go, or the last call would fail for lack of free blocks
    // and not for its height of 45 in a level of 44.
    state = generation_state{};
    state.block_rows = 4;
    state.block_columns = 12;
    EXPECT_FALSE(find_room_space(&cy, &cx, 45, 11)); // taller than the level
}

TEST_F(Rooms, TheRockOfARoomOpensWhereItsRimCutsAcrossFloorTwice) {
    // Two corridors pass either side of rows 2..4, columns 5..7.
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%",
        "%###.###.#%",
        "%###.###.#%",
        "%###.###.#%",
        "%###.###.#%",
        "%###.###.#%",
        "%%%%%%%%%%%",
    }));
    cave_rows[3][6].cell_info |= grid_in_room; // another room's grid stays
    clear_rim_granite(5, 2, 7, 4);
    // The two corridors have 5 floor grids each, and the block of 3 by 3 opens all but the one
    // marked as part of a room: 10 + 8. Going round the ring meets rock, floor, rock, floor, which
    // is four changes.
    EXPECT_EQ(count_feature(feature_floor), 10 + 8);
    EXPECT_EQ(cave_rows[3][6].cell_feature, feature_granite);
    // One corridor alongside is only two changes round the ring.
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%",
        "%###.#####%",
        "%###.#####%",
        "%###.#####%",
        "%###.#####%",
        "%###.#####%",
        "%%%%%%%%%%%",
    }));
    clear_rim_granite(5, 2, 7, 4);
    EXPECT_EQ(count_feature(feature_floor), 5);
}

TEST_F(Rooms, PlainRoomsStayWithinEightByTwentyThree) {
    for (int i = 0; i < 300; ++i) {
        make_rock_level(44, 132);
        // A room claims blocks, so with 300 builds the claims have to be dropped each time or the
        // grid would soon be full. The new state also needs its size again: 44 / 11 = 4 rows and
        // 132 / 11 = 12 columns.
        state = generation_state{};
        state.block_rows = 4;
        state.block_columns = 12;
        ASSERT_TRUE(build_plain_room());
        int top = 99, bottom = -1, left = 999, right = -1;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                if (cave_rows[y][x].cell_feature != feature_granite && (cave_rows[y][x].cell_info & grid_in_room) &&
                    cave_rows[y][x].cell_feature != feature_outer_wall && cave_rows[y][x].cell_feature != feature_solid_wall &&
                    cave_rows[y][x].cell_feature != feature_permanent) {
                    // Outer walls were skipped above but inner walls were not, so pillars and
                    // inner edges count towards the size of the room.
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        EXPECT_LE(bottom - top + 1, 8);
        EXPECT_LE(right - left + 1, 23);
        EXPECT_GE(bottom - top + 1, 3);
    }
}

// Each basic room, over many builds: it claims its space, and every room
// floor grid is walled in by grids of the room.
TEST_F(Rooms, BasicRoomsAreEnclosedByTheirMarkedWalls) {
    bool (*const builders[])() = {build_plain_room, build_overlapping_rooms, build_cross_room, build_inner_room};
    for (auto build : builders) {
        for (int i = 0; i < 100; ++i) {
            make_rock_level(44, 132);
            state = generation_state{};
            state.block_rows = 4;
            state.block_columns = 12;
            // Runs through depths 1 to 39 and starts over, so each builder meets depths with and
            // without the changes that depth brings.
            current_depth = static_cast<int16_t>(1 + i % 39);
            ASSERT_TRUE(build());
            for (int y = 1; y < level_height - 1; ++y)
                for (int x = 1; x < level_width - 1; ++x) {
                    const grid_cell& g = cave_rows[y][x];
                    // Starting from open room grids leaves the walls themselves free to border on
                    // granite; what matters is that no open grid does.
                    if (wall_like(g.cell_feature) || !(g.cell_info & grid_in_room)) continue;
                    for (int d = 0; d < 8; ++d) {
                        const grid_cell& n = cave_rows[y + neighbour_dy[d]][x + neighbour_dx[d]];
                        EXPECT_TRUE(n.cell_info & grid_in_room) << y << "," << x;
                        EXPECT_NE(n.cell_feature, feature_granite) << y << "," << x;
                    }
                }
        }
    }
    // Kinds run from 0 to room_kind_count - 1, so these are the first values outside on either
    // side, and both must be refused.
    EXPECT_FALSE(build_room(room_kind_count));
    EXPECT_FALSE(build_room(-1));
}

TEST_F(Rooms, DeepFloorHoldsLavaSpecks) {
    make_rock_level(44, 132);
    current_depth = 19;
    fill_rect(1, 1, 42, 130, feature_floor);
    EXPECT_EQ(count_feature(feature_floor), 42 * 130);
    current_depth = 20;
    fill_rect(1, 1, 42, 130, feature_floor);
    const int specks = count_feature(feature_lava) + count_feature(feature_glowing_terrain);
    // About one grid in 7 is a speck: 5460 / 7 = 780. The margin of 150 is more than five standard
    // deviations, so a chance failure is very unlikely.
    EXPECT_NEAR(specks, 42 * 130 / 7, 150);
    // Lava must be more than two and a half times as common as glowing terrain.
    EXPECT_GT(count_feature(feature_lava), 5 * count_feature(feature_glowing_terrain) / 2);
    fill_rect(1, 1, 42, 130, feature_inner_wall); // only floor gets them
    // The walls also cover the specks of the fill before, so the full 5460 shows that none was
    // added.
    EXPECT_EQ(count_feature(feature_inner_wall), 42 * 130);
}

TEST_F(Rooms, VaultTrapsLieOnlyOnFreeOpenFloor) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%",
        "%#.#.#..%",
        "%.#a#.#.%",
        "%#.#.#.#%",
        "%%%%%%%%%",
    }));
    put_object(fixture_grid('a'));
    cave_rows[1][7].cell_feature = feature_lava;
    vault_traps(2, 4, 1, 3, 40);
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            if (cave_rows[y][x].cell_feature == feature_hidden_trap) {
                EXPECT_EQ(fixture_rows()[y][x], '.') << y << "," << x;
            }
    // Nine grids are still bare floor once the object and the lava have taken theirs, and 40 tries
    // in that small area should trap more than three of them.
    EXPECT_GT(count_feature(feature_hidden_trap), 3);
    EXPECT_EQ(cave_rows[2][3].cell_feature, feature_floor); // under the object
}

}  // namespace
