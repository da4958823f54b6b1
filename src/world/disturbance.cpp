/*
 * Zeroes the counter of each activity under way and flags the matching work in the player record.
 * An activity already at zero raises no flags, so repeated calls cost little.
 */
#include "world/disturbance.h"

#include "foundation/keys.h"
#include "foundation/options.h"
#include "game/game_state.h"
#include "player/pending_work.h"
#include "player/player_record.h"

void interrupt_player_activity(bool stop_searching) {
    if (command_repeat != 0) {
        command_repeat = 0;
        player.redraw_flags |= redraw_state;
    }
    if (resting_count != 0) {
        resting_count = 0;
        player.redraw_flags |= redraw_state;
    }
    if (running_count != 0) {
        running_count = 0;
        player.update_flags |= update_light_radius;
    }
    if (travel_steps_left != 0) {
        travel_steps_left = 0;
        player.update_flags |= update_light_radius;
    }
    if (stop_searching && player.search_mode) {
        player.search_mode = 0;
        player.update_flags |= update_bonuses;
        player.redraw_flags |= redraw_state;
    }
    // Reached even when nothing was under way, so keys typed ahead are still dropped.
    if (flush_disturb) discard_pending_keys = 1;
}
