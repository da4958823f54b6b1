// Disarming floor traps and chest traps. Each attempt returns true when it
// failed harmlessly and may be tried again.
#pragma once

// 'D': the only trap or known trapped chest around needs no direction.
void disarm_command();
bool disarm_chest(int row, int column, int object_index);
// The attempt on the trap at the grid in the direction; the step routine
// uses it for a known trap in the way.
bool disarm_floor_trap(int row, int column, int direction);

// The disarming skill as the player's state leaves it: a tenth when blind or
// in the dark, a tenth again when confused or hallucinating.
int effective_disarm_skill();
