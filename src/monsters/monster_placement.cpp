#include "monsters/monster_placement.h"

int16_t last_placed_monster = 0;

bool put_monster_at(int, int, int, bool, bool, bool) { return false; }

bool put_random_monster_at(int, int, bool) { return false; }
