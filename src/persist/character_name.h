// The character's name and the file base name made from it.
#pragma once

constexpr int player_base_name_size = 32;
// The stem of the character's own files (preferences, dumps, movies).
extern char player_base_name[player_base_name_size];

// The character sheet's rename key. Only the entry point so far: the name
// stays as it is.
void rename_from_sheet();
