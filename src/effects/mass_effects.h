// Effects on many monsters at once and on the level around a grid. Only the
// entry points that object activations call so far: they do nothing yet.
#pragma once

// Casts the effect on every monster the player can see; whether anything
// was noticed.
bool hit_all_visible_monsters(int type, int damage);
// Wakes the monsters near the player and hastens those in view; the causing
// monster (0 the player) is left out.
void rouse_monsters(int source);
// Removes the monsters of a chosen symbol that fail to resist; true when
// any was removed.
bool obliterate_by_symbol(int power);
// Removes every nearby monster that fails to resist; true when any was.
bool obliterate_nearby(int power);
// Shows what the player learns of each visible monster; true when any.
bool probe_monsters_in_view();
// An earthquake of the radius around the grid, caused by a monster (0 the
// player); true when it happened.
bool shake_area(int row, int col, int radius, int source);
