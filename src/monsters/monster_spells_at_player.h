// A monster's spell turn against the player.
#pragma once
#include <cstdint>

// The most times a brain smash drains each of INT and WIS in one cast.
constexpr int brain_smash_drain_limit = 12;

// Whether the monster casts, which spell, and the spell carried out at the
// player: true when it cast (a failed cast and a spell that fizzled for want
// of a clear line included), false when it did not try.
bool cast_monster_spell_at_player(int index);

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
