// A monster's spell turn against the player.
#pragma once

// True when the monster cast (a failed cast included), false when it did
// not try. None is cast yet: always false.
bool cast_monster_spell_at_player(int index);
