// What a launcher does with a shot: the energy a shot takes and the damage
// multiplier, by the launcher's sval and the character's strength and
// dexterity, and the strength table that scales the multiplier.
#pragma once
#include <cstdint>

// Energy one shot of a launcher (tval 19) of this sval takes; never 0.
int launcher_shot_energy(int sval);
// The damage multiplier of a launcher of this sval; 0 for a sval that shoots
// nothing.
int launcher_multiplier(int sval);

// By strength index (stat_ind, 0..37): 128 plus the percentage by which the
// character's strength changes a launcher's multiplier.
constexpr int strength_shot_table_size = 38;
extern const uint8_t strength_shot_table[strength_shot_table_size];
// The entry for a strength index, the index held to the table.
int strength_shot_entry(int strength_index);
