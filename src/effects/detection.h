// Detections around the player and the area attack on every monster in
// view. Each detection scans the grids, objects or monsters within its range
// (grid distance from the player), shows what it sensed with one message
// and returns whether it found anything; a detected monster stays shown
// until the player's next action.
#pragma once

// Traps: hidden ones get their kind first, then every trap is remembered.
// When one was found, or always is set, the area counts as searched: every
// grid within range loses grid_trap_undetected and those strictly inside
// gain grid_trap_detected. The player's surroundings are then covered.
bool sense_traps_nearby(int range, bool always);
// Doors, secret ones made real doors first (closed, locked or jammed).
bool sense_doors_nearby(int range);
// Stairs and shafts.
bool sense_stairs_nearby(int range);
// Treasure veins, hidden ones shown first.
bool sense_buried_gold_nearby(int range);
// Gold on the floor, then monsters drawn as "$".
bool sense_gold_nearby(int range);
// Other floor objects, then monsters drawn as one of "!=?|/`".
bool sense_objects_nearby(int range);
// Monsters that are not invisible; all of them while the player sees
// invisible things.
bool sense_monsters_nearby(int range);
// Invisible monsters.
bool sense_invisible_nearby(int range);
// Evil monsters within 30 grids; the player learns that their race is evil.
bool sense_evil_nearby();
// Monsters whose race symbol is one of the single-byte characters of the
// text (a Shift_JIS pair is stepped over whole and never matches).
bool sense_monsters_by_symbol(int range, const char* symbols);
// Every detection but of evil, each run; true when any found something.
bool sense_everything_nearby(int range);

// Casts the effect on every monster whose grid is in view, one hidden
// projection each, in index order; whether anything was noticed.
bool hit_all_visible_monsters(int type, int damage);
