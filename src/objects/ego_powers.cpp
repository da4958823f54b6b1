/*
 * Gives objects random extra abilities drawn from fixed lists of flags. Most of the public
 * functions only name one or two lists and leave the work to add_one_missing, which draws evenly
 * among the flags the object lacks. add_armour_resists works differently: it draws by weight, may
 * repeat and may hit a flag already present.
 */
#include "objects/ego_powers.h"

#include <initializer_list>
#include <span>

#include "foundation/random.h"
#include "objects/object_flags.h"

namespace {

// Entries can be added to the lists used only through add_one_missing without other changes, as it
// counts them itself.
constexpr object_flag extra_powers[] = {
    object_flag_named("FEATHER"),  object_flag_named("LITE"),      object_flag_named("SEE_INVIS"),
    object_flag_named("SLOW_DIGEST"), object_flag_named("REGEN"), object_flag_named("FREE_ACT"),
    object_flag_named("HOLD_LIFE"),
};

// add_armour_resists draws an index below 4 from this list, so its length must stay in step with
// that number.
constexpr object_flag base_resists[] = {
    object_flag_named("RES_ACID"), object_flag_named("RES_ELEC"), object_flag_named("RES_FIRE"),
    object_flag_named("RES_COLD"),
};

constexpr object_flag high_resists[] = {
    object_flag_named("RES_POIS"),   object_flag_named("RES_FEAR"),   object_flag_named("RES_LITE"),
    object_flag_named("RES_DARK"),   object_flag_named("RES_BLIND"),  object_flag_named("RES_CONF"),
    object_flag_named("RES_SOUND"),  object_flag_named("RES_SHARDS"), object_flag_named("RES_NETHER"),
    object_flag_named("RES_NEXUS"),  object_flag_named("RES_CHAOS"),  object_flag_named("RES_DISEN"),
};

constexpr object_flag poison_or_base_resists[] = {
    object_flag_named("RES_POIS"), object_flag_named("RES_ACID"), object_flag_named("RES_ELEC"),
    object_flag_named("RES_FIRE"), object_flag_named("RES_COLD"),
};

constexpr object_flag rare_resists[] = {
    object_flag_named("RES_LITE"),   object_flag_named("RES_DARK"),   object_flag_named("RES_SOUND"),
    object_flag_named("RES_SHARDS"), object_flag_named("RES_NETHER"), object_flag_named("RES_NEXUS"),
    object_flag_named("RES_CHAOS"),  object_flag_named("RES_DISEN"),
};

constexpr object_flag stats[] = {
    object_flag_named("STR"), object_flag_named("INT"), object_flag_named("WIS"),
    object_flag_named("DEX"), object_flag_named("CON"), object_flag_named("CHR"),
};

constexpr object_flag brands[] = {
    object_flag_named("BRAND_ACID"), object_flag_named("BRAND_ELEC"), object_flag_named("BRAND_FIRE"),
    object_flag_named("BRAND_COLD"), object_flag_named("BRAND_POIS"),
};

constexpr object_flag slays[] = {
    object_flag_named("SLAY_ANIMAL"), object_flag_named("SLAY_EVIL"),  object_flag_named("SLAY_UNDEAD"),
    object_flag_named("SLAY_DEMON"),  object_flag_named("SLAY_ORC"),   object_flag_named("SLAY_TROLL"),
    object_flag_named("SLAY_GIANT"),  object_flag_named("SLAY_DRAGON"), object_flag_named("SLAY_HUMAN"),
};

// The 7 in add_armour_resists is the length of this list and must change with it.
constexpr object_flag armour_rare_resists[] = {
    object_flag_named("RES_POIS"),  object_flag_named("RES_DARK"),  object_flag_named("RES_BLIND"),
    object_flag_named("RES_CONF"),  object_flag_named("RES_SOUND"), object_flag_named("RES_NETHER"),
    object_flag_named("RES_FEAR"),
};

// Adds one flag of the lists that the object lacks, each equally likely, so
// a draw never lands on a power it already has and never has to be repeated.
void add_one_missing(object_record* object, std::initializer_list<std::span<const object_flag>> lists) {
    // The flags are gathered once and used by both passes. They must not change in between, or the
    // count and the walk would disagree.
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    int missing = 0;
    for (const auto& list : lists)
        for (const object_flag& flag : list)
            if (!has_object_flag(words, flag)) ++missing;
    // With nothing left to add the object stays as it is, and random_below is not asked for a draw
    // from an empty range.
    if (missing == 0) return;
    // Numbers the missing flags from 0 in list order; the second pass counts down to the chosen
    // one. If only RES_ELEC and RES_COLD are missing from the base list, 0 picks the first and 1
    // the second.
    int pick = static_cast<int>(random_below(missing));
    for (const auto& list : lists) {
        for (const object_flag& flag : list) {
            if (has_object_flag(words, flag)) continue;
            if (pick-- == 0) {
                add_object_flag(object, flag);
                return;
            }
        }
    }
}

}  // namespace

void add_extra_power(object_record* object) { add_one_missing(object, {extra_powers}); }
void add_high_resist(object_record* object) { add_one_missing(object, {high_resists}); }
void add_poison_or_base_resist(object_record* object) { add_one_missing(object, {poison_or_base_resists}); }
void add_rare_resist(object_record* object) { add_one_missing(object, {rare_resists}); }
// The two lists are drawn from as one, so an object with none of the 16 resistances gets each with
// a chance of 1 in 16. They share no flag; a shared one would be counted twice and come up twice
// as often.
void add_mixed_resist(object_record* object) { add_one_missing(object, {base_resists, high_resists}); }
void add_stat_plus(object_record* object) { add_one_missing(object, {stats}); }
void add_random_brand(object_record* object) { add_one_missing(object, {brands}); }
void add_random_slay(object_record* object) { add_one_missing(object, {slays}); }

void add_armour_resists(object_record* object) {
    do {
        // Each round gives a rarer resistance 3 times in 4, poison by this branch 1 in 28, and one
        // of the four elements 6 in 28. What the object already has is not looked at, so a round
        // may add nothing new. Another round follows half the time, which makes two rounds on
        // average.
        if (random_below(4) < 3) {
            add_object_flag(object, armour_rare_resists[random_below(7)]);
        } else if (one_in(7)) {
            add_object_flag(object, object_flag_named("RES_POIS"));
        } else {
            add_object_flag(object, base_resists[random_below(4)]);
        }
    } while (random_below(2) == 0);
}
