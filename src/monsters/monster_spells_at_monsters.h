// A monster's spell turn against another monster.
#pragma once

// True when a spell was chosen and carried out, false when the monster did
// not try. None is cast yet: always false.
bool cast_monster_spell_at_monster(int index);
