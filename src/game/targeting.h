// The current target and the aiming prompt that bolts, balls and aimed
// powers use.
#pragma once
#include <cstdint>

// A monster index (> 0), -1 for a chosen location, 0 for none.
extern int16_t target_index;
// The target grid; for a monster target refreshed from the monster whenever
// the target is found valid.
extern int16_t target_row;
extern int16_t target_column;

// The monster record is in use, the monster is visible, a projection from
// the player reaches it, and the player is not hallucinating.
bool monster_is_targetable(int index);

// A location target always; a monster target while it is targetable, its
// grid then copied into target_row and target_column. Never clears it.
bool target_is_valid();

// A direction 1..9 into *dir (5: at the target); false when cancelled (the
// projection range is then reset). The old target with use_old_target, a
// recorded answer of the command being repeated, the direction that came
// with the command, else asked for, '*' choosing a target. A confused
// player's aim goes astray.
bool ask_aim_direction(int* dir);
