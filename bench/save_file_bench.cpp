// Writing and reading a save file of a character on a full level from the
// shipped data: the whole 66 x 198 cave in use, the object list and the
// monster list nearly full. The goal: under 5 ms each.
#include <benchmark/benchmark.h>

#include "data/info_init.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/saved_game.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "monsters/monster_placement.h"
#include "objects/object_list.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/save_file_bytes.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

namespace {

// The surface-sized level filled with objects and monsters up to a few
// records short of each list's end; made again by each run of a benchmark,
// within a saved_game that gives the program's game back after.
void make_full_level() {
    started_lib::get();
    if (!vault_info_array) init_vault_info();
    set_race_limits_as_birth_does();
    wipe_player_record();
    player.level = 30;
    read_quests_as_birth_does();
    lcg_mode = 0;
    seed_random(7);
    current_depth = 30;
    clear_level_objects();
    clear_monster_list();
    generate_new_level();
    level_height = cave_row_count;
    level_width = cave_column_count;
    for (int y = 1; y < level_height - 1; ++y)
        for (int x = 1; x < level_width - 1; ++x)
            if (cave_rows[y][x].cell_feature == feature_nothing) cave_rows[y][x].cell_feature = feature_floor;
    for (int tries = 0; tries < 100000 && (object_list_end < object_list_capacity - 8); ++tries)
        put_random_object_at(1 + random_below(level_height - 2), 1 + random_below(level_width - 2), false, false);
    for (int tries = 0; tries < 100000 && (monster_high_water < monster_list_capacity - 8); ++tries)
        put_random_monster_at(1 + random_below(level_height - 2), 1 + random_below(level_width - 2), true);
}

void BM_WriteSaveFile(benchmark::State& state) {
    saved_game kept;
    make_full_level();
    size_t bytes = 0;
    for (auto _ : state) {
        const save_bytes file = write_save_to_memory();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = object_list_end;
    state.counters["monsters"] = monster_high_water;
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMillisecond);

void BM_ReadSaveFile(benchmark::State& state) {
    saved_game kept;
    make_full_level();
    const save_bytes file = write_save_to_memory();
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        state.ResumeTiming();
        if (read_save_from_memory(file) != 0) state.SkipWithError("the file did not read back");
    }
    state.counters["objects"] = object_list_end;
    state.counters["monsters"] = monster_high_water;
}
BENCHMARK(BM_ReadSaveFile)->Unit(benchmark::kMillisecond);

} // namespace
