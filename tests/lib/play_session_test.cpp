// Whole games through File -> New's session on the shipped data: a scripted
// game whose keys a small player bot chooses from the level (birth, the town,
// the stairs, a door opened and closed, a fight, down a level and back up),
// and random keys by the thousand, which must never crash or hang the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "game/game_state.h"
#include "lib/session_child.h"
#include "monsters/monster_record.h"
#include "player/player_record.h"
#include "world/grid_directions.h"
#include "world/wilderness.h"

namespace {

// --- the player bot ---

// Birth: a male Dwarf Warrior, no extra quest, the first roll, the background
// as rolled, the name Bot, the confirmation and the opening story's key.
const std::string birth_keys = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Bot\r" + "\r" + " ";

enum bot_counter { opened, closed, attacks, kills, went_down, came_up, commands, rests };

int bot_counts[8];
std::string bot_pending; // keys of a command still to be typed
int bot_direction = 0;   // the answer to a direction prompt
int bot_monster_kills_seen = 0;

bool is_closed_door(uint8_t f) { return f >= feature_closed_door && f <= feature_locked_door_last; }

// Grids the bot walks over: ground, open doors, stairs and doors it can open;
// never traps, walls, rubble, water, shops or jammed doors.
bool bot_passable(uint8_t f) {
    return floor_like(f) || f == feature_open_door || f == feature_broken_door || f == feature_up_stairs ||
           f == feature_down_stairs || f == feature_trees || is_closed_door(f);
}

// The first step towards the nearest grid that passes the goal test, by a
// search over the real level; 0 when none is reachable. *goal_row and
// *goal_col take the goal.
template <class Goal>
int first_step_to(Goal goal, int* goal_row, int* goal_col) {
    static int16_t from[cave_row_count][cave_column_count];
    for (auto& row : from)
        for (int16_t& f : row) f = -1;
    std::vector<std::pair<int, int>> queue{{player_row, player_col}};
    from[player_row][player_col] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const auto [y, x] = queue[head];
        if ((y != player_row || x != player_col) && goal(y, x)) {
            *goal_row = y;
            *goal_col = x;
            // Walk back to the step next to the player.
            int cy = y, cx = x;
            for (;;) {
                const int d = from[cy][cx];
                const int py = cy - direction_dy[d], px = cx - direction_dx[d];
                if (py == player_row && px == player_col) return d;
                cy = py;
                cx = px;
            }
        }
        for (int d = 1; d <= 9; ++d) {
            if (d == 5) continue;
            const int ny = y + direction_dy[d], nx = x + direction_dx[d];
            if (ny <= 0 || nx <= 0 || ny >= level_height - 1 || nx >= level_width - 1) continue;
            if (from[ny][nx] >= 0 || !bot_passable(cave_rows[ny][nx].cell_feature)) continue;
            from[ny][nx] = static_cast<int16_t>(d);
            queue.push_back({ny, nx});
        }
    }
    return 0;
}

bool live_monster_at(int y, int x) {
    const int m = cave_rows[y][x].cell_monster;
    return m > 0 && monster_list[m].race != 0;
}

bool visible_monster_at(int y, int x) { return live_monster_at(y, x) && monster_list[cave_rows[y][x].cell_monster].visible; }

bool any_visible_monster() {
    for (int i = 1; i < monster_high_water; ++i)
        if (monster_list[i].race && monster_list[i].visible) return true;
    return false;
}

// One step in the direction: a closed door on the way is opened first.
std::string step_keys(int d) {
    const uint8_t f = cave_rows[player_row + direction_dy[d]][player_col + direction_dx[d]].cell_feature;
    bot_direction = d;
    if (is_closed_door(f)) return "o";
    return std::string(1, static_cast<char>('0' + d));
}

