// generate_new_level from the shipped data, by depth and over all depths in
// turn, each level from a new seed as the session asks for it. The goal: a
// median under 2 ms and a 99th percentile under 10 ms; the counters report
// both over the run's levels.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

namespace {

// The shipped lib started once, with the race limits and quests of a new
// character.
void start_like_a_new_character() {
    static bool started = false;
    if (started) return;
    started = true;
    started_lib::get();
    set_race_limits_as_birth_does();
    player = player_record{};
    player.level = 20;
    read_quests_as_birth_does();
    lcg_mode = 0;
}

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["max_ms"] = times.back();
}
BENCHMARK(BM_GenerateNewLevel)
    ->Arg(0)->Arg(1)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(25)->Arg(30)->Arg(35)->Arg(38)->Arg(39)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
