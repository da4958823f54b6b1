#include "game/disarming.h"

#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "game/player_action.h"

bool disarm_floor_trap(int, int, int) {
    error_bell();
    show_message("罠の解除は、まだ作られていません。'-' で罠の上へ歩けます。");
    energy_used = 0;
    return false;
}
