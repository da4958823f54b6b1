// What a projection does to the monster standing on a grid.
#pragma once
#include <cstdint>

// Hurts the monster on the grid for a projection of the caster (0 the
// player, else a monster index) at distance r from its centre: the damage
// falls to (damage + r) / (r + 1). The player's harm goes through
// damage_monster, with its messages, experience and death, then the pain,
// an ally provoked and a fright told; a monster's is taken from the hit
// points, waking the monster, never killing a unique or a quest monster, and
// below 0 the monster dies with its death told when near. The caster itself
// and a monster already below 0 are spared; an invulnerable one takes harm
// one time in 13. Each monster affected counts in monsters_hit_count. So
// far every type that harms deals plain damage, those that only change or
// frighten deal none, and those with no effect on monsters (or one that is
// no damage, as a leap's melee strike) leave them alone: resistances and
// side effects wait for the rules of each type. True when the player saw
// the monster struck.
bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t flags);
