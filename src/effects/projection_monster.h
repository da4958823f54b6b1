// What a projection does to the monster standing on a grid.
#pragma once
#include <cstdint>

// Hurts the monster on the grid for a projection of the caster (0 the
// player, else a monster index) at distance r from its centre: the damage
// falls to (damage + r) / (r + 1). The player's harm goes through
// damage_monster, with its messages, experience and death; a monster's is
// taken from the hit points, and below 0 the monster dies. The caster
// itself and a monster already below 0 are spared. Each monster affected
// counts in monsters_hit_count. For now every type deals plain damage:
// resistances and side effects wait for the rules of each type. True when
// the player noticed anything.
bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t flags);
