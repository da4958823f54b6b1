/*
 * Carries the player one grid in step_player. The surface edge, a monster on the grid, the
 * terrain, the sigil order, the barrier and the danger warning are asked in turn, and each can end
 * the step while player_row and player_col still hold the old grid. Once those two are written,
 * everything after them works from the new grid: trap-detection marks, redrawing, the search, the
 * pile underfoot, then entrances and traps. energy_used is shared along the way: a refusal may
 * lower it and trees add to it. The terrain and sigil rules are also open to other callers, so
 * both they and the step ask the same functions.
 */
#include "game/walking.h"

#include "autopick/auto_destroy.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/command_dispatch.h"
#include "game/disarming.h"
#include "game/door_commands.h"
#include "game/floor_traps.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/melee.h"
#include "game/object_pickup.h"
#include "game/player_action.h"
#include "game/world_tick.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/item_prompt.h"
#include "objects/flavours.h"
#include "objects/chest_traps.h"
#include "objects/object_list.h"
#include "objects/object_classes.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/warning_item.h"
#include "foundation/options.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/generation/tunnels.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_panel.h"
#include "world/wilderness.h"

namespace {

constexpr uint8_t feature_chasm = 87;
constexpr uint8_t feature_invisible_barrier = 91;
constexpr uint8_t feature_mountain = 97;
// sigil_feature tests the whole run 65..73 and sigil_move_allowed counts through 66..69, so these
// values must stay consecutive and in this order.
constexpr uint8_t sigil_start = 65;
constexpr uint8_t sigil_first_step = 66;
constexpr uint8_t sigil_last_step = 69;
constexpr uint8_t sigil_end = 70;
constexpr uint8_t sigil_used_end = 71;
constexpr uint8_t sigil_exit = 72;
constexpr uint8_t sigil_broken = 73;
constexpr int16_t quest_type_reach_exit = 4;
// Added to what the step already costs, so 100 becomes 110.
constexpr int16_t trees_extra_energy = 10;
// Replaces the step's cost when the player turns back at the danger warning: a quarter of 100.
constexpr int16_t warned_step_energy = 25;

constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");
constexpr race_flag race_pass_wall = race_flag_named("PASS_WALL");

bool sigil_feature(int f) { return f >= sigil_start && f <= sigil_broken; }

// Blindness is left out: it decides what the player knows of a grid, which grid_known handles, not
// whether the step goes where it was meant.
bool player_addled() { return player.timed_confused || player.stun_amount || player.timed_image; }

bool passes_walls() { return player.wraith_form || player.pass_wall || player.kill_wall; }

// Whether the player may stand on the feature, walls included for one who
// passes them (but never permanent rock).
bool player_can_enter(uint8_t f) {
    // Refused ahead of the wall tests, so passing through walls is no way past it.
    if (f == feature_invisible_barrier) return false;
    // Trees are excepted by name, so a player who passes no walls can still walk among them.
    if (!wall_like(f) || f == feature_trees) return true;
    return passes_walls() && !(f >= feature_permanent_first && f <= feature_permanent);
}

// The player knows what is on the grid: remembered, or in the light of the
// player's own lamp with eyes to see it.
bool grid_known(const grid_cell& grid) {
    return (grid.cell_info & grid_memorised) || ((grid.cell_info & grid_lit_by_player) && !player.timed_blind);
}

// For an obstacle met unawares: the mark makes grid_known true, so the next bump into the same
// grid reaches refund_bump instead of costing the turn.
void memorise_and_redraw(int row, int column) {
    cave_rows[row][column].cell_info |= grid_memorised;
    redraw_grid(row, column);
}

// A known obstacle costs nothing to bump into unless the player could not
// tell where the step would go.
void refund_bump() {
    if (!player_addled()) energy_used = 0;
}

void stop_running() {
    running_count = 0;
    player.update_flags |= update_light_radius;
}

// Step 1: the player leaves for the neighbouring block of the surface.
bool cross_surface_edge(int row, int column) {
    if (current_depth != 0) return false;
    const bool top = row == 0, bottom = row == level_height - 1;
    const bool left = column == 0, right = column == level_width - 1;
    if (!top && !bottom && !left && !right) return false;
    // cell_mimic on an edge grid holds the neighbouring block's terrain; zero means there is
    // nothing to cross into, and the step goes on to the ordinary terrain tests.
    const grid_cell& grid = cave_rows[row][column];
    if (!grid.cell_mimic || !wilderness_edge_passable(grid.cell_mimic)) return false;

    // The player arrives one grid inside the opposite edge: leaving by row 0 leads one block up,
    // to row level_height - 2, with the column kept. In a corner two of the tests hold, and the
    // block changes diagonally.
    int32_t wx = player.wilderness_x, wy = player.wilderness_y;
    int arrival_row = row, arrival_column = column;
    if (top) --wy, arrival_row = level_height - 2;
    if (bottom) ++wy, arrival_row = 1;
    if (left) --wx, arrival_column = level_width - 2;
    if (right) ++wx, arrival_column = 1;
    // The map's own edge has no block beyond it.
    if (wx < 0 || wy < 0 || wx >= wilderness_width || wy >= wilderness_height) return false;

    // Written only after the map bounds were checked, so a refused crossing leaves the player's
    // block as it was.
    player.wilderness_x = wx;
    player.wilderness_y = wy;
    player.surface_row = static_cast<int16_t>(arrival_row);
    player.surface_col = static_cast<int16_t>(arrival_column);
    player.leaving = 1;
    return true;
}

// Step 3: true when a monster on the grid took the step (an attack, or a
// refused push); *pushed when the player goes on past an ally.
bool meet_monster(int row, int column, bool* pushed) {
    *pushed = false;
    const grid_cell& grid = cave_rows[row][column];
    monster_record* monster = live_monster(grid.cell_monster);
    if (!monster) return false;
    const uint8_t f = grid.cell_feature;
    // An unseen monster inside rock the player cannot enter is passed over, so the step ends in
    // the ordinary wall message and does not give the monster away.
    if (!monster->visible && wall_like(f) && !player_can_enter(f)) return false;

    // An ally is pushed aside only when all of these hold; otherwise the step falls through to the
    // attack below, ally or not. sigil_move_allowed may ask a question or show a message, so the
    // silent tests of the player's and monster's state stand before it.
    const bool ally = monster->status & (status_pet | status_friendly);
    if (ally && !player_addled() && !in_berserk_rage() && monster->visible &&
        sigil_move_allowed(player_row, player_col, row, column) && player_can_enter(f)) {
        const race_info& race = race_info_array[monster->race];
        monster->sleep = 0;
        if (race_has(race, race_has_lite_1) || race_has(race, race_has_lite_2))
            player.update_flags |= update_monster_light;
        char name[monster_name_size];
        describe_monster_name(name, *monster, 0);
        track_monster(grid.cell_monster);
        // The roll passes on 667..1000, so about one push in three turns into an attack on the
        // ally.
        if (pack_objects[slot_weapon].kind && pack_objects[slot_weapon].name2 == black_blade_ego &&
            roll_dice(1, 1000) > 666) {
            attack_monster_in_melee(row, column);
            return true;
        }
        // The swap would put the ally into the player's rock, so one that cannot pass walls
        // refuses, and the try costs nothing.
        if (wall_like(cave_rows[player_row][player_col].cell_feature) && !race_has(race, race_pass_wall)) {
            show_message_fmt("%^sが邪魔だ！", name);
            energy_used = 0;
            return true;
        }
        show_message_fmt("%sを押し退けた。", name);
        *pushed = true;
        // False with *pushed set lets the step go on; step_player then leaves out
        // terrain_allows_step, and the player_can_enter test above stands in for it.
        return false;
    }
    attack_monster_in_melee(row, column);
    return true;
}

// Step 4: whether the terrain lets the player step on; false after its
// message and sound.
bool terrain_allows_step(int row, int column, bool pickup_inverted, int direction) {
    grid_cell& grid = cave_rows[row][column];
    const uint8_t f = grid.cell_feature;
    if (f == feature_chasm) {
        if (!terrain_keeps_player_off(f)) return true;
        show_message("裂け目を横切ることはできません。");
        stop_running();
        energy_used = 0;
        return false;
    }
    if (f == feature_mountain) {
        if (!terrain_keeps_player_off(f)) return true;
        show_message("山には登れません！");
        stop_running();
        energy_used = 0;
        return false;
    }
    if (f == feature_trees) {
        energy_used = static_cast<int16_t>(energy_used + trees_extra_energy);
        return true;
    }
    // Let through without further tests; react_to_arrival_grid acts on them once the player stands
    // there.
    if (f == feature_quest_entrance || f == feature_quest_exit) return true;

    if (f >= feature_closed_door && f <= feature_jammed_door_last) {
        if (passes_walls()) {
            // With easy_open a true answer from walk_into_door ends the step; otherwise the player
            // goes through the closed door.
            if (easy_open && walk_into_door(row, column)) {
                interrupt_player_activity(false);
                return false;
            }
            return true;
        }
        interrupt_player_activity(false);
        // A known door may be opened by the bump, or else refunds it. An unknown one is only
        // discovered: it is remembered and the turn stays spent.
        if (grid_known(grid)) {
            if (easy_open && walk_into_door(row, column)) return false;
            show_message("ドアが行く手をはばんでいる。");
            refund_bump();
        } else {
            show_message("ドアが行く手をはばんでいるようだ。");
            memorise_and_redraw(row, column);
        }
        play_sound(sound_hitwall);
        return false;
    }

    // A trap that cannot hurt does not stop the step, but react_to_arrival_grid still hands it to
    // apply_trap_effect on arrival.
    if (!pickup_inverted && feature_is_trap(f) && trap_can_hurt_player(f)) {
        disarm_floor_trap(row, column, direction);
        return false;
    }

    if (wall_like(f) && terrain_keeps_player_off(f)) {
        interrupt_player_activity(false);
        const bool rubble = f == feature_rubble;
        if (grid_known(grid)) {
            show_message(rubble ? "岩石が行く手をはばんでいる。" : "壁が行く手をはばんでいる。");
            refund_bump();
        } else {
            show_message(rubble ? "岩石が行く手をはばんでいるようだ。" : "壁が行く手をはばんでいるようだ。");
            memorise_and_redraw(row, column);
        }
        play_sound(sound_hitwall);
        return false;
    }
    return true;
}

// Step 14: what the grid the player arrived on asks for.
void react_to_arrival_grid() {
    const grid_cell& grid = cave_rows[player_row][player_col];
    const uint8_t f = grid.cell_feature;
    // Shops and buildings come first; when one has queued its command, nothing else on the grid is
    // looked at.
    if (queue_entrance_command()) return;
    if (f == feature_quest_entrance) {
        interrupt_player_activity(false);
        queued_command = command_enter_quest;
    } else if (f == feature_quest_exit) {
        take_quest_exit();
    } else if (f == feature_hidden_trap) {
        interrupt_player_activity(false);
        show_message("トラップだ！");
        // The hidden trap is given its kind before the effect runs, so the effect has a definite
        // trap to work from.
        reveal_trap_kind_at(player_row, player_col);
        apply_trap_effect();
    } else if (feature_is_trap(f)) {
        interrupt_player_activity(false);
        apply_trap_effect();
    }
}

// True for a trapped chest that is not yet known. A kind that is easy to know and already
// recognised counts as known, so its trap is not reported as a find.
bool chest_trap_unseen(const object_record& object) {
    if (object.tval != tval_chest || chest_traps_of_set(object.pval) == 0) return false;
    if (object.ident & ident_known) return false;
    return !(kind_is_easy_know(object.kind) && kind_info_array[object.kind].aware);
}

// Finding is certain here, as search_adjacent_grids has already rolled the chance; that one roll
// covers the trap, the door and all chests on the grid.
void search_grid(int row, int column) {
    grid_cell& grid = cave_rows[row][column];
    if (grid.cell_feature == feature_hidden_trap) {
        reveal_trap_kind_at(row, column);
        show_message("トラップを発見した。");
        interrupt_player_activity(false);
    }
    if (grid.cell_feature == feature_secret_door) {
        show_message("隠しドアを発見した。");
        place_closed_door_at(row, column);
        interrupt_player_activity(false);
    }
    // Index 0 ends the pile, and steps bounds the walk even if the links ran in a circle. The next
    // index is read at the top of the body, so continue still moves on.
    for (int index = grid.cell_object, steps = 0; index > 0 && index < object_list_end && steps < object_list_end;
         ++steps) {
        object_record& object = object_list[index];
        index = object.next_object;
        if (!chest_trap_unseen(object)) continue;
        show_message("箱に仕掛けられたトラップを発見した！");
        object.feeling = 0;
        // Setting ident_known makes chest_trap_unseen false, so the same chest is not announced
        // again by the next search.
        object.ident = static_cast<uint8_t>((object.ident & ~(ident_sensed | ident_empty)) | ident_known);
        interrupt_player_activity(false);
    }
}

} // namespace

