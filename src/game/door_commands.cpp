/*
 * Carries out the commands that open, close, bash and spike doors, and handles the door met while
 * walking. Each command gets a direction, turns it into a grid beside the player, checks that the
 * grid holds something to act on, and attacks a monster standing there instead. The routines for a
 * single grid then roll and change the cave feature; the strength of a lock or a jam is part of
 * the feature number itself. A true result means a harmless miss, and the open and bash commands
 * let a repetition run on only then.
 */
#include "game/door_commands.h"

#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "game/chests.h"
#include "game/command_dispatch.h"
#include "game/melee.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "game/walking.h"
#include "objects/chest_traps.h"
#include "objects/object_classes.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/adjustment_tables.h"
#include "player/experience.h"
#include "player/level_gain.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/timed_states.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr uint32_t door_view_updates = update_view | update_light | update_monster_light | update_monsters;

bool is_closed_door(uint8_t f) { return f >= feature_closed_door && f <= feature_jammed_door_last; }
bool is_locked_door(uint8_t f) { return f >= feature_locked_door_first && f <= feature_locked_door_last; }
bool is_jammed_door(uint8_t f) { return f >= feature_jammed_door_first && f <= feature_jammed_door_last; }
bool is_open_door(uint8_t f) { return f == feature_open_door; }

// The feature is written first, so memory and map pick up the new door; the view and light are
// only flagged in update_flags here.
void change_door(int row, int column, uint8_t feature, int sound) {
    cave_rows[row][column].cell_feature = feature;
    remember_seen_grid(row, column);
    redraw_grid(row, column);
    player.update_flags |= door_view_updates;
    play_sound(sound);
}

// The first chest of the grid's pile that still holds something; 0 none.
int first_full_chest(int row, int column) {
    int index = cave_rows[row][column].cell_object;
    for (int steps = 0; index > 0 && index < object_list_end && steps < object_list_end; ++steps) {
        const object_record& object = object_list[index];
        if (object.kind == 0) break;
        // Any nonzero pval will do: a disarmed chest has a negative one and can still be opened.
        if (object.tval == tval_chest && object.pval != 0) return index;
        index = object.next_object;
    }
    return 0;
}

// Whether the door opens to the walker or the opener: false for every
// outcome but a missed lock, which may be tried again.
bool try_door(int row, int column, bool walking) {
    const uint8_t f = cave_rows[row][column].cell_feature;
    if (is_jammed_door(f)) {
        show_message("ドアはがっちりと閉じられているようだ。");
        return false;
    }
    if (is_locked_door(f)) {
        // The lock's power is its distance from the plain closed door: three features above it
        // gives difficulty 12, so skill 50 opens it 38 times in 100.
        if (!pick_lock(4 * (f - feature_closed_door))) {
            if (flush_failure) discard_pending_keys = 1;
            if (walking) play_sound(sound_lockpick_fail);
            show_message("鍵をはずせなかった。");
            return true;
        }
        show_message("鍵をはずした。");
        play_sound(sound_lockpick);
        // One point either way; the bare increment of exp needs the level check after it, or a
        // level reached by this point would go unnoticed here.
        if (walking) {
            add_player_exp(1);
        } else {
            ++player.exp;
            check_player_level();
        }
    }
    // Reached by a plain closed door and by a lock just picked, so picking and opening are one
    // action.
    change_door(row, column, feature_open_door, sound_opendoor);
    return false;
}

} // namespace

void choose_single_candidate(int count, int row, int column) {
    // For no candidate or several, command_direction keeps its value and row and column go unread.
    if (count == 1) command_direction = static_cast<int16_t>(direction_to_adjacent_grid(row, column));
}

bool chest_known(const object_record& chest) { return object_is_known(&chest); }

bool attack_monster_in_the_way(int row, int column) {
    // Reads the grid unchecked, so callers test grid_in_level first. After true they must drop
    // their own action, the turn being spent on the attack.
    if (!cave_rows[row][column].cell_monster) return false;
    energy_used = normal_action;
    show_message("モンスターが立ちふさがっている！");
    attack_monster_in_melee(row, column);
    return true;
}