// Keys for the next command, from the level as it is.
std::string bot_command() {
    ++bot_counts[commands];
    if (bot_counts[commands] > 3000) return "\x18";
    int gy = 0, gx = 0;
    const uint8_t here = cave_rows[player_row][player_col].cell_feature;

    if (current_depth == 0) {
        if (here == feature_down_stairs) return ">";
        const int d = first_step_to([](int y, int x) { return cave_rows[y][x].cell_feature == feature_down_stairs; },
                                    &gy, &gx);
        return d ? step_keys(d) : "\x18";
    }

    if (current_depth == 2) {
        if (here == feature_up_stairs) {
            ++bot_counts[came_up];
            return "<";
        }
        const int d =
            first_step_to([](int y, int x) { return cave_rows[y][x].cell_feature == feature_up_stairs; }, &gy, &gx);
        return d ? step_keys(d) : "\x18";
    }

    // Depth 1 after coming back up: the game is over.
    if (bot_counts[came_up]) return "\x18";

    // A door: opened, then closed again.
    if (!bot_counts[opened] || !bot_counts[closed]) {
        const int d = first_step_to(
            [](int y, int x) {
                const uint8_t f = cave_rows[y][x].cell_feature;
                return bot_counts[opened] ? f == feature_open_door : is_closed_door(f);
            },
            &gy, &gx);
        if (d) {
            const bool next_to = gy == player_row + direction_dy[d] && gx == player_col + direction_dx[d];
            if (!next_to) return step_keys(d);
            bot_direction = d;
            if (!bot_counts[opened]) {
                if (cave_rows[gy][gx].cell_feature == feature_closed_door) ++bot_counts[opened];
                return "o";
            }
            if (live_monster_at(gy, gx)) return std::string(1, static_cast<char>('0' + d));
            ++bot_counts[closed];
            return "c";
        }
        // No door on this level: none to count.
        bot_counts[opened] = bot_counts[closed] = -1;
    }

    // A fight with the nearest monster the bot can reach, then with every
    // one in sight; then rests of 500 turns, which a monster coming into view
    // breaks off.
    if (!bot_counts[kills] || any_visible_monster()) {
        const int d = first_step_to(bot_counts[kills] ? visible_monster_at : live_monster_at, &gy, &gx);
        if (d) {
            if (gy == player_row + direction_dy[d] && gx == player_col + direction_dx[d]) ++bot_counts[attacks];
            return step_keys(d);
        }
        if (!bot_counts[kills]) bot_counts[kills] = -1;
    }
    if (game_turn < 5000 && bot_counts[rests] < 40) {
        ++bot_counts[rests];
        return "0500R";
    }

    if (here == feature_down_stairs) {
        ++bot_counts[went_down];
        return ">";
    }
    const int d =
        first_step_to([](int y, int x) { return cave_rows[y][x].cell_feature == feature_down_stairs; }, &gy, &gx);
    return d ? step_keys(d) : "\x18";
}

int total_kills() {
    int n = 0;
    for (int r = 1; r < race_info_count; ++r) n += race_info_array[r].kills_this_life;
    return n;
}

headless_window* bot_screen() { return static_cast<headless_window*>(window_terms[0]->owner); }

int bot_key(int used) {
    if (used < static_cast<int>(birth_keys.size())) return static_cast<uint8_t>(birth_keys[used]);
    if (total_kills() > bot_monster_kills_seen) {
        bot_monster_kills_seen = total_kills();
        bot_counts[kills] = bot_monster_kills_seen;
    }
    if (!bot_pending.empty()) {
        const char k = bot_pending.front();
        bot_pending.erase(0, 1);
        return static_cast<uint8_t>(k);
    }
    // A store the walk led into: leave it.
    if (awaiting_command && screen_borrowed) return 27;
    if (awaiting_command) {
        bot_pending = bot_command();
        return bot_key(used);
    }
    // A prompt: the direction asked for, yes to a question, else escape.
    const std::string top = headless_row(bot_screen(), 0);
    if (top.find("方向") != std::string::npos) return '0' + bot_direction;
    if (top.find("? ") != std::string::npos || top.find("？") != std::string::npos) return 'y';
    return 27;
}

TEST(PlaySession, AScriptedGameWalksFightsOpensADoorAndTakesTheStairsBothWays) {
    session_report r{};
    std::string why;
    ASSERT_TRUE(run_session_child(bot_key, 0, 1700000000, 120, &bot_counts, &r, &why)) << why;
    EXPECT_EQ(r.ended, 1);
    EXPECT_STREQ(r.quit_text, "");
    EXPECT_EQ(r.dead, 0);
    const int* c = r.counters;
    EXPECT_EQ(c[opened], 1);
    EXPECT_EQ(c[closed], 1);
    EXPECT_GE(c[attacks], 1);
    EXPECT_GE(c[kills], 1);
    EXPECT_EQ(c[went_down], 1);
    EXPECT_EQ(c[came_up], 1);
    // Back on the first level, on the staircase down that the way up left.
    EXPECT_EQ(r.depth, 1);
    EXPECT_EQ(r.feature_under_player, feature_down_stairs);
    EXPECT_GE(r.game_turn, 3000u) << "several hundred player turns";
}

// --- the new character's wilderness ---

int seed_counts[8];

// At the first command: counters[0] the squares, [1] those whose seed is 0,
// [2] the different seeds among them.
int count_seeds_at_first_command(int used) {
    if (used < static_cast<int>(birth_keys.size())) return static_cast<uint8_t>(birth_keys[used]);
    if (!awaiting_command) return 27;
    std::set<int32_t> seeds;
    for (int y = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x) {
            ++seed_counts[0];
            if (wilderness_map[y][x].seed == 0) ++seed_counts[1];
            seeds.insert(wilderness_map[y][x].seed);
        }
    seed_counts[2] = static_cast<int>(seeds.size());
    return -1;
}

