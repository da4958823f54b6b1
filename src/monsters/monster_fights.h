// Monsters fighting monsters: the blows of one monster on another, the hit
// test against a race's armour, and the harm a monster takes from another.
#pragma once

// The attacker's blows on the defender, each landing through a projection of
// the effect's type, until the defender leaves its grid. False, doing
// nothing, when the two are one monster or the attacker's race has
// NEVER_BLOW; true otherwise.
bool monster_blows_on_monster(int attacker, int defender);

// Whether a blow of that hit power from a monster of that level lands on the
// armour: 5 in 100 always do, 5 in 100 never.
bool blow_lands_on_monster(int power, int level, int armour);

// Damage to the victim from another monster (or from itself, exploding).
// An invulnerable victim takes nothing 12 times in 13. Below 0 hit points a
// unique or quest monster keeps 1; any other dies, with the death text (or
// the plain one) when seen and near, and is removed. A living victim may
// recover from fear or be frightened, and one hurt by a pet turns on it.
// *fear (may be null) is set when it becomes afraid and cleared when it
// recovers or dies.
void harm_monster_by_monster(int victim, int damage, bool* fear, const char* text, int attacker);
