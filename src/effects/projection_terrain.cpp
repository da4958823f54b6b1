/*
 * Changes one cave grid according to the effect that reached it and reports whether the player
 * noticed. projection_hit_grid drops grids outside the level, notes sight and feature as they were
 * before the change, and picks a branch by effect type; melting and softening stone have their own
 * helpers. Apart from jamming a door and what the placement calls do, features change through
 * become or become_floor, which write cave_rows first and then bring map memory and screen up to
 * date. Where sight is affected, bits are left in player.update_flags instead of recomputing the
 * view here.
 */
#include "effects/projection_terrain.h"

#include "effects/effect_types.h"
#include "effects/projection_objects.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "monsters/monster_visibility.h"
#include "objects/object_classes.h"
#include "objects/object_kinds.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/generation/tunnels.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// Bits for a grid that starts or stops blocking sight: the view itself, plus the light and the
// monster display that depend on it.
constexpr uint32_t view_changed = update_view | update_light | update_monster_light | update_monsters;

// Relies on the feature numbers running on from closed through locked to jammed doors. Open,
// broken and secret doors are not counted on here; callers test for them by name.
bool is_door(uint8_t f) { return f >= feature_closed_door && f <= feature_jammed_door_last; }
bool is_locked_door(uint8_t f) { return f >= feature_locked_door_first && f <= feature_locked_door_last; }
bool is_granite(uint8_t f) { return f >= feature_granite && f <= feature_solid_wall; }

// Open floor with nothing on it.
bool free_floor(const grid_cell& grid) {
    return open_floor_feature(grid.cell_feature) && grid.cell_object == 0 && grid.cell_monster == 0;
}

// free_floor looks only at feature, object and monster, so whoever would put a door or a wall on
// the grid must ask this as well.
bool player_on(int y, int x) { return y == player_row && x == player_col; }

// Forgets the grid and then lets remember_seen_grid note it afresh, so a change out of sight does
// not leave the old wall or door marked as known. The feature is written before both calls so that
// they work with the new one.
void become_floor(int y, int x) {
    grid_cell& grid = cave_rows[y][x];
    grid.cell_info &= ~grid_memorised;
    grid.cell_feature = feature_floor;
    remember_seen_grid(y, x);
    redraw_grid(y, x);
}

// Unlike become_floor this keeps grid_memorised: a grid the player already knew stays known, now
// with its new feature.
void become(int y, int x, uint8_t feature) {
    cave_rows[y][x].cell_feature = feature;
    remember_seen_grid(y, x);
    redraw_grid(y, x);
}

void refresh_monster_on(int y, int x) {
    if (cave_rows[y][x].cell_monster > 0) refresh_monster_view(cave_rows[y][x].cell_monster, false);
}

// Door and trap removal leaves the grids the player watches known to be
// free of traps.
bool clear_trap_suspicion(int y, int x) {
    grid_cell& grid = cave_rows[y][x];
    // The result is true for a grid in view even if nothing was removed there, so door and trap
    // effects count as noticed on it. A blind player keeps the mark.
    if (player.timed_blind || !(grid.cell_info & grid_in_view)) return false;
    grid.cell_info &= ~grid_trap_undetected;
    redraw_grid(y, x);
    return true;
}

bool melt_wall(int y, int x, bool seen) {
    grid_cell& grid = cave_rows[y][x];
    const uint8_t f = grid.cell_feature;
    if (!wall_like(f) || f >= feature_permanent_first) return false;
    // Must be read before become_floor clears grid_memorised, or a wall the player knew would pass
    // for an unknown one and melt without a message.
    const bool told = seen && (grid.cell_info & grid_memorised);
    bool noticed = false;
    auto tell = [&](const char* text) {
        if (!told) return;
        show_message(text);
        noticed = true;
    };
    if (is_granite(f)) {
        tell("壁が溶けて泥になった！");
        become_floor(y, x);
    } else if (f >= feature_magma_hidden_treasure && f <= feature_quartz_treasure) {
        tell("鉱脈が溶けて泥になった！");
        tell("何かを発見した！");
        become_floor(y, x);
        put_gold_at(y, x);
    } else if (f == feature_magma || f == feature_quartz) {
        tell("鉱脈が溶けて泥になった！");
        become_floor(y, x);
    } else if (f == feature_rubble) {
        tell("岩石が溶けて泥になった！");
        become_floor(y, x);
        // One chance in 13. The message below asks only for seen, not for told, so the find can be
        // noticed even when the rubble was not on the player's map.
        if (random_below(13) == 0) {
            if (seen) {
                show_message("岩石の下に何か隠されていた！");
                noticed = true;
            }
            put_random_object_at(y, x, false, false);
        }
    } else if (is_door(f) || f == feature_secret_door) {
        tell("ドアが溶けて泥になった！");
        become_floor(y, x);
    }
    // Reached by each wall that passed the opening test. update_flow joins in because the way
    // through the grid has changed along with the sight across it.
    player.update_flags |= view_changed | update_flow;
    return noticed;
}

