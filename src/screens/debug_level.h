// The debug command's tools for the level: moving the player, changing the
// terrain, lighting the level, calling and removing monsters, and jumping to
// another depth.
#pragma once

// The player picks a grid with the map cursor and lands near it; a grid
// that cannot be stood on throws the player off at random.
void teleport_to_chosen_grid();
// A horde of monsters on open ground within 3 grids of the player.
void place_horde_nearby();
// The nearest random grid around the player with another feature becomes
// the feature (a code of the feature table; the caller checks it).
void change_nearby_feature(int feature);
// Every grid memorised and glowing, then the whole level shown with its
// monsters.
void light_whole_level();
// Count awake monsters of the depth + 2 near the player, with their groups.
void summon_random_monsters(int count);
// One sleeping monster of the race (with its group) near the player, as a
// pet for the second; false, doing nothing, for a race outside the table.
bool summon_named_monster(int race);
bool summon_named_pet(int race);
// Deletes every live monster within 20 grids, or of the whole level.
void remove_nearby_monsters();
void remove_all_monsters();
// Leaves for the depth of the count (a positive count), else for one asked;
// either is held to the dungeon's depths and stored as the count.
void jump_to_level();