bool pick_lock(int difficulty) {
    int skill = player.skill_disarm;
    if (player.timed_blind || !player_sees_grid(player_row, player_col)) skill /= 10;
    if (player.timed_confused || player.timed_image) skill /= 10;
    int chance = skill - difficulty;
    // Skill 60 becomes 6 when blind and 0 when confused as well; less a difficulty of 12 that is
    // -12, which the floor lifts to 2 in 100.
    if (chance < 2) chance = 2;
    return static_cast<int>(random_below(100)) < chance;
}

int direction_to_adjacent_grid(int row, int column) {
    const int dy = row - player_row;
    const int dx = column - player_col;
    for (int d = 1; d <= 9; ++d)
        if (direction_dy[d] == dy && direction_dx[d] == dx) return d;
    return 0;
}

int count_adjacent_features(int* row, int* column, bool (*test)(uint8_t feature), bool include_own_grid) {
    int count = 0;
    for (int i = 0; i < (include_own_grid ? 9 : 8); ++i) {
        const int y = player_row + neighbour_dy[i];
        const int x = player_col + neighbour_dx[i];
        if (!grid_in_level(y, x)) continue;
        const grid_cell& grid = cave_rows[y][x];
        // Only remembered grids count, so the chosen direction does not betray a door or trap the
        // player has yet to notice. With no match *row and *column stay as the caller set them.
        if (!(grid.cell_info & grid_memorised) || !test(grid.cell_feature)) continue;
        ++count;
        *row = y;
        *column = x;
    }
    return count;
}

int count_adjacent_chests(int* row, int* column, bool trapped_only) {
    int count = 0;
    for (int i = 0; i < 9; ++i) {
        const int y = player_row + neighbour_dy[i];
        const int x = player_col + neighbour_dx[i];
        if (!grid_in_level(y, x)) continue;
        const int index = first_full_chest(y, x);
        if (!index) continue;
        const object_record& chest = object_list[index];
        // The chest must be known, or the count would reveal a trap the player has not identified;
        // a positive pval may still stand for an empty trap set.
        if (trapped_only && (!chest_known(chest) || chest.pval <= 0 || chest_traps_of_set(chest.pval) == 0))
            continue;
        ++count;
        *row = y;
        *column = x;
    }
    return count;
}

bool open_door_at(int row, int column, int) {
    energy_used = normal_action;
    return try_door(row, column, false);
}

bool walk_into_door(int row, int column) {
    if (!grid_in_level(row, column) || !is_closed_door(cave_rows[row][column].cell_feature)) return false;
    // The result is dropped: the true below says that a closed door was there, whether or not it
    // gave way.
    try_door(row, column, true);
    return true;
}

bool close_door_at(int row, int column, int) {
    energy_used = normal_action;
    const uint8_t f = cave_rows[row][column].cell_feature;
    if (f == feature_broken_door) {
        show_message("ドアは壊れてしまっている。");
    } else if (is_open_door(f)) {
        change_door(row, column, feature_closed_door, sound_shutdoor);
    }
    return false;
}

bool bash_door_at(int row, int column, int direction) {
    energy_used = normal_action;
    show_message("ドアに体当たりをした！");
    const uint8_t f = cave_rows[row][column].cell_feature;
    const int strength = adjustment_row(player.stat_ind[stat_str]).str_blow;
    // The low three bits of the feature are the door's strength, ten points each: str_blow 60
    // against 3 leaves 30 in 100. However strong the door, 1 in 100 remains.
    int chance = strength - (f & 7) * 10;
    if (chance < 1) chance = 1;

    if (static_cast<int>(random_below(100)) < chance) {
        show_message("ドアを壊した！");
        change_door(row, column, random_below(100) < 50 ? feature_broken_door : feature_open_door, sound_opendoor);
        // The door must be changed before this step, or the player would meet it still shut.
        step_player(direction, false);
        // The step can move the player, so monster distances are due as well, which change_door
        // does not flag.
        player.update_flags |= update_view | update_light | update_monster_light | update_monster_distances;
        return false;
    }
    const int dexterity = player.stat_ind[stat_dex];
    const int safety = dexterity_safety_table[dexterity < 0 ? 0 : dexterity >= stat_index_count ? stat_index_count - 1
                                                                                                 : dexterity];
    // Keeping the balance is a second roll: a table value of 20 at level 15 gives 35 in 100.
    // Failing it adds 2 or 3 to the paralysis timer and ends the repetition.
    if (static_cast<int>(random_below(100)) < safety + player.level) {
        show_message("このドアは頑丈だ。");
        return true;
    }
    show_message("体のバランスをくずしてしまった。");
    change_paralysis_timer(player.timed_paralyzed + 2 + static_cast<int>(random_below(2)));
    return false;
}

