// Harm and healing of the character's hit points, and death.
#pragma once
#include <cstdint>

// Takes the damage from the hit points: nothing once dead; invulnerability
// stops damage below 9000 but one time in 13, when the barrier breaks; wraith
// form takes a third. Below 0 the character dies of the cause (the screen
// dump offer and the last words follow); below the warning level the player
// is warned. The damage taken.
int32_t damage_player(int32_t damage, const char* cause);

// Raises the hit points by the amount, at most to the maximum, saying how
// much better the player feels; false, saying nothing, when they were at the
// maximum already.
bool heal_player_hp(int32_t amount);
