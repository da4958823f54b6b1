/*
 * Digs through walls, trees, veins and rubble, and picks the fitting action for the alter command.
 * The commands ask for a direction and check the grid, tunnel_at spends the turn and selects a dig
 * routine by terrain, and remove_wall_at makes the change on the map. The boolean passed back up
 * says whether the work should go on: true after an unfinished dig, false when it is finished or
 * refused, in which case the commands interrupt the repetition.
 */
#include "game/tunnelling.h"

#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/command_dispatch.h"
#include "game/disarming.h"
#include "game/door_commands.h"
#include "game/melee.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "game/walking.h"
#include "objects/object_placement.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// A wall that disappears opens lines of sight, light and monster paths, so all of these are marked
// for recalculation together.
constexpr uint32_t dug_grid_updates = update_view | update_light | update_monster_light | update_monsters | update_flow;

bool is_door(uint8_t f) { return f >= feature_closed_door && f <= feature_jammed_door_last; }
bool is_entrance(uint8_t f) {
    return (f >= feature_shop_first && f <= feature_shop_last) || f >= feature_building_first;
}
bool is_special(uint8_t f) { return f >= feature_explosive_rune && f <= feature_no_new_monster; }
bool is_quartz(uint8_t f) {
    return f == feature_quartz || f == feature_quartz_hidden_treasure || f == feature_quartz_treasure;
}
// Relies on the magma and quartz codes being contiguous, from plain magma to quartz with treasure.
bool is_vein(uint8_t f) { return f >= feature_magma && f <= feature_quartz_treasure; }

// A roll of the digging skill against the wall's hardness.
bool digs_through(int hardness, int floor) {
    // A skill not above floor can never succeed. With hardness 400 and floor 10, skill 210 wins on
    // rolls 0 to 199, half the time, and skill 410 always wins.
    return player.skill_dig > static_cast<int>(random_below(hardness)) + floor;
}

bool dig_vein(int row, int column, uint8_t f) {
    const bool quartz = is_quartz(f);
    // The map is touched only after a successful roll, since the second call is skipped when the
    // first fails.
    if (digs_through(quartz ? 800 : 400, quartz ? 20 : 10) && remove_wall_at(row, column, feature_floor)) {
        // The veins holding treasure, hidden or visible, have the codes from here upwards. The
        // gold is placed after the wall has become floor.
        if (f >= feature_magma_hidden_treasure) {
            put_gold_at(row, column);
            show_message("何かを発見した！");
        } else {
            show_message("穴を掘り終えた。");
        }
        return false;
    }
    show_message(quartz ? "石英の鉱脈に穴を掘っている。" : "溶岩の鉱脈に穴を掘っている。");
    return true;
}

bool dig_rubble(int row, int column) {
    if (digs_through(200, 0) && remove_wall_at(row, column, feature_floor)) {
        show_message("岩石をくずした。");
        if (random_below(8) == 0) {
            put_random_object_at(row, column, false, false);
            // The object lies there either way; the message depends on the player seeing the grid.
            if (player_sees_grid(row, column)) show_message("何かを発見した！");
        }
        return false;
    }
    show_message("岩石をくずしている。");
    return true;
}

// Granite, secret doors and the rest: a search now and then while digging.
bool dig_hard_wall(int row, int column, uint8_t f) {
    const bool granite = f >= feature_granite && f <= feature_solid_wall;
    const bool door = f < feature_secret_door;
    // Granite is the harder case: skill 440 gets through on 400 of 1600 rolls, one turn in four,
    // and skill 40 or less never does.
    if (digs_through(granite ? 1600 : 1200, granite ? 40 : 30) && remove_wall_at(row, column, feature_floor)) {
        show_message("穴を掘り終えた。");
        return false;
    }
    if (door) {
        show_message("ドアに穴を開けている。");
    } else {
        show_message("花崗岩の壁に穴を掘っている。");
        if (!granite && random_below(100) < 25) search_adjacent_grids();
    }
    return true;
}

} // namespace

// Returns false and changes nothing for a grid outside the level or one that is not wall-like, so
// callers can use the result as proof that the wall is gone.
bool remove_wall_at(int row, int column, uint8_t new_feature) {
    if (!grid_in_level(row, column)) return false;
    grid_cell& grid = cave_rows[row][column];
    if (!wall_like(grid.cell_feature)) return false;
    // The memory of the old wall is dropped before the feature changes; remembering and redrawing
    // come afterwards so that they work from the new one.
    grid.cell_info &= static_cast<uint16_t>(~grid_memorised);
    grid.cell_feature = new_feature;
    remember_seen_grid(row, column);
    redraw_grid(row, column);
    player.update_flags |= dug_grid_updates;
    return true;
}

