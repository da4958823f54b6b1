#include <benchmark/benchmark.h>
#include <libtcod/fov.h>

#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/whole_levels.h"
#include "world/field_of_view.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

// The view and the noise flow on whole levels of four kinds (open floor,
// scattered pillars, caves, rooms; tests/support/whole_levels.h), the player
// walking the same 64 grids over and over; beside each view, in the same
// run, libtcod's shadowcasting view of radius 20 from the same grids, the
// yardstick the view should not fall behind. The flow fill on the pillars
// should take at most 50 microseconds.
namespace {

constexpr int walk_length = 64;

struct laid_level {
    saved_globals kept{player, level_height, level_width, player_row, player_col, current_depth, game_turn,
                       flow_generation, flow_by_sound, view_count, player_light_count, monster_light_count,
                       temp_count, monster_list, monster_list_capacity, monster_high_water, live_monster_count,
                       breeder_count, object_list, object_list_capacity, object_list_end, object_count,
                       race_info_array, race_info_count, race_info_names, random_state};
    std::vector<fixture_position> walk;
    bool laid;

    explicit laid_level(map_kind kind) {
        laid = lay_whole_level(kind);
        current_depth = 1;
        walk = walk_over(walk_length, 41);
    }
    void stand(int step) {
        const fixture_position& at = walk[step % walk.size()];
        player_row = static_cast<int16_t>(at.row);
        player_col = static_cast<int16_t>(at.col);
    }
};

void BM_ViewOnMap(benchmark::State& state) {
    laid_level level(static_cast<map_kind>(state.range(0)));
    if (!level.laid) state.SkipWithError("the level was not laid");
    int step = 0;
    for (auto _ : state) {
        level.stand(step++);
        recompute_field_of_view();
        benchmark::DoNotOptimize(view_count);
    }
}

void BM_LibtcodViewOnMap(benchmark::State& state) {
    laid_level level(static_cast<map_kind>(state.range(0)));
    if (!level.laid) state.SkipWithError("the level was not laid");
    TCOD_Map* map = TCOD_map_new(level_width, level_height);
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) {
            const bool open = !wall_like(cave_rows[y][x].cell_feature);
            TCOD_map_set_properties(map, x, y, open, open);
        }
    int step = 0;
    for (auto _ : state) {
        const fixture_position& at = level.walk[step++ % level.walk.size()];
        TCOD_map_compute_fov(map, at.col, at.row, 20, true, FOV_SHADOW);
        benchmark::DoNotOptimize(map);
    }
    TCOD_map_delete(map);
}

void BM_FlowOnMap(benchmark::State& state) {
    laid_level level(static_cast<map_kind>(state.range(0)));
    if (!level.laid) state.SkipWithError("the level was not laid");
    flow_by_sound = 1;
    int step = 0;
    for (auto _ : state) {
        level.stand(step++);
        recompute_flow_costs();
        benchmark::DoNotOptimize(flow_generation);
    }
}

// The kinds by their number: 0 open, 1 pillars, 2 caves, 3 rooms.
void four_maps(benchmark::internal::Benchmark* b) {
    for (map_kind kind : {map_kind::open, map_kind::pillars, map_kind::caves, map_kind::rooms})
        b->Arg(static_cast<int>(kind));
}
BENCHMARK(BM_ViewOnMap)->Apply(four_maps);
BENCHMARK(BM_LibtcodViewOnMap)->Apply(four_maps);
BENCHMARK(BM_FlowOnMap)->Apply(four_maps);

}  // namespace
