#include "player/experience.h"

#include <cstdint>

#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "player/level_gain.h"
#include "player/player_record.h"

namespace {

// Experience is held to 0..99999999 by the level check; the sums here are
// worked out wide so that a huge gain or loss cannot wrap first.
int32_t held_to_field(int64_t value) {
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

} // namespace

void add_player_exp(int32_t amount) {
    player.exp = held_to_field(int64_t{player.exp} + amount);
    if (player.exp < player.max_exp) player.max_exp = held_to_field(int64_t{player.max_exp} + amount / 5);
    check_player_level();
}

void remove_player_exp(int32_t amount) {
    player.exp = held_to_field(int64_t{player.exp} - (amount < player.exp ? amount : player.exp));
    check_player_level();
}

bool restore_drained_exp() {
    if (player.exp >= player.max_exp) return false;
    show_message("生命力が戻ってきた気がする。");
    play_sound(sound_recover);
    player.exp = player.max_exp;
    check_player_level();
    return true;
}
