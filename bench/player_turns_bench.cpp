// 1,000 player turns of walking through the level loop on a level generated
// from the shipped data at depth 10, with every monster of the level awake:
// the keys come from the terminal as the player's, each a step that goes on
// in its direction until a wall turns it, and every game turn grants energy,
// lets the monsters act and carries out the view, light, flow and screen work
// on an 80 x 24 headless terminal. The player cannot die here: hit points far
// beyond the monsters' blows, and health and food made whole again at every
// command. A level without monsters, or a walk that ends before its 1,000
// turns, fails the benchmark. The goal is under 0.1 s for the 1,000.
#include <benchmark/benchmark.h>

#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "game/level_loop.h"
#include "lib/new_character_world.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_level.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {

constexpr int player_turns = 1000;
constexpr int16_t well_fed = 9000; // between hungry and full
int turns_left = 0;
int heading = 6;
term_general_hook_fn window_hook = nullptr;

bool open_ground(int y, int x) {
    const uint8_t f = cave_rows[y][x].cell_feature;
    return floor_like(f) || f == feature_open_door || f == feature_broken_door || f == feature_up_stairs ||
           f == feature_down_stairs;
}

// A step on in the heading, a new heading when the way is shut; once the
// turns are done the level ends as the quit key ends it, without its save;
// escape for every other prompt.
int walking_keys(int code, int value) {
    if (code != hook_event || !value) return window_hook(code, value);
    if (!awaiting_command) {
        term_push_key(27);
        return 0;
    }
    if (turns_left-- <= 0) {
        playing_flag = 0;
        player.leaving = 1;
        term_push_key(27);
        return 0;
    }
    player.hp = player.max_hp;
    player.food = well_fed;
    for (int tries = 0; tries < 16; ++tries) {
        const int y = player_row + direction_dy[heading], x = player_col + direction_dx[heading];
        if (open_ground(y, x)) break;
        heading = neighbour_direction[random_below(8)];
    }
    term_push_key(static_cast<char>('0' + heading));
    return 0;
}

void BM_WalkingPlayerTurns(benchmark::State& state) {
    start_like_a_new_character();
    saved_level kept;
    saved_globals character{window_terms, player_race_ptr, player_class_ptr, player_hp_table};
    headless_scope screen(80, 24);
    for (term_record*& t : window_terms) t = nullptr;
    window_terms[0] = &screen.w->term;
    window_hook = screen.w->term.general_hook;
    screen.w->term.general_hook = walking_keys;
    player_race_ptr = &player_race_table[0];
    player_class_ptr = &player_class_table[0];
    uint32_t seed = 1;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_level_objects();
        clear_monster_list();
        seed_random(seed++);
        current_depth = 10;
        generate_new_level();
        awake = 0;
        for (int i = 1; i < monster_high_water; ++i) {
            if (!monster_list[i].race) continue;
            monster_list[i].sleep = 0;
            ++awake;
        }
        for (uint16_t& hp : player_hp_table) hp = 30000;
        player.max_hp = player.hp = 30000;
        player.food = well_fed;
        player.current_speed = 110;
        player.energy = 0;
        dead_flag = 0;
        playing_flag = 1;
        game_under_way = 1;
        turns_left = player_turns;
        if (awake == 0) {
            state.SkipWithError("the level has no monsters to wake");
            break;
        }
        state.ResumeTiming();
        play_one_level();
        if (dead_flag || turns_left > 0) {
            state.SkipWithError("the player did not walk all the turns");
            break;
        }
    }
    state.counters["monsters"] = awake;
    state.counters["dead"] = dead_flag;
    state.counters["game_turns"] = game_turn;
    screen.w->term.general_hook = window_hook;
}
BENCHMARK(BM_WalkingPlayerTurns)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
