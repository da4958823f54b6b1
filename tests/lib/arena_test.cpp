// The shipped arena: a fight entered through the arena's action, its level
// built with the opponent of the progress, won by the opponent's death and
// lost by the player's; the challenge and the ceremony on a table of
// progresses, progresses past the line of opponents and races the race file
// lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "data/buildings.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "lib/started_lib.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_list.h"
#include "monsters/monster_melee.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "support/player_level.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "town/arena.h"
#include "town/building_screen.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

namespace {

struct ShippedArena : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth, generation_depth,
                        monster_making_level, object_making_level, level_ready, game_turn, dead_flag, winner_flag,
                        panel_top_row, panel_left_column, building_leave, building_quest_accepted};
    saved_globals options{auto_scum, ironman_autoscum, last_words, auto_more};
    saved_globals randomness{random_state, lcg_mode, lcg_state, race_filter_hook, race_filter_hook2};
    saved_messages messages;
    std::vector<race_info> races_kept;

    void SetUp() override {
        races_kept.assign(race_info_array, race_info_array + race_info_count);
        for (race_info& info : std::span(race_info_array, race_info_count))
            info.max_alive = race_has(info, race_unique) ? 1 : race_has(info, race_unique_7) ? 7 : 100;
        player = player_record{};
        set_player_level(30);
        auto_scum = ironman_autoscum = last_words = 0;
        auto_more = 1;
        lcg_mode = 0;
        seed_random(4711);
        current_depth = 0;
        dead_flag = 0;
        building_leave = false;
        clear_lists();
        started_lib::get().take_messages();
    }
    void TearDown() override {
        clear_lists();
        apply_race_filters(nullptr, nullptr);
        std::copy(races_kept.begin(), races_kept.end(), race_info_array);
        started_lib::get().take_messages();
    }
    static void clear_lists() {
        clear_monster_list();
        clear_level_objects();
    }
    static bool shown(const char* text) {
        for (const std::string& m : started_lib::get().take_messages())
            if (m == text) return true;
        return false;
    }
    static std::string race_name(int race) { return info_string(race_info_names, race_info_array[race].name); }

    // The level the session builds after the building screen closed.
    static int enter_the_arena_level() {
        player.leaving = 0;
        clear_lists();
        generate_new_level();
        return cave_rows[player_row + 5][player_col].cell_monster;
    }
};

// Through the first town's arena: its building read as the town reads it,
// the fight chosen by its letter, the gate shut until the opponent is dead.
TEST_F(ShippedArena, ThroughTheBuildingTheGateOpensOnlyAfterTheWin) {
    saved_globals kept{building_list, screen_borrowed, queued_command, map_file_mode};
    player.current_town_index = 1;
    reset_buildings();
    map_file_mode = map_mode_no_map;
    ASSERT_EQ(process_map_file("t_info.txt", 0, 0, cave_row_count, cave_column_count), 0);
    player_row = 30;
    player_col = 30;
    cave_rows[player_row][player_col].cell_feature = feature_building_first + 2;
    headless_window* screen = *started_lib::get().screen;
    headless_type(screen, "a");
    enter_building();
    EXPECT_EQ(player.in_arena, 1);
    EXPECT_EQ(player.leaving, 1);

    const int m = enter_the_arena_level();
    ASSERT_NE(m, 0);
    player_row = 28; // on the gate
    enter_building();
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0), "ゲートは閉まっている。モンスターがあなたを待っている！");
    EXPECT_EQ(player.leaving, 0);
    EXPECT_EQ(player.in_arena, 1);
    bool fear = false;
    ASSERT_TRUE(damage_monster(m, 30000, &fear, nullptr));
    headless_type(screen, "\x1b");
    enter_building();
    EXPECT_EQ(player.leaving, 1);
    EXPECT_EQ(player.in_arena, 0);
    EXPECT_EQ(player.arena_progress, 1);
}

