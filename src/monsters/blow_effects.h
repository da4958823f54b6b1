// What a monster's blow effects amount to as projections: the effect type a
// blow of each effect carries against a monster, and against the player in
// the estimate of an exploding blow.
#pragma once
#include <array>

#include "data/info_flags.h"
#include "effects/effect_types.h"

namespace blow_effect_detail {
struct blow_effect_type {
    const char* effect;
    const char* type; // null: no projection
};
inline constexpr blow_effect_type blow_effect_type_rows[] = {
    {"HURT", "GF_MISSILE"},      {"POISON", "GF_POIS"},      {"UN_BONUS", "GF_DISENCHANT"},
    {"UN_POWER", "GF_DISENCHANT"}, {"EAT_GOLD", nullptr},    {"EAT_ITEM", nullptr},
    {"EAT_FOOD", nullptr},       {"EAT_LITE", nullptr},      {"ACID", "GF_ACID"},
    {"ELEC", "GF_ELEC"},         {"FIRE", "GF_FIRE"},        {"COLD", "GF_COLD"},
    {"BLIND", "GF_MISSILE"},     {"CONFUSE", "GF_CONFUSION"}, {"TERRIFY", "GF_TURN_ALL"},
    {"PARALYZE", "GF_OLD_SLEEP"}, {"LOSE_STR", "GF_MISSILE"}, {"LOSE_INT", "GF_MISSILE"},
    {"LOSE_WIS", "GF_MISSILE"},  {"LOSE_DEX", "GF_MISSILE"}, {"LOSE_CON", "GF_MISSILE"},
    {"LOSE_CHR", "GF_MISSILE"},  {"LOSE_ALL", "GF_MISSILE"}, {"SHATTER", "GF_MISSILE"},
    {"EXP_10", "GF_NETHER"},     {"EXP_20", "GF_NETHER"},    {"EXP_40", "GF_NETHER"},
    {"EXP_80", "GF_NETHER"},     {"DISEASE", "GF_POIS"},     {"TIME", "GF_TIME"},
    {"EXP_VAMP", "GF_OLD_DRAIN"},
};
consteval std::array<int, blow_effect_count> make_types() {
    std::array<int, blow_effect_count> types{};
    for (const blow_effect_type& row : blow_effect_type_rows) {
        const int effect = find_blow_effect(row.effect);
        types[effect] = row.type ? effect_type_named(row.type) : 0;
    }
    return types;
}
}  // namespace blow_effect_detail

// By blow effect code 0..31; 0 where the effect projects nothing.
inline constexpr std::array<int, blow_effect_count> blow_effect_types = blow_effect_detail::make_types();
