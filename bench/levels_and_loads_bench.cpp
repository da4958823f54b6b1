// The surface level, dungeon levels of every depth and repeated loads of one
// save, from the shipped data for a new character, each timed one by one so
// that the counters give the median, the worst and (for the dungeon) the 99th
// percentile over the run. The goals: a surface level (the starting town,
// or open country among open country) under 1.5 ms median and 5 ms worst; a
// dungeon level over depths 1..99 under 0.6 ms median; every load of a
// process, the first and the later ones, under 1.5 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/map_file.h"
#include "data/quests.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/race_choice.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "support/save_file_bytes.h"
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

// One time per iteration: the lists cleared and prepare(i) run untimed,
// then the work timed.
template <class Prepare, class Work>
std::vector<double> time_each(benchmark::State& state, Prepare prepare, Work work) {
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        prepare(static_cast<int>(times.size()));
        state.ResumeTiming();
        const double start = now_ms();
        work();
        times.push_back(now_ms() - start);
    }
    return times;
}

void report(benchmark::State& state, std::vector<double> times, const char* prefix = "") {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const std::string p = prefix;
    state.counters[p + "median_ms"] = times[times.size() / 2];
    state.counters[p + "p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters[p + "max_ms"] = times.back();
}

// The surface of the starting town (0) or of a square of grassland among
// grassland (1), by day and by night in turn, over wilderness seeds drawn as
// a loaded game has them.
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
    const auto prepare = [](int i) {
        seed_random(static_cast<uint32_t>(i) + 1);
        current_depth = 0;
        game_turn = i % 2 ? 60000 : 10000;
    };
    report(state, time_each(state, prepare, generate_new_level));
    state.counters["town"] = player.current_town_index;

    clear_level_objects();
    clear_monster_list();
    for (int y = 0, i = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x) wilderness_map[y][x].seed = seeds[i++];
}
BENCHMARK(BM_GenerateSurfaceLevel)->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

// Dungeon levels at depths 1 to 99 in turn, each from a new seed.
void BM_GenerateDungeonLevelsOfEveryDepth(benchmark::State& state) {
    start_like_a_new_character();
    saved_globals kept{player, current_depth, random_state, lcg_mode, race_filter_hook, race_filter_hook2};
    const auto prepare = [](int i) {
        seed_random(static_cast<uint32_t>(i) + 1);
        current_depth = static_cast<int16_t>(1 + i % 99);
    };
    report(state, time_each(state, prepare, generate_new_level));
    clear_level_objects();
    clear_monster_list();
}
BENCHMARK(BM_GenerateDungeonLevelsOfEveryDepth)->Iterations(1980)->Unit(benchmark::kMicrosecond);

// The save of a new character on its first dungeon level, loaded again and
// again as a session that opens one game after another does: the random
// quests the character did not take are saved without a race, so every load
// draws their uniques anew.
void BM_LoadTheSameSaveAgainAndAgain(benchmark::State& state) {
    start_like_a_new_character();
    saved_globals kept{player, current_depth, random_state, lcg_mode, lcg_state, race_filter_hook, race_filter_hook2};
    // The loads mark the quests' uniques in the race table; the next run
    // starts from the table as it was.
    std::vector<uint32_t> flags(race_info_count);
    for (int r = 0; r < race_info_count; ++r) flags[r] = race_info_array[r].flags1;
    std::vector<quest_record> quests(quest_list, quest_list + quest_count);

    seed_random(31);
    current_depth = 1;
    clear_level_objects();
    clear_monster_list();
    generate_new_level();
    const save_bytes file = write_save_to_memory();
    bool read_back = true;
    std::vector<double> times =
        time_each(state, [](int) {}, [&] { read_back = read_back && read_save_from_memory(file) == 0; });
    if (!read_back) state.SkipWithError("the file did not read back");
    if (!times.empty()) {
        state.counters["first_ms"] = times.front();
        report(state, std::vector<double>(times.begin() + 1, times.end()), "later_");
    }
    clear_level_objects();
    clear_monster_list();
    for (int r = 0; r < race_info_count; ++r) race_info_array[r].flags1 = flags[r];
    std::copy(quests.begin(), quests.end(), quest_list);
}
BENCHMARK(BM_LoadTheSameSaveAgainAndAgain)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
