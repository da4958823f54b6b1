// Bolts, beams and balls the player aims by a keypad direction (5: the
// current target), the one-line effects with fixed types and powers, and the
// small effects on the grids around the player. Each returns whether the
// player noticed anything.
#pragma once
#include <cstdint>

// A ball of the radius 99 steps away in the direction, or at the target
// (which it reaches past any monster in the way).
bool cast_ball_at(int type, int direction, int damage, int radius, uint32_t flags);
// A bolt or beam aimed one step away in the direction, or at the target; it
// goes on past that grid, except a jump aimed at the target.
bool fire_aimed_effect(int type, int direction, int damage, uint32_t flags);
// A magic missile that is a beam one time in a hundred per point of chance,
// else a reflectable bolt.
bool bolt_or_beam_by_chance(int beam_chance, int direction, int damage);

// The fixed aimed effects.
bool cast_weak_light_beam(int direction);
// True when the bolt was noticed (it drained a living monster).
bool cast_life_drain_bolt(int direction, int damage);
bool cast_wall_melt_beam(int direction);
bool cast_trap_door_breaker(int direction);
bool cast_monster_heal_bolt(int direction);
bool cast_monster_haste_bolt(int direction);
bool cast_monster_slow_bolt(int direction);
bool cast_monster_sleep_bolt(int direction);
bool cast_monster_confuse_bolt(int direction);
bool cast_polymorph_bolt(int direction);
bool cast_clone_bolt(int direction);
bool cast_send_away_beam(int direction);
bool cast_charm_bolt(int direction, int power);

// On the eight grids around the player (and the player's own): traps made,
// doors destroyed, monsters put to sleep.
bool make_traps_around();
bool smash_doors_around();
bool sleep_monsters_around();
