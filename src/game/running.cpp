#include "game/running.h"

#include "game/game_state.h"
#include "game/player_action.h"
#include "game/walking.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/disturbance.h"

void run_step(int direction) {
    if (direction == 0) {
        interrupt_player_activity(false);
        return;
    }
    // The one step; the run ends with it.
    running_count = 0;
    player.update_flags |= update_light_radius;
    energy_used = normal_action;
    step_player(direction, false);
}
