#include "persist/save_state.h"

uint8_t save_is_current = 0;
char savefile_path[savefile_path_size];
char savefile_name[savefile_name_size];
