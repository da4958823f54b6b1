// What a projection does to the monster standing on a grid.
#pragma once
#include <cstdint>

// Applies the effect type of the caster (0 the player, else a monster index)
// at distance r from its centre to the monster on the grid: the damage falls
// to (damage + r) / (r + 1); the race's immunities and resistances cut it,
// with a note and the lore of the flag when the monster is seen; the type's
// side effects follow (a polymorph, a teleport, stun or confusion, whichever
// comes first, then fear and sleep), and taming, healing, hasting, slowing
// and cloning. The player's harm goes through damage_monster with its kill,
// experience and fright; a monster's comes off the hit points, leaving a
// unique or quest monster alive. The caster itself, a monster already below
// 0, a race the type passes by and the types that act otherwise (the jump
// and reach attacks, the obliteration, the softening of stone) give false
// and are not counted in monsters_hit_count. True when the player noticed
// anything: a resisted effect is not noticed.
bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t flags);
