// Bolts, beams and balls the player aims by a keypad direction (5: the
// current target), and the small effects on the grids around the player.
// Each returns whether the player noticed anything. Only the entry points
// that object activations call so far: they do nothing yet.
#pragma once
#include <cstdint>

// A ball of the radius, 99 steps away in the direction or at the target.
bool cast_ball_at(int type, int direction, int damage, int radius, uint32_t flags);
// A beam of weak light.
bool cast_weak_light_beam(int direction);
// A bolt that drains a living monster's life; true when it drained one.
bool cast_life_drain_bolt(int direction, int damage);
// A beam that turns walls to mud.
bool cast_wall_melt_beam(int direction);
// Destroys the doors on the eight grids around the player.
bool smash_doors_around();
// Puts the monsters next to the player to sleep.
bool sleep_monsters_around();

// One run of the wild curse's chain of effects; the already-paralysed flag
// goes in and comes out, and monsters summoned are counted in *summoned.
// Nothing happens yet.
bool random_curse_effects(bool already_paralysed, int* summoned);
