// A monster's spell turn against the player.
#pragma once
#include <cstdint>

#include "data/info_records.h"
#include "foundation/random.h"
#include "monsters/monster_record.h"
#include "objects/info_entries.h"

// The most times a brain smash drains each of INT and WIS in one cast.
constexpr int brain_smash_drain_limit = 12;

// The cast of a monster whose spell frequency drew a spell at the player,
// its first tests passed (cast_monster_spell_at_player).
bool cast_drawn_spell_at_player(int index, monster_record* monster, race_info* race, int frequency);

// The same for a live monster of the race at hand, at its index. Inline:
// most turns end at its first tests.
[[gnu::always_inline]] inline bool cast_live_monster_spell_at_player(int index, monster_record& monster,
                                                                     race_info& race) {
    if (monster.confused) {
        monster.hurt_by_row = monster.hurt_by_column = 0;
        return false;
    }
    if ((monster.state & state_hold_spells) || (monster.status & (status_pet | status_friendly))) return false;
    const int frequency = (race.spell_freq + race.spell_freq2) / 2;
    if (frequency == 0 || static_cast<int>(random_below(100)) >= frequency) return false;
    return cast_drawn_spell_at_player(index, &monster, &race, frequency);
}

// Whether the monster casts, which spell, and the spell carried out at the
// player: true when it cast (a failed cast and a spell that fizzled for want
// of a clear line included), false when it did not try.
inline bool cast_monster_spell_at_player(int index) {
    monster_record* monster = live_monster(index);
    race_info* race = monster ? race_entry(monster->race) : nullptr;
    return race && cast_live_monster_spell_at_player(index, *monster, *race);
}

// How a projecting spell reaches its target, at the player or at a monster.
enum class spell_shape : uint8_t {
    breath, // a cone from the caster at the target
    ball,   // a ball at the target
    bolt,   // a bolt; needs a clear line
    other,  // carried out by its own rules
};
struct monster_spell_projection {
    spell_shape shape;
    int type;   // effect type
    int radius; // of a ball; 0 for breaths and bolts
};
monster_spell_projection monster_spell_projection_of(int spell);

// The damage of a projecting spell: rlev is the caster race's level (at
// least 1), hp the caster's hit points.
int monster_spell_damage(int spell, int rlev, int hp, bool powerful);
