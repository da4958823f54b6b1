// The projection engine: every bolt, beam, ball, breath and area effect of
// the player, the monsters, objects and traps goes through cast_projection.
#pragma once
#include <cstdint>

// Caster 0 is the player, above 0 a monster index; a negative radius is a
// breath cone from the caster; the flag bits say what the effect reaches and
// where its path stops. True when the player noticed anything. Only a
// monster's bolt at a monster so far, which reaches the target grid whatever
// lies between; nothing else is affected until the engine arrives.
bool cast_projection(int caster, int radius, int target_row, int target_col, int damage, int type,
                     uint32_t flags);
