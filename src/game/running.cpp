/*
 * Moves the player step by step without new commands, either running along corridors and walls or
 * travelling down a table of costs. run_step starts a run through run_init, which notes the walls
 * at hand, and on later turns asks run_should_stop, which both decides whether to halt and picks
 * the next direction. travel_step asks travel_should_stop and then takes the cheapest neighbouring
 * grid. Runs judge walls and features by remembered grids, and both kinds of movement end through
 * interrupt_player_activity and pay by setting energy_used.
 */
#include "game/running.h"

#include "foundation/message.h"
#include "foundation/options.h"
#include "game/game_state.h"
#include "game/player_action.h"
#include "game/travel.h"
#include "game/walking.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

// The direction of the next step. It can differ from run_previous_direction, which is the
// direction the next look around is centred on, when a corner is being turned.
uint8_t run_direction = 0;
uint8_t run_previous_direction = 0;
// 1 while the run is not enclosed by walls on both sides. Such a run follows or avoids walls by
// the two break flags; an enclosed one counts the ways on instead.
uint8_t run_open_area = 0;
// Set when a wall has been seen on that side, so that in the open the end of that wall, or a wall
// appearing on the other side, stops the run.
uint8_t run_break_left = 0;
uint8_t run_break_right = 0;

namespace {


// The compass in order, twice round, and each direction's place in it; the
// steps around a direction at place p are cycle[p - 2..p + 2].
constexpr uint8_t cycle[17] = {1, 2, 3, 6, 9, 8, 7, 4, 1, 2, 3, 6, 9, 8, 7, 4, 1};
// Directions are keypad digits. Their places run from 4 to 11, which leaves room in the cycle on
// both sides: direction 6 has place 11, with 9 at place 12 on its left and 3 at place 10 on its
// right. Direction 5 has no place and gets 0, so code that steps back from it must rule it out
// first.
constexpr int cycle_place[10] = {0, 8, 9, 10, 7, 0, 11, 6, 5, 4};

int place_of(int direction) { return cycle_place[direction >= 0 && direction <= 9 ? direction : 0]; }

// The diagonals 1, 3, 7 and 9 are the odd digits. 5 is odd too and counts as diagonal here.
bool diagonal(int direction) { return (direction & 1) != 0; }

bool ignored_trees(uint8_t feature) { return feature == feature_trees && find_ignore_trees; }

// The wall-like scenery of towns and fixed maps (building walls, hedges,
// fences, pillars, statues): a run follows it as it follows granite.
bool scenery(uint8_t f) { return f >= 98 && f <= 127; }

// Fills y and x even when the grid lies outside the level. The null result is the only sign of
// that, so callers must test it before using them as indexes.
const grid_cell* cell_toward(int direction, int row, int col, int* y, int* x) {
    *y = row + direction_dy[direction];
    *x = col + direction_dx[direction];
    return grid_in_level(*y, *x) ? &cave_rows[*y][*x] : nullptr;
}

bool shows_visible_monster(const grid_cell& cell) {
    if (!cell.cell_monster) return false;
    const monster_record* monster = live_monster(cell.cell_monster);
    return monster && monster->visible;
}

bool shows_seen_object(const grid_cell& cell) {
    // Follows the chain of objects on the grid until an index falls outside the list. Objects not
    // yet seen do not count, so a run gives no hint of them.
    for (int i = cell.cell_object; i > 0 && i < object_list_end; i = object_list[i].next_object)
        if (object_list[i].marks & mark_seen) return true;
    return false;
}

// Whether a remembered feature beside the run makes it stop.
bool feature_stops_run(uint8_t f) {
    switch (f) {
    // Lava and glowing terrain stop the run unless the player is invulnerable or immune to fire;
    // deep water does unless the player has feather fall.
    case feature_glowing_terrain:
    case feature_lava:
        return !player.timed_invuln && !player.immune_fire;
    case feature_deep_water:
        return !player.feather_fall;
    case feature_open_door:
    case feature_broken_door:
        return !find_ignore_doors;
    case feature_up_stairs:
    case feature_down_stairs:
    case feature_up_shaft:
    case feature_down_shaft:
        return !find_ignore_stairs;
    case feature_floor:
    case feature_hidden_trap:
    case feature_secret_door:
    case feature_water:
    case feature_blocks_monsters:
    case feature_floor_like_a:
    case feature_floor_like_b:
    case feature_trees:
    case feature_unchangeable:
        return false;
    default:
        // A feature not named above stops the run by default. Town ground, scenery, veins, granite
        // and permanent walls are let through because they are either open ground or handled as
        // walls by the caller.
        if (town_ground_feature(f) || scenery(f)) return false;
        return !((f >= feature_magma && f <= feature_quartz_hidden_treasure) ||
                 (f >= feature_granite && f <= feature_permanent));
    }
}

// A remembered wall beside the player as the open-area test sees it.
bool open_area_wall(int direction) {
    int y, x;
    const grid_cell* cell = cell_toward(direction, player_row, player_col, &y, &x);
    // A grid that is not remembered counts as open, even if a wall stands there.
    if (!cell || !(cell->cell_info & grid_memorised)) return false;
    const uint8_t f = cell->cell_feature;
    return f >= feature_secret_door && !(f >= feature_deep_water && f <= feature_floor_like_b) &&
           !town_ground_feature(f);
}

bool travel_cost_lower(int row, int col, int32_t than) {
    return grid_in_level(row, col) && travel_costs[row][col] < than;
}

} // namespace

