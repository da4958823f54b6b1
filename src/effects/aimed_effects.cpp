/*
 * Turns a keypad direction or the current target into a grid and hands it to cast_projection with
 * the flags that give the effect its shape. Bolts and beams aim one step away and rely on
 * path_through_target to carry on, while balls aim 99 steps away. The named effects differ only in
 * type, power and flags and share fire_fixed; those around the player share around_player. The
 * result of cast_projection is returned unchanged.
 */
#include "effects/aimed_effects.h"

#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/random.h"
#include "game/targeting.h"
#include "player/player_record.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {

// A bolt that stops at the first monster, goes on past its aim point and
// may be reflected.
constexpr uint32_t bolt_flags = path_stop_at_monster | path_through_target | projection_creatures |
                                projection_reflectable;

// The grid steps away from the player in the direction; the player's own
// grid for 5 or a direction outside the keypad.
void grid_in_direction(int direction, int steps, int* row, int* col) {
    *row = player_row;
    *col = player_col;
    // Keeps the index within 1 to 9 for the direction tables. Callers pass 0 on purpose to get the
    // player's own grid.
    if (direction < 1 || direction > 9) return;
    *row += steps * direction_dy[direction];
    *col += steps * direction_dx[direction];
}

// The target's grid when it is usable; false, leaving them, when not.
bool aim_at_target(int* row, int* col) {
    if (!target_is_valid()) return false;
    *row = target_row;
    *col = target_column;
    return true;
}

// The aim point of a bolt or beam; whether it is the target.
bool bolt_aim(int direction, int* row, int* col) {
    // Direction 5 without a usable target falls through to the line below, where it becomes
    // direction 0 and the aim point is the player's grid.
    if (direction == 5 && aim_at_target(row, col)) return true;
    grid_in_direction(direction == 5 ? 0 : direction, 1, row, col);
    return false;
}

// Aimed as every bolt is, with its flags as they stand.
bool fire_fixed(int type, int direction, int damage, uint32_t flags) {
    int row, col;
    // The result can be ignored because row and col are set on both paths, which is also why they
    // need no initial values.
    bolt_aim(direction, &row, &col);
    return cast_projection(0, 0, row, col, damage, type, flags);
}

// A radius of 1 centred on the player covers the player's grid and the neighbouring ones.
bool around_player(int type, int damage, uint32_t flags) {
    return cast_projection(0, 1, player_row, player_col, damage, type, flags);
}

}  // namespace

bool cast_ball_at(int type, int direction, int damage, int radius, uint32_t flags) {
    int row, col;
    // Only a usable target clears path_stop_at_monster, letting the ball pass monsters on its way.
    // With a plain direction the flag stays as the caller gave it and the aim point is far off:
    // from column 10, a step of +1 gives column 109.
    if (direction == 5 && aim_at_target(&row, &col)) flags &= ~path_stop_at_monster;
    else grid_in_direction(direction == 5 ? 0 : direction, 99, &row, &col);
    return cast_projection(0, radius, row, col, damage, type, flags);
}

bool fire_aimed_effect(int type, int direction, int damage, uint32_t flags) {
    constexpr int gf_jump = effect_type_named("GF_JUMP"), gf_jump_attack = effect_type_named("GF_JUMP_ATTACK");
    // The test is on direction 5 itself. Such a jump keeps the caller's flags, so nothing is added
    // here that would carry it beyond its aim point; other types and directions get the flag.
    if (!(direction == 5 && (type == gf_jump || type == gf_jump_attack))) flags |= path_through_target;
    return fire_fixed(type, direction, damage, flags);
}

bool bolt_or_beam_by_chance(int beam_chance, int direction, int damage) {
    // The roll is 0 to 99, so a chance of 30 makes a beam on 0 to 29, 0 never does and 100 always
    // does. The cast keeps the comparison signed; against an unsigned roll a negative chance would
    // count as huge.
    const uint32_t flags = static_cast<int>(random_below(100)) < beam_chance
                               ? projection_beam | projection_terrain | projection_creatures
                               : path_stop_at_monster | projection_creatures | projection_reflectable;
    return fire_aimed_effect(effect_type_named("GF_MISSILE"), direction, damage, flags);
}

bool cast_weak_light_beam(int direction) {
    return fire_fixed(effect_type_named("GF_LITE_WEAK"), direction, roll_dice(6, 8),
                      projection_beam | path_through_target | projection_terrain | projection_creatures);
}

bool cast_life_drain_bolt(int direction, int damage) {
    return fire_fixed(effect_type_named("GF_OLD_DRAIN"), direction, damage, bolt_flags);
}

bool cast_wall_melt_beam(int direction) {
    // The power is 21 to 50.
    return fire_fixed(effect_type_named("GF_KILL_WALL"), direction, random_below(30) + 21,
                      projection_beam | path_through_target | projection_terrain | projection_objects |
                          projection_creatures);
}

bool cast_trap_door_breaker(int direction) {
    // Without projection_creatures, since this beam is meant for the grids and objects on its
    // path; the damage is 0 for the same reason.
    return fire_fixed(effect_type_named("GF_KILL_TRAP"), direction, 0,
                      projection_beam | path_through_target | projection_terrain | projection_objects);
}

bool cast_monster_heal_bolt(int direction) {
    return fire_fixed(effect_type_named("GF_OLD_HEAL"), direction, roll_dice(4, 6), bolt_flags);
}

bool cast_monster_haste_bolt(int direction) {
    // The level travels in the damage argument, as the strength of the effect.
    return fire_fixed(effect_type_named("GF_OLD_SPEED"), direction, player.level, bolt_flags);
}

bool cast_monster_slow_bolt(int direction) {
    return fire_fixed(effect_type_named("GF_OLD_SLOW"), direction, player.level, bolt_flags);
}

bool cast_monster_sleep_bolt(int direction) {
    return fire_fixed(effect_type_named("GF_OLD_SLEEP"), direction, player.level, bolt_flags);
}

bool cast_monster_confuse_bolt(int direction) {
    return fire_fixed(effect_type_named("GF_OLD_CONF"), direction, 10, bolt_flags);
}

bool cast_polymorph_bolt(int direction) {
    return fire_fixed(effect_type_named("GF_OLD_POLY"), direction, player.level, bolt_flags);
}

bool cast_clone_bolt(int direction) {
    return fire_fixed(effect_type_named("GF_OLD_CLONE"), direction, 0, bolt_flags);
}

bool cast_send_away_beam(int direction) {
    return fire_fixed(effect_type_named("GF_AWAY_ALL"), direction, 100,
                      projection_beam | path_through_target | projection_creatures);
}

bool cast_charm_bolt(int direction, int power) {
    // These are bolt_flags without projection_reflectable, so the charm can't be turned back by
    // reflection.
    return fire_fixed(effect_type_named("GF_CHARM"), direction, power,
                      path_stop_at_monster | path_through_target | projection_creatures);
}

bool make_traps_around() {
    // Terrain and objects only; projection_creatures is left out, unlike in sleep_monsters_around,
    // which has that flag and not these two.
    return around_player(effect_type_named("GF_MAKE_TRAP"), 0,
                         projection_terrain | projection_objects | projection_hidden);
}

bool smash_doors_around() {
    return around_player(effect_type_named("GF_KILL_DOOR"), 0,
                         projection_terrain | projection_objects | projection_hidden);
}

bool sleep_monsters_around() {
    return around_player(effect_type_named("GF_OLD_SLEEP"), player.level, projection_creatures | projection_hidden);
}
