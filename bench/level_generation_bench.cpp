// generate_new_level from the shipped data, by depth and over all depths in
// turn, each level from a new seed as the session asks for it; and the cave
// and the lake levels alone. The goal: a median under 2 ms and a 99th
// percentile under 10 ms; the counters report both over the run's levels.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "data/info_records.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "world/generation/dungeon_builder.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

namespace {

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void report_times(benchmark::State& state, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["max_ms"] = times.back();
}

// One level per iteration at the depth, or at depths 1..39 in turn for 0.
void BM_GenerateNewLevel(benchmark::State& state) {
    start_like_a_new_character();
    const int depth = static_cast<int>(state.range(0));
    std::vector<double> times;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        seed_random(seed++);
        current_depth = static_cast<int16_t>(depth != 0 ? depth : 1 + seed % 39);
        state.ResumeTiming();
        const double start = now_ms();
        generate_new_level();
        times.push_back(now_ms() - start);
    }
    report_times(state, times);
}
BENCHMARK(BM_GenerateNewLevel)
    ->Arg(0)->Arg(1)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(25)->Arg(30)->Arg(35)->Arg(38)->Arg(39)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// Cave levels (1) or lake levels (2) alone, at depths 30..39 in turn: the
// levels of other kinds made on the way are not timed.
void BM_GenerateCaveOrLakeLevel(benchmark::State& state) {
    start_like_a_new_character();
    const bool cave = state.range(0) == 1;
    std::vector<double> times;
    uint32_t seed = 1;
    for (auto _ : state) {
        for (;;) {
            clear_level_objects();
            clear_monster_list();
            seed_random(seed++);
            current_depth = static_cast<int16_t>(30 + seed % 10);
            const double start = now_ms();
            generate_new_level();
            const double took = now_ms() - start;
            const generation_state& g = *generation_state_ptr;
            if (cave ? g.cave != 0 : g.lake_type != 0) {
                times.push_back(took);
                state.SetIterationTime(took / 1e3);
                break;
            }
        }
    }
    report_times(state, times);
}
BENCHMARK(BM_GenerateCaveOrLakeLevel)->Arg(1)->Arg(2)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