// The wall must be remembered: unknown granite gives false, so a run does not reveal what the
// player has not seen. Trees count as walls unless find_ignore_trees is on, and a grid outside the
// level is no wall.
bool run_sees_wall(int direction, int row, int col) {
    int y, x;
    const grid_cell* cell = cell_toward(direction, row, col, &y, &x);
    if (!cell) return false;
    const uint8_t f = cell->cell_feature;
    const bool wall = (f >= feature_secret_door && f <= feature_no_new_monster) ||
                      (f >= feature_trap_extra && f <= 127) || f >= 160;
    if (!wall || ignored_trees(f) || town_ground_feature(f)) return false;
    return (cell->cell_info & grid_memorised) != 0;
}

// True for a grid the player knows nothing of: outside the level, or not remembered and either
// wall-like or out of sight. An open grid in view gives false even when it is not remembered.
// run_should_stop uses it to decide whether a corner is worth stepping into.
bool run_sees_nothing(int direction, int row, int col) {
    int y, x;
    const grid_cell* cell = cell_toward(direction, row, col, &y, &x);
    if (!cell) return true;
    if (cell->cell_info & grid_memorised) return false;
    return wall_like(cell->cell_feature) || !player_sees_grid(y, x);
}

void run_init(int direction) {
    run_direction = run_previous_direction = static_cast<uint8_t>(direction);
    run_open_area = 1;
    run_break_left = run_break_right = 0;
    const int p = place_of(direction);
    const int ahead_y = player_row + direction_dy[direction];
    const int ahead_x = player_col + direction_dx[direction];

    bool near_left = false, far_left = false, near_right = false, far_right = false;
    // Left is place p + 1. The wall beside the player (near) is looked for first, and the one
    // beside the grid ahead (far) only if that fails, so near and far are never both set for one
    // side.
    if (run_sees_wall(cycle[p + 1], player_row, player_col)) {
        run_break_left = 1;
        near_left = true;
    } else if (run_sees_wall(cycle[p + 1], ahead_y, ahead_x)) {
        run_break_left = 1;
        far_left = true;
    }
    if (run_sees_wall(cycle[p - 1], player_row, player_col)) {
        run_break_right = 1;
        near_right = true;
    } else if (run_sees_wall(cycle[p - 1], ahead_y, ahead_x)) {
        run_break_right = 1;
        far_right = true;
    }

    // With a wall on one side or none the run stays an open-area run and keeps its starting
    // direction as the centre of the next look.
    if (!(run_break_left && run_break_right)) return;
    run_open_area = 0;
    if (diagonal(direction)) {
        // In a diagonal corridor whose left wall is only beside the next grid, the next look turns
        // right. Running 9 (place 4), it is centred on 6 and covers 3, 6 and 9; a far wall on the
        // right alone turns it to 8 instead.
        if (far_left && !far_right) run_previous_direction = cycle[p - 1];
        else if (far_right && !far_left) run_previous_direction = cycle[p + 1];
    } else if (run_sees_wall(cycle[p], ahead_y, ahead_x)) {
        // The way ahead is blocked one step on, so the corridor bends. Running 6 with the near
        // wall on the left only, the opening is on the right and the next look is centred on 2,
        // covering 1, 2 and 3.
        if (near_left && !near_right) run_previous_direction = cycle[p - 2];
        else if (near_right && !near_left) run_previous_direction = cycle[p + 2];
    }
}

