// Detections around the player. Only the entry points the map reveal and the
// object activations call so far: they find nothing until the spells
// subsystem fills them.
#pragma once

// Traps within range; with always the area counts as searched even when none
// was found. True when a trap was found.
bool sense_traps_nearby(int range, bool always);
// Doors within range, secret ones made plain. True when one was found.
bool sense_doors_nearby(int range);
// Stairs and shafts within range. True when one was found.
bool sense_stairs_nearby(int range);
// Monsters that are not invisible (all of them with see-invisible).
bool sense_monsters_nearby(int range);
// Invisible monsters.
bool sense_invisible_nearby(int range);
// Every detection but of evil, each run; true when any found something.
bool sense_everything_nearby(int range);
