/*
 * Turns the success flag of summon_kind_near into a count, 1 or 0.
 */
#include "effects/depth_summons.h"

#include "monsters/summoning.h"
#include "world/level_state.h"

int summon_by_depth_table() {
    return summon_kind_near(0, player_row, player_col, current_depth, 0, true, false, false) ? 1 : 0;
}
