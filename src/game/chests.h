// Opening chests: the lock, the traps set off on the way in and the
// contents made as the lid comes up.
#pragma once

// Opens the chest (a floor object) at the grid; true when a missed lock may
// be tried again.
bool open_chest(int row, int column, int object_index);
// The traps of the chest's set go off, if any are still set.
void trigger_chest_trap(int row, int column, int object_index);
// The contents fall out around the grid; the chest is then empty and known.
void drop_chest_contents(int row, int column, int object_index);
