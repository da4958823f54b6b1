// Dungeon levels over the whole range of depths, 1 to 99 in turn, each from
// a new seed, as the new-level driver builds them from the shipped data for
// a new character. The goal: a median under 0.6 ms; the counters give the
// median, the 99th percentile and the worst over the run's levels.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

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

namespace {

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_GenerateDungeonLevelsOfEveryDepth(benchmark::State& state) {
    start_like_a_new_character();
    saved_globals kept{player, current_depth, random_state, lcg_mode, race_filter_hook, race_filter_hook2};
    std::vector<double> times;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        seed_random(seed);
        current_depth = static_cast<int16_t>(1 + (seed - 1) % 99);
        ++seed;
        state.ResumeTiming();
        const double start = now_ms();
        generate_new_level();
        times.push_back(now_ms() - start);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["max_ms"] = times.back();
    clear_level_objects();
    clear_monster_list();
}
BENCHMARK(BM_GenerateDungeonLevelsOfEveryDepth)->Iterations(1980)->Unit(benchmark::kMicrosecond);

}  // namespace