// The order of the checks decides the cost: an unremembered grid or one with nothing to dig is
// refused free of charge, while everything past the energy assignment takes a turn, even rock that
// cannot be dug.
bool tunnel_at(int row, int column) {
    if (!grid_in_level(row, column)) return false;
    const grid_cell& grid = cave_rows[row][column];
    const uint8_t f = grid.cell_feature;
    // The test is on what the player remembers, so a wall that is there but not memorised is
    // reported as nothing.
    if (!(grid.cell_info & grid_memorised)) {
        show_message("そこには何も見当たらない。");
        return false;
    }
    if (!wall_like(f)) {
        show_message("そこには掘るものが見当たらない。");
        return false;
    }
    energy_used = normal_action;
    play_sound(sound_dig);
    // The undiggable kinds must be sorted out before the dispatch below, whose last case takes
    // whatever is left and would roll against it.
    if (f >= feature_permanent_first && f <= feature_permanent) {
        show_message("この岩は硬すぎて掘れないようだ。");
        return false;
    }
    if (f == feature_unchangeable) {
        show_message("そこは掘れない!");
        return false;
    }
    if (f == feature_trees) {
        // A felled tree leaves feature_floor_like_b, where the other digs leave plain floor.
        if (digs_through(400, 10) && remove_wall_at(row, column, feature_floor_like_b)) {
            show_message("木を切り払った。");
            return false;
        }
        show_message("木を切っている。");
        if (random_below(100) < 25) search_adjacent_grids();
        return true;
    }
    if (is_vein(f)) return dig_vein(row, column, f);
    if (f == feature_rubble) return dig_rubble(row, column);
    return dig_hard_wall(row, column, f);
}

void tunnel_command() {
    int direction;
    // A cancelled direction returns before any turn is spent or activity interrupted.
    if (!ask_command_direction(&direction, false)) return;
    const int row = player_row + direction_dy[direction];
    const int column = player_col + direction_dx[direction];
    bool may_repeat = false;
    if (grid_in_level(row, column)) {
        const uint8_t f = cave_rows[row][column].cell_feature;
        // Doors and entrances are caught before the wall test, so they get their own message.
        // These refusals set no energy, and a monster is attacked only when the grid itself could
        // be dug.
        if (is_door(f) || is_entrance(f))
            show_message("ドアは掘れない。");
        else if (!wall_like(f) || is_special(f))
            show_message("空気は掘れない。");
        else if (f == feature_unchangeable)
            show_message("そこは掘れない。");
        else if (!attack_monster_in_the_way(row, column))
            may_repeat = tunnel_at(row, column);
    }
    if (!may_repeat) interrupt_player_activity(false);
}

void alter_command() {
    int direction;
    if (!ask_command_direction(&direction, false)) return;
    // The turn is charged before the grid is looked at, so striking empty air costs as much as a
    // real action.
    energy_used = normal_action;
    const int row = player_row + direction_dy[direction];
    const int column = player_col + direction_dx[direction];
    bool may_repeat = false;
    if (!grid_in_level(row, column)) {
        show_message("何もない空中を攻撃した。");
    } else if (cave_rows[row][column].cell_monster) {
        attack_monster_in_melee(row, column);
    } else {
        const uint8_t f = cave_rows[row][column].cell_feature;
        // Ranges are tested from walls to traps. A secret door falls in the first range and is dug
        // like rock, closed and locked doors are opened, and jammed ones are bashed.
        if ((f >= feature_secret_door && f <= feature_permanent) || f == feature_trees || f == feature_unchangeable)
            may_repeat = tunnel_at(row, column);
        else if (f == feature_open_door || f == feature_broken_door)
            may_repeat = close_door_at(row, column, direction);
        else if (f >= feature_closed_door && f <= feature_locked_door_last)
            may_repeat = open_door_at(row, column, direction);
        else if (f >= feature_jammed_door_first && f <= feature_jammed_door_last)
            may_repeat = bash_door_at(row, column, direction);
        else if (feature_is_trap(f))
            may_repeat = disarm_floor_trap(row, column, direction);
        else
            show_message("何もない空中を攻撃した。");
    }
    // An attack or a blow at the air leaves may_repeat false, so only an unfinished dig, door or
    // trap action carries on.
    if (!may_repeat) interrupt_player_activity(false);
}