bool terrain_keeps_player_off(int feature) {
    const uint8_t f = static_cast<uint8_t>(feature);
    if (f == feature_chasm) return !player.feather_fall;
    if (f == feature_mountain) return !(current_depth == 0 && player.feather_fall);
    // Doors answer before player_can_enter, which would refuse those that wall_like counts as
    // walls.
    if (f >= feature_closed_door && f <= feature_jammed_door_last) return false;
    return !player_can_enter(f);
}

bool wilderness_edge_passable(int feature) {
    // Judges the mimicked terrain of the next block, not the grid's own feature. Rubble up to
    // solid wall opens to a player who passes walls; permanent rock below opens to nobody.
    if (feature >= feature_rubble && feature <= feature_solid_wall) return passes_walls();
    if (feature == feature_chasm) return player.feather_fall != 0;
    if (feature == feature_mountain) return current_depth == 0 && player.feather_fall;
    if (feature >= feature_permanent_first && feature <= feature_permanent) return false;
    return true;
}

bool is_sigil_grid(int row, int column) {
    return grid_in_level(row, column) && sigil_feature(cave_rows[row][column].cell_feature);
}

bool sigil_move_allowed(int row, int column, int new_row, int new_column) {
    // Off the level there is no path to keep to, so the question is left to the other tests.
    if (!grid_in_level(row, column) || !grid_in_level(new_row, new_column)) return true;
    const int from = cave_rows[row][column].cell_feature;
    const int to = cave_rows[new_row][new_column].cell_feature;
    if (!sigil_feature(from) && !sigil_feature(to)) return true;

    // The destination is judged before the grid being left. Only a clear-headed player coming from
    // plain ground is asked; an addled one or one already on the path goes on unasked.
    if (to == sigil_start) {
        if (sigil_feature(from) || player_addled()) return true;
        return ask_yes_no("聖紋の上を歩き始めると、全てを歩かなければなりません。いいですか？");
    }
    if (to == sigil_end || to == sigil_used_end || to == sigil_broken) {
        if (sigil_feature(from)) return true;
        show_message("聖紋の上を歩くにはスタート地点から歩き始めなくてはなりません。");
        return false;
    }
    if (to == sigil_exit) return true;

    // From here the destination is one of the steps 66..69 or plain ground; the start, the ends,
    // the broken grid and the exit were settled above.
    switch (from) {
    case sigil_start:
        if (sigil_feature(to)) return true;
        show_message("聖紋の上は正しい順序で歩かねばなりません。");
        return false;
    case sigil_end:
    case sigil_used_end:
    case sigil_broken:
        if (sigil_feature(to)) return true;
        show_message("聖紋を踏み外してはいけません。");
        return false;
    case sigil_exit:
        return true;
    default:
        break;
    }
    // The steps run in a circle: from 67 the player may go to 67 or 68, from 69 to 69 or 66.
    // Anything else is refused, with one message for the wrong order and another for leaving the
    // path.
    if (from >= sigil_first_step && from <= sigil_last_step) {
        const int next = from == sigil_last_step ? sigil_first_step : from + 1;
        if (to == from || to == next) return true;
        show_message(sigil_feature(to) ? "聖紋の上は正しい順序で歩かねばなりません。" : "聖紋を踏み外してはいけません。");
        return false;
    }
    // Coming from plain ground straight onto a step, the player has missed the start and is
    // refused.
    if (!sigil_feature(from)) {
        show_message("聖紋の上を歩くにはスタート地点から歩き始めなくてはなりません。");
        return false;
    }
    if (wizard_mode) show_message_fmt("おかしな聖紋歩行、%d。", from);
    return true;
}