bool run_should_stop() {
    if (left_trap_detection()) return true;

    const int previous = run_previous_direction;
    const int p = place_of(previous);
    // A straight direction looks at three grids and a diagonal one at five, since a diagonal step
    // brings more new grids next to the player.
    const int max = diagonal(previous) ? 2 : 1;
    int option = 0, option2 = 0, check_dir = 0;

    for (int i = -max; i <= max; ++i) {
        const int new_dir = cycle[p + i];
        int y, x;
        const grid_cell* cell = cell_toward(new_dir, player_row, player_col, &y, &x);
        if (!cell) continue;
        if (shows_visible_monster(*cell) || shows_seen_object(*cell)) return true;

        bool wall = false;
        if (cell->cell_info & grid_memorised) {
            const uint8_t f = cell->cell_feature;
            if (feature_stops_run(f)) return true;
            wall = wall_like(f) && !ignored_trees(f);
        }
        if (wall) {
            // In the open a wall in view only marks its side, negative i being the right. The mark
            // is set before the side tests below, which may stop the run in this same call.
            if (run_open_area) {
                if (i < 0) run_break_right = 1;
                else if (i > 0) run_break_left = 1;
            }
            continue;
        }
        // From here on only an enclosed run is concerned, and a grid not remembered counts as a
        // way on.
        if (run_open_area) continue;
        // Collects at most two neighbouring ways; a third, or two that are apart, is a fork and
        // stops the run. Of a pair, option ends up as the straight one, option2 as the diagonal,
        // and check_dir as the other diagonal beside option. Looking around 6 with 3 and 6 open,
        // option is first 3, then 6, with option2 3 and check_dir 9.
        if (!option) {
            option = new_dir;
        } else if (option2) {
            return true;
        } else if (option != cycle[p + i - 1]) {
            return true;
        } else if (diagonal(new_dir)) {
            check_dir = cycle[p + i - 2];
            option2 = new_dir;
        } else {
            check_dir = cycle[p + i + 1];
            option2 = option;
            option = new_dir;
        }
    }

    if (run_open_area) {
        // Right side first, then left. The run stops when a wall it had on that side has ended, or
        // when a wall stands there while the other side has one too.
        for (int i = -max; i < 0; ++i) {
            const bool wall = open_area_wall(cycle[p + i]);
            if ((!wall && run_break_right) || (wall && run_break_left)) return true;
        }
        for (int i = max; i > 0; --i) {
            const bool wall = open_area_wall(cycle[p + i]);
            if ((!wall && run_break_left) || (wall && run_break_right)) return true;
        }
    } else if (!option) {
        return true;
    } else if (!option2) {
        // With a single way on the run simply follows it, round bends as well.
        run_previous_direction = run_direction = static_cast<uint8_t>(option);
    } else if (find_examine && !find_cut) {
        // Takes the straight step into the corner but centres the next look on the diagonal, so
        // the turn is completed from there.
        run_previous_direction = static_cast<uint8_t>(option2);
        run_direction = static_cast<uint8_t>(option);
    } else {
        const int gy = player_row + direction_dy[option];
        const int gx = player_col + direction_dx[option];
        // Looks from one step along option. If remembered walls stand there both straight on and
        // toward check_dir, the two ways are one corner and not a fork: with option 6 and option2
        // 9, these are the grids to the 6 and 3 of the next one. find_cut then steps 9 at once,
        // while otherwise the run steps 6 and turns afterwards.
        if (run_sees_wall(option, gy, gx) && run_sees_wall(check_dir, gy, gx)) {
            run_previous_direction = static_cast<uint8_t>(option2);
            run_direction = static_cast<uint8_t>(find_cut ? option2 : option);
        } else if (find_examine && run_sees_nothing(option, gy, gx) && run_sees_nothing(option2, gy, gx)) {
            // Nothing is known beyond the corner, so the run steps in to look. If neither test
            // holds, it may be a real fork and the run stops for the player to choose.
            run_previous_direction = static_cast<uint8_t>(option2);
            run_direction = static_cast<uint8_t>(option);
        } else {
            return true;
        }
    }

    int y, x;
    const grid_cell* ahead = cell_toward(run_direction, player_row, player_col, &y, &x);
    // A last check of the direction just chosen, which also covers open-area runs. An unremembered
    // grid does not stop the run.
    if (ahead && (ahead->cell_info & grid_memorised)) {
        const uint8_t f = ahead->cell_feature;
        const bool passable = (f >= feature_shop_first && f <= feature_floor_like_b) ||
                              (f >= feature_building_first && f <= feature_building_last) || ignored_trees(f) ||
                              town_ground_feature(f);
        if (f >= feature_secret_door && !passable) return true;
    }
    return false;
}

