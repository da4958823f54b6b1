// The surface level as the new-level driver builds it from the shipped data
// at depth 0: the starting town's square (open country and a town around
// it), and a square of open country among open country, by day and by
// night in turn, each from a new random seed, over wilderness seeds drawn
// as a loaded game has them. The goal: a median under 1.5 ms and no level
// over 5 ms; the counters report both over the run's levels.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "data/map_file.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/race_choice.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The starting town (0) or a square of grassland whose neighbours are all
// open country (1).
void BM_GenerateSurfaceLevel(benchmark::State& state) {
    start_like_a_new_character();
    saved_globals kept{player, current_depth, game_turn, random_state, lcg_mode, lcg_state, race_filter_hook,
                       race_filter_hook2};
    std::vector<int32_t> seeds;
    for (int y = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x) seeds.push_back(wilderness_map[y][x].seed);

    player.wilderness_x = player.wilderness_y = 0;
    process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width);
    seed_random(2024);
    lcg_mode = 0;
    for (int y = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x)
            wilderness_map[y][x].seed = static_cast<int32_t>(random_below(1u << 28));
    if (state.range(0) == 1) {
        player.wilderness_y = 16;
        player.wilderness_x = 6;
    }
    std::vector<double> times;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        seed_random(seed++);
        current_depth = 0;
        game_turn = seed % 2 ? 10000 : 60000;
        state.ResumeTiming();
        const double start = now_ms();
        generate_new_level();
        times.push_back(now_ms() - start);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
    state.counters["town"] = player.current_town_index;

    clear_level_objects();
    clear_monster_list();
    for (int y = 0, i = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x) wilderness_map[y][x].seed = seeds[i++];
}
BENCHMARK(BM_GenerateSurfaceLevel)->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