void step_player(int direction, bool pickup_inverted) {
    if (direction < 1 || direction > 9) return;
    const int row = player_row + direction_dy[direction];
    const int column = player_col + direction_dx[direction];
    if (!grid_in_level(row, column)) return;

    // Must come before the tests of the grid itself, since a crossing leaves the whole level and
    // the old position is not moved.
    if (cross_surface_edge(row, column)) return;

    bool pushed = false;
    if (meet_monster(row, column, &pushed)) return;
    if (!pushed && !terrain_allows_step(row, column, pickup_inverted, direction)) return;

    // Asked after the terrain, so nobody is made to promise to walk the path for a step that the
    // terrain refuses anyway.
    if (!sigil_move_allowed(player_row, player_col, row, column)) {
        refund_bump();
        interrupt_player_activity(false);
        return;
    }
    grid_cell& target = cave_rows[row][column];
    // Nothing is refunded or remembered here, so walking into the barrier costs the full step each
    // time.
    if (target.cell_feature == feature_invisible_barrier) {
        interrupt_player_activity(false);
        show_message("何かにぶちあたった。");
        return;
    }
    // warn_of_danger_at_grid takes the column first, unlike the functions around it. The question
    // appears only when it reports danger.
    if (player.warning && warn_of_danger_at_grid(column, row) && !ask_yes_no("本当にこのまま進みますか？")) {
        energy_used = warned_step_energy;
        return;
    }
    if (player.kill_wall && target.cell_feature >= feature_secret_door && target.cell_feature <= feature_solid_wall) {
        target.cell_feature = feature_floor;
        target.cell_info |= grid_memorised;
    }

    const int old_row = player_row, old_column = player_col;
    if (pushed) {
        // The ally takes the player's place.
        const int index = target.cell_monster;
        // The grids' cell_monster and the monster's own row and column must agree, so all four are
        // changed together. The index is read before target is cleared.
        monster_record& monster = monster_list[index];
        cave_rows[old_row][old_column].cell_monster = static_cast<int16_t>(index);
        target.cell_monster = 0;
        monster.row = static_cast<uint8_t>(old_row);
        monster.column = static_cast<uint8_t>(old_column);
    }
    player_row = static_cast<int16_t>(row);
    player_col = static_cast<int16_t>(column);
    // Waits until the player's new position is written, as what is seen of the ally depends on it;
    // the ally is now found through the old grid.
    if (pushed) refresh_monster_view(cave_rows[old_row][old_column].cell_monster, true);

    // The mark goes from the grid stepped on, except when the player cannot see it and a trap lies
    // there. left_trap_detection reads it at the end of the step.
    if (player.timed_blind || !player_sees_grid(row, column)) {
        if (!(target.cell_feature == feature_hidden_trap || feature_is_trap(target.cell_feature)))
            target.cell_info &= static_cast<uint16_t>(~grid_trap_undetected);
    } else {
        target.cell_info &= static_cast<uint16_t>(~grid_trap_undetected);
    }

    redraw_grid(old_row, old_column);
    redraw_grid(row, column);
    keep_player_in_panel();
    player.update_flags |= update_view | update_light | update_monster_light | update_monster_distances |
                           update_flow;
    player.window_flags |= window_overhead | window_dungeon;

    // Comes before the arrival reaction, so a hidden trap underfoot may be found first and then go
    // off as a known one.
    search_by_perception();

    // Unequal means pick up: with always_pickup on, the plain walk key picks up and the second key
    // does not; with it off, the reverse.
    handle_objects_underfoot((always_pickup != 0) != pickup_inverted);
    react_to_arrival_grid();
    if (left_trap_detection()) interrupt_player_activity(false);
}

