// Disarming traps. Not built yet: the walk that would disarm a known trap
// stops before it and tells the player how to walk onto it instead.
#pragma once

// The attempt on the trap at the grid in the direction; true when it may be
// tried again. Costs nothing while it is not built.
bool disarm_floor_trap(int row, int column, int direction);
