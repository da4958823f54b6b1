// The bonus calculation: every derived value of the player record, from
// race, class, patron, mutations, equipment, stats, timed states, the load
// carried and the weapons wielded.
#pragma once

// Recomputes the derived block from scratch and requests the redraws,
// updates and sub-window refreshes of what changed. Tells of wraith form
// beginning or ending and of a weapon or launcher becoming too heavy or
// unsuitable (each once), except during the first pass on entering a level.
// Nothing happens while the character has no race or class row.
void compute_player_bonuses();

// A stat moved by n steps: a step up adds 1 below 18 and 10 from there; a
// step down takes 10 from 28 and up, comes to 18 from 19..27, and takes 1
// down to 3.
int modify_stat_value(int value, int steps);

// What a weapon of this weight (tenths of a pound) takes off a class's melee
// skill at the character's level: 0, or a negative amount no lower than the
// class's floor.
int weapon_weight_skill_adjustment(int weight, int class_);
