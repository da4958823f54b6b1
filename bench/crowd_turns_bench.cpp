#include <benchmark/benchmark.h>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/crowded_level.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

// 10,000 game turns of the crowded level (tests/support/crowded_level.h):
// 150 to 1,000 awake monsters of every kind of mover hunt, by sight and by
// the noise flow, a player who keeps to one room. The goal is 60 ms for the
// 150, and a time that grows in proportion to the monsters up to 1,000.
namespace {

constexpr int game_turn_count = 10000;

void BM_CrowdedLevelTurns(benchmark::State& state) {
    saved_globals lists{monster_list, monster_list_capacity, monster_high_water, live_monster_count, breeder_count,
                        object_list, object_list_capacity, object_list_end, object_count, race_info_array,
                        race_info_count, race_info_names};
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth, game_turn,
                        flow_generation, view_count, player_light_count, monster_light_count, temp_count,
                        random_state};
    saved_globals modes{flow_by_sound, playing_flag, game_under_way, disturb_move, disturb_near, disturb_minor};
    headless_scope main_window(80, 24);
    flow_by_sound = 1;
    playing_flag = game_under_way = 1;
    disturb_move = disturb_near = disturb_minor = 0;

    crowd_options options;
    options.monsters = static_cast<int>(state.range(0));
    crowded_level crowd(options.monsters);
    for (auto _ : state) {
        state.PauseTiming();
        crowd.start(options);
        state.ResumeTiming();
        crowd.play(game_turn_count);
        benchmark::DoNotOptimize(monster_list);
    }
    state.counters["monsters"] = live_monster_count;
}
BENCHMARK(BM_CrowdedLevelTurns)->Arg(150)->Arg(300)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
