// The player block of the save file: the name and cause of death, the
// previous character that quick start offers again, the background, every
// saved field of the player record and the character's globals beside it.
#pragma once
#include <cstdint>

void save_put_player();
// Reads the block back with its fix-ups; 0, or save_error_player (with its
// line shown) for an identity, realm, patron, level, arena progress, reward
// count, town or quest outside the tables the data and the game have.
int save_get_player();

void save_put_previous_character();
// A record that names no sex, race, class, realm or patron of the tables is
// kept but no longer offered (quick start is not valid).
void save_get_previous_character();
