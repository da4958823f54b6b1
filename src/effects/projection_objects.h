// What a projection does to the objects lying on a grid: the elements and
// the destroying effects break what they can harm, the trap-removing ones
// disarm chests, and softening turns shots to food and statues to life.
#pragma once
#include <cstdint>

// The food (of class tval_food) that softened stone and shots become.
constexpr uint8_t softened_food_sval = 36;

// Acts on the floor pile of the grid (never on what monsters carry) for a
// projection of the caster (0 the player, else a monster index). True when
// the player noticed anything.
bool projection_hit_objects(int caster, int row, int col, int type);
