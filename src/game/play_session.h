// The play session, the one entry into play: the main window's checks, the
// character loaded or made, the level data prepared, then level after level
// until the character dies or the player quits, and the end of the game.
#pragma once
#include <cstdint>

// The second seed of a character, kept in its save beside flavour_seed.
extern uint32_t spare_seed;

// The clock in seconds that seeds a new game's random numbers and starts
// its play time: the wall clock, unless a test replays a game from a fixed
// second.
extern int64_t (*session_clock)();

// new_game: 1 from the File menu's New command (a new character even when a
// living one was loaded), 0 otherwise. Does not return while a game is
// played: the game ends inside it and the program ends with the quit hook;
// it returns only after watching a broadcast or playing a movie. Ends the
// program at once when the main window is missing or smaller than 80 x 24,
// or the save cannot be read.
void run_game_session(uint8_t new_game);

// The character's own preference files (race, class, name, realms), then
// its auto-pickup rules.
void load_character_preferences();
