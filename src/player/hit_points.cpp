#include "player/hit_points.h"

#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "player/pending_work.h"
#include "player/player_record.h"

int32_t damage_player(int32_t damage, const char*) {
    if (dead_flag) return 0;
    player.redraw_flags |= redraw_hit_points;
    player.window_flags |= window_character;
    const int32_t hp = player.hp - damage;
    player.hp = static_cast<int16_t>(hp < INT16_MIN ? INT16_MIN : hp > INT16_MAX ? INT16_MAX : hp);
    return damage;
}

bool heal_player_hp(int32_t amount) {
    if (player.hp >= player.max_hp) return false;
    const int32_t hp = player.hp + amount;
    if (hp >= player.max_hp) {
        player.hp = player.max_hp;
        player.hp_frac = 0;
    } else {
        player.hp = static_cast<int16_t>(hp);
    }
    player.redraw_flags |= redraw_hit_points;
    player.window_flags |= window_character;
    show_message(amount < 5    ? "少し気分が良くなった。"
                 : amount < 15 ? "気分が良くなった。"
                 : amount < 35 ? "とても気分が良くなった。"
                               : "ひじょうに気分が良くなった。");
    play_sound(sound_recover);
    return true;
}
