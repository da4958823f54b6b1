/*
 * Times two ways of finding what the player sees and one fill of noise costs, all on a single
 * generated cave map. The map is built on first use through level() and stays in the world's
 * global state, so the benchmarks share it and none of them pays for building it again. The two
 * view benchmarks step between the same two neighbouring grids, which keeps their times
 * comparable, while the flow benchmark stays on the first of them.
 */
#include <benchmark/benchmark.h>
#include <libtcod/fov.h>

#include "foundation/memory.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "world/cave_grid.h"
#include "world/field_of_view.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

// The view and the noise flow on a full 66 x 198 level of open caves, and on
// the same map, in the same run, the shadowcasting view of libtcod that many
// games of this kind use: the view update should stay within 1.5 times its
// time, and a whole flow fill under 100 microseconds.
namespace {

struct cave_level {
    // Two neighbouring open grids near the middle: the player steps between
    // them, as between two turns.
    int rows[2], cols[2];

    cave_level() {
        // Rows that exist already are kept and only missing ones are allocated, because the loops
        // below write through each row pointer.
        for (grid_cell*& row : cave_rows)
            if (!row) row = allocate_records<grid_cell>(cave_column_count);
        level_height = cave_row_count;
        level_width = cave_column_count;
        current_depth = 1;

        // Open caves: scattered rock smoothed twice, in a permanent border.
        bool wall[cave_row_count][cave_column_count];
        // A fixed seed gives the same caves in each run, so times from different runs can be
        // compared.
        seed_random(12345);
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) wall[y][x] = random_below(100) < 38;
        for (int pass = 0; pass < 2; ++pass) {
            bool next[cave_row_count][cave_column_count];
            for (int y = 0; y < level_height; ++y) {
                for (int x = 0; x < level_width; ++x) {
                    int walls = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            walls += grid_in_level(y + dy, x + dx) ? wall[y + dy][x + dx] : 1;
                    // The count takes in the grid itself and its eight neighbours. With four rock
                    // neighbours a rock grid counts 5 and stays rock, while an open one counts 4
                    // and stays open.
                    next[y][x] = walls >= 5;
                }
            }
            // Copied only after the whole pass, so that each grid is judged by the map as it was
            // before the pass.
            std::copy(&next[0][0], &next[0][0] + sizeof next, &wall[0][0]);
        }
        for (int y = 0; y < level_height; ++y) {
            for (int x = 0; x < level_width; ++x) {
                const bool border = y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1;
                grid_cell& grid = cave_rows[y][x];
                grid = grid_cell{};
                grid.cell_feature = border ? feature_permanent : wall[y][x] ? feature_granite : feature_floor;
            }
        }
        int found = 0;
        // Walks right from the middle of the level until two adjoining floor grids turn up, giving
        // up after 60 columns.
        for (int d = 0; found < 2 && d < 60; ++d) {
            const int y = level_height / 2, x = level_width / 2 + d;
            if (cave_rows[y][x].cell_feature == feature_floor && cave_rows[y][x + 1].cell_feature == feature_floor) {
                rows[0] = rows[1] = y;
                cols[0] = x;
                cols[1] = x + 1;
                found = 2;
            }
        }
        // The cells were just reset, so lists still naming grids from earlier would disagree with
        // them.
        view_count = player_light_count = monster_light_count = temp_count = 0;
    }

    void place_player(int which) {
        player_row = static_cast<int16_t>(rows[which]);
        player_col = static_cast<int16_t>(cols[which]);
    }
};

cave_level& level() {
    // Built when the first benchmark asks for it, and reused by the later ones.
    static cave_level made;
    return made;
}

void BM_RecomputeFieldOfView(benchmark::State& state) {
    cave_level& cave = level();
    int turn = 0;
    for (auto _ : state) {
        cave.place_player(turn++ & 1);
        recompute_field_of_view();
        benchmark::DoNotOptimize(view_count);
    }
    state.counters["grids"] = view_count;
}
BENCHMARK(BM_RecomputeFieldOfView);

void BM_LibtcodShadowcastFieldOfView(benchmark::State& state) {
    cave_level& cave = level();
    TCOD_Map* map = TCOD_map_new(level_width, level_height);
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) {
            // One test serves for both properties: a grid that lets sight through is also walkable
            // here.
            const bool open = !wall_like(cave_rows[y][x].cell_feature);
            TCOD_map_set_properties(map, x, y, open, open);
        }
    int turn = 0;
    for (auto _ : state) {
        const int which = turn++ & 1;
        // The library takes the column before the row, with a radius of 20 and lit walls.
        TCOD_map_compute_fov(map, cave.cols[which], cave.rows[which], 20, true, FOV_SHADOW);
        benchmark::DoNotOptimize(map);
    }
    int seen = 0;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) seen += TCOD_map_is_in_fov(map, x, y);
    state.counters["grids"] = seen;
    TCOD_map_delete(map);
}
BENCHMARK(BM_LibtcodShadowcastFieldOfView);

void BM_RecomputeFlowCosts(benchmark::State& state) {
    cave_level& cave = level();
    flow_by_sound = 1;
    cave.place_player(0);
    for (auto _ : state) {
        recompute_flow_costs();
        benchmark::DoNotOptimize(flow_generation);
    }
}
BENCHMARK(BM_RecomputeFlowCosts);

}  // namespace
