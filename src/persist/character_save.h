// Saving and loading the character. Neither is built yet: loading finds no
// character, so every session makes a new one, and saving says it cannot.
#pragma once
#include <cstdint>

// A living character was loaded, or has been saved in this session.
extern uint8_t character_loaded;

// Loads the character of the save path or prepares for a new one; true on
// success. With no save reader there is never a character to load.
bool load_character();

// The save command; autosave for the saves made on the way of other work.
// Saving is not built yet: the player is told so, an autosave stays silent.
void save_game_command(bool autosave);

// Writes the character to its save file as a new file that then replaces
// the old one; true on success. Not built yet: nothing is written, false.
bool save_character();
