// Loading the save of a new character on its first dungeon level again and
// again in one process, as a session that opens one game after another
// does: the random quests the character did not take are saved without a
// race, so that every load draws their uniques anew. The goal: every load,
// the first and the later ones, under 1.5 ms; the counters give the first
// load's time and the median and worst of the later ones.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "data/info_records.h"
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

namespace {

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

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

    std::vector<double> later;
    double first = 0;
    int loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        state.ResumeTiming();
        const double start = now_ms();
        if (read_save_from_memory(file) != 0) state.SkipWithError("the file did not read back");
        const double took = now_ms() - start;
        if (loads++ == 0) first = took; else later.push_back(took);
    }
    std::sort(later.begin(), later.end());
    state.counters["first_ms"] = first;
    if (!later.empty()) {
        state.counters["later_median_ms"] = later[later.size() / 2];
        state.counters["later_max_ms"] = later.back();
    }
    clear_level_objects();
    clear_monster_list();
    for (int r = 0; r < race_info_count; ++r) race_info_array[r].flags1 = flags[r];
    std::copy(quests.begin(), quests.end(), quest_list);
}
BENCHMARK(BM_LoadTheSameSaveAgainAndAgain)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