bool soften_stone(int y, int x, bool seen) {
    grid_cell& grid = cave_rows[y][x];
    const uint8_t f = grid.cell_feature;
    if (f != feature_rubble && !is_granite(f)) {
        redraw_grid(y, x);
        return false;
    }
    const bool told = seen && (grid.cell_info & grid_memorised);
    if (told) show_message("岩石が軟らかくなった！");
    become_floor(y, x);
    // Kind 0 means there is no such food: the stone has still turned to floor, but nothing drops.
    if (const int kind = kind_index_for_tval_sval(tval_food, softened_food_sval)) {
        object_record food{};
        init_object_from_kind(&food, kind);
        // random_below(21) gives 0 to 20, so the pile holds 20 to 40 pieces.
        food.number = static_cast<uint8_t>(random_below(21) + 20);
        drop_object_near_grid(&food, -1, y, x);
    }
    // Looks at the grid a second time, since the food may have landed on it after become_floor did
    // its remembering.
    remember_seen_grid(y, x);
    return told;
}

}  // namespace

bool projection_hit_grid(int y, int x, int type) {
    if (!grid_in_level(y, x)) return false;
    const bool seen = player_sees_grid(y, x);
    grid_cell& grid = cave_rows[y][x];
    const uint8_t f = grid.cell_feature;
    bool noticed = false;
    switch (type) {
    case effect_type_named("GF_LITE"):
    case effect_type_named("GF_LITE_WEAK"):
        grid.cell_info |= grid_glowing;
        remember_seen_grid(y, x);
        redraw_grid(y, x);
        refresh_monster_on(y, x);
        // Asked again instead of returning seen: the new glow may have just brought the grid into
        // sight.
        return player_sees_grid(y, x);

    case effect_type_named("GF_DARK"):
    case effect_type_named("GF_DARK_WEAK"):
        grid.cell_info &= ~grid_glowing;
        // Features in this range are forgotten, and remember_seen_grid may then note them again;
        // those beyond it stay on the map in the dark.
        if (f <= feature_hidden_trap || f == feature_floor_like_unrevealed) {
            grid.cell_info &= ~grid_memorised;
            remember_seen_grid(y, x);
        }
        redraw_grid(y, x);
        refresh_monster_on(y, x);
        // Sight from before the change counts, as the darkness may have just hidden the grid.
        return seen;

    case effect_type_named("GF_KILL_WALL"): return melt_wall(y, x, seen);

    case effect_type_named("GF_KILL_DOOR"):
        if (f == feature_open_door || f == feature_broken_door || is_door(f) || f == feature_hidden_trap ||
            feature_is_trap(f)) {
            if (seen) {
                show_message("まばゆい閃光が走った！");
                noticed = true;
                if (is_door(f)) player.update_flags |= view_changed;
            }
            become_floor(y, x);
        }
        // The call has to stand first: with noticed in front, || would skip it and leave the trap
        // mark on the grid.
        return clear_trap_suspicion(y, x) || noticed;

    case effect_type_named("GF_KILL_TRAP"):
        if (f == feature_secret_door) {
            place_closed_door_at(y, x);
            noticed = seen;
        }
        // Reads the feature anew because f is out of date once a secret door has been replaced;
        // the door put there can thus still be unlocked below.
        if (grid.cell_feature == feature_hidden_trap || feature_is_trap(grid.cell_feature)) {
            if (seen) {
                show_message("まばゆい閃光が走った！");
                noticed = true;
            }
            become_floor(y, x);
        } else if (is_locked_door(grid.cell_feature)) {
            become(y, x, feature_closed_door);
            if (seen) {
                show_message("カチッと音がした！");
                noticed = true;
            }
        }
        return clear_trap_suspicion(y, x) || noticed;

    case effect_type_named("GF_MAKE_DOOR"):
        if (!free_floor(grid) || player_on(y, x)) return false;
        become(y, x, feature_closed_door);
        player.update_flags |= view_changed;
        // become has already let the map memory take in the door, so this bit tells whether the
        // player knows the grid now.
        return (grid.cell_info & grid_memorised) != 0;

    case effect_type_named("GF_MAKE_TRAP"):
        // Stricter than free_floor: only feature_floor itself will do, not other open floor
        // features.
        if (f == feature_floor && grid.cell_object == 0 && grid.cell_monster == 0) put_hidden_trap_at(y, x);
        return false;

    case effect_type_named("GF_MAKE_GLYPH"):
        if (free_floor(grid)) become(y, x, feature_protection_rune);
        return false;

    case effect_type_named("GF_STONE_WALL"):
        if (!free_floor(grid) || player_on(y, x)) return false;
        become(y, x, feature_granite);
        player.update_flags |= view_changed;
        return false;

    case effect_type_named("GF_JAM_DOOR"):
        if (!is_door(f)) return false;
        // A closed or locked door becomes jammed, a jammed one a step stronger.
        grid.cell_feature = static_cast<uint8_t>(f < feature_jammed_door_first ? f + 8 : f);
        // The step also follows the conversion above, so a closed door moves up 8 and then 1 more.
        // The last jammed feature stays as it is, which keeps the number inside the door range.
        if (grid.cell_feature != feature_jammed_door_last) ++grid.cell_feature;
        if (!seen) return false;
        show_message("何かがつっかえてドアが開かない。");
        return true;

    case effect_type_named("GF_SOFTEN"): return soften_stone(y, x, seen);

    default: return false;
    }
}
