// Monsters fighting monsters.
#pragma once

// The attacker's blows on the defender. False, doing nothing, when the two
// are one monster or the attacker's race has NEVER_BLOW; true otherwise.
// Only the refusals so far: the blows themselves land nothing yet.
bool monster_blows_on_monster(int attacker, int defender);
