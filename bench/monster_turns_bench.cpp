/*
 * Times a fixed number of game turns on a level made by hand, without the shipped data.
 * monster_level owns the races, names, monsters and objects, while the map, the player and the
 * update flags are globals of the game. Each iteration runs build, populate and play in that
 * order, since placing monsters needs the carved floor and playing needs the placed monsters; only
 * play is timed. The benchmark function keeps the globals in scope objects while it runs.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/memory.h"
#include "foundation/random.h"
#include "game/level_loop.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/crowded_level.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_level.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

// 10,000 game turns of a full 66 x 198 level of lit and dark rooms joined
// by corridors and doors, with 150 awake monsters of walking, door-using,
// pack, erratic, wall-passing and tunnelling races hunting a player who
// steps back and forth every ten game turns, by sight and by the noise
// flow. Every race hears the player across the level, so that every
// monster takes every turn its speed gives it: its energy runs down, the
// due ones act, and the view, light and flow updates that the turns and
// the player's steps ask for are carried out. The goal is under 0.2 s for
// the 10,000.
namespace {

constexpr int monster_count = 150;
constexpr int game_turn_count = 10000;

// A race as the benchmark describes it: up to three flags by name, with unused slots left empty
// and skipped when the race is built.
struct bench_race {
    std::string_view name;
    std::string_view flags[3];
    int speed;
};
constexpr bench_race bench_races[] = {
    {"歩兵", {}, 110},
    {"盗賊", {"OPEN_DOOR", "TAKE_ITEM"}, 110},
    {"オーガ", {"BASH_DOOR"}, 110},
    {"狼", {"FRIENDS", "ANIMAL"}, 120},
    {"蝙蝠", {"RAND_50", "CAN_FLY"}, 130},
    {"幽霊", {"PASS_WALL", "RAND_25"}, 110},
    {"土竜", {"KILL_WALL"}, 100},
    {"騎士", {"OPEN_DOOR", "BASH_DOOR", "MOVE_BODY"}, 115},
};

// Looks the name up and sets its bit in the matching flag word. The table numbers the words from
// 1, hence the - 1: a row whose word is 2 lands in words[1], which is flags2. A name that yields a
// negative row sets nothing, and no error is reported.
void set_flag(race_info& race, std::string_view name) {
    uint32_t* words[9] = {&race.flags1, &race.flags2, &race.flags3, &race.flags4, &race.flags5,
                          &race.flags6, &race.flags7, &race.flags8, &race.flags9};
    flag_position at = find_flag_name(monster_flag_names, name);
    if (at.row >= 0) *words[monster_flag_words[at.row] - 1] |= 1u << at.bit;
}

// Holds the storage that populate hands to the level lists, so it must stay alive, and its vectors
// must not be resized, while the level is in use.
struct monster_level {
    std::vector<race_info> races;
    std::vector<char> names;
    std::vector<monster_record> monsters;
    std::vector<object_record> objects;
    int player_rows[2], player_cols[2];

    // Race 0 and name offset 0 are blank entries, so real races start at 1. Names are packed with
    // a terminating zero and found by offset: the first starts at 1, and as its two characters
    // take six bytes in UTF-8, the second starts at 8.
    monster_level() : races(1), names(1, '\0') {
        for (const bench_race& b : bench_races) {
            race_info race{};
            race.name = static_cast<uint32_t>(names.size());
            names.insert(names.end(), b.name.begin(), b.name.end());
            names.push_back('\0');
            race.level = 10;
            race.hit_dice = 10;
            race.hit_sides = 10;
            race.speed = static_cast<uint8_t>(b.speed);
            race.hearing = 255;
            race.exp = 20;
            race.max_alive = 200;
            for (std::string_view flag : b.flags)
                if (!flag.empty()) set_flag(race, flag);
            races.push_back(race);
        }
        monsters.resize(512);
        objects.resize(64);
    }

    // Rooms of 9 x 15 on a grid of 4 x 10, each joined to its east and
    // south neighbours by corridors, every other room lit, a door at every
    // third corridor.
    void build() {
        // Rows that already exist are reused; the loop below resets every cell, so nothing of the
        // previous iteration stays.
        for (grid_cell*& row : cave_rows)
            if (!row) row = allocate_records<grid_cell>(cave_column_count);
        level_height = cave_row_count;
        level_width = cave_column_count;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) {
                const bool border = y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1;
                cave_rows[y][x] = grid_cell{};
                cave_rows[y][x].cell_feature = border ? feature_permanent : feature_granite;
            }
        // Counts east and south corridors together. It is advanced only at a corridor's first
        // grid, because && stops before the increment elsewhere. Corridors 0, 3, 6 and so on get a
        // door: the first room's east corridor has one, its south corridor does not.
        int corridor = 0;
        for (int ry = 0; ry < 4; ++ry) {
            for (int rx = 0; rx < 10; ++rx) {
                // The steps are a room plus its corridor: 9 + 7 = 16 rows and 15 + 4 = 19 columns.
                // The last room covers rows 51 to 59 and columns 174 to 188, inside the border of
                // a 66 x 198 level.
                const int top = 3 + ry * 16, left = 3 + rx * 19;
                const bool lit = (ry + rx) % 2 == 0;
                for (int y = top; y < top + 9; ++y)
                    for (int x = left; x < left + 15; ++x) {
                        grid_cell& g = cave_rows[y][x];
                        g.cell_feature = feature_floor;
                        g.cell_info = grid_in_room | (lit ? grid_glowing : 0);
                    }
                const int mid_y = top + 4, mid_x = left + 7;
                if (rx < 9)
                    for (int x = left + 15; x < left + 19; ++x)
                        cave_rows[mid_y][x].cell_feature =
                            x == left + 15 && corridor++ % 3 == 0 ? feature_closed_door : feature_floor;
                if (ry < 3)
                    for (int y = top + 9; y < top + 16; ++y)
                        cave_rows[y][mid_x].cell_feature =
                            y == top + 9 && corridor++ % 3 == 0 ? feature_closed_door : feature_floor;
            }
        }
        // Row 23, columns 86 and 87: the middle of the room at ry 1, rx 4, which is dark because 1
        // + 4 is odd.
        player_rows[0] = player_rows[1] = 3 + 16 + 4;
        player_cols[0] = 3 + 4 * 19 + 7;
        player_cols[1] = player_cols[0] + 1;
        // The cells were just wiped, so the grid lists of the previous iteration no longer match
        // them and must start empty.
        view_count = player_light_count = monster_light_count = temp_count = 0;
    }

    void populate() {
        use_level_lists(monsters, objects, races, names);

        player = player_record{};
        player.skip_more_prompts = 1;
        player.level = 20;
        player.max_hp = player.hp = 500;
        player.skill_stealth = 3;
        player.pet_follow_distance = 6;
        player_row = static_cast<int16_t>(player_rows[0]);
        player_col = static_cast<int16_t>(player_cols[0]);

        // A fixed seed gives every iteration the same sequence of draws for placing monsters.
        seed_random(4242);
        int placed = 0;
        // Draws until 150 placements succeed. Rows run from 1 to 64 and columns from 1 to 196,
        // leaving out the border, and races from 1 to 8, leaving out the blank entry. Walls and
        // doors are drawn again, and so is a grid where put_monster_at fails.
        while (placed < monster_count) {
            const int y = 1 + static_cast<int>(random_below(level_height - 2));
            const int x = 1 + static_cast<int>(random_below(level_width - 2));
            const int race = 1 + static_cast<int>(random_below(races.size() - 1));
            if (cave_rows[y][x].cell_feature != feature_floor) continue;
            if (put_monster_at(y, x, race, false, false, false)) ++placed;
        }
        flow_generation = 0;
        // Everything derived from the map and the player's place is asked for at once and brought
        // up to date here, outside the timed part.
        player.update_flags |= update_view | update_light | update_flow | update_monster_distances | update_monsters;
        apply_update_flags();
    }

    // One pass is one game turn: energy first, then the player's step if one is due, then the
    // monsters, then the pending updates and redraws.
    void play() {
        for (int turn = 0; turn < game_turn_count; ++turn) {
            grant_monster_energy();
            if (turn % 10 == 0) {
                // The player's action: a step to the other grid of the pair.
                const int which = (turn / 10) & 1;
                // The step is skipped when a monster stands on the target grid, so the two never
                // share one. The index alternates: 0 at turn 0, 1 at turn 10, 0 again at turn 20.
                if (!cave_rows[player_rows[which]][player_cols[which]].cell_monster) {
                    player_row = static_cast<int16_t>(player_rows[which]);
                    player_col = static_cast<int16_t>(player_cols[which]);
                    player.update_flags |= update_view | update_light | update_flow | update_monster_distances;
                }
            }
            run_monster_turns(0);
            apply_update_flags();
            apply_redraw_flags();
            ++game_turn;
        }
    }
};

void BM_MonsterTurnsOnAFullLevel(benchmark::State& state) {
    headless_scope main_window(80, 24);
    // Declared before the level, so these are destroyed after it, in reverse order of declaration.
    saved_level kept;
    saved_globals options{flow_by_sound, disturb_near, disturb_move, disturb_minor};
    monster_level level;
    game_under_way = 1;
    playing_flag = 1;
    flow_by_sound = 1;
    disturb_near = disturb_move = disturb_minor = 0;
    int awake_monsters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.build();
        level.populate();
        state.ResumeTiming();
        level.play();
        // Read after the play, so the counter shows the monsters alive at the end of the last
        // iteration, not the number placed.
        awake_monsters = live_monster_count;
        benchmark::DoNotOptimize(monster_list);
    }
    state.counters["monsters"] = awake_monsters;
}
BENCHMARK(BM_MonsterTurnsOnAFullLevel)->Unit(benchmark::kMillisecond);

}  // namespace
