#include "game/chests.h"

#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "game/player_action.h"

bool open_chest(int, int, int) {
    error_bell();
    show_message("箱を開けるのは、まだ作られていません。");
    energy_used = 0;
    return false;
}
