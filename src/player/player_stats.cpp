#include "player/player_stats.h"

#include "foundation/message.h"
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

int lowered_high_value(int value, int loss, int amount) {
    const int floor18 = amount <= 20 ? 18 : 17;
    if (loss < amount / 2) loss = amount / 2;
    value -= loss;
    return value < 18 ? floor18 : value;
}

} // namespace

bool lower_stat_value(int stat, int amount, bool permanent) {
    if (stat < 0 || stat >= stat_count) return false;
    const int cur = player.stat_cur[stat], max = player.stat_max[stat];
    int new_cur = cur;
    if (cur > 18) {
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