TEST_F(ShippedArena, AFightIsWonByTheOpponentsDeathAndLostByThePlayers) {
    player.timed_fast = 20;
    player.timed_blind = 5;
    player.timed_oppose_fire = 9;
    player.timed_regen = 30;
    player.timed_telepathy = 40;
    player.confusing_touch = 1;
    arena_action(10);
    EXPECT_EQ(player.in_arena, 1);
    EXPECT_EQ(player.arena_fight_done, 0);
    EXPECT_EQ(player.leaving, 1);
    EXPECT_TRUE(building_leave);
    // The listed effects end; the others stay.
    EXPECT_EQ(player.timed_fast + player.timed_blind + player.timed_oppose_fire + player.confusing_touch, 0);
    EXPECT_EQ(player.timed_regen, 30);
    EXPECT_EQ(player.timed_telepathy, 40);

    int m = enter_the_arena_level();
    ASSERT_NE(m, 0);
    EXPECT_EQ(monster_list[m].race, arena_opponents[0]);
    EXPECT_EQ(cave_rows[28][99].cell_feature, feature_building_first + 2);
    bool fear = false;
    EXPECT_TRUE(damage_monster(m, 30000, &fear, nullptr));
    EXPECT_TRUE(shown("勝利！チャンピオンへの道を進んでいる。"));
    EXPECT_EQ(player.arena_fight_done, 1); // the gate opens
    EXPECT_EQ(player.arena_progress, 1);

    // Out through the gate, in again: the next opponent, and this time he wins.
    player.in_arena = 0;
    building_leave = false;
    arena_action(10);
    m = enter_the_arena_level();
    ASSERT_NE(m, 0);
    EXPECT_EQ(monster_list[m].race, arena_opponents[1]);
    player.hp = 0;
    for (int blow = 0; blow < 500 && !dead_flag; ++blow) monster_blows_on_player(m);
    EXPECT_TRUE(dead_flag);
    EXPECT_EQ(player.arena_fight_done, 0); // the gate stays shut
    EXPECT_EQ(player.arena_progress, 1);
}

TEST_F(ShippedArena, ChallengesAndTheCeremonyByProgress) {
    struct { int progress; std::string challenge; bool fights; } cases[] = {
        {0, race_name(arena_opponents[0]) + " に挑戦するものはいないか？", true},
        {28, race_name(arena_opponents[28]) + " に挑戦するものはいないか？", true},
        {29, "あなたは勝利者だ。 アリーナでのセレモニーに参加しなさい。", false},
        {30, "あなたはすべての敵に勝利した。", false},
        {1000, "あなたはすべての敵に勝利した。", false}, // past the table: no one to index
        {-1, "今は闘う相手がいない。", false},
    };
    for (const auto& c : cases) {
        player.arena_progress = static_cast<int16_t>(c.progress);
        player.in_arena = 0;
        arena_action(8);
        EXPECT_TRUE(shown(c.challenge.c_str())) << c.progress;
        if (c.progress == 29) continue; // the ceremony, below
        arena_action(10);
        EXPECT_EQ(player.in_arena != 0, c.fights) << c.progress;
        EXPECT_EQ(player.arena_progress, c.progress);
    }

    // The ceremony pays once; after it only the glory.
    player.arena_progress = 29;
    player.in_arena = 0;
    player.gold = 500;
    headless_window* screen = *started_lib::get().screen;
    player.skip_more_prompts = 0; // an ESC above skipped every -続く- since
    screen->screens_at_waits.clear();
    arena_action(10);
    ASSERT_FALSE(screen->screens_at_waits.empty());
    const std::string at_ceremony = screen->screens_at_waits.back();
    EXPECT_EQ(headless_text_row(at_ceremony, 5), "アリーナの優勝者！");
    EXPECT_EQ(headless_text_row(at_ceremony, 8), "賞金として $10,000 が与えられます。");
    EXPECT_EQ(player.gold, 10500);
    EXPECT_EQ(player.arena_progress, 30);
    EXPECT_EQ(player.in_arena, 0);
    arena_action(10);
    EXPECT_TRUE(shown("あなたはアリーナに入り、しばらくの間栄光にひたった。"));
    EXPECT_EQ(player.gold, 10500);
}

TEST_F(ShippedArena, NoOpponentMeansNoFightAndAnOpenGate) {
    // A race file shorter than the line of opponents.
    saved_globals count{race_info_count};
    player.arena_progress = 5;
    race_info_count = static_cast<uint16_t>(arena_opponents[5]);
    EXPECT_EQ(arena_opponent_race(5), 0);
    arena_action(10);
    EXPECT_TRUE(shown("今は闘う相手がいない。"));
    EXPECT_EQ(player.in_arena, 0);
    // A game saved in the arena with no one left to fight: the gate is open.
    player.in_arena = 1;
    player.arena_fight_done = 0;
    EXPECT_EQ(enter_the_arena_level(), 0);
    EXPECT_EQ(player.arena_fight_done, 1);
}

}  // namespace
