// Opening chests. Not built yet: a chest stays shut and the player is told so.
#pragma once

// Opens the chest (a floor object) at the grid; true when a missed lock may
// be tried again.
bool open_chest(int row, int column, int object_index);
