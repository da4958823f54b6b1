// The level block of the save file: the level's header, the cave grid as
// four run-length planes (info, feature, mimic and special), the object list
// and the monster list. Reading rebuilds the piles, the carried loads and
// the grids' monster references.
#pragma once

struct monster_record;

// Codes of save_get_level, or save_error_short for a block the file ends
// inside; read_save_body turns any of these into save_error_level.
enum : int {
    level_error_size = 150,            // height or width outside the cave
    level_error_objects = 151,         // more objects than the list holds
    level_error_object_slot = 152,     // an object would not take its own index
    level_error_object = 153,          // an object of no kind, off the level or held by no monster
    level_error_player = 155,          // the player's grid outside the level
    level_error_monsters = 161,        // more monsters than the list holds
    level_error_monster_slot = 162,    // a monster would not take its own index
    level_error_monster = 163,         // a monster of no race, off the level or on a taken grid
};

// Closes the gaps of both lists first, so that the indices read back are
// those written.
void save_put_level();
// Reads into the current level, whose object and monster lists must be
// empty; 0 or a code above. level_ready tells whether the file held a level
// (a player on row or column 0 means none).
int save_get_level();

// One monster in the level block's form. The reader fills the stored fields
// and leaves the rest of the record (its carried load) alone.
void save_put_monster(monster_record* monster);
void save_get_monster(monster_record* monster);
