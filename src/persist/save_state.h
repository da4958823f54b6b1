// State of the save writer that the lower layers read.
#pragma once
#include <cstdint>

// The save file's full path, and its file name alone (for saves in the save
// folder, the character's base name); the play record is named after the
// file name. Empty until a file is opened or a name is given.
constexpr int savefile_path_size = 1024;
constexpr int savefile_name_size = 1024;
extern char savefile_path[savefile_path_size];
extern char savefile_name[savefile_name_size];
