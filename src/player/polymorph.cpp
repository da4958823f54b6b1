/*
 * Spends the player's level as a budget of effort on random bodily changes. The stages run from
 * the gravest to the mildest, and those that strike lower what later ones can draw on; a budget at
 * or below zero fails every later test. The stat losses go through lower_stat_value, which leaves
 * sustains untested.
 */
#include "player/polymorph.h"

#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "player/hit_points.h"
#include "player/mutations.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "screens/debug_commands.h"

namespace {

int draw_below(int n) { return static_cast<int>(random_below(n)); }

} // namespace

void polymorph_player_body() {
    int effort = player.level;
    show_message("あなたは変化の訪れを感じた...");

    if (draw_below(30) < effort && draw_below(6) == 1) {
        show_message("内臓の構成が変化した！");
        effort -= 20;
        for (int stat = 0; stat < stat_count; ++stat) {
            const bool permanent = draw_below(3) == 0;
            lower_stat_value(stat, draw_below(6) + 7, permanent);
        }
        if (1 + draw_below(6) == 1) {
            show_message("現在姿で生きていくのは困難なようだ！");
            damage_player(roll_dice(draw_below(10) + 1, player.level), "致命的な突然変異");
            effort -= 10;
        }
    }

    if (draw_below(20) < effort && draw_below(4) == 1) {
        effort -= 10;
        roll_hit_dice_table(true);
    }

    // With effort 30 the first test passes surely at 30, 23 and 16, then 9 times in 15 and 2 in
    // 15, so at most five mutations follow.
    while (draw_below(15) < effort) {
        if (draw_below(3) != 1) break;
        effort -= 7;
        acquire_mutation(0);
    }

    // Certain from effort 5 up.
    if (draw_below(5) < effort) {
        effort -= 5;
        polymorph_wounds();
    }

    for (; effort > 0; --effort) swap_two_stats();
}

void polymorph_wounds() {
    const int change = roll_dice(player.level, 5);
    const bool nasty = 1 + draw_below(5) == 1;
    if (!player.cut_amount && player.hp == player.max_hp && !nasty) return;

    show_message("傷がより軽いものに変化した。");
    play_sound(sound_recover);
    heal_player_hp(change);
    if (nasty) {
        show_message("新たな傷ができた！");
        damage_player(change / 2, "変化した傷");
        // The argument is the new total, not an addition: a roll of 30 heals 30, hurts for 15 and
        // sets the cut to 30.
        change_cut_amount(change);
    } else {
        change_cut_amount(player.cut_amount - change / 2);
    }
}
