// The player's blows on the monster of a neighbouring grid: both hands'
// weapons, hit tests, slays and brands, critical hits, vorpal cuts, chaotic
// effects, life drain, the confusing touch, and the auras that hurt the
// attacker.
#pragma once
#include <cstdint>

struct object_record;
struct monster_record;

// The ego of the black blade, which strikes allies by itself.
constexpr uint8_t black_blade_ego = 84;

// In a fit of the berserk mutation the player spares no ally.
bool in_berserk_rage();

// Every blow of the main weapon and, with a second weapon wielded, of the
// second hand, on the monster at the grid. A warrior of level 40 or more
// who kills before the last blow pays only for the blows used.
void attack_monster_in_melee(int row, int column);

// A critical hit by the weapon's weight, the to-hit plus and the player's
// level turns the damage into more, with its message and sound.
int critical_hit_melee(int weight, int plus, int damage);

// Who strikes with a slay or brand: each has its own multipliers.
enum slay_use { slay_melee, slay_ammunition, slay_launcher };

// The largest multiplier in tenths (10 when none) of the slays and brands
// in the object flag words that apply to the monster's race, as the use
// weighs them; what a visible monster shows is learnt.
int best_slay_multiplier(const uint32_t words[3], monster_record& monster, slay_use use);

// The damage times the largest slay or brand of the weapon that applies to
// the monster (missiles and weapons only); what a visible monster shows is
// learnt.
int apply_slay_multiplier(const object_record* weapon, monster_record& monster, int damage);

// The fire, cold and lightning auras of the monster burn the player who hit it.
void suffer_monster_auras(int monster_index);

// The monster's health bar and its race's recall are shown.
void track_monster(int monster_index);