void take_quest_exit() {
    const int q = player.current_quest_index;
    // Completed before fail_level_quest_on_leave, which fails a quest that still stands as taken.
    if (q > 0 && quest_list && q < quest_count && quest_list[q].type == quest_type_reach_exit)
        complete_quest(quest_list[q]);
    fail_level_quest_on_leave();
    // Must follow that call, which reads the old index. The exit grid's cell_special supplies the
    // next one.
    player.current_quest_index = static_cast<int16_t>(cave_rows[player_row][player_col].cell_special);
    current_depth = 0;
    player.surface_row = 0;
    player.surface_col = 0;
    player.leaving = 1;
}

bool queue_entrance_command() {
    const uint8_t f = cave_rows[player_row][player_col].cell_feature;
    if (f >= feature_shop_first && f <= feature_shop_last) {
        queued_command = command_enter_store;
    } else if (f >= feature_building_first && f <= feature_building_last) {
        queued_command = command_enter_building;
    } else {
        return false;
    }
    interrupt_player_activity(false);
    return true;
}

void search_by_perception() {
    const int perception = player.skill_search_freq;
    // The test against 50 comes first, so random_below is never given zero or less. A perception
    // of 40 searches one time in 10.
    if (perception >= 50 || random_below(50 - perception) == 0) search_adjacent_grids();
    if (player.search_mode) search_adjacent_grids();
}

