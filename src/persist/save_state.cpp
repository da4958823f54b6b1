/*
 * Defines the path and name buffers, whose static storage starts them as empty strings.
 */
#include "persist/save_state.h"

char savefile_path[savefile_path_size];
char savefile_name[savefile_name_size];