// Every square of a new character's wilderness has a seed of its own, so
// that the open-country squares of one terrain do not all look the same.
TEST(PlaySession, ANewCharactersWildernessSquaresEachHaveTheirOwnSeed) {
    session_report r{};
    std::string why;
    ASSERT_TRUE(run_session_child(count_seeds_at_first_command, 0, 1700000000, 120, &seed_counts, &r, &why)) << why;
    const int squares = r.counters[0];
    ASSERT_GT(squares, 1);
    EXPECT_LE(r.counters[1], 1) << "squares whose seed was never drawn";
    EXPECT_GE(r.counters[2], squares - 2) << "different seeds among " << squares << " squares";
}

// --- random keys ---

// Keys a monkey presses: every printable key and control code, escape and
// Return more often, the direction digits most of all, the count and
// control prefixes ('0', '^') and the keymap escape ('\\') among them. Not
// '@': in the macro menu random keys soon put a macro on escape or a digit,
// and a monkey that can neither leave a menu nor walk never dies (the menu's
// own tests drive it).
std::vector<uint8_t> monkey_alphabet() {
    std::vector<uint8_t> keys;
    // The macro menu and the rule editor take random keys as typing for a
    // long while; the editor has random keys of its own (autopick tests).
    // Nor ']': the movie's file name would be typed at random, and could
    // name any place on the disk.
    for (int k = 1; k < 127; ++k)
        if (k != '@' && k != '_' && k != ']') keys.push_back(static_cast<uint8_t>(k));
    for (int i = 0; i < 8; ++i) keys.insert(keys.end(), {27, '\r', ' '});
    for (int i = 0; i < 6; ++i)
        for (char d : std::string("12346789")) keys.push_back(static_cast<uint8_t>(d));
    return keys;
}

constexpr int monkey_keys_per_seed = 6000;
std::vector<uint8_t> alphabet;
std::mt19937 monkey_draw;
std::string monkey_pending;

// Now and then, at a command, the monkey takes a step towards the staircase
// down (and takes it), so that its games reach the dungeon, fight and die.
std::string dive_command() {
    if (cave_rows[player_row][player_col].cell_feature == feature_down_stairs) return ">";
    int gy = 0, gx = 0;
    const int d = first_step_to(
        [](int y, int x) { return cave_rows[y][x].cell_feature == feature_down_stairs || visible_monster_at(y, x); },
        &gy, &gx);
    return d ? step_keys(d) : "";
}

int monkey_key(int used) {
    if (used >= monkey_keys_per_seed) return -1;
    if (monkey_pending.empty() && awaiting_command && monkey_draw() % 3 == 0) monkey_pending = dive_command();
    if (!monkey_pending.empty()) {
        const char k = monkey_pending.front();
        monkey_pending.erase(0, 1);
        return static_cast<uint8_t>(k);
    }
    return alphabet[monkey_draw() % alphabet.size()];
}

// 48,000 random keys over eight seeds (the browsing commands, such as locating
// the map panel, take many of them): games end by death, by the quit key or
// by birth's 'Q', and each is started again with the keys that are left.
// Every wait for a key is served, nothing crashes, and no game hangs.
TEST(PlaySession, RandomKeysNeverCrashOrHangTheGame) {
    alphabet = monkey_alphabet();
    int sessions = 0, deaths = 0, deepest = 0;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        int used = 0;
        while (used < monkey_keys_per_seed) {
            monkey_draw.seed(seed * 100000 + used);
            monkey_pending.clear();
            session_report r{};
            std::string why;
            int no_counts[8] = {};
            ASSERT_TRUE(run_session_child(monkey_key, used, 1700000000 + seed * 1000 + sessions, 120, &no_counts, &r,
                                          &why))
                << why << " (seed " << seed << ", from key " << used << ")";
            ++sessions;
            if (r.dead) {
                ++deaths;
                // The game ends on the score table, or on the refusal of a
                // character that may not score.
                EXPECT_TRUE(std::strstr(r.last_screen, "勇者の殿堂") ||
                            std::strstr(r.last_screen, "スコアが記録されません"))
                    << r.last_screen;
            }
            deepest = std::max(deepest, r.depth);
            if (r.ended == 1 && r.quit_text[0]) ADD_FAILURE() << "the game ended with a message (seed " << seed << ")";
            ASSERT_GT(r.keys_used, used) << "a game that read no key";
            used = r.keys_used;
        }
    }
    RecordProperty("sessions", sessions);
    RecordProperty("deaths", deaths);
    RecordProperty("deepest", deepest);
    EXPECT_GT(deaths, 0) << "some games end in death";
    EXPECT_GE(deepest, 3) << "some games go down the stairs";
}

} // namespace
