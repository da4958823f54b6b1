// Tunnels and doors on fixture levels: what one tunnel step does to each
// kind of wall, rooms entered only through single outer walls, corridors met
// on the way, the fractal tunnel's stop on open floor, the bounded rerouting
// around solid walls and the mix of doors.
#include <gtest/gtest.h>

#include <map>

#include "generation_fixture.h"
#include "world/generation/tunnels.h"

namespace {

struct Tunnels : GenerationTest {
    // Draws a level where 'O' is a room's outer wall, 'X' a solid wall and
    // 'r' room floor (all room grids, walls included, get the room bit).
    void draw_walled_level(std::vector<std::string> rows) {
        std::vector<std::string> plain = rows;
        for (std::string& row : plain)
            for (char& c : row)
                if (c == 'O' || c == 'X') c = '#';
                else if (c == 'r') c = '.';
        ASSERT_TRUE(draw_fixture_level(plain));
        for (int y = 0; y < level_height; ++y) {
            for (int x = 0; x < level_width; ++x) {
                const char c = rows[y][x];
                grid_cell& grid = cave_rows[y][x];
                if (c == 'O') grid.cell_feature = feature_outer_wall;
                if (c == 'X') grid.cell_feature = feature_solid_wall;
                if (c == 'O' || c == 'r') grid.cell_info |= grid_in_room;
            }
        }
    }
    void chances(int random, int change, int cont) {
        tunnel_parameters.tunnel_random_chance = random;
        tunnel_parameters.tunnel_change_chance = change;
        tunnel_parameters.tunnel_continue_chance = cont;
    }
};

TEST_F(Tunnels, OneStepOnEachKindOfGrid) {
    draw_walled_level({
        "%%%%%%%%%",
        "%#OOO#XX%",
        "%#OrO#XX%",
        "%#OOO#XX%",
        "%%%%%%%%%",
    });
    int y = 1, x = 1;
    EXPECT_TRUE(tunnel_step(&y, &x, true)); // granite is recorded for the builder
    EXPECT_EQ(state.tunnel_count, 1);
    EXPECT_EQ(cave_rows[1][1].cell_feature, feature_granite);

    y = 1, x = 3;
    EXPECT_TRUE(tunnel_step(&y, &x, false)); // an outer wall is left without piercing
    EXPECT_EQ(cave_rows[1][3].cell_feature, feature_outer_wall);
    EXPECT_TRUE(tunnel_step(&y, &x, true));
    EXPECT_EQ(state.piercing_count, 1);
    EXPECT_EQ(cave_rows[1][3].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[1][2].cell_feature, feature_solid_wall); // its neighbours may not be pierced again
    EXPECT_EQ(cave_rows[2][4].cell_feature, feature_solid_wall);
    EXPECT_EQ(cave_rows[3][3].cell_feature, feature_outer_wall);

    y = 2, x = 7;
    EXPECT_TRUE(tunnel_step(&y, &x, false)); // a solid wall is passed over without piercing
    EXPECT_FALSE(tunnel_step(&y, &x, true)); // with it, the point moves off it
    EXPECT_NE(cave_rows[y][x].cell_feature, feature_solid_wall);

    y = 0, x = 4;
    EXPECT_TRUE(tunnel_step(&y, &x, true)); // the border is left alone
    EXPECT_EQ(cave_rows[0][4].cell_feature, feature_permanent);
}

TEST_F(Tunnels, ASolidWallWithNothingElseNearBecomesAnOuterWall) {
    draw_walled_level({"%%%%%", "%XXX%", "%XXX%", "%XXX%", "%%%%%"});
    int y = 2, x = 2;
    EXPECT_FALSE(tunnel_step(&y, &x, true));
    EXPECT_EQ(y, 2);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(cave_rows[2][2].cell_feature, feature_outer_wall);
}

TEST_F(Tunnels, APlainTunnelEntersARoomOnlyThroughASingleOuterWall) {
    const std::vector<std::string> level = {
        "%%%%%%%%%%%%%%%%%%%%%%",
        "%####################%",
        "%####################%",
        "%#####OOOOOOOOOO#####%",
        "%#####OrrrrrrrrO#####%",
        "%#####OrrrrrrrrO#####%",
        "%#####OOrrrrrrrO#####%",
        "%#####OOrrrrrrrO#####%",
        "%#####OOOOOOOOOO#####%",
        "%####################%",
        "%####################%",
        "%%%%%%%%%%%%%%%%%%%%%%",
    };
    int pierced = 0;
    for (int seed = 0; seed < 200; ++seed) {
        draw_walled_level(level);
        state = generation_state{};
        seed_random(seed);
        chances(10, 40, 20);
        dig_tunnel(5, 2, 5, 11);
        pierced += state.piercing_count;
        for (int p = 0; p < state.piercing_count; ++p) {
            const int y = state.piercings[p].row, x = state.piercings[p].column;
            // Not through the doubled wall at the lower left, nor at a corner.
            EXPECT_FALSE(x <= 7 && y >= 6) << seed;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_NE(cave_rows[y + dy][x + dx].cell_feature, feature_outer_wall) << seed;
        }
    }
    EXPECT_GT(pierced, 100);
}

TEST_F(Tunnels, APlainTunnelStopsAtACorridorFarFromItsStartAsChanceSays) {
    std::vector<std::string> level(9, "%#############.###############%");
    level.front() = level.back() = std::string(level[1].size(), '%');
    struct { int start_column, continue_chance; bool stops; } cases[] = {
        {2, 0, true},     // 12 columns away: it ends on the corridor
        {2, 100, false},  // never ends early
        {8, 0, false},    // only 6 columns away
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(draw_fixture_level(level));
        state = generation_state{};
        chances(0, 0, c.continue_chance);
        dig_tunnel(4, c.start_column, 4, 28);
        ASSERT_EQ(state.door_count, 1) << c.start_column;
        EXPECT_EQ(state.doors[0].column, 14);
        const generation_point last = state.tunnel_grids[state.tunnel_count - 1];
        EXPECT_EQ(last.column, c.stops ? 13 : 28) << c.start_column << " " << c.continue_chance;
    }
}

TEST_F(Tunnels, AFractalTunnelWhoseMidpointIsCorridorFloorMostlyStopsThere) {
    std::vector<std::string> level(21, "%" + std::string(20, '#') + "." + std::string(20, '#') + "%");
    level.front() = level.back() = std::string(level[1].size(), '%');
    int stopped = 0;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(draw_fixture_level(level));
        state = generation_state{};
        // Across the level on one row, the midpoint falls on the corridor column.
        if (!dig_fractal_tunnel(1, 10, 41, 10, 2, 2)) {
            ++stopped;
            ASSERT_GE(state.door_count, 1);
            EXPECT_EQ(state.doors[state.door_count - 1].column, 21);
        }
    }
    EXPECT_GT(stopped, 920);
    EXPECT_LT(stopped, 980);
}

