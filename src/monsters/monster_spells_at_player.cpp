#include "monsters/monster_spells_at_player.h"

bool cast_monster_spell_at_player(int) { return false; }
