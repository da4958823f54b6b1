// Harm and healing of the character's hit points.
#pragma once
#include <cstdint>

// Takes the damage from the hit points; the damage taken. Death, the
// barriers and the low hit-point warning are not handled yet.
int32_t damage_player(int32_t damage, const char* cause);

// Raises the hit points by the amount, at most to the maximum, saying how
// much better the player feels; false, saying nothing, when they were at the
// maximum already.
bool heal_player_hp(int32_t amount);
