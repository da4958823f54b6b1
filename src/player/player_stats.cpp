/*
 * Moves the character's six stats up and down on one integer scale, where 3 to 18 stand for
 * themselves and 19 to 118 mean 18/01 to 18/100. The two value functions change the player record
 * silently and set update_bonuses; the message functions build on them and add text and sound. A
 * current value below its maximum marks a drained stat, so the code keeps the maximum from falling
 * under the current value.
 */
#include "player/player_stats.h"

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "player/pending_work.h"
#include "player/player_record.h"

const char* const stat_gain_words[6] = {"強く", "知的に", "賢く", "器用に", "健康に", "美しく"};
const char* const stat_loss_words[6] = {"弱く", "無知に", "愚かに", "不器用に", "不健康に", "醜く"};

namespace {

int draw_below(int n) { return static_cast<int>(random_below(n)); }

// One step of 4..18: 1, and one more for each of amount above 20, 50 and 90.
int lowered_low_value(int value, int amount) {
    value -= 1 + (amount > 20) + (amount > 50) + (amount > 90);
    return value < 3 ? 3 : value;
}

// Takes at least half of amount: a loss of 2 with amount 10 becomes 5, so 60 drops to 55. A result
// under 18 stops at 18, or at 17 when amount exceeds 20.
int lowered_high_value(int value, int loss, int amount) {
    const int floor18 = amount <= 20 ? 18 : 17;
    if (loss < amount / 2) loss = amount / 2;
    value -= loss;
    return value < 18 ? floor18 : value;
}

} // namespace

bool raise_stat_value(int stat) {
    if (stat < 0 || stat >= stat_count) return false;
    int value = player.stat_cur[stat];
    if (value >= 118) return false;
    if (value < 18) {
        value += draw_below(100) < 75 ? 1 : value < 17 ? 2 : 11;
    } else if (value < 116) {
        // The step shrinks near the top. At 18 gain is 26, which adds 14 to 39; at 115 it is 2,
        // which adds 2 or 3, and the cap holds the result at 117. So 118 is reached from 117
        // alone, by the single step below.
        int gain = ((118 - value) / 2 + 3) / 2;
        if (gain < 1) gain = 1;
        value += draw_below(gain) + gain / 2 + 1;
        if (value > 117) value = 117;
    } else {
        value += 1;
    }
    player.stat_cur[stat] = static_cast<int16_t>(value);
    if (player.stat_max[stat] < value) player.stat_max[stat] = static_cast<int16_t>(value);
    player.update_flags |= update_bonuses;
    return true;
}

bool lower_stat_value(int stat, int amount, bool permanent) {
    if (stat < 0 || stat >= stat_count) return false;
    const int cur = player.stat_cur[stat], max = player.stat_max[stat];
    int new_cur = cur;
    if (cur > 18) {
        // At 118 h is 26, so the share is 27 to 52 percent of amount. For amount 10 that gives 2
        // to 5, which lowered_high_value lifts to 5.
        const int h = ((cur - 18) / 2 + 1) / 2 + 1;
        new_cur = lowered_high_value(cur, amount * (draw_below(h) + h + 1) / 100, amount);
    } else if (cur > 3) {
        new_cur = lowered_low_value(cur, amount);
    }

    if (permanent && max > 3) {
        int new_max = max;
        if (max > 18) {
            const int l = (max - 18) / 2 + 1;
            new_max = lowered_high_value(max, amount * (draw_below(l / 2 + 1) + l / 2 + 2) / 100, amount);
        } else {
            new_max = lowered_low_value(max, amount);
        }
        // An undrained stat must stay undrained, so its maximum takes the current value's result
        // instead of its own roll.
        if (cur == max || new_max < new_cur) new_max = new_cur;
        if (new_max != max) {
            player.stat_cur[stat] = static_cast<int16_t>(new_cur);
            player.stat_max[stat] = static_cast<int16_t>(new_max);
            player.update_flags |= update_bonuses;
            return true;
        }
    }

    if (new_cur == cur) return false;
    player.stat_cur[stat] = static_cast<int16_t>(new_cur);
    player.update_flags |= update_bonuses;
    return true;
}

bool restore_stat_with_message(int stat) {
    if (stat < 0 || stat >= stat_count) return false;
    if (player.stat_cur[stat] == player.stat_max[stat]) return false;
    player.stat_cur[stat] = player.stat_max[stat];
    player.update_flags |= update_bonuses;
    show_message_fmt("元通りに%sなった気がする。", stat_gain_words[stat]);
    play_sound(sound_recover);
    return true;
}

namespace {

bool stat_is_sustained(int stat) {
    const uint8_t sustains[stat_count] = {player.sustain_str, player.sustain_int, player.sustain_wis,
                                          player.sustain_dex, player.sustain_con, player.sustain_chr};
    return sustains[stat] != 0;
}

} // namespace

bool drain_stat_with_message(int stat) {
    if (stat < 0 || stat >= stat_count) return false;
    // The draw happens just for a sustained stat under ironman_nightmare.
    if (stat_is_sustained(stat) && !(ironman_nightmare && draw_below(13) == 0)) {
        show_message_fmt("%sなった気がしたが、すぐに元に戻った。", stat_loss_words[stat]);
        return true;
    }
    const bool permanent = ironman_nightmare && 1 + draw_below(13) == 1;
    if (!lower_stat_value(stat, 10, permanent)) return false;
    show_message_fmt("ひどく%sなった気がする。", stat_loss_words[stat]);
    play_sound(sound_drain_stat);
    return true;
}

bool gain_stat_with_message(int stat) {
    if (stat < 0 || stat >= stat_count) return false;
    // Noted before the change, because restoring first makes the raise start from the maximum and
    // lift both values.
    const bool restored = player.stat_cur[stat] != player.stat_max[stat];
    if (restored) {
        player.stat_cur[stat] = player.stat_max[stat];
        player.update_flags |= update_bonuses;
    }
    if (raise_stat_value(stat)) {
        show_message_fmt("ワーオ！とても%sなった！", stat_gain_words[stat]);
        return true;
    }
    if (!restored) return false;
    show_message_fmt("元通りに%sなった気がする。", stat_gain_words[stat]);
    play_sound(sound_recover);
    return true;
}
