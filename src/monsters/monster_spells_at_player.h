// A monster's spell turn against the player.
#pragma once

// The most times a brain smash drains each of INT and WIS in one cast.
constexpr int brain_smash_drain_limit = 12;

// Whether the monster casts, which spell, and the spell carried out at the
// player: true when it cast (a failed cast and a spell that fizzled for want
// of a clear line included), false when it did not try.
bool cast_monster_spell_at_player(int index);
