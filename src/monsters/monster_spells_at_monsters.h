// A monster's spell turn against another monster.
#pragma once
#include "data/info_records.h"
#include "foundation/random.h"
#include "monsters/monster_record.h"
#include "objects/info_entries.h"

// The cast of a monster whose spell frequency drew a spell, its first
// tests passed (cast_monster_spell_at_monster).
bool cast_drawn_spell_at_monster(int index, monster_record* caster, race_info* race);

// The same for a live monster of the race at hand, at its index. Inline:
// most turns end at its first tests.
[[gnu::always_inline]] inline bool cast_live_monster_spell_at_monster(int index, monster_record& caster,
                                                                      race_info& race) {
    if (caster.confused) return false;
    const int frequency = (race.spell_freq + race.spell_freq2) / 2;
    if (frequency == 0 || static_cast<int>(random_below(100)) >= frequency) return false;
    return cast_drawn_spell_at_monster(index, &caster, &race);
}

// Looks for a monster set against the caster that it may cast at, draws one
// of the spells left for that target and carries it out, with what the
// player sees or hears of it. True when a spell was cast (also one that does
// nothing against monsters), false when the monster did not try.
inline bool cast_monster_spell_at_monster(int index) {
    monster_record* caster = live_monster(index);
    race_info* race = caster ? race_entry(caster->race) : nullptr;
    return race && cast_live_monster_spell_at_monster(index, *caster, *race);
}
