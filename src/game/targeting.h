// The current target, the aiming prompt that bolts, balls and aimed powers
// use, and the prompt for a neighbouring grid that doors, tunnelling and
// walking use.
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

// A direction 1..9 into *dir for a command that acts on a neighbouring grid:
// a recorded answer of the command being repeated, else the direction that
// came with the command, else one asked for. With allow_here, 5 (also '.'
// and '-') means the player's own grid. False when cancelled or when 5 was
// chosen without allow_here. A confused player goes astray 3 times in 4.
bool ask_repeat_direction(int* dir, bool allow_here);