void open_command() {
    if (easy_open) {
        int door_row = 0, door_column = 0, chest_row = 0, chest_column = 0;
        const int doors = count_adjacent_features(&door_row, &door_column, is_closed_door, false);
        const int chests = count_adjacent_chests(&chest_row, &chest_column, false);
        if (doors + chests == 1)
            choose_single_candidate(1, doors ? door_row : chest_row, doors ? door_column : chest_column);
    }
    int direction;
    if (!ask_command_direction(&direction, true)) return;
    const int row = player_row + direction_dy[direction];
    const int column = player_col + direction_dx[direction];
    bool may_repeat = false;
    if (grid_in_level(row, column)) {
        const int chest = first_full_chest(row, column);
        if (!is_closed_door(cave_rows[row][column].cell_feature) && !chest) {
            show_message("そこには開けるものが見当たらない。");
            play_sound(sound_nothing_to_open);
        } else if (!attack_monster_in_the_way(row, column)) {
            may_repeat = chest ? open_chest(row, column, chest) : open_door_at(row, column, direction);
        }
    }
    if (!may_repeat) interrupt_player_activity(false);
}

void close_command() {
    if (easy_open) {
        int door_row = 0, door_column = 0;
        choose_single_candidate(count_adjacent_features(&door_row, &door_column, is_open_door, false), door_row,
                                door_column);
    }
    // ask_command_direction does this itself; with ask_repeat_direction the count rule has to be
    // applied separately, ahead of the prompt.
    apply_count_rule();
    int direction;
    if (ask_repeat_direction(&direction, false)) {
        const int row = player_row + direction_dy[direction];
        const int column = player_col + direction_dx[direction];
        const uint8_t f = grid_in_level(row, column) ? cave_rows[row][column].cell_feature : 0;
        if (f != feature_open_door && f != feature_broken_door)
            show_message("そこには閉じるものが見当たらない。");
        else if (!attack_monster_in_the_way(row, column))
            close_door_at(row, column, direction);
    }
    // Unlike opening and bashing, closing ends the repetition whatever came of it.
    interrupt_player_activity(false);
}

void bash_command() {
    apply_count_rule();
    int direction;
    bool may_repeat = false;
    if (ask_repeat_direction(&direction, false)) {
        const int row = player_row + direction_dy[direction];
        const int column = player_col + direction_dx[direction];
        if (!grid_in_level(row, column) || !is_closed_door(cave_rows[row][column].cell_feature))
            show_message("そこには体当たりするものが見当たらない。");
        else if (!attack_monster_in_the_way(row, column))
            may_repeat = bash_door_at(row, column, direction);
    }
    if (!may_repeat) interrupt_player_activity(false);
}

void spike_command() {
    int direction;
    if (!ask_repeat_direction(&direction, false)) return;
    const int row = player_row + direction_dy[direction];
    const int column = player_col + direction_dx[direction];
    if (!grid_in_level(row, column) || !is_closed_door(cave_rows[row][column].cell_feature)) {
        show_message("そこにはくさびを打てるものが見当たらない。");
        return;
    }
    int slot = -1;
    for (int i = 0; i < pack_slot_count && slot < 0; ++i)
        if (pack_objects[i].kind && pack_objects[i].tval == tval_spike) slot = i;
    if (slot < 0) {
        show_message("くさびを持っていない！");
        return;
    }
    // Charged only now: without a door or a spike the command costs nothing. The attack comes
    // before the spike is spent.
    energy_used = normal_action;
    if (attack_monster_in_the_way(row, column)) return;

    show_message("ドアにくさびを打ち込んだ。");
    uint8_t& f = cave_rows[row][column].cell_feature;
    // A door below the jammed range jumps eight features up, then the next line adds one more step
    // to whatever that left. A door already at the last step stays there, yet the spike is spent.
    if (f < feature_jammed_door_first) f = static_cast<uint8_t>(f + 8);
    if (f < feature_jammed_door_last) f = static_cast<uint8_t>(f + 1);
    redraw_grid(row, column);
    // The slot is pruned last, since its number must still mean the spikes when the remaining
    // quantity is reported.
    adjust_pack_quantity(slot, -1);
    report_pack_quantity(slot);
    prune_empty_pack_slot(slot);
}
