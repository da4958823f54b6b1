// The play session, the one entry into play: the main window's checks, the
// character loaded or made, the level data prepared, then level after level
// until the character dies or the player quits, and the end of the game.
#pragma once
#include <cstdint>

// The second seed of a character, kept in its save beside flavour_seed.
extern uint32_t spare_seed;

// new_game: 1 from the File menu's New command (a new character even when a
// living one was loaded), 0 otherwise. Does not return: the game ends inside
// it and the program ends with the quit hook. Ends the program at once when
// the main window is missing or smaller than 80 x 24, or the save cannot be
// read.
void run_game_session(uint8_t new_game);

// The character's own preference files (race, class, name, realms), then
// its auto-pickup rules.
void load_character_preferences();
