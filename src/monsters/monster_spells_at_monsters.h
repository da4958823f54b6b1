// A monster's spell turn against another monster.
#pragma once

// Looks for a monster set against the caster that it may cast at, draws one
// of the spells left for that target and carries it out, with what the
// player sees or hears of it. True when a spell was cast (also one that does
// nothing against monsters), false when the monster did not try.
bool cast_monster_spell_at_monster(int index);
