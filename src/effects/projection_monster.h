// What a projection does to the monster standing on a grid.
#pragma once
#include <cstdint>

// Hurts the monster on the grid for a projection of the caster (0 the
// player, else a monster index) at distance r from its centre: the damage
// falls to (damage + r) / (r + 1), and fear and sleep do no harm, nor does a
// drain of life to the lifeless; otherwise every type deals plain damage
// until each type's rules for monsters arrive. The player's harm goes
// through damage_monster, with its messages, experience and death. A
// monster caster's is taken straight from the hit points, a unique or quest
// monster left at 0 at worst: the target wakes; below 0 it dies, told when
// near the player as the caster is seen (heard otherwise), else it shows
// its pain to a seen caster. The caster itself and a monster already below
// 0 are spared. Each monster struck counts in monsters_hit_count. True when
// the player saw it struck.
bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t flags);
