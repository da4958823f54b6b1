#include "monsters/monster_spells_at_monsters.h"

bool cast_monster_spell_at_monster(int) { return false; }
