// A monster's blows on the player: the hit test, the critical cuts and
// stuns, every blow method with its message and sound, every blow effect,
// the player's auras answering a touch, and the thief's escape.
#pragma once
#include <cstdint>

// The blows of the monster on the player, one for each blow of its race, in
// order, until the monster or the character dies or the level is left.
// False, doing nothing, for a NEVER_BLOW race, a pet or a friend; true after
// the blows.
bool monster_blows_on_player(int index);

// Whether a blow of that hit power from a monster of that level lands on the
// player's armour (base and bonus): 5 in 100 always do, 5 in 100 never.
bool blow_lands_on_player(int power, int level);

// The grade 0..8 of a cut or stun that damage out of a maximum deals: a
// blow below 20 damage is graded only when random_below(100) falls under
// it; the most a blow can do, and a run of 1-in-50 draws above 20, raise it.
int blow_critical_grade(int damage, int maximum);

// count dice of 1..sides, summed wide; 0 for no dice or dice of no sides.
int32_t roll_blow_dice(int count, int sides);

// A monster that drained damage of life heals four dice of a sixth of it, up
// to its maximum, saying so when told and it was hurt; a drain too small
// for a sixth heals nothing.
void heal_by_drain(int index, int damage, bool told, const char* name);
