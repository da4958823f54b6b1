// Where files the player names (dumps, saved copies of shown files) are
// written: inside the user folder unless the player typed an absolute path
// and confirmed it, and over an existing file only after asking.
#pragma once
#include <cstdio>

// The path for writing the typed name into path: a relative name that stays
// inside user_dir is joined to it; an absolute one is taken after the player
// confirms it; any other name ("..", "~", a backslash) is refused with a
// message. An existing file is replaced only when the player agrees. False
// when refused or declined (path is then empty).
bool player_output_path(const char* typed, char* path, int size);
// The same place without the question about an existing file, for callers
// that ask it in their own words.
bool player_output_place(const char* typed, char* path, int size);

// The file at a path from player_output_path created or emptied for writing;
// null when it cannot be opened (or is no regular file).
FILE* open_player_output_file(const char* path);
