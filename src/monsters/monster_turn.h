// Everything one monster does in its turn: vanishing, waking, its timed
// states, breeding, speech and spells, then up to five steps through walls,
// doors and runes, into the player or other monsters, over the terrain, and
// the objects it walks onto.
#pragma once

struct monster_record;

// The directions a random step is drawn from: the eight keypad directions
// around 5.
inline constexpr int random_directions[8] = {1, 2, 3, 4, 6, 7, 8, 9};

// The player notices the monster: it is visible and, with ignore_unview,
// the player sees its grid.
bool monster_is_seen(const monster_record& monster);

// The turn of the monster at the index, which is acting_monster.
void take_one_monster_turn(int index);