// A straight piece among solid walls reroutes round each one it meets, and
// each reroute may meet more: the piece gives up after a bounded number of
// steps instead of doubling its work at every depth.
TEST_F(Tunnels, ReroutingAroundSolidWallsGivesUp) {
    std::vector<std::string> level(22, "%" + std::string(64, '#') + "%");
    level.front() = level.back() = std::string(66, '%');
    ASSERT_TRUE(draw_fixture_level(level));
    for (int y = 1; y < 21; ++y)
        for (int x = 1; x < 65; ++x)
            if (x % 2 == 0 || y % 2 == 0) cave_rows[y][x].cell_feature = feature_solid_wall;
    bool ok = true;
    draw_tunnel_line(5, 10, 60, 10, 1, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_LT(state.tunnel_count, generation_tunnel_max / 2);
}

TEST_F(Tunnels, DoorsComeInTheirShares) {
    ASSERT_TRUE(draw_fixture_level({"%%%", "%.%", "%%%"}));
    std::map<int, int> made;
    for (int i = 0; i < 10000; ++i) {
        place_random_door(1, 1);
        const int f = cave_rows[1][1].cell_feature;
        ++made[f >= feature_locked_door_first && f <= feature_jammed_door_last ? feature_locked_door_first : f];
    }
    EXPECT_NEAR(made[feature_open_door], 3000, 250);
    EXPECT_NEAR(made[feature_broken_door], 1000, 150);
    EXPECT_NEAR(made[feature_secret_door], 2000, 200);
    EXPECT_NEAR(made[feature_closed_door] + made[feature_locked_door_first], 4000, 250);

    std::map<int, int> closed;
    for (int i = 0; i < 40000; ++i) {
        place_closed_door_at(1, 1);
        const int f = cave_rows[1][1].cell_feature;
        ASSERT_TRUE(f == feature_closed_door || (f >= feature_locked_door_first && f <= feature_jammed_door_last)) << f;
        ++closed[f == feature_closed_door ? 0 : f <= feature_locked_door_last ? 1 : 2];
    }
    EXPECT_NEAR(closed[0], 30000, 400);
    EXPECT_NEAR(closed[1], 9900, 400);
    EXPECT_NEAR(closed[2], 100, 40);
}

TEST_F(Tunnels, NightmareDoorsAreNowAndThenInvisibleBarriers) {
    ASSERT_TRUE(draw_fixture_level({"%%%", "%.%", "%%%"}));
    ironman_nightmare = 1;
    int barriers = 0;
    for (int i = 0; i < 20000; ++i) {
        place_random_door(1, 1);
        if (cave_rows[1][1].cell_feature == feature_floor_like_unrevealed) ++barriers;
    }
    // One in 666 from the door itself, and as much again from a closed one.
    EXPECT_GT(barriers, 20);
    EXPECT_LT(barriers, 80);
}

}  // namespace
