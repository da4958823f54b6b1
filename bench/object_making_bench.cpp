// Making random objects from the shipped tables, as level generation does, at
// the first, a middle and the deepest dungeon level: plain draws and the good
// and great draws of vaults and rewards.
#include <benchmark/benchmark.h>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "objects/object_placement.h"
#include "world/level_state.h"

namespace {

// Every so many objects the artifacts come back into play, so that the
// draws stay those of a fresh game instead of running out of artifacts.
constexpr int artifact_reset_interval = 1000;

void BM_CreateRandomObject(benchmark::State& state) {
    started_lib::get();
    const int depth = static_cast<int>(state.range(0));
    const bool good = state.range(1) != 0;
    current_depth = object_making_level = static_cast<int16_t>(depth);
    seed_random(1234);
    lcg_mode = 0;
    int made = 0;
    for (auto _ : state) {
        object_record object{};
        benchmark::DoNotOptimize(create_random_object(&object, good, good));
        if (++made % artifact_reset_interval == 0)
            for (int i = 0; i < artifact_info_count; ++i) artifact_info_array[i].created = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateRandomObject)
    ->ArgNames({"depth", "great"})
    ->Args({1, 0})
    ->Args({20, 0})
    ->Args({39, 0})
    ->Args({1, 1})
    ->Args({20, 1})
    ->Args({39, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
