/*
 * Carries out the arena's building actions, which turn on the player's arena progress. Below
 * all_beaten the progress selects the next opponent, at all_beaten the ceremony is due, and above
 * it the player is champion. Entering for a fight only sets flags: the building loop ends on one,
 * and the level is left on another.
 */
#include "town/arena.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/screen_text.h"
#include "player/player_record.h"
#include "screens/text_viewer.h"
#include "town/building_screen.h"
#include "world/generation/new_level.h"

namespace {

constexpr int code_challenge = 8, code_rules = 9, code_enter = 10;
// Every opponent beaten: the champion's ceremony is due; after it, champion.
constexpr int all_beaten = arena_opponent_count - 1;
constexpr int champion = arena_opponent_count;
constexpr int32_t champion_prize = 10000;

void challenge() {
    const int progress = player.arena_progress;
    if (progress == all_beaten) {
        show_message("あなたは勝利者だ。 アリーナでのセレモニーに参加しなさい。");
    } else if (progress > all_beaten) {
        show_message("あなたはすべての敵に勝利した。");
    } else if (const int race = arena_opponent_race(progress)) {
        show_message_fmt("%s に挑戦するものはいないか？", info_string(race_info_names, race_info_array[race].name));
    } else {
        show_message("今は闘う相手がいない。");
    }
    show_message(nullptr);
}

void crown_the_champion() {
    erase_rows(5, 19);
    draw_line("アリーナの優勝者！", 5, 0);
    draw_line("おめでとう！あなたは全ての敵を倒しました。", 7, 0);
    draw_line("賞金として $10,000 が与えられます。", 8, 0);
    erase_rows(10, 11);
    // Added in 64 bits and capped, because the sum could overflow 32 bits: 2147480000 + 10000
    // becomes 2147483647.
    player.gold = static_cast<int32_t>(std::min<int64_t>(int64_t{player.gold} + champion_prize, INT32_MAX));
    show_message("スペースキーで続行");
    show_message(nullptr);
    // Moves the progress past all_beaten, so the prize is paid once and later entries take the
    // champion's branch.
    player.arena_progress = champion;
}

void enter_arena() {
    const int progress = player.arena_progress;
    if (progress == all_beaten) {
        crown_the_champion();
        return;
    }
    if (progress > all_beaten) {
        show_message("あなたはアリーナに入り、しばらくの間栄光にひたった。");
        show_message(nullptr);
        return;
    }
    // A progress or a race the tables do not hold would shut the player in an
    // arena whose gate never opens.
    if (arena_opponent_race(progress) == 0) {
        show_message("今は闘う相手がいない。");
        show_message(nullptr);
        return;
    }
    player.in_arena = 1;
    // Must be cleared for each new fight, because enter_building opens the gate to a player inside
    // the arena as soon as this is set.
    player.arena_fight_done = 0;
    clear_timed_states_for_arena();
    player.leaving = 1;
    building_leave = true;
}

}  // namespace

int arena_opponent_race(int progress) {
    // The slot at all_beaten itself counts as past the line, so callers get 0 for the ceremony and
    // for a champion alike.
    if (progress < 0 || progress >= all_beaten) return 0;
    const int race = arena_opponents[progress];
    if (race <= 0 || race >= race_info_count || !race_info_array) return 0;
    return race;
}

void arena_action(int code) {
    switch (code) {
    case code_challenge: challenge(); break;
    case code_rules:
        push_screen();
        view_text_file("arena_j.txt", nullptr, 0, 0);
        pop_screen();
        break;
    case code_enter: enter_arena(); break;
    default: break;
    }
}

void clear_timed_states_for_arena() {
    // The pointer type admits only int16_t counters. A new timed state must be added here, or it
    // would follow the player into the arena.
    for (int16_t* counter :
         {&player.timed_fast, &player.timed_slow, &player.timed_blind, &player.timed_paralyzed, &player.timed_confused,
          &player.timed_afraid, &player.timed_image, &player.timed_poisoned, &player.cut_amount, &player.stun_amount,
          &player.timed_prot_evil, &player.timed_invuln, &player.timed_hero, &player.timed_berserk,
          &player.timed_stoneskin, &player.timed_blessed, &player.timed_see_invisible, &player.timed_infravision,
          &player.timed_oppose_acid, &player.timed_oppose_elec, &player.timed_oppose_fire, &player.timed_oppose_cold,
          &player.timed_oppose_pois, &player.timed_clear_sight})
        *counter = 0;
    player.confusing_touch = 0;
}
