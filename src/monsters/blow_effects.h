// What a monster's blow effects amount to as projections: the effect type a
// blow of each effect carries against a monster, and against the player in
// the estimate of an exploding blow; the hit power of each effect and the
// methods that touch.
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
struct blow_effect_hit_power {
    const char* effect;
    int power;
};
inline constexpr blow_effect_hit_power blow_effect_power_rows[] = {
    {"HURT", 60},     {"POISON", 5},    {"UN_BONUS", 20}, {"UN_POWER", 15}, {"EAT_GOLD", 5},  {"EAT_ITEM", 5},
    {"EAT_FOOD", 5},  {"EAT_LITE", 5},  {"ACID", 0},      {"ELEC", 10},     {"FIRE", 10},     {"COLD", 10},
    {"BLIND", 2},     {"CONFUSE", 10},  {"TERRIFY", 10},  {"PARALYZE", 2},  {"LOSE_STR", 0},  {"LOSE_INT", 0},
    {"LOSE_WIS", 0},  {"LOSE_DEX", 0},  {"LOSE_CON", 0},  {"LOSE_CHR", 0},  {"LOSE_ALL", 2},  {"SHATTER", 60},
    {"EXP_10", 5},    {"EXP_20", 5},    {"EXP_40", 5},    {"EXP_80", 5},    {"DISEASE", 5},   {"TIME", 5},
    {"EXP_VAMP", 5},
};
consteval std::array<int, blow_effect_count> make_powers() {
    std::array<int, blow_effect_count> powers{};
    for (const blow_effect_hit_power& row : blow_effect_power_rows) powers[find_blow_effect(row.effect)] = row.power;
    return powers;
}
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

// By blow effect code 0..31: how readily a blow of the effect lands, against
// the target's armour.
inline constexpr std::array<int, blow_effect_count> blow_effect_power = blow_effect_detail::make_powers();

// HIT .. CRAWL touch the target, so that its auras answer; the rest do not.
constexpr bool blow_method_touches(int method) { return method >= 1 && method <= find_blow_method("CRAWL"); }

// The codes the blow routines dispatch on, by the names the race file gives.
enum : int {
    blow_method_hit = find_blow_method("HIT"),
    blow_method_charge = find_blow_method("CHARGE"), // the last method a dodge is told of
    blow_method_explode = find_blow_method("EXPLODE"),
    blow_method_insult = find_blow_method("INSULT"),
    blow_method_moan = find_blow_method("MOAN"),
    blow_method_show = find_blow_method("SHOW"),
};
enum : int {
    blow_effect_hurt = find_blow_effect("HURT"),
    blow_effect_poison = find_blow_effect("POISON"),
    blow_effect_un_bonus = find_blow_effect("UN_BONUS"),
    blow_effect_un_power = find_blow_effect("UN_POWER"),
    blow_effect_eat_gold = find_blow_effect("EAT_GOLD"),
    blow_effect_eat_item = find_blow_effect("EAT_ITEM"),
    blow_effect_eat_food = find_blow_effect("EAT_FOOD"),
    blow_effect_eat_lite = find_blow_effect("EAT_LITE"),
    blow_effect_acid = find_blow_effect("ACID"),
    blow_effect_elec = find_blow_effect("ELEC"),
    blow_effect_fire = find_blow_effect("FIRE"),
    blow_effect_cold = find_blow_effect("COLD"),
    blow_effect_blind = find_blow_effect("BLIND"),
    blow_effect_confuse = find_blow_effect("CONFUSE"),
    blow_effect_terrify = find_blow_effect("TERRIFY"),
    blow_effect_paralyze = find_blow_effect("PARALYZE"),
    blow_effect_lose_str = find_blow_effect("LOSE_STR"), // LOSE_STR .. LOSE_CHR in stat order
    blow_effect_lose_chr = find_blow_effect("LOSE_CHR"),
    blow_effect_lose_all = find_blow_effect("LOSE_ALL"),
    blow_effect_shatter = find_blow_effect("SHATTER"),
    blow_effect_exp_10 = find_blow_effect("EXP_10"), // EXP_10 .. EXP_80
    blow_effect_exp_80 = find_blow_effect("EXP_80"),
    blow_effect_disease = find_blow_effect("DISEASE"),
    blow_effect_time = find_blow_effect("TIME"),
    blow_effect_exp_vamp = find_blow_effect("EXP_VAMP"),
};
static_assert(blow_effect_lose_chr - blow_effect_lose_str == 5 && blow_effect_exp_80 - blow_effect_exp_10 == 3);
