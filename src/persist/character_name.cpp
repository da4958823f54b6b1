#include "persist/character_name.h"

char player_base_name[player_base_name_size];

void rename_from_sheet() {}