void search_adjacent_grids() {
    int chance = player.skill_search;
    // The two handicaps multiply: a skill of 60 drops to 6 when blind and to 0 when confused as
    // well, and then nothing is found. Each of the nine grids has its own roll.
    if (player.timed_blind || player_grid_unlit()) chance /= 10;
    if (player.timed_confused || player.timed_image) chance /= 10;
    for (int i = 0; i < 9; ++i) {
        const int row = player_row + neighbour_dy[i];
        const int column = player_col + neighbour_dx[i];
        if (!grid_in_level(row, column)) continue;
        if (static_cast<int>(random_below(100)) < chance) search_grid(row, column);
    }
}

void handle_objects_underfoot(bool pick_up) {
    keep_player_in_panel();
    player.window_flags |= window_overhead;
    player.update_flags |= update_monsters;
    player.redraw_flags |= redraw_map_area;
    apply_pending_screen_work();

    // Runs before the pile's first index is read, since the rules may take objects off the grid.
    pickup_items_by_rules(player_row, player_col);
    if (easy_floor) {
        pick_up_floor_pile(pick_up);
        return;
    }
    int index = cave_rows[player_row][player_col].cell_object;
    for (int steps = 0; index > 0 && index < object_list_end && steps < object_list_end; ++steps) {
        object_record& object = object_list[index];
        if (object.kind == 0) break;
        // Read before the object is handled, because picking it up can take its record out of the
        // pile.
        const int next = object.next_object;
        char name[object_name_size];
        describe_object(name, &object, 0);
        interrupt_player_activity(false);
        if (object.tval == tval_gold) {
            // Gold worth 199 sounds as the first, 200 to 599 as the second, 600 and more as the
            // third. The sound comes first, while pval can still be read.
            play_sound(object.pval < 200 ? sound_money1 : object.pval < 600 ? sound_money2 : sound_money3);
            take_gold_from_floor(index);
        } else if (object.marks & mark_no_room_told) {
            // The mark keeps this pass silent about the object and is then cleared, so the next
            // visit names it again.
            object.marks &= static_cast<uint8_t>(~mark_no_room_told);
        } else if (!pick_up) {
            show_message_fmt("%sがある。", name);
        } else if (!pack_has_room_for(&object)) {
            show_message_fmt("ザックには%sを入れる隙間がない。", name);
        } else {
            char question[object_name_size + 32];
            format_into(question, sizeof question, "%sを拾いますか? ", name);
            if (!carry_query_flag || ask_yes_no(question)) pick_up_object(index);
        }
        index = next;
    }
}

bool left_trap_detection() {
    // With both options off the detection is not even forgotten, as this returns before
    // traps_detected_here is cleared.
    if (!(disturb_trap_detect || alert_trap_detect) || !player.traps_detected_here) return false;
    const uint16_t info = cave_rows[player_row][player_col].cell_info;
    if (info & grid_trap_detected) return false;
    // Cleared before the warning is decided, so one detection gives at most one warning.
    player.traps_detected_here = 0;
    if (info & grid_trap_undetected) return false;
    if (alert_trap_detect) show_message("* 注意:この先はトラップの感知範囲外です！ *");
    return disturb_trap_detect != 0;
}
