/*
 * Prices an object either as it really is or as far as the player knows it. known_value_of_object
 * chooses between true_value_of_object and base_value_of_unknown_object, then takes off the
 * discount. The true value starts from the kind's cost, or the artifact's in its place, and adds
 * ego cost, abilities, pval bonuses and the plusses or charges of the class. ability_flag_value
 * prices only flags that the kind, artifact or ego does not already bring. Sums run in 64 bits and
 * are clamped on return, and their order matters because some late steps multiply the value so
 * far.
 */
#include "objects/object_value.h"

#include <cstdint>

#include "objects/activation_table.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"

namespace {

struct flag_price {
    object_flag flag;
    int32_t value;
};

// Word 1, each times p.
constexpr flag_price stat_like_prices[] = {
    {object_flag_named("STR"), 1500},     {object_flag_named("INT"), 1500},
    {object_flag_named("WIS"), 1500},     {object_flag_named("DEX"), 1500},
    {object_flag_named("CON"), 1500},     {object_flag_named("CHR"), 500},
    {object_flag_named("MAGIC_MASTERY"), 1000}, {object_flag_named("STEALTH"), 250},
    {object_flag_named("SEARCH"), 100},   {object_flag_named("INFRA"), 150},
    {object_flag_named("TUNNEL"), 175},
};

// Summed and counted; the sum times the count is added. Without KILL_DRAGON,
// SLAY_DRAGON counts instead.
constexpr flag_price weapon_power_prices[] = {
    {object_flag_named("CHAOTIC"), 5000},     {object_flag_named("VAMPIRIC"), 6500},
    {object_flag_named("SLAY_ANIMAL"), 1800}, {object_flag_named("SLAY_HUMAN"), 1800},
    {object_flag_named("SLAY_EVIL"), 2500},   {object_flag_named("SLAY_UNDEAD"), 1800},
    {object_flag_named("SLAY_DEMON"), 1800},  {object_flag_named("SLAY_ORC"), 1500},
    {object_flag_named("SLAY_TROLL"), 1800},  {object_flag_named("SLAY_GIANT"), 1800},
    {object_flag_named("VORPAL"), 3000},      {object_flag_named("IMPACT"), 2500},
    {object_flag_named("BRAND_POIS"), 3800},  {object_flag_named("BRAND_ACID"), 3800},
    {object_flag_named("BRAND_ELEC"), 3800},  {object_flag_named("BRAND_FIRE"), 2500},
    {object_flag_named("BRAND_COLD"), 2500},
};

// Added as they stand.
constexpr flag_price plain_prices[] = {
    {object_flag_named("DEC_MANA"), 10000},
    {object_flag_named("SUST_STR"), 850},   {object_flag_named("SUST_INT"), 850},
    {object_flag_named("SUST_WIS"), 850},   {object_flag_named("SUST_DEX"), 850},
    {object_flag_named("SUST_CON"), 850},   {object_flag_named("SUST_CHR"), 250},
    {object_flag_named("THROW"), 5000},     {object_flag_named("FREE_ACT"), 4500},
    {object_flag_named("HOLD_LIFE"), 8500},
    {object_flag_named("SH_FIRE"), 5000},   {object_flag_named("SH_ELEC"), 5000},
    {object_flag_named("SH_COLD"), 5000},   {object_flag_named("NO_TELE"), 2500},
    {object_flag_named("NO_MAGIC"), 2500},  {object_flag_named("WRAITH"), 250000},
    {object_flag_named("OLD_CURSE"), -15000}, {object_flag_named("FEATHER"), 1250},
    {object_flag_named("LITE"), 1250},      {object_flag_named("SEE_INVIS"), 2000},
    {object_flag_named("TELEPATHY"), 20000}, {object_flag_named("SLOW_DIGEST"), 750},
    {object_flag_named("REGEN"), 2500},     {object_flag_named("XTRA_MIGHT"), 2250},
    {object_flag_named("XTRA_SHOTS"), 10000}, {object_flag_named("IGNORE_ACID"), 100},
    {object_flag_named("IGNORE_ELEC"), 100}, {object_flag_named("IGNORE_FIRE"), 100},
    {object_flag_named("IGNORE_COLD"), 100}, {object_flag_named("ACTIVATE"), 100},
    {object_flag_named("DRAIN_EXP"), -12500}, {object_flag_named("AGGRAVATE"), -10000},
    {object_flag_named("BLESSED"), 750},    {object_flag_named("CURSED"), -5000},
    {object_flag_named("HEAVY_CURSE"), -12500}, {object_flag_named("PERMA_CURSE"), -15000},
};

// The count is a weight, not a number of flags: a price with count 2 raises the multiplier of the
// whole protection sum by two.
struct protection_price {
    object_flag flag;
    int32_t value;
    int count;
};

// Summed and counted with their weights; the sum times the count is added.
constexpr protection_price protection_prices[] = {
    {object_flag_named("IM_ACID"), 10000, 2},   {object_flag_named("IM_ELEC"), 10000, 2},
    {object_flag_named("IM_FIRE"), 10000, 2},   {object_flag_named("IM_COLD"), 10000, 2},
    {object_flag_named("REFLECT"), 5000, 2},
    {object_flag_named("RES_ACID"), 500, 1},    {object_flag_named("RES_ELEC"), 500, 1},
    {object_flag_named("RES_FIRE"), 500, 1},    {object_flag_named("RES_COLD"), 500, 1},
    {object_flag_named("RES_POIS"), 1000, 2},   {object_flag_named("RES_FEAR"), 1000, 2},
    {object_flag_named("RES_LITE"), 800, 2},    {object_flag_named("RES_DARK"), 800, 2},
    {object_flag_named("RES_BLIND"), 900, 2},   {object_flag_named("RES_CONF"), 900, 2},
    {object_flag_named("RES_SOUND"), 900, 2},   {object_flag_named("RES_SHARDS"), 900, 2},
    {object_flag_named("RES_NETHER"), 900, 2},  {object_flag_named("RES_NEXUS"), 900, 2},
    {object_flag_named("RES_CHAOS"), 1000, 2},  {object_flag_named("RES_DISEN"), 2000, 2},
};

// The pval bonus of the full value, for objects whose pval is a bonus.
struct pval_price {
    object_flag flag;
    int32_t value;
    bool squared;
};

constexpr pval_price pval_prices[] = {
    {object_flag_named("STR"), 200, true},     {object_flag_named("INT"), 200, true},
    {object_flag_named("WIS"), 200, true},     {object_flag_named("DEX"), 200, true},
    {object_flag_named("CON"), 200, true},     {object_flag_named("CHR"), 200, true},
    {object_flag_named("MAGIC_MASTERY"), 100, true}, {object_flag_named("STEALTH"), 100, true},
    {object_flag_named("SEARCH"), 100, true},  {object_flag_named("INFRA"), 50, false},
    {object_flag_named("TUNNEL"), 50, false},  {object_flag_named("BLOWS"), 5000, true},
    {object_flag_named("SPEED"), 15000, false},
};

// Multiplied prices can pass the 32-bit range, so an oversized sum stops at the limit instead of
// wrapping to the other sign.
int32_t clamp_value(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// For classes outside these ranges pval can mean charges or a race, and pricing it as a bonus
// would give nonsense.
bool pval_is_a_bonus(int tval) {
    return (tval >= 16 && tval <= 23) || (tval >= 30 && tval <= 40) || tval == 45;
}

// A race index with no entry counts as level 0, which makes the object priced by it worth 0.
int32_t level_of_race(int32_t race) {
    const race_info* r = race_entry(race);
    return r ? r->level : 0;
}

}  // namespace

// The p argument is the size of the bonus, passed as pval by true_value_of_object. The result can
// be negative, since curses and a negative p subtract.
int32_t ability_flag_value(const object_record* object, int32_t p) {
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    // Flags the kind has anyway are covered by its cost, so they are struck out before pricing.
    if (const kind_info* kind = kind_entry(object->kind)) {
        words[0] &= ~kind->flags1;
        words[1] &= ~kind->flags2;
        words[2] &= ~kind->flags3;
    }
    const artifact_info* artifact = artifact_entry(object->name1);
    const ego_info* ego = ego_entry(object->name2);
    // An artifact entry takes precedence: the ego's flags are struck out only when there is no
    // artifact.
    if (artifact) {
        words[0] &= ~artifact->flags1;
        words[1] &= ~artifact->flags2;
        words[2] &= ~artifact->flags3;
    } else if (ego) {
        words[0] &= ~ego->flags1;
        words[1] &= ~ego->flags2;
        words[2] &= ~ego->flags3;
    }

    // The flat 5000 goes to an object that is a random artifact and nothing else; a fixed artifact
    // or ego number rules it out.
    int64_t total = (object->random_name && !object->name1 && !object->name2) ? 5000 : 0;
    for (const flag_price& price : stat_like_prices)
        if (has_object_flag(words, price.flag)) total += int64_t{price.value} * p;
    // A bonus of 2 with SPEED adds 10000 + 2500 * 2 = 15000. A zero or negative p skips this step,
    // whereas the stat prices above go negative with it: STR at -2 takes off 3000.
    if (p > 0) {
        for (object_flag flag : {object_flag_named("SPEED"), object_flag_named("BLOWS")})
            if (has_object_flag(words, flag)) total += 10000 + int64_t{2500} * p;
    }

    // Multiplying by the count makes combined powers worth more than their sum: SLAY_EVIL and
    // SLAY_ORC give (2500 + 1500) * 2 = 8000.
    int64_t powers = 0;
    int power_count = 0;
    for (const flag_price& price : weapon_power_prices) {
        if (!has_object_flag(words, price.flag)) continue;
        powers += price.value;
        ++power_count;
    }
    // The stronger dragon flag shuts out the weaker one, so having both counts as one power.
    if (has_object_flag(words, object_flag_named("KILL_DRAGON"))) {
        powers += 2800;
        ++power_count;
    } else if (has_object_flag(words, object_flag_named("SLAY_DRAGON"))) {
        powers += 1800;
        ++power_count;
    }
    total += powers * power_count;

    for (const flag_price& price : plain_prices)
        if (has_object_flag(words, price.flag)) total += price.value;
    // Random teleportation is a small asset on an uncursed object but a heavy drawback on a cursed
    // one.
    if (has_object_flag(words, object_flag_named("TELEPORT"))) total += (object->ident & ident_cursed) ? -7500 : 250;

    // IM_FIRE with RES_FIRE gives 10500 with a weight of 2 + 1, so 31500 is added.
    int64_t protections = 0;
    int protection_count = 0;
    for (const protection_price& price : protection_prices) {
        if (!has_object_flag(words, price.flag)) continue;
        protections += price.value;
        protection_count += price.count;
    }
    total += protections * protection_count;

    // Looks at the object's own extra flags rather than the reduced words, so an activation that
    // comes only from the kind adds nothing here.
    if (object->random_name && (object->extra_flags[2] & object_flag_named("ACTIVATE").mask)) {
        if (const activation_row* row = find_activation_row(activation_of_object(object))) total += row->value;
    }
    return clamp_value(total);
}

// An aware kind shows its ordinary cost. Otherwise the class alone sets a flat guess, so the price
// does not tell one unknown kind from another; case 8 goes by the level of the race in pval
// instead.
int32_t base_value_of_unknown_object(const object_record* object) {
    const kind_info* kind = kind_entry(object->kind);
    if (kind && kind->aware) return kind->cost;
    switch (object->tval) {
    case 8: return level_of_race(object->pval) * 50;
    case 40: case 45: return 45;
    case 55: return 70;
    case 65: return 50;
    case 66: return 90;
    case 70: case 75: return 20;
    case 80: return 5;
    default: return 0;
    }
}

// A missing or zero-cost kind, artifact or ego makes the object worthless at once, whatever
// bonuses it has.
int32_t true_value_of_object(const object_record* object) {
    const kind_info* kind = kind_entry(object->kind);
    if (!kind || kind->cost == 0) return 0;
    int64_t value = kind->cost;

    if (object->name1) {
        const artifact_info* artifact = artifact_entry(object->name1);
        if (!artifact || artifact->cost == 0) return 0;
        // The artifact's cost replaces the kind's, and returning here leaves out the pval, plus
        // and dice pricing below.
        return clamp_value(int64_t{artifact->cost} + ability_flag_value(object, object->pval));
    }
    if (object->name2) {
        const ego_info* ego = ego_entry(object->name2);
        if (!ego || ego->cost == 0) return 0;
        value += int64_t{ego->cost} + ability_flag_value(object, object->pval);
    } else if (object->extra_flags[0] || object->extra_flags[1] || object->extra_flags[2]) {
        value += ability_flag_value(object, object->pval);
    }

    const int64_t p = object->pval;
    if (pval_is_a_bonus(object->tval)) {
        if (p < 0) return 0;
        // Here the kind's and ego's flags count too, unlike in ability_flag_value. A pval of 3
        // adds 200 * 9 = 1800 for STR and 15000 * 3 = 45000 for SPEED.
        if (p > 0) {
            uint32_t words[3];
            collect_object_flags(object, &words[0], &words[1], &words[2]);
            for (const pval_price& price : pval_prices)
                if (has_object_flag(words, price.flag)) value += price.value * (price.squared ? p * p : p);
        }
    }

    const int to_hit_and_damage = object->to_h + object->to_d;
    const int all_bonuses = to_hit_and_damage + object->to_a;
    switch (object->tval) {
    case 8:
        // Assigns rather than adds, so the kind's cost is dropped and only the race's level sets
        // the price.
        value = int64_t{level_of_race(object->pval)} * 50;
        break;
    case 16: case 17: case 18:
        // Only the sum of the two plusses decides: +3 and -2 still pass and add 5.
        if (to_hit_and_damage < 0) return 0;
        value += int64_t{to_hit_and_damage} * 5;
        // Extra dice count only with unchanged sides: 3 dice of 4 sides on a kind with 1 die add 2
        // * 4 * 5 = 40.
        if (object->dice > kind->dice && object->sides == kind->sides)
            value += int64_t{object->dice - kind->dice} * object->sides * 5;
        break;
    case 19: case 20: case 21: case 22: case 23:
        if (to_hit_and_damage < 0) return 0;
        value += int64_t{all_bonuses} * 100;
        // This class gets its plusses priced but not the dice multipliers below.
        if (object->tval == 19) break;
        // These multiply everything gathered so far, so they must follow the additions. Two dice
        // above the kind's triple the value, and one more side then doubles that, six times in
        // all.
        if (object->dice > kind->dice) value *= object->dice - kind->dice + 1;
        if (object->sides > kind->sides) value *= object->sides - kind->sides + 1;
        break;
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38:
        // Only a negative to_a makes these worthless; a negative to_h or to_d just lowers the sum.
        if (object->to_a < 0) return 0;
        value += int64_t{all_bonuses} * 100;
        break;
    case 40: case 45:
        // Stricter than for the classes above: one negative bonus is enough, even if the others
        // outweigh it.
        if (object->to_a < 0 || object->to_h < 0 || object->to_d < 0) return 0;
        value += int64_t{all_bonuses} * 100;
        break;
    // Charges equal to the kind's own pval add half the value: at 400, with 10 charges on a kind
    // pval of 10, the result is 600. Multiplying first keeps the division from losing the fraction
    // early.
    case 55:
        // A kind without charges of its own adds nothing for them.
        if (kind->pval > 0) value += value * p / (2 * kind->pval);
        break;
    case 65:
        // A wand's pval covers the whole stack, so it is shared among the items to price one: at
        // 200, with 30 charges on 3 wands and a kind pval of 10, this adds 100.
        if (kind->pval > 0 && object->number > 0) value += value * p / object->number / (2 * kind->pval);
        break;
    default:
        break;
    }
    return clamp_value(value);
}

int32_t known_value_of_object(const object_record* object) {
    const bool bad = (object->ident & (ident_broken | ident_cursed)) != 0;
    int64_t value;
    if (object_is_known(object)) {
        value = bad ? 0 : true_value_of_object(object);
    } else {
        // An unidentified bad object drops to 0 only once sensed; before that it gets the ordinary
        // guess, so the price does not betray the curse.
        value = (bad && (object->ident & ident_sensed)) ? 0 : base_value_of_unknown_object(object);
    }
    // The amount taken off is rounded down: 25 percent of 130 is 32, leaving 98.
    if (object->discount) value -= value * object->discount / 100;
    return clamp_value(value);
}
