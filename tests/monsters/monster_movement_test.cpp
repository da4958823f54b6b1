/*
 * Exercises the choice of a monster's next steps, from the fleeing decision and the separate
 * searches up to the final list of five directions. Most tests draw a small map, place monsters on
 * it, set flow stamps, view or player state by hand, and compare the result with digits laid out
 * like a numeric keypad, 8 being up and 6 right. Two of the searches are also checked on random
 * levels against slower reference versions written here. Map, monsters and player are shared
 * global state, so a test that moves the player or a monster by hand refreshes what depends on it
 * before asking for a move.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "monster_turn_fixture.h"
#include "monsters/monster_movement.h"
#include "world/line_of_sight.h"

namespace {

// Adds a compact way to read a whole direction list, so that a failed comparison shows the order
// of preference as one string such as "87946".
struct MonsterMovementTest : MonsterTurnTest {
    // The five directions the monster chooses, as digits; "-" when it stays.
    std::string directions_of(int index) {
        direction_list list{};
        if (!choose_move_directions(index, list)) return "-";
        std::string out;
        // Only the first five entries are turned into text, and each has to be a single digit for
        // the addition to '0' to give a readable character.
        for (int i = 0; i < 5; ++i) out += static_cast<char>('0' + list[i]);
        return out;
    }
};

TEST_F(MonsterMovementTest, DistanceRingsHoldEachDistanceInRowThenColumnOrder) {
    int total = 0;
    for (int k = 1; k <= 9; ++k) {
        // A ring is indexed by its distance from the centre, so ring 3 holds the offsets that
        // approximate_distance puts at exactly 3.
        const distance_ring& ring = distance_rings[k];
        for (int i = 0; i < ring.count; ++i) {
            EXPECT_EQ(approximate_distance(ring.offsets[i].dy, ring.offsets[i].dx), k) << k << " " << i;
        }
        total += ring.count;
    }
    // The loop above only proves that the offsets present lie at the right distance. The sum, 252,
    // catches offsets that are missing from a ring.
    EXPECT_EQ(total, 8 + 12 + 16 + 24 + 28 + 32 + 40 + 44 + 48);
    EXPECT_EQ(distance_rings[0].count, 0);
    // Negative offsets by growing size, then 0, then positive ones.
    const int ring1[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(distance_rings[1].offsets[i].dy, ring1[i][0]);
        EXPECT_EQ(distance_rings[1].offsets[i].dx, ring1[i][1]);
    }
    // Row -1 goes straight from column -2 to column 2 because the columns between them are at
    // distance 1 and belong to the first ring. Row -2 then starts at column -1.
    const int ring2_head[5][2] = {{-1, -2}, {-1, 2}, {-2, -1}, {-2, 0}, {-2, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(distance_rings[2].offsets[i].dy, ring2_head[i][0]);
        EXPECT_EQ(distance_rings[2].offsets[i].dx, ring2_head[i][1]);
    }
}

TEST_F(MonsterMovementTest, WhoFleesByDistanceFearLevelsAndHitPoints) {
    draw_level({
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%..............................%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    });
    // The race is level 5, yet the table treats the monster at index 1 as equal to a level 30
    // player. The expected rule therefore adds 25 to the race level, and index 8 brings it to 38.
    const int level5 = race_of({.name = "小鬼", .level = 5});
    fresh_lists(16, 8);
    struct {
        int index, distance, afraid, player_level, m_hp, m_max, p_hp, p_max;
        bool pet;
        int follow;
        bool flees;
        const char* why;
    } cases[] = {
        {1, 26, 1, 30, 10, 10, 300, 300, false, 0, false, "26 grids away nothing flees"},
        {1, 25, 1, 30, 10, 10, 300, 300, false, 0, true, "afraid within 25"},
        {1, 5, 0, 1, 1, 10, 1, 300, false, 0, false, "5 grids or nearer fights"},
        {1, 10, 0, 30, 10, 10, 300, 300, false, 0, false, "equal sides do not flee"},
        {1, 10, 0, 34, 10, 10, 1, 300, false, 0, true, "30 + 4 <= 34 flees whatever the hit points"},
        {8, 10, 0, 30, 1, 10, 1, 300, false, 0, false, "index bit 8 counts 8 levels higher"},
        {1, 10, 0, 30, 9, 10, 300, 300, false, 0, true, "hurt at equal levels"},
        {1, 10, 0, 30, 10, 10, 299, 300, false, 0, false, "the player hurt instead"},
        {1, 10, 0, 31, 30000, 30000, 30000, 30000, false, 0, true, "products past 32 bits"},
        {1, 10, 1, 30, 10, 10, 300, 300, true, -10, true, "a pet keeping 10 away"},
        {1, 11, 1, 30, 10, 10, 300, 300, true, -10, false, "a pet far enough"},
        {1, 3, 1, 30, 1, 10, 300, 300, true, 6, false, "a following pet never flees"},
    };
    for (const auto& c : cases) {
        monster_record& m = monster_list[c.index];
        // Each case starts from a blank record, so fear, status or hit points from the row before
        // cannot decide the outcome.
        m = monster_record{};
        m.race = static_cast<int16_t>(level5);
        m.row = 1;
        m.column = 1;
        m.distance = static_cast<uint8_t>(c.distance);
        m.afraid = static_cast<uint8_t>(c.afraid);
        m.hit_points = static_cast<int16_t>(c.m_hp);
        m.max_hit_points = static_cast<int16_t>(c.m_max);
        m.status = c.pet ? status_pet : 0;
        player.level = static_cast<int16_t>(c.player_level);
        player.hp = static_cast<int16_t>(c.p_hp);
        player.max_hp = static_cast<int16_t>(c.p_max);
        player.pet_follow_distance = static_cast<int16_t>(c.follow);
        EXPECT_EQ(monster_wants_to_flee(c.index), c.flees) << c.why;
        m = monster_record{};
    }
}

TEST_F(MonsterMovementTest, FiveDirectionsFromTheWantedVector) {
    draw_level({
        "%%%%%%%%%%%%%%%",
        "%.............%",
        "%.............%",
        "%.............%",
        "%.............%",
        "%.............%",
        "%......a......%",
        "%.............%",
        "%.............%",
        "%.............%",
        "%.............%",
        "%.............%",
        "%%%%%%%%%%%%%%%",
    });
    // The monster stands five rows and six columns from the nearest interior edge, so the offsets
    // of up to 5 used below keep the player inside the walls.
    const int race = race_of({.name = "狼"});
    const int m = place('a', race);
    const fixture_position a = fixture_grid('a');
    // The player's offset from the monster, and the list.
    const struct {
        int dy, dx;
        const char* list;
    } cases[] = {
        {-5, 0, "87946"},  {-5, 1, "89764"}, {5, 0, "21346"},  {5, -1, "21346"}, {5, 1, "23164"},
        {0, 5, "69382"},   {1, 5, "63928"},  {0, -5, "47182"}, {1, -5, "41728"}, {-3, 3, "96837"},
        {-4, 3, "98673"},  {-3, -3, "74819"}, {-4, -3, "78491"}, {3, 3, "36291"}, {4, 3, "32619"},
        {3, -4, "14273"},  {4, -3, "12437"},
    };
    for (const auto& c : cases) {
        player_row = static_cast<int16_t>(a.row + c.dy);
        player_col = static_cast<int16_t>(a.col + c.dx);
        // The player was moved by writing his coordinates directly, so the monster's view of him
        // is refreshed before its directions are read.
        refresh_monster_view(m, true);
        EXPECT_EQ(directions_of(m), c.list) << c.dy << "," << c.dx;
    }
}

TEST_F(MonsterMovementTest, FlowIsFollowedToTheNeighbourWithTheNewestNearestStamp) {
    draw_level({
        "%%%%%%%%%",
        "%.......%",
        "%...a...%",
        "%.......%",
        "%......@%",
        "%%%%%%%%%",
    });
    flow_by_sound = 1;
    const int race = race_of({.name = "蛇"});
    const int m = place('a', race);
    const fixture_position a = fixture_grid('a');
    // Writes a stamp and cost at an offset from the monster. A higher stamp means a newer fill,
    // and a lower cost means fewer steps to the source of the noise.
    const auto flow = [&](int dy, int dx, int stamp, int cost) {
        grid_cell& g = cave_rows[a.row + dy][a.col + dx];
        g.flow_stamp = static_cast<uint8_t>(stamp);
        g.flow_cost = static_cast<uint8_t>(cost);
    };
    // Wiping the whole level leaves only the stamps set by hand below. A stamp of 0 means that the
    // flow never reached the grid, so the other neighbours cannot be chosen.
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) cave_rows[y][x].flow_stamp = cave_rows[y][x].flow_cost = 0;
    cave_rows[player_row][player_col].flow_stamp = 3;
    flow(0, 0, 3, 5);
    flow(0, 1, 3, 4);  // east, visited before north
    flow(-1, 0, 3, 4); // north ties with it and wins, visited later
    flow(1, 0, 2, 1);  // south, visited last: an older fill loses however near
    // Both coordinates go in holding the player's position and are overwritten only when the flow
    // is followed; the refusals below check that the row is left as it was.
    int row = player_row, col = player_col;
    EXPECT_TRUE(follow_noise_flow(m, &row, &col));
    // The result is a distant aim point, 16 grids out in the chosen direction, not the neighbour
    // itself. From row 2 of this drawing it is row -14, so it must serve only as a heading and
    // never as an index into the level.
    EXPECT_EQ(row, a.row - 16);
    EXPECT_EQ(col, a.col);
    // The player is to the south-east, so a list that starts with 8 proves that the flow replaced
    // the straight line to him.
    EXPECT_EQ(directions_of(m), "87946");

    const struct {
        const char* why;
        void (*change)(monster_record&, grid_cell&);
    } refusals[] = {
        {"the flow off", [](monster_record&, grid_cell&) { flow_by_sound = 0; }},
        {"its grid in view", [](monster_record&, grid_cell& g) { g.cell_info |= grid_in_view; }},
        {"an older stamp than the player's", [](monster_record&, grid_cell& g) { g.flow_stamp = 2; }},
        {"never reached", [](monster_record&, grid_cell& g) { g.flow_stamp = 0; }},
    };
    // Each refusal changes one condition of a setup that was just shown to work. The monster's own
    // grid and flow_by_sound are restored afterwards, so that no failure can come from an earlier
    // change.
    for (const auto& r : refusals) {
        grid_cell& own = cave_rows[a.row][a.col];
        const grid_cell kept = own;
        r.change(monster_list[m], own);
        row = player_row;
        col = player_col;
        EXPECT_FALSE(follow_noise_flow(m, &row, &col)) << r.why;
        EXPECT_EQ(row, player_row) << r.why;
        own = kept;
        flow_by_sound = 1;
    }
    // Smell lets an older trail lead on.
    cave_rows[a.row][a.col].flow_stamp = 2;
    flow_by_smell = 1;
    EXPECT_TRUE(follow_noise_flow(m, &row, &col));
    // Wall passers go straight.
    races[race].flags2 |= race_flag_named("PASS_WALL").mask;
    EXPECT_FALSE(follow_noise_flow(m, &row, &col));
}

TEST_F(MonsterMovementTest, EnemiesAreSoughtInEightHeadings) {
    draw_level({
        "%%%%%%%%%%%",
        "%.........%",
        "%.........%",
        "%.........%",
        "%....a....%",
        "%.........%",
        "%.........%",
        "%@........%",
        "%%%%%%%%%%%",
    });
    const int pet_race = race_of({.name = "犬"});
    const int foe_race = race_of({.name = "鼠"});
    const int pet = place('a', pet_race);
    monster_list[pet].status |= status_pet;
    // A follow distance of 255 is far larger than this map, so the limit on how far from the
    // player a pet may chase does not interfere with the headings.
    player.pet_follow_distance = 255;
    const fixture_position a = fixture_grid('a');
    // In the cases with two nonzero offsets the diagonal comes first, then the horizontal, then
    // the vertical: -2,3 gives 9, 6, 8. With one offset zero, the straight direction is followed
    // by the diagonals on either side of it.
    const struct {
        int dy, dx;
        const char* heads;
    } cases[] = {
        {-3, 0, "879"}, {3, 0, "213"}, {0, 3, "693"}, {0, -3, "471"},
        {-2, -2, "748"}, {-2, 3, "968"}, {2, -3, "142"}, {1, 1, "362"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(put_monster_at(a.row + c.dy, a.col + c.dx, foe_race, false, false, false));
        const int foe = last_placed_monster;
        refresh_all_monsters(0, true);
        // The list starts as all 5s to show how much is written: the search fills three entries
        // and must leave the fourth alone, hence the "5" added to the expected text.
        direction_list list = {5, 5, 5, 5};
        ASSERT_TRUE(seek_enemy_directions(monster_list[pet], list)) << c.heads;
        std::string got;
        for (int i = 0; i < 4; ++i) got += static_cast<char>('0' + list[i]);
        EXPECT_EQ(got, std::string(c.heads) + "5");
        // The foe is removed before the next one is placed, so each heading is measured with a
        // single enemy on the map.
        remove_monster_by_index(foe);
    }

    // A friend of the pet is no enemy; nor is a foe that the pet keeping
    // close to the player may not chase.
    ASSERT_TRUE(put_monster_at(a.row - 3, a.col, foe_race, false, true, false));
    direction_list untouched = {5, 5, 5, 5};
    EXPECT_FALSE(seek_enemy_directions(monster_list[pet], untouched));
    EXPECT_EQ(untouched[0], 5);
    remove_monster_by_index(last_placed_monster);
    ASSERT_TRUE(put_monster_at(a.row - 3, a.col, foe_race, false, false, false));
    refresh_all_monsters(0, true);
    // The foe is 6 rows and 4 columns from the player, which counts as distance 8. Limits of 1 and
    // 8 therefore fall on either side of the rule, and 8 itself is still allowed.
    player.pet_follow_distance = 1;
    EXPECT_FALSE(seek_enemy_directions(monster_list[pet], untouched));
    player.pet_follow_distance = -10; // keeping away from the player: only foes beyond 10
    EXPECT_FALSE(seek_enemy_directions(monster_list[pet], untouched));
    player.pet_follow_distance = 8; // the foe is 8 from the player
    EXPECT_TRUE(seek_enemy_directions(monster_list[pet], untouched));
}

TEST_F(MonsterMovementTest, PacksTakeTheirOwnSlotsAroundThePlayer) {
    draw_level({
        "%%%%%%%%%%%",
        "%.........%",
        "%.........%",
        "%....@....%",
        "%.........%",
        "%.........%",
        "%%%%%%%%%%%",
    });
    const int pack = race_of({.name = "山賊", .flags = {"FRIENDS"}});
    // Index i looks first at neighbour (i & 7): south, north, east, west,
    // south-east, south-west, north-east, north-west.
    fresh_lists(16, 8);
    // Monster 1 stands two grids east of the player: its slot is north of
    // him, so it heads round him.
    ASSERT_TRUE(put_monster_at(player_row, player_col + 2, pack, false, false, false));
    // The slot depends on the monster's index, so the index is asserted before the directions;
    // with another index the expected list would be wrong.
    ASSERT_EQ(last_placed_monster, 1);
    // From two grids east of the player to the grid north of him is one row up and two columns
    // left. That 2 to 1 offset still counts as diagonal, so 7 leads and the longer axis, 4,
    // follows.
    EXPECT_EQ(directions_of(1), "74819");
    // Monster 2 stands in its own slot, east of the player: it goes for him.
    ASSERT_TRUE(put_monster_at(player_row, player_col + 1, pack, false, false, false));
    ASSERT_EQ(last_placed_monster, 2);
    EXPECT_EQ(directions_of(2), "47182");
    // Monster 4 looks first at the south-east slot; monster 3 stands there,
    // so it heads for the next, south-west of the player.
    ASSERT_TRUE(put_monster_at(player_row + 1, player_col + 1, pack, false, false, false));
    ASSERT_TRUE(put_monster_at(player_row - 2, player_col + 2, pack, false, false, false));
    ASSERT_EQ(last_placed_monster, 4);
    // Monster 4 is two rows above and two columns right of the player, so the south-west slot is
    // three rows down and three columns left: 1 first, then 4 because equal lengths prefer the
    // horizontal.
    EXPECT_EQ(directions_of(4), "14273");
    EXPECT_EQ(directions_of(3), "74819"); // its own slot is west of the player
    // Without pack tactics monster 1 comes straight on.
    stupid_monsters = 1;
    EXPECT_EQ(directions_of(1), "47182");
}

TEST_F(MonsterMovementTest, FleeingMonstersRunToHiddenGridsOrStraightAway) {
    draw_level({
        "%%%%%%%%%%%%%%%",
        "%%%%%.........%",
        "%%%%%.........%",
        "%%%%%%%%%,%%%%%",
        "%,,,,,,,,A%%%%%",
        "%,,,,,,,,,%%%%%",
        "%&,,,,,,,,%%%%%",
        "%%%%%%%%%%%%%%%",
    });
    compute_view();
    const int race = race_of({.name = "兎", .level = 1});
    const int m = place('A', race);
    // Fear is set by hand so that the fleeing branch is taken regardless of levels and hit points.
    monster_list[m].afraid = 50;
    int dy = 0, dx = 0;
    ASSERT_TRUE(seek_safe_grid(m, &dy, &dx));
    // The search returns the monster's position minus the target's, the reverse of the usual
    // offset, so the target is found by subtracting. Here that is 2 and -1, which leads from row
    // 4, column 9 to row 2, column 10.
    const int row = monster_list[m].row - dy, col = monster_list[m].column - dx;
    // Beyond the doorway, out of view, one grid farther from the player
    // than the doorway in view.
    EXPECT_FALSE(cave_rows[row][col].cell_info & grid_in_view) << row << "," << col << "\n"
                                                                 << fixture_mask(grid_in_view);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 10);
    EXPECT_EQ(directions_of(m), "98673");

    // Walled in beside the player, it runs straight away.
    draw_level({
        "%%%%%",
        "%%a@%",
        "%%%%%",
    });
    fresh_lists(8, 8);
    const int cornered = place('a', race);
    monster_list[cornered].afraid = 50;
    EXPECT_FALSE(seek_safe_grid(cornered, &dy, &dx));
    // The player is to the east, so the list leads with 4 although that grid is wall. The list
    // states wanted directions in order and does not promise that they can be entered.
    EXPECT_EQ(directions_of(cornered), "47182");
}

TEST_F(MonsterMovementTest, PackAnimalsWaitOutOfSightOfAStrongPlayerInACorridor) {
    draw_level({
        "%%%%%%%%%%%%%%%",
        "%%%%%%@%%%%%%%%",
        "%%%%%%.%%%%%%%%",
        "%%%%%%.%%%%%%%%",
        "%......a......%",
        "%.............%",
        "%%%%%%%%%%%%%%%",
    });
    compute_view();
    // The test needs both flags: FRIENDS makes it a pack and ANIMAL gives it the habit of waiting
    // out of sight.
    const int wolves = race_of({.name = "狼", .flags = {"FRIENDS", "ANIMAL"}});
    const int m = place('a', wolves);
    direction_list list{};
    ASSERT_TRUE(choose_move_directions(m, list));
    // Not up the corridor (8, 7, 9) but aside, to the nearest grid out of view.
    EXPECT_EQ(list[0], 6);
    int dy, dx;
    ASSERT_TRUE(seek_hiding_grid(m, &dy, &dx));
    const int row = monster_list[m].row - dy, col = monster_list[m].column - dx;
    EXPECT_FALSE(cave_rows[row][col].cell_info & grid_in_view);
    // A hiding grid must be at least 2 from the player, so a monster does not wait right beside
    // him.
    EXPECT_GE(grid_distance(row, col, player_row, player_col), 2);

    // A weakened player is rushed.
    player.hp = 30;
    ASSERT_TRUE(choose_move_directions(m, list));
    // The only open neighbour of the player is the corridor grid south of him. From the monster it
    // lies two rows up and one column left, so 7 comes first and then 8, the longer axis.
    EXPECT_EQ(list[0], 7); // towards the corridor's mouth, its slot
    EXPECT_EQ(list[1], 8);
}

// The hiding and safe-grid searches as their rules read: rings of grids
// around the monster, each reached by a path traced to it.
bool traced_path_arrives(const monster_record& monster, int y, int x) {
    // A path may end early at a wall, at a monster or at the range, so the target counts as
    // reached only if it is the last grid recorded. A path with no grids is ruled out before the
    // last entry is read, and a range of 0 stands for the usual 18.
    path_grid path[projection_path_capacity];
    const int range = projection_range != 0 ? projection_range : 18;
    const int n = trace_projection_path(path, range, monster.row, monster.column, y, x, path_stop_at_monster);
    return n > 0 && path[n - 1].row == y && path[n - 1].column == x;
}

// The nearest ring with any usable grid wins, and within it the grid closest to the player, even
// if a farther ring has a better one. Equal distances keep the first grid in ring order, so the
// order of the offsets is part of the result.
bool traced_hiding_grid(const monster_record& monster, int* dy, int* dx) {
    for (int k = 1; k <= 9; ++k) {
        int best = 999, row = 0, col = 0;
        for (int i = 0; i < distance_rings[k].count; ++i) {
            const int y = monster.row + distance_rings[k].offsets[i].dy, x = monster.column + distance_rings[k].offsets[i].dx;
            if (!grid_inside_border(y, x) || (y == player_row && x == player_col)) continue;
            const grid_cell& grid = cave_rows[y][x];
            // Any nonzero cell_monster blocks the grid, negative values included, and so does
            // being in view, since the aim is to hide.
            if (wall_like(grid.cell_feature) || grid.cell_monster != 0 || (grid.cell_info & grid_in_view)) continue;
            const int d = grid_distance(y, x, player_row, player_col);
            if (d < 2 || d >= best || !traced_path_arrives(monster, y, x)) continue;
            best = d;
            row = y;
            col = x;
        }
        if (best < 999) {
            *dy = monster.row - row;
            *dx = monster.column - col;
            return true;
        }
    }
    return false;
}

// Prefers grids far from the player, and unlike the hiding search it carries its best score from
// ring to ring and has no check for monsters on the grid. The outputs are written only on success.
bool traced_safe_grid(const monster_record& monster, int* dy, int* dx) {
    const grid_cell& own = cave_rows[monster.row][monster.column];
    const int player_stamp = cave_rows[player_row][player_col].flow_stamp;
    int best = 0, row = -1, col = -1;
    for (int k = 1; k <= 9; ++k) {
        for (int i = 0; i < distance_rings[k].count; ++i) {
            const int y = monster.row + distance_rings[k].offsets[i].dy, x = monster.column + distance_rings[k].offsets[i].dx;
            if (!grid_inside_border(y, x)) continue;
            const grid_cell& grid = cave_rows[y][x];
            if (wall_like(grid.cell_feature)) continue;
            // With flow in use, a grid needs a stamp at least as new as the player's and a cost at
            // most 2 per ring above the monster's own. With an own cost of 5, ring 3 accepts costs
            // up to 11.
            if ((flow_by_sound || ironman_velnokar) && (grid.flow_stamp < player_stamp || grid.flow_cost > own.flow_cost + 2 * k)) continue;
            if (!traced_path_arrives(monster, y, x)) continue;
            const int d = grid_distance(y, x, player_row, player_col);
            // The plain distance is compared with a score that may be weighted. A hidden grid at
            // distance 4 scores 20, so only a grid more than 20 from the player can replace it,
            // while one in view at distance 4 gives way to any at 5.
            if (d <= best) continue;
            row = y;
            col = x;
            best = (grid.cell_info & grid_in_view) ? d : 5 * d;
        }
        // The check comes after a full ring, so a better grid later in the same ring still counts.
        // For a monster at distance 5, a score of 20 after ring 1 beats 5 + 1 and ends the search.
        if (best > monster.distance + k) break;
    }
    if (row < 0) return false;
    *dy = monster.row - row;
    *dx = monster.column - col;
    return true;
}

TEST_F(MonsterMovementTest, HidingAndSafeGridsAreThoseTracedPathsReach) {
    const int wolves = race_of({.name = "狼", .flags = {"FRIENDS", "ANIMAL"}});
    // Levels of scattered walls, rubble and doors, strewn with monsters
    // (more on each, up to crowds that shut most searches in) and grids in
    // view, searched from every open grid, the edges' included, at the
    // usual range, a short one and one that stops every path at its first
    // grid.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // The share of occupied grids rises from 15 percent for seed 1 to 65 percent for seed 6.
        const unsigned crowd = 5 + 10 * seed;
        // The standard fixes the sequence of this generator, so a seed gives the same numbers
        // everywhere. Adding, removing or reordering a draw changes everything generated after it.
        std::minstd_rand draw(seed);
        std::vector<std::string> rows(30, std::string(60, '.'));
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 60; ++x) {
                const unsigned r = draw() % 100;
                if (y == 0 || x == 0 || y == 29 || x == 59) rows[y][x] = '%';
                else if (r < 25) rows[y][x] = '#';
                else if (r < 28) rows[y][x] = ':';
                else if (r < 30) rows[y][x] = '+';
            }
        }
        // The player lands in rows 3 to 26 and columns 3 to 56, clear of the border and of the
        // monster's starting grid at 1,1.
        rows[3 + draw() % 24][3 + draw() % 54] = '@';
        rows[1][1] = 'a';
        ASSERT_TRUE(draw_fixture_level(rows));
        clear_flow_costs();
        flow_by_sound = 1;
        recompute_flow_costs();
        fresh_lists(8, 8);
        const int m = place('a', wolves);
        for (int y = 0; y < level_height; ++y) {
            for (int x = 0; x < level_width; ++x) {
                grid_cell& grid = cave_rows[y][x];
                const unsigned r = draw() % 100;
                // The occupants are only marks in the grid, mostly the one real monster's index.
                // About one grid in a hundred gets -1, so that negative values are tested as well.
                grid.cell_monster = static_cast<int16_t>(r < crowd ? m : r < crowd + 1 ? -1 : 0);
                if (draw() % 100 < 40) grid.cell_info |= grid_in_view;
            }
        }
        monster_record& monster = monster_list[m];
        for (const int range : {0, 5, -2}) {
            projection_range = static_cast<int16_t>(range);
            for (int y = 0; y < level_height; ++y) {
                for (int x = 0; x < level_width; ++x) {
                    if (wall_like(cave_rows[y][x].cell_feature)) continue;
                    monster.row = static_cast<uint8_t>(y);
                    monster.column = static_cast<uint8_t>(x);
                    // The monster is moved by writing its record, so its distance must be
                    // recomputed too: the safe-grid search uses it to decide when to stop.
                    monster.distance = static_cast<uint8_t>(approximate_distance(y - player_row, x - player_col));
                    const std::string where = "seed " + std::to_string(seed) + " range " + std::to_string(range) +
                                              " at " + std::to_string(y) + "," + std::to_string(x);
                    // The value 99 lies outside the rings' offsets of -9 to 9. When both searches
                    // fail, the comparison below also shows that neither touched its outputs.
                    int dy = 99, dx = 99, want_dy = 99, want_dx = 99;
                    ASSERT_EQ(seek_hiding_grid(m, &dy, &dx), traced_hiding_grid(monster, &want_dy, &want_dx)) << where;
                    // With columns limited to -9 to 9, dy * 100 + dx differs for each pair, so one
                    // comparison covers both offsets.
                    ASSERT_EQ(dy * 100 + dx, want_dy * 100 + want_dx) << where;
                    // The safe-grid search is compared with and without the flow filter. The loop
                    // ends on 1, and the value is printed as an int because a uint8_t would be
                    // written as a character.
                    for (const uint8_t by_sound : {0, 1}) {
                        flow_by_sound = by_sound;
                        dy = dx = want_dy = want_dx = 99;
                        ASSERT_EQ(seek_safe_grid(m, &dy, &dx), traced_safe_grid(monster, &want_dy, &want_dx))
                            << where << " by sound " << int(by_sound);
                        ASSERT_EQ(dy * 100 + dx, want_dy * 100 + want_dx) << where << " by sound " << int(by_sound);
                    }
                }
            }
        }
        // The last range tried is -2, which would otherwise cut paths short in the next seed's
        // setup and in whatever runs later.
        projection_range = 0;
    }
}

TEST_F(MonsterMovementTest, CastersStepToWhereTheirSpellsReachThePlayer) {
    draw_level({
        "%%%%%%%%%%%",
        "%@........%",
        "%%%%%%%%a.%",
        "%%%%%%%%%%%",
    });
    flow_by_sound = 1;
    recompute_flow_costs();
    // The race gets a spell flag because the search concerns a caster's line of fire to the
    // player.
    const int mage = race_of({.name = "妖術師", .flags = {"BO_FIRE"}});
    const int m = place('a', mage);
    int row = 0, col = 0;
    ASSERT_TRUE(seek_spell_position(m, &row, &col));
    // North-west: in line with the player and one step nearer along the flow.
    EXPECT_EQ(row, 1);
    // The grid straight north, column 8, is in line as well but 7 steps from the player, while
    // column 7 is 6 steps away.
    EXPECT_EQ(col, 7);
    // With the shot already open there is nothing to seek.
    player_row = 2;
    player_col = 9;
    // The flow still leads to the player's old grid after he is moved by hand, so its update is
    // requested and applied before the search runs again.
    player.update_flags |= update_flow;
    apply_update_flags();
    EXPECT_FALSE(seek_spell_position(m, &row, &col));
}

}  // namespace
