#include "screens/character_dump.h"

int write_character_dump(const char*) { return -1; }
