/*
 * Lets the player disarm a floor trap or a trapped chest beside or under him. The command turns a
 * direction into a grid and hands it to the chest attempt or, when no trapped chest lies there, to
 * the floor attempt. Each attempt charges the turn, rolls against the disarming skill less a
 * difficulty, and on a miss rolls again to tell a harmless failure from a sprung trap. The result
 * goes back to the command, which breaks off a repetition unless the failure was harmless.
 */
#include "game/disarming.h"

#include "data/info_records.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/chests.h"
#include "game/command_dispatch.h"
#include "game/door_commands.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "game/walking.h"
#include "objects/chest_traps.h"
#include "objects/object_classes.h"
#include "data/maxima.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/experience.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

bool is_trap(uint8_t feature) { return feature_is_trap(feature); }

// The first chest of the grid's pile that is still trapped; 0 none.
int first_trapped_chest(int row, int column) {
    // The step limit ends the walk even if the pile's links form a loop. Only a positive pval
    // counts: disarm_chest negates it, so a disarmed chest is passed over.
    int index = cave_rows[row][column].cell_object;
    for (int steps = 0; index > 0 && index < object_list_end && steps < object_list_end; ++steps) {
        const object_record& object = object_list[index];
        if (object.tval == tval_chest && object.pval > 0) return index;
        index = object.next_object;
    }
    return 0;
}

// A failure the player notices in time: skill above 5 and a roll above 5.
bool fails_harmlessly(int skill) { return skill > 5 && static_cast<int>(random_below(skill)) + 1 > 5; }

} // namespace

int effective_disarm_skill() {
    int skill = player.skill_disarm;
    // Blindness and darkness share one division, as do confusion and hallucination, so at most two
    // apply: 65 falls to 6 with one and to 0 with both.
    if (player.timed_blind || !player_sees_grid(player_row, player_col)) skill /= 10;
    if (player.timed_confused || player.timed_image) skill /= 10;
    return skill;
}

void disarm_command() {
    int trap_row = 0, trap_column = 0, chest_row = 0, chest_column = 0;
    const int traps = count_adjacent_features(&trap_row, &trap_column, is_trap, true);
    const int chests = count_adjacent_chests(&chest_row, &chest_column, true);
    // A sum of 1 means just one of the searches filled in its pair, and the test on traps picks
    // that one. A trap and a chest on the same grid count as two, so the player is asked.
    choose_single_candidate(traps + chests, traps ? trap_row : chest_row, traps ? trap_column : chest_column);
    int direction;
    if (!ask_command_direction(&direction, true)) return;
    const int row = player_row + direction_dy[direction];
    const int column = player_col + direction_dx[direction];
    bool may_repeat = false;
    if (grid_in_level(row, column)) {
        const int chest = first_trapped_chest(row, column);
        if (!feature_is_trap(cave_rows[row][column].cell_feature) && !chest)
            show_message("そこには解除するものが見当たらない。");
        else if (!attack_monster_in_the_way(row, column))
            may_repeat = chest ? disarm_chest(row, column, chest) : disarm_floor_trap(row, column, direction);
    }
    if (!may_repeat) interrupt_player_activity(false);
}

bool disarm_chest(int row, int column, int object_index) {
    energy_used = normal_action;
    if (object_index <= 0 || object_index >= object_list_end) return false;
    object_record& chest = object_list[object_index];
    const int skill = effective_disarm_skill();
    // Skill 40 against pval 12 gives 28 in 100; the floor of 2 leaves a slim hope when the skill
    // falls short.
    int chance = skill - chest.pval;
    if (chance < 2) chance = 2;
    // Tested before the pval, so that an unidentified chest does not give away whether it is
    // trapped.
    if (!chest_known(chest)) {
        show_message("トラップが見あたらない。");
        return false;
    }
    if (chest.pval <= 0 || chest_traps_of_set(chest.pval) == 0) {
        show_message("箱にはトラップが仕掛けられていない。");
        return false;
    }
    if (static_cast<int>(random_below(100)) < chance) {
        show_message("箱に仕掛けられていたトラップを解除した。");
        play_sound(sound_disarm);
        // The experience must be taken before the sign flips. The negated pval fails the tests for
        // a trap yet stays nonzero, so the chest still counts as full for opening.
        add_player_exp(chest.pval);
        chest.pval = -chest.pval;
        return false;
    }
    // Uses the whole skill, not the chance: at skill 20 a roll of 1 to 20 beats 5 in 15 cases of
    // 20, while at 5 or less every miss sets the trap off.
    if (fails_harmlessly(skill)) {
        if (flush_failure) discard_pending_keys = 1;
        show_message("箱のトラップ解除に失敗した。");
        return true;
    }
    show_message("トラップを作動させてしまった！");
    play_sound(sound_store2);
    trigger_chest_trap(row, column, object_index);
    return false;
}

bool disarm_floor_trap(int row, int column, int direction) {
    energy_used = normal_action;
    if (!grid_in_level(row, column)) return false;
    grid_cell& grid = cave_rows[row][column];
    const char* name = feature_name(grid.cell_feature);
    const int skill = effective_disarm_skill();
    int chance = skill - 5;
    if (chance < 2) chance = 2;
    if (static_cast<int>(random_below(100)) < chance) {
        show_message_fmt("%sを解除した。", name);
        play_sound(sound_disarm);
        add_player_exp(5);
        // The old memory goes first and the feature turns to floor before the grid is remembered,
        // redrawn and stepped on, so all three work from the floor and not the trap.
        grid.cell_info &= static_cast<uint16_t>(~grid_memorised);
        grid.cell_feature = feature_floor;
        remember_seen_grid(row, column);
        redraw_grid(row, column);
        step_player(direction, false);
        return false;
    }
    if (fails_harmlessly(skill)) {
        if (flush_failure) discard_pending_keys = 1;
        show_message_fmt("%sの解除に失敗した。", name);
        return true;
    }
    show_message_fmt("%sを作動させてしまった！", name);
    // Onto the trap as the second walk key goes: the ordinary step would try
    // to disarm it again, and again, without end.
    step_player(direction, true);
    return false;
}
