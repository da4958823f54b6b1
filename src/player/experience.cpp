#include "player/experience.h"

#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "player/level_gain.h"
#include "player/player_record.h"

bool restore_drained_exp() {
    if (player.exp >= player.max_exp) return false;
    show_message("生命力が戻ってきた気がする。");
    play_sound(sound_recover);
    player.exp = player.max_exp;
    check_player_level();
    return true;
}
