/*
 * Brings player.level into line with player.exp, one level at a time, so that each step does its
 * own pending work. check_player_level is the entry point after experience changes: it holds the
 * values to their range, takes levels away, then grants them, with a stat gain and a patron reward
 * for each new highest level. The highest level is not lowered by a loss, so regaining a lost
 * level brings neither.
 */
#include "player/level_gain.h"

#include "autopick/pickup_rules.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/sound_requests.h"
#include "persist/play_record.h"
#include "player/patron_rewards.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/side_panel.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

const uint32_t player_exp_table[player_exp_table_size] = {
    10,      25,      45,      70,      100,     140,     200,     280,     380,     500,
    650,     850,     1100,    1400,    1800,    2300,    2900,    3600,    4400,    5400,
    6800,    8400,    10200,   12500,   17500,   25000,   35000,   50000,   75000,   100000,
    150000,  200000,  275000,  350000,  450000,  550000,  700000,  850000,  1000000, 1250000,
    1500000, 1800000, 2100000, 2400000, 2700000, 3000000, 3500000, 4000000, 4500000, 5000000,
};

int32_t level_up_in_progress = 0;

int64_t player_exp_needed(int level) {
    // Level 1 has no entry; the table starts at level 2, hence the index of level - 2 below.
    if (level < 2) return 0;
    if (level > player_exp_table_size + 1) level = player_exp_table_size + 1;
    // The fraction is dropped: level 3 with a factor of 115 needs 25 * 115 / 100 = 28.
    return int64_t{player_exp_table[level - 2]} * player.exp_factor / 100;
}

namespace {

int32_t held_exp(int32_t value) { return value < 0 ? 0 : value > player_max_exp ? player_max_exp : value; }

// Hit points, mana and spells all depend on the level, so they are requested again together with
// the bonuses; the caller then runs the work.
void queue_level_change_work() {
    redraw_grid(player_row, player_col);
    player.redraw_flags |= redraw_title | redraw_level;
    player.window_flags |= window_character | window_character_abilities;
    player.update_flags |= update_bonuses | update_hit_points | update_mana | update_spells;
}

// The stat a new highest level raises: the player's choice every fifth
// level, else a random stat two times in three and the patron's favourite
// otherwise.
void raise_stat_for_new_level() {
    // The caller has already set max_level to the level just gained, so this picks levels 5, 10
    // and so on up to 50.
    if (player.max_level % 5 == 0) {
        choose_stat_to_raise();
        return;
    }
    const patron_row* patron = player_patron_row();
    int stat;
    // The random draw can hit the favourite too, which brings its chance to 1/3 + 2/3 * 1/6 = 4/9.
    // Without a patron the stat is always random.
    if (random_below(3) != 0 || !patron) stat = static_cast<int>(random_below(stat_count));
    else stat = patron->favoured_stat;
    gain_stat_with_message(stat);
}

} // namespace

void check_player_level() {
    player.exp = held_exp(player.exp);
    player.max_exp = held_exp(player.max_exp);
    // Comes after both values are held to range and keeps the highest at or above the current.
    if (player.max_exp < player.exp) player.max_exp = player.exp;
    const int16_t level_at_entry = player.level;

    if (!exp_need) {
        player.redraw_flags |= redraw_experience;
        apply_pending_screen_work();
    }

    while (player.level > 1 && player.exp < player_exp_needed(player.level)) {
        player.level -= 1;
        queue_level_change_work();
        apply_pending_screen_work();
    }

    bool new_highest = false;
    bool reward_due = false;
    while (player.level < player_max_level && player.exp >= player_exp_needed(player.level + 1)) {
        player.level += 1;
        redraw_grid(player_row, player_col);
        if (player.level > player.max_level) {
            if (take_notes && auto_notes) {
                char text[16];
                format_into(text, sizeof text, "%d", player.level);
                log_play_event(text, 'L');
            }
            player.max_level = player.level;
            // Stays set for the rest of the loop, which is right because each further level is
            // then a new highest as well; reward_due is cleared after each reward.
            new_highest = true;
            reward_due = true;
        }
        play_sound(sound_level);
        show_message_fmt("レベル %d にようこそ。", player.level);

        queue_level_change_work();
        player.window_flags |= window_spell_list;
        // Set only around this call, so that recomputing the maxima at other times does not
        // announce a rise. The stat gain below comes after it is cleared.
        level_up_in_progress = 1;
        apply_pending_screen_work();
        level_up_in_progress = 0;

        if (new_highest) raise_stat_for_new_level();
        if (reward_due) {
            patron_reward();
            reward_due = false;
        }
    }

    player.redraw_flags |= redraw_experience;
    apply_pending_screen_work();
    if (player.level != level_at_entry) load_pickup_rules(false);
}

// There is no way to cancel: other keys are ignored, and a refused confirmation starts the choice
// again.
void choose_stat_to_raise() {
    static constexpr const char* choices[stat_count] = {
        "        a) 腕力 (現在値 %s)", "        b) 知能 (現在値 %s)", "        c) 賢さ (現在値 %s)",
        "        d) 器用 (現在値 %s)", "        e) 耐久 (現在値 %s)", "        f) 魅力 (現在値 %s)",
    };
    constexpr int column = 14, first_row = 2;

    show_message(nullptr);
    push_screen();
    int chosen = 0;
    for (;;) {
        for (int stat = 0; stat < stat_count; ++stat) {
            char value[8], line[64];
            format_stat_value(player.stat_max[stat], value);
            format_into(line, sizeof line, choices[stat], value);
            draw_line(line, first_row + stat, column);
        }
        draw_line("", first_row + stat_count, column);
        draw_line("        どの能力値を上げますか？", 1, column);

        int key = 0;
        while (key < 'a' || key > 'f') key = wait_key();
        chosen = key - 'a';
        // Leaves just the chosen line beside the question. A refusal goes round the loop, which
        // draws all the choices again.
        for (int stat = 0; stat < stat_count; ++stat)
            if (stat != chosen) draw_line("", first_row + stat, column);
        if (ask_yes_no("よろしいですか？")) break;
    }
    gain_stat_with_message(chosen);
    show_message(nullptr);
    pop_screen();
}