void run_step(int direction) {
    if (direction) {
        int y, x;
        const grid_cell* cell = cell_toward(direction, player_row, player_col, &y, &x);
        // Trees are let through on the first step even where run_sees_wall counts them as walls,
        // so a run can start into a wood.
        if (run_sees_wall(direction, player_row, player_col) && cell && cell->cell_feature != feature_trees) {
            show_message("その方向には行けません。");
            interrupt_player_activity(false);
            return;
        }
        player.update_flags |= update_light_radius;
        run_init(direction);
    } else if (run_should_stop()) {
        interrupt_player_activity(false);
        return;
    }
    // The count is lowered before the step, and the call that brings it to 0 neither moves nor
    // costs energy: a count of 3 gives two steps.
    if (--running_count > 0) {
        energy_used = normal_action;
        step_player(run_direction, false);
    }
}

bool travel_should_stop() {
    const int32_t here = travel_costs[player_row][player_col];
    bool way_on = false;
    // Travel needs a neighbour strictly cheaper than the player's own grid. Where none is, no step
    // would bring the player closer, so it stops.
    for (int i = 0; i < 8; ++i)
        if (travel_cost_lower(player_row + neighbour_dy[i], player_col + neighbour_dx[i], here)) way_on = true;
    if (!way_on) return true;

    if (left_trap_detection()) return true;

    if (player.timed_blind || player_grid_unlit()) {
        show_message("目が見えない！");
        return true;
    }

    const int d = travel_direction >= 1 && travel_direction <= 9 ? travel_direction : 5;
    const int p = place_of(d);
    const int max = diagonal(d) ? 2 : 1;
    // Direction 5 has place 0, and the scan below would read before the start of the cycle.
    if (d == 5) return false;
    for (int i = -max; i <= max; ++i) {
        int y, x;
        const grid_cell* cell = cell_toward(cycle[p + i], player_row, player_col, &y, &x);
        if (cell && shows_visible_monster(*cell)) return true;
    }
    return false;
}

void travel_step() {
    run_previous_direction = static_cast<uint8_t>(travel_direction);
    if (travel_should_stop()) {
        interrupt_player_activity(false);
        return;
    }
    energy_used = normal_action;

    // The search starts from the current direction and needs a strictly lower cost to change, so
    // on a tie travel keeps straight. With 6 and 9 both costing 4 it stays on 6; with 9 at 3 it
    // turns.
    int best = travel_direction >= 1 && travel_direction <= 9 ? travel_direction : 5;
    constexpr int order[] = {1, 2, 3, 4, 6, 7, 8, 9};
    auto cost_of = [](int direction) {
        const int y = player_row + direction_dy[direction];
        const int x = player_col + direction_dx[direction];
        // A grid outside the level gets the highest possible cost, so it cannot beat any other.
        return grid_in_level(y, x) ? travel_costs[y][x] : INT32_MAX;
    };
    for (int d : order)
        if (cost_of(d) < cost_of(best)) best = d;

    // Without easy_open travel halts in front of a closed door instead of walking into it.
    if (!easy_open) {
        const int y = player_row + direction_dy[best];
        const int x = player_col + direction_dx[best];
        if (grid_in_level(y, x) && cave_rows[y][x].cell_feature == feature_closed_door) {
            interrupt_player_activity(false);
            return;
        }
    }

    // Kept for the next call, where it breaks ties and centres the look for monsters.
    travel_direction = best;
    step_player(best, false);
    // A step that was interrupted (a monster met, a trap) has ended travel.
    if (player_row == travel_row && player_col == travel_column) travel_steps_left = 0;
    else if (travel_steps_left > 0) --travel_steps_left;
}
