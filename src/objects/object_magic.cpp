/*
 * Turns a freshly made object into its finished form by drawing how good or bad it is and then its
 * bonuses, ego type, artifact status or contents. add_magic_to_object is the way in: it settles a
 * power from -3 to 2, gives fixed artifacts the first chance, then hands the object to the
 * enchanter of its tval. Those enchanters mostly store an ego number in name2; finish_ego_item
 * applies that ego's own record afterwards, so anything it reads, such as flags or to_d, must be
 * set before it. A random artifact can take the place of the ego on the way. The results hang on
 * the shared random stream, so adding or moving a draw changes every later result.
 */
#include "objects/object_magic.h"

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "objects/activations.h"
#include "objects/ego_powers.h"
#include "objects/fixed_artifacts.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/random_artifacts.h"
#include "world/level_state.h"

namespace {

// The object level stops here: deeper levels make nothing better.
constexpr int deepest_magic_level = 39;
// Draws of an ego or a race that must meet a further condition give up after
// this many and leave the object plain, so that data lacking a candidate
// cannot hang the game.
constexpr int redraw_limit = 1000;
// Ego and artifact numbers are kept in a byte.
constexpr int byte_index_limit = 256;

// Pack slots that ego types are worn in (23 stands for ammunition, 36 for
// diggers).
constexpr int ammo_slot = 23, weapon_slot = 24, shield_slot = 25, launcher_slot = 26, body_slot = 31,
              cloak_slot = 32, head_slot = 33, gloves_slot = 34, boots_slot = 35, digger_slot = 36;

// Ego types the maker names.
constexpr uint8_t ego_poison_proof_body = 7, ego_starwoven = 9, ego_poison_proof_shield = 14,
                  ego_crown_first = 17, ego_crown_last = 20, ego_cursed_crown = 21, ego_helm_first = 22,
                  ego_watchful = 25, ego_heavy_helm = 26, ego_steadfast_boots = 45, ego_digger = 52,
                  ego_rock_breaker = 53, ego_valour = 54, ego_guardian = 55, ego_holy = 57,
                  ego_many_blows = 58, ego_fang = 59, ego_blade_dance = 65, ego_prayer = 66,
                  ego_demon_bane = 74, ego_veteran = 82, ego_loathsome = 83, ego_blood_drinker = 84;

constexpr int sword_tval = 23, hafted_tval = 21, soft_armour_tval = 36, amulet_tval = 40, ring_tval = 45;

// The helms' own activation: detecting monsters.
constexpr uint8_t detect_monsters_activation = 92;

// Both add_magic_to_object and roll_magic_bonus apply this, so a level that has been capped once
// passes through the second time unchanged.
int capped_level(int level) { return level > deepest_magic_level ? deepest_magic_level : level; }

// A plain cast without a range check: a value too large for T is not held at the limit, so callers
// must keep their sums small enough.
template <class T>
T narrowed(int value) {
    return static_cast<T>(value);
}

// Dice grow one at a time while a draw of dice x sides x 10 comes up 0,
// ending at 9 dice at most. Weapons without dice stay as they are.
void grow_dice(object_record* object) {
    constexpr int most_dice = 9;
    // The odds are worked out afresh for each die. A 2d5 weapon gains its third die one time in
    // 100, and the fourth then one time in 150.
    if (object->dice != 0 && object->sides != 0) {
        while (object->dice < most_dice && random_below(object->dice * object->sides * 10) == 0) ++object->dice;
    }
    // Also cuts back dice that were above 9 on entry, whether from the kind or from an earlier
    // add_dice_while_lucky.
    if (object->dice > most_dice) object->dice = most_dice;
}

// One more die when a draw of dice / 2 + bound comes up 0.
void maybe_add_die(object_record* object, int bound) {
    // With bound 1 a weapon of one die gains the second for certain, since 1 / 2 + 1 is 1; with
    // three dice the chance is one in 2. A bound of 2 makes the single die's chance one in 2.
    if (object->dice < 255 && random_below(object->dice / 2 + bound) == 0) ++object->dice;
}

// One more die, then more while a draw of dice / 2 + 1 comes up 0.
void add_dice_while_lucky(object_record* object) {
    // The first die is certain. Starting from one die, the third and fourth then each come one
    // time in 2, the fifth and sixth one time in 3.
    if (object->dice < 255) ++object->dice;
    while (object->dice < 255 && random_below(object->dice / 2 + 1) == 0) ++object->dice;
}

// choose_ego_type drawn again until accept keeps the result; 0 when nothing
// qualifies or the draws run out.
template <class Accept>
uint8_t choose_ego_until(int slot, bool good, int level, Accept accept) {
    // Drawing again instead of weighing only the accepted types keeps their relative rarities as
    // choose_ego_type set them.
    for (int tries = 0; tries < redraw_limit; ++tries) {
        const uint8_t ego = choose_ego_type(slot, good, level);
        // A 0 means that no type fits the slot, level and quality, which further draws cannot
        // change, so it ends the loop at once. The accept test is therefore not asked about 0.
        if (ego == 0 || accept(ego)) return ego;
    }
    return 0;
}

// The test accepts whatever comes, so this is a single draw; 0 still means that no type fits.
uint8_t any_ego(int slot, bool good, int level) {
    return choose_ego_until(slot, good, level, [](uint8_t) { return true; });
}

// Gives the object the flag one time in chance.
void add_flag_one_in(object_record* object, int chance, object_flag flag) {
    if (one_in(chance)) add_object_flag(object, flag);
}

// One time in chance the object becomes a random artifact instead of an ego
// item; true when it did.
bool made_random_artifact(object_record* object, int chance) {
    // Callers ask this before they choose an ego and leave on true, so the artifact does not get
    // an ego number on top.
    if (!one_in(chance)) return false;
    create_artifact(object, false);
    return true;
}

// Runs as soon as name2 is chosen and before finish_ego_item, which adds the ego's own pval bonus
// to the pval set here and looks for the BLOWS flag that ego_valour may have gained. A name2 of 0
// changes nothing.
void add_weapon_ego_extras(object_record* object, int level) {
    switch (object->name2) {
    case ego_valour:
        add_flag_one_in(object, 4, object_flag_named("BLOWS"));
        break;
    case ego_guardian:
        add_flag_one_in(object, 3, object_flag_named("RES_POIS"));
        add_flag_one_in(object, 3, object_flag_named("WARNING"));
        break;
    case ego_holy:
        add_flag_one_in(object, 3, object_flag_named("RES_FEAR"));
        break;
    case ego_fang:
        add_dice_while_lucky(object);
        add_flag_one_in(object, 5, object_flag_named("BRAND_POIS"));
        break;
    case ego_blade_dance:
        object->pval = roll_magic_bonus(5, level) + 1;
        break;
    case ego_prayer:
        object->pval = roll_magic_bonus(3, level);
        add_flag_one_in(object, 3, object_flag_named("BLOWS"));
        break;
    case ego_demon_bane:
        add_flag_one_in(object, 3, object_flag_named("RES_POIS"));
        break;
    case ego_veteran:
        add_flag_one_in(object, 3, object_flag_named("HOLD_LIFE"));
        add_flag_one_in(object, 3, object_flag_named("DEX"));
        add_flag_one_in(object, 5, object_flag_named("RES_FEAR"));
        break;
    default:
        break;
    }
}

// Artifact first, then the ego, its extras, its extra die and last the dice growth. The growth
// comes at the end because it also brings the dice down to 9, and it runs even when no ego was
// found.
void make_good_weapon(object_record* object, int level) {
    if (made_random_artifact(object, 40)) return;
    const int tval = object->tval;
    // The weapon slot is shared by several tvals, so types bound to one of them are drawn again:
    // ego_blade_dance needs a sword and ego_prayer a hafted weapon.
    object->name2 = choose_ego_until(weapon_slot, true, level, [tval](uint8_t ego) {
        return !(ego == ego_blade_dance && tval != sword_tval) && !(ego == ego_prayer && tval != hafted_tval);
    });
    add_weapon_ego_extras(object, level);
    switch (object->name2) {
    case ego_valour: case ego_holy: case ego_blade_dance: case ego_veteran:
        maybe_add_die(object, 1);
        break;
    default:
        break;
    }
    grow_dice(object);
}

void make_bad_weapon(object_record* object, int level, int power) {
    // The chance of an ego is level in 40: none at level 0, half at level 20, 39 in 40 at the cap.
    // A power of -3 skips the draw. Without an ego the weapon keeps just the penalties it already
    // has.
    if (!(static_cast<int>(random_below(40)) < level || power < -2)) return;
    const int tval = object->tval;
    object->name2 = choose_ego_until(weapon_slot, false, level,
                                     [tval](uint8_t ego) { return !(ego == ego_blood_drinker && tval != sword_tval); });
    if (object->name2 == ego_loathsome) {
        add_flag_one_in(object, 6, object_flag_named("OLD_CURSE"));
        maybe_add_die(object, 1);
        grow_dice(object);
    } else if (object->name2 == ego_blood_drinker) {
        // No grow_dice follows on this branch, so the limit of 9 dice does not apply here.
        add_dice_while_lucky(object);
        add_flag_one_in(object, 4, object_flag_named("BRAND_POIS"));
        add_flag_one_in(object, 4, object_flag_named("RES_NETHER"));
        add_flag_one_in(object, 3, object_flag_named("NO_MAGIC"));
        add_flag_one_in(object, 6, object_flag_named("NO_TELE"));
        add_flag_one_in(object, 6, object_flag_named("OLD_CURSE"));
    }
}

void make_good_digger(object_record* object, int level) {
    if (made_random_artifact(object, 40)) return;
    object->name2 = any_ego(digger_slot, true, level);
    // A digger that gets this far leaves with an ego even when the table offers none for its slot
    // and level.
    if (object->name2 == 0) object->name2 = ego_digger;
    if (object->name2 == ego_digger) {
        maybe_add_die(object, 2);
    } else if (object->name2 == ego_rock_breaker) {
        add_dice_while_lucky(object);
        add_flag_one_in(object, 5, object_flag_named("IMPACT"));
    }
}

// A good ego of the slot, or one time in 20 a random artifact.
void make_good_armour(object_record* object, int slot, int level) {
    if (made_random_artifact(object, 20)) return;
    object->name2 = any_ego(slot, true, level);
}

// The helms' and crowns' own activation and telepathy, each 1 in chance.
void add_watchful_extras(object_record* object, int chance) {
    if (one_in(chance)) {
        add_object_flag(object, object_flag_named("ACTIVATE"));
        object->xtra2 = detect_monsters_activation;
    }
    add_flag_one_in(object, chance, object_flag_named("TELEPATHY"));
}

// Helms and crowns draw from the same head slot, so the ego number tells them apart; this function
// and make_good_crown each keep their own part of the range.
void make_good_helm(object_record* object, int level) {
    if (made_random_artifact(object, 20)) return;
    const bool heavy = object->sval == 5 || object->sval == 6;
    // Accepts 22 to 25 for any helm and 26 only for the two heavy svals. Lower numbers belong to
    // crowns and are drawn again.
    object->name2 = choose_ego_until(head_slot, true, level, [heavy](uint8_t ego) {
        return ego >= ego_helm_first && (ego < ego_heavy_helm || (ego == ego_heavy_helm && heavy));
    });
    // These 15 points come on top of what enchant_armour has already added and of the ego's own
    // to_a bonus, which follows in finish_ego_item.
    if (object->name2 == ego_heavy_helm) object->to_a = narrowed<int16_t>(object->to_a + 15);
    if (object->name2 == ego_watchful) add_watchful_extras(object, 7);
}

void make_good_crown(object_record* object, int level) {
    if (made_random_artifact(object, 20)) return;
    // Accepts 17 to 20 and the watchful type 25, which helms can have too. The cursed crown, 21,
    // lies just outside the range.
    object->name2 = choose_ego_until(head_slot, true, level, [](uint8_t ego) {
        return (ego >= ego_crown_first && ego <= ego_crown_last) || ego == ego_watchful;
    });
    if (object->name2 == ego_watchful) add_watchful_extras(object, 3);
}

void make_good_body_armour(object_record* object, int level) {
    if (made_random_artifact(object, 20)) return;
    // One time in 10 this kind takes its ego directly, bypassing the slot, level and rarity tests
    // of choose_ego_type.
    if (object->tval == soft_armour_tval && object->sval == 2 && random_below(100) < 10) {
        object->name2 = ego_starwoven;
        return;
    }
    object->name2 = any_ego(body_slot, true, level);
    if (object->name2 == ego_poison_proof_body) add_flag_one_in(object, 4, object_flag_named("RES_POIS"));
}

// The armours whose kind brings resistances of its own, and which are
// enchanted even at power 0.
bool special_armour(const object_record* object) {
    const int t = object->tval, s = object->sval;
    return (t == 30 && s == 4) || (t == 31 && s == 3) || (t == 32 && s == 7) || (t == 34 && s == 6) ||
           (t == 37 && s == 35);
}

// The cloak of sval 2 is included because enchant_armour is where its pval of 1 to 4 is drawn;
// skipped at power 0, it would keep the pval it came with.
bool enchanted_at_power_zero(const object_record* object) {
    return special_armour(object) || (object->tval == 35 && object->sval == 2);
}

const char* race_name(const race_info& race) { return info_string(race_info_names, race.name); }

// The flag positions are looked up by name while compiling. The bit is then used on a fixed word
// of the race record, which is right only as long as the name stays in that word.
constexpr flag_position unique_at = find_flag_name(monster_flag_names, "UNIQUE");
constexpr flag_position drop_corpse_at = find_flag_name(monster_flag_names, "DROP_CORPSE");
constexpr flag_position drop_skeleton_at = find_flag_name(monster_flag_names, "DROP_SKELETON");
// Ties the rows to the fields read below, flags1 in race_unique and flags9 in make_corpse. If a
// flag moves to another word the build stops, instead of a wrong bit being tested.
static_assert(unique_at.row == 0 && drop_corpse_at.row == 5 && drop_skeleton_at.row == 5,
              "UNIQUE is in race word 1, the drops in race word 9");

bool race_unique(const race_info& race) { return (race.flags1 >> unique_at.bit) & 1; }

// A race 1.. drawn until keep accepts it; 0 when the table has none or the
// draws run out.
template <class Keep>
int draw_race_until(Keep keep) {
    // Entry 0 is not a race, so at least two entries are needed; with fewer, the draw below would
    // have an empty range. Callers leave the object as it was when they get 0.
    if (!race_info_array || race_info_count < 2) return 0;
    for (int tries = 0; tries < redraw_limit; ++tries) {
        const int r = 1 + static_cast<int>(random_below(race_info_count - 1));
        if (keep(race_info_array[r])) return r;
    }
    return 0;
}

// Races deeper than object_making_level get rarer with the difference: level 30 at a making level
// of 20 passes one time in 10. Uniques and races of rarity 0 are turned down.
void make_figure(object_record* object) {
    const int race = draw_race_until([](const race_info& r) {
        if (r.level > object_making_level && random_below(r.level - object_making_level) != 0) return false;
        return r.rarity != 0 && !race_unique(r);
    });
    if (race == 0) return;
    object->pval = race;
    if (one_in(6)) object->ident |= ident_cursed;
    if (cheat_peek)
        show_message_fmt("%sの人形, %s", race_name(race_info_array[race]),
                         (object->ident & ident_cursed) ? " {cursed}" : "");
}

// Unlike make_figure, this looks at neither depth nor uniqueness, so a statue can show a unique or
// a race from far below.
void make_statue(object_record* object) {
    const int race = draw_race_until([](const race_info& r) { return r.rarity != 0; });
    if (race == 0) return;
    object->pval = race;
    if (cheat_peek) show_message_fmt("%sの像", race_name(race_info_array[race]));
}

// A skeleton (sval 0) or a corpse (sval 1) of a race that leaves one; races
// deeper than the dungeon level are the rarer the deeper they are.
void make_corpse(object_record* object) {
    if (object->sval > 1) return;
    // The sval picks which of the two drop flags the race must have; both are in flags9, so a
    // single bit number is enough for the test.
    const int bit = object->sval == 0 ? drop_skeleton_at.bit : drop_corpse_at.bit;
    int depth_above = 0;
    const int race = draw_race_until([bit, &depth_above](const race_info& r) {
        if (r.rarity == 0 || !((r.flags9 >> bit) & 1) || race_unique(r)) return false;
        // Kept outside the lambda so that the value of the accepted race, the last one tested, is
        // there for the message. A race 5 levels deeper than the current depth passes one time in
        // 5.
        depth_above = r.level > current_depth ? r.level - current_depth : 0;
        return random_below(depth_above) == 0;
    });
    if (race == 0) return;
    object->pval = race;
    if (cheat_peek) show_message_fmt("%sの死体, 深さ +%d", race_name(race_info_array[race]), depth_above - 1);
}

// Charges of a wand or staff: half the kind's up to all of it, and more.
void charge_device(object_record* object) {
    const kind_info* kind = kind_entry(object->kind);
    const int base = kind ? kind->pval : 0;
    // A kind with 10 charges gives 5 + 1 + 0..4, that is 6 to 10; one with 11 gives 6 to 11.
    object->pval = base / 2 + 1 + static_cast<int>(random_below((base + 1) / 2));
}

// Adds a bonus drawn up to an ego's maximum m: taken away on a cursed or
// worthless object (m read as 0..255), and away as well for a maximum that
// reads as a negative byte.
void add_ego_bonus(int16_t* value, int8_t maximum, bool bad) {
    const int m = static_cast<uint8_t>(maximum);
    // A maximum of 0 leaves the value alone and uses up no random number.
    if (m == 0) return;
    int change;
    if (bad) {
        change = -(1 + static_cast<int>(random_below(m)));
    } else if (m > 127) {
        // A stored -5 reads as 251, and 256 - 251 gives back 5, so the change is -1 to -5.
        change = -(1 + static_cast<int>(random_below(256 - m)));
    } else {
        change = 1 + static_cast<int>(random_below(m));
    }
    *value = narrowed<int16_t>(*value + change);
}

// Each XTRA bit of flags4 is a request for one random property rather than a property itself. The
// tests are independent, so an ego with several bits gets one draw for each.
void apply_ego_flags(object_record* object, const ego_info& ego) {
    const uint32_t word4 = ego.flags4;
    auto has = [word4](object_flag flag) { return (word4 & flag.mask) != 0; };
    // The draws below use the literal sizes 6 for this table and 4 for the next, so a row added or
    // removed needs the matching number changed.
    constexpr object_flag sustains[] = {
        object_flag_named("SUST_STR"), object_flag_named("SUST_INT"), object_flag_named("SUST_WIS"),
        object_flag_named("SUST_DEX"), object_flag_named("SUST_CON"), object_flag_named("SUST_CHR"),
    };
    constexpr object_flag elements[] = {
        object_flag_named("RES_ACID"), object_flag_named("RES_ELEC"), object_flag_named("RES_COLD"),
        object_flag_named("RES_FIRE"),
    };
    // The bias is a global shared with the random artifact code. It is cleared so that a value
    // left by an earlier object cannot carry over into this one.
    artifact_bias = 0;
    if (has(object_flag_named("ONE_SUSTAIN"))) add_object_flag(object, sustains[random_below(6)]);
    if (has(object_flag_named("XTRA_POWER"))) add_extra_power(object);
    if (has(object_flag_named("XTRA_H_RES"))) add_high_resist(object);
    if (has(object_flag_named("XTRA_E_RES"))) add_object_flag(object, elements[random_below(4)]);
    if (has(object_flag_named("XTRA_D_RES"))) add_poison_or_base_resist(object);
    if (has(object_flag_named("XTRA_L_RES"))) add_rare_resist(object);
    if (has(object_flag_named("XTRA_RES"))) add_mixed_resist(object);
    if (has(object_flag_named("XTRA_PLUS"))) add_stat_plus(object);
    if (has(object_flag_named("XTRA_BRAND"))) add_random_brand(object);
    if (has(object_flag_named("XTRA_SLAY"))) add_random_slay(object);
    if (has(object_flag_named("XTRA_ACT"))) {
        give_random_activation(object);
        // The activation is cleared of its influence here, so that no bias from it remains for
        // what is drawn afterwards.
        artifact_bias = 0;
    }
}

// The curse and broken marks come first, because they decide the sign of the bonuses. The cases by
// ego number come after the bonuses, since they replace or turn round what those produced.
void finish_ego_item(object_record* object, const ego_info& ego, int level) {
    if (ego.cost == 0) object->ident |= ident_broken;
    if (ego.flags3 & object_flag_named("CURSED").mask) object->ident |= ident_cursed;
    apply_ego_flags(object, ego);

    // Marks set earlier count too: a weapon cursed by its negative to_h and to_d loses by the
    // ego's maxima even if the ego itself carries no curse.
    const bool bad = (object->ident & (ident_cursed | ident_broken)) != 0;
    add_ego_bonus(&object->to_h, ego.max_to_h, bad);
    add_ego_bonus(&object->to_d, ego.max_to_d, bad);
    add_ego_bonus(&object->to_a, ego.max_to_a, bad);
    const int m = static_cast<uint8_t>(ego.max_pval);
    // Adds to the pval already there, so a digger or an ego_blade_dance weapon keeps its earlier
    // value as the base.
    if (m != 0) object->pval += bad ? -(1 + static_cast<int>(random_below(m))) : 1 + static_cast<int>(random_below(m));

    switch (object->name2) {
    case ego_valour:
        // BLOWS is the flag that add_weapon_ego_extras grants one time in 4. The pval is then set
        // outright to 1, or to 2 one time in 3 for light dice: 2d5 gives 2 x 6 = 12 and qualifies,
        // 3d5 gives 18 and does not.
        if (object->extra_flags[0] & object_flag_named("BLOWS").mask) {
            object->pval = 1;
            if (one_in(3) && object->dice * (object->sides + 1) < 15) object->pval = 2;
        }
        break;
    case ego_many_blows: {
        // Replaces the pval from the bonus step. At level 39 a maximum of 6 gives 234 / 100 + 1 =
        // 3, so the result is 1 to 3; below a product of 100 it is exactly 1.
        object->pval = 1 + static_cast<int>(random_below(level * ego.max_pval / 100 + 1));
        if (object->pval > 3) object->pval = 3;
        break;
    }
    case ego_blood_drinker:
        // Turns the damage penalty gathered so far into a bonus: -12 becomes 12. It has to come
        // after add_ego_bonus, whose deduction on a cursed object thereby counts in the wielder's
        // favour.
        object->to_d = narrowed<int16_t>(-object->to_d);
        break;
    default:
        break;
    }

    // With the level capped at 39, level / 20 is 0 or 1, so the chance is one in 10 below level 20
    // and one in 9 from there on.
    if (!(object->ident & (ident_cursed | ident_broken)) && one_in(10 - level / 20)) add_random_ego_ability(object);
    announce_created_object(object);
}

}  // namespace

// Draws a bonus from 0 to maximum that grows with the level: the centre is maximum x level / 40
// and the spread about a quarter of the maximum.
int roll_magic_bonus(int maximum, int level) {
    level = capped_level(level);
    // The remainder of the division becomes a chance of one more, so the average stays exact. For
    // maximum 5 at level 20 the product is 100: the centre is 2, and half the time 3.
    const int product = maximum * level;
    int bonus = product / 40;
    if (static_cast<int>(random_below(40)) < product % 40) ++bonus;
    // The same rounding by chance: a maximum of 5 gives a spread of 1, and 2 one time in 4. A
    // maximum of 3 gives 1 three times in 4 and otherwise 0.
    int spread = maximum / 4;
    if (static_cast<int>(random_below(4)) < maximum % 4) ++spread;
    // With a spread of 0 the centre is taken as it is and no normal draw is made. The normal draw
    // can go past either end, hence the two limits after it.
    int value = spread >= 1 ? random_normal(bonus, spread) : bonus;
    if (value < 0) value = 0;
    if (value > maximum) value = maximum;
    return value;
}

// A weighted draw in two passes over the table, the first for the total and the second to find the
// entry. It returns 0 when nothing fits.
uint8_t choose_ego_type(int slot, bool good, int level) {
    if (!ego_info_array) return 0;
    // The result is returned as a byte, so entries from 256 on cannot be chosen.
    const int limit = ego_info_count < byte_index_limit ? ego_info_count : byte_index_limit;
    auto weight = [slot, good, level](const ego_info& e) {
        // An ego counts as good when its rating is not 0, so a request for a bad one sees only
        // those rated 0. The test for rarity 0 also guards the division below.
        if (e.slot != slot || e.level > level || (e.rating != 0) != good || e.rarity == 0) return 0;
        return 240 / e.rarity;
    };
    int32_t total = 0;
    for (int i = 1; i < limit; ++i) total += weight(ego_info_array[i]);
    if (total <= 0) return 0;
    // Rarities 1 and 3 weigh 240 and 80, a total of 320. A v of 1 to 240 takes the first entry,
    // and 241 to 320 is left above 0 by it and takes the second.
    int32_t v = static_cast<int32_t>(random_below(total)) + 1;
    for (int i = 1; i < limit; ++i) {
        const int w = weight(ego_info_array[i]);
        if (w == 0) continue;
        v -= w;
        if (v <= 0) return static_cast<uint8_t>(i);
    }
    return 0;
}

// The first pair of bonuses is 1 to 10 and the second 0 to 5; the second counts only from power 2
// or -2 on. All four are drawn whatever the power, and the ego is chosen after they have been
// applied.
void enchant_weapon_or_ammo(object_record* object, int level, int power) {
    const int h1 = roll_magic_bonus(5, level) + static_cast<int>(random_below(5)) + 1;
    const int d1 = roll_magic_bonus(5, level) + static_cast<int>(random_below(5)) + 1;
    const int h2 = roll_magic_bonus(5, level);
    const int d2 = roll_magic_bonus(5, level);
    if (power > 0) {
        object->to_h = narrowed<int16_t>(object->to_h + h1 + (power > 1 ? h2 : 0));
        object->to_d = narrowed<int16_t>(object->to_d + d1 + (power > 1 ? d2 : 0));
    } else if (power < 0) {
        object->to_h = narrowed<int16_t>(object->to_h - h1 - (power < -1 ? h2 : 0));
        object->to_d = narrowed<int16_t>(object->to_d - d1 - (power < -1 ? d2 : 0));
        // The sum decides, so a loss on one side can be outweighed: to_h 3 with to_d -2 leaves the
        // weapon uncursed.
        if (object->to_h + object->to_d < 0) object->ident |= ident_cursed;
    }

    switch (object->tval) {
    case 16: case 17: case 18:
        if (power > 1) {
            object->name2 = any_ego(ammo_slot, true, level);
            grow_dice(object);
        } else if (power < -1 && (static_cast<int>(random_below(40)) < level || power < -2)) {
            // The same level in 40 chance as in make_bad_weapon, with power -3 passing without a
            // draw.
            object->name2 = any_ego(ammo_slot, false, level);
        }
        break;
    case 19:
        if (power > 1) {
            if (!made_random_artifact(object, 20)) object->name2 = any_ego(launcher_slot, true, level);
        }
        break;
    case 20:
        if (power > 1) {
            make_good_digger(object, level);
        } else if (power < -1) {
            // Replaces the digger's pval with -6 to -10, whatever its kind had, while power -1
            // below just turns the sign of the present value.
            object->pval = -(6 + static_cast<int>(random_below(5)));
        } else if (power == -1) {
            object->pval = -object->pval;
        }
        break;
    case 21: case 22: case 23:
        if (power > 1) {
            make_good_weapon(object, level);
        } else if (power < -1) {
            make_bad_weapon(object, level, power);
        }
        break;
    default:
        break;
    }
}

// The bonus is 1 to 10, with 0 to 5 more at power 2 or beyond. At power 0, reached for the kinds
// that enchanted_at_power_zero names, to_a stays as it is and the steps below still run.
void enchant_armour(object_record* object, int level, int power) {
    const int a1 = roll_magic_bonus(5, level) + static_cast<int>(random_below(5)) + 1;
    const int a2 = roll_magic_bonus(5, level);
    if (power > 0) {
        object->to_a = narrowed<int16_t>(object->to_a + a1 + (power > 1 ? a2 : 0));
    } else if (power < 0) {
        object->to_a = narrowed<int16_t>(object->to_a - a1 - (power < -1 ? a2 : 0));
        // Armour with a to_a large enough to absorb the penalty stays uncursed.
        if (object->to_a < 0) object->ident |= ident_cursed;
    }

    if (special_armour(object)) {
        if (cheat_peek) announce_created_object(object);
        add_armour_resists(object);
        // These kinds get their resistances at any power. Two times in 3 that is all; otherwise
        // they go on and can also become an ego item or a random artifact.
        if (!one_in(3)) return;
    }

    const bool good = power > 1, bad = power < -1;
    switch (object->tval) {
    case 30:
        if (good) {
            make_good_armour(object, boots_slot, level);
            if (object->name2 == ego_steadfast_boots && one_in(2)) add_high_resist(object);
        } else if (bad) {
            object->name2 = any_ego(boots_slot, false, level);
        }
        break;
    case 31:
        if (good) {
            make_good_armour(object, gloves_slot, level);
        } else if (bad) {
            object->name2 = any_ego(gloves_slot, false, level);
        }
        break;
    case 32:
        if (good) {
            make_good_helm(object, level);
        } else if (bad) {
            // The draw covers the whole head slot, so the type meant for crowns has to be refused
            // here.
            object->name2 = choose_ego_until(head_slot, false, level, [](uint8_t ego) { return ego != ego_cursed_crown; });
        }
        break;
    case 33:
        if (good) {
            make_good_crown(object, level);
        } else if (bad) {
            object->name2 = any_ego(head_slot, false, level);
            if (object->name2 == ego_cursed_crown) {
                add_object_flag(object, object_flag_named("HEAVY_CURSE"));
                add_flag_one_in(object, 3, object_flag_named("OLD_CURSE"));
            }
        }
        break;
    case 34:
        if (good) {
            make_good_armour(object, shield_slot, level);
            if (object->name2 == ego_poison_proof_shield) add_flag_one_in(object, 4, object_flag_named("RES_POIS"));
        }
        break;
    case 35:
        // Set before the ego is chosen, so that finish_ego_item adds the ego's pval to this one
        // instead of being overwritten by it.
        if (object->sval == 2) object->pval = 1 + static_cast<int>(random_below(4));
        if (good) {
            make_good_armour(object, cloak_slot, level);
        } else if (bad) {
            object->name2 = any_ego(cloak_slot, false, level);
        }
        break;
    case 36: case 37:
        if (good) make_good_body_armour(object, level);
        break;
    case 38:
        if (power != 0) made_random_artifact(object, 50);
        announce_created_object(object);
        break;
    default:
        break;
    }
}

// Each case sets its values by sval and then, where a curse applies, calls curse with pointers to
// them; the order matters, as curse flips what is stored at that moment. Cases that do not call it
// keep good values even at a negative power.
void enchant_ring_or_amulet(object_record* object, int level, int power) {
    // A bad power curses the object, spoils it and turns what was just set
    // against its wearer.
    auto curse = [object, power](auto*... values) {
        if (power >= 0) return;
        object->ident |= ident_cursed | ident_broken;
        ((*values = -*values), ...);
    };
    auto bonus16 = [](int value) { return narrowed<int16_t>(value); };
    int32_t& pval = object->pval;

    if (object->tval == amulet_tval) {
        switch (object->sval) {
        case 5:
            pval = roll_magic_bonus(5, level) + static_cast<int>(random_below(5)) + 1;
            curse(&pval);
            break;
        case 6: case 7: case 23:
            pval = roll_magic_bonus(3, level) + 1;
            curse(&pval);
            break;
        case 8: case 22:
            pval = roll_magic_bonus(5, level) + static_cast<int>(random_below(5)) + 1;
            object->to_a = bonus16(roll_magic_bonus(5, level) + 1 + static_cast<int>(random_below(5)));
            if (object->sval == 22) {
                object->to_h = bonus16(roll_magic_bonus(5, level) + 1 + static_cast<int>(random_below(3)));
                object->to_d = bonus16(roll_magic_bonus(5, level) + 1 + static_cast<int>(random_below(3)));
            }
            add_flag_one_in(object, 3, object_flag_named("SLOW_DIGEST"));
            if (object->sval == 22 && one_in(3)) add_object_flag(object, object_flag_named("SUST_CON"));
            announce_created_object(object);
            break;
        case 13: case 14:
            // This pair is marked as cursed without being broken, and no value is changed.
            if (power < 0) object->ident |= ident_cursed;
            break;
        case 15:
            if (one_in(3)) add_high_resist(object);
            add_flag_one_in(object, 5, object_flag_named("RES_POIS"));
            break;
        default:
            break;
        }
    } else if (object->tval == ring_tval) {
        switch (object->sval) {
        case 16:
            object->to_a = bonus16(roll_magic_bonus(10, level) + static_cast<int>(random_below(6)) + 5);
            curse(&object->to_a);
            break;
        case 17: case 18: case 19: case 25:
            object->to_a = bonus16(roll_magic_bonus(5, level) + static_cast<int>(random_below(6)) + 5);
            break;
        case 23: case 24: case 26: case 27:
            pval = roll_magic_bonus(5, level) + 1;
            curse(&pval);
            break;
        case 28:
            object->to_h = bonus16(roll_magic_bonus(5, level) + static_cast<int>(random_below(6)) + 5);
            curse(&object->to_h);
            break;
        case 29:
            object->to_d = bonus16(roll_magic_bonus(5, level) + static_cast<int>(random_below(6)) + 5);
            curse(&object->to_d);
            break;
        case 30:
            object->to_d = bonus16(roll_magic_bonus(8, level) + 1 + static_cast<int>(random_below(5)));
            object->to_h = bonus16(roll_magic_bonus(8, level) + 1 + static_cast<int>(random_below(5)));
            curse(&object->to_d, &object->to_h);
            break;
        case 31:
            // Starts at 1 to 8 and grows by one for as long as a coin toss succeeds, so there is
            // no fixed upper limit.
            pval = roll_magic_bonus(4, level) + static_cast<int>(random_below(4)) + 1;
            while (random_below(2) == 0) ++pval;
            curse(&pval);
            // curse has set ident_cursed by now if the power was bad, so only good ones are
            // announced.
            if (!(object->ident & ident_cursed)) announce_created_object(object);
            break;
        case 48:
            // Gives one resistance for certain and another after each draw that succeeds, one time
            // in 4.
            do {
                add_rare_resist(object);
            } while (random_below(4) == 0);
            object->to_a = bonus16(roll_magic_bonus(10, level) + static_cast<int>(random_below(6)) + 10);
            break;
        case 49:
            pval = one_in(15) ? 2 : 1;
            curse(&pval);
            break;
        case 50:
            pval = roll_magic_bonus(3, level) + 1;
            curse(&pval);
            break;
        default:
            break;
        }
    }

    // The mark is tested rather than the sign of the power, so a ring or amulet that ignored a bad
    // power can still become an artifact, while a cursed one cannot.
    if (power != 0 && level >= 20 && !(object->ident & ident_cursed)) {
        // An amulet has one chance in 130 at level 20 and one in 111 at level 39; a ring has half
        // of that, one in 260 and one in 222. The level cap keeps both numbers well above 0.
        const int chance = object->tval == amulet_tval ? 150 - level : 300 - 2 * level;
        made_random_artifact(object, chance);
    }
}

// Power plays no part for these tvals. What is drawn is mostly what the object holds or shows,
// kept in pval or xtra3.
void enchant_other_object(object_record* object) {
    switch (object->tval) {
    case 7: {
        const kind_info* kind = kind_entry(object->kind);
        const int level = kind ? kind->level : 0;
        // A kind of level 0, or one without a record, leaves pval as it was; this also keeps the
        // draw from having an empty range.
        if (level != 0) {
            object->pval = 1 + static_cast<int>(random_below(level));
            // Values above 55 are drawn again from 55 to 59: a kind of level 70 that gives 60 ends
            // up somewhere in that band.
            if (object->pval > 55) object->pval = 55 + static_cast<int>(random_below(5));
        }
        break;
    }
    case 8:
        make_figure(object);
        break;
    case 9:
        make_statue(object);
        break;
    case 10:
        make_corpse(object);
        break;
    case 39:
        if (object->sval == 0) {
            object->xtra3 = narrowed<int16_t>(1 + static_cast<int>(random_below(5000)));
        } else if (object->sval == 1) {
            object->xtra3 = narrowed<int16_t>(1 + static_cast<int>(random_below(7500)));
        } else if (object->sval == 2) {
            create_artifact(object, false);
        }
        break;
    case 55:
        if (object->sval == 30) {
            object->pval = 1;
            // Two times in 3 the pval stays 1; it becomes 2 in 8 of 27 cases and 3 in one of 27.
            if (one_in(3)) {
                object->pval = 2;
                if (one_in(9)) object->pval = 3;
            }
        } else {
            charge_device(object);
        }
        break;
    case 65:
        charge_device(object);
        break;
    case 66: {
        const kind_info* kind = kind_entry(object->kind);
        object->pval = kind ? kind->pval : 0;
        break;
    }
    default:
        break;
    }
}

// The order is power, fixed artifact, enchantment by tval, then the ego's record or the kind's
// marks. An artifact leaves early, so it gets none of the random bonuses.
void add_magic_to_object(object_record* object, int level, bool allow_artifacts, bool good, bool great,
                         bool cursed) {
    level = capped_level(level);
    // At level 10 the chances are 20 and 10 percent. At the cap of 39 they are 49 and 24, the
    // latter cut to 20.
    int chance1 = level + 10;
    if (chance1 > 75) chance1 = 75;
    int chance2 = chance1 / 2;
    if (chance2 > 20) chance2 = 20;

    int power = 0;
    // The same chance is drawn twice, first for good and then for bad. At level 39 that makes
    // about 49 percent good, 25 percent bad and 26 percent plain. Either good or great can be
    // forced by the caller, but great counts only once the object is good.
    if (good || static_cast<int>(random_below(100)) < chance1) {
        power = 1;
        if (great || static_cast<int>(random_below(100)) < chance2) power = 2;
    } else if (static_cast<int>(random_below(100)) < chance1) {
        power = -1;
        if (static_cast<int>(random_below(100)) < chance2) power = -2;
    }
    // A good result changes its sign, so 2 becomes -2; the others go one step down, so 0 becomes
    // -1 and -2 becomes -3. This is the one way to reach -3, which the enchanters test for as
    // below -2.
    if (cursed) power = power > 0 ? -power : power - 1;

    // A number without a record would otherwise block the artifact tries below and lead nowhere
    // afterwards.
    if (object->name1 != 0 && !artifact_entry(object->name1)) object->name1 = 0;
    // Reads the power after the curse step, so a cursed object gets tries only through great. An
    // object that arrives as an artifact gets none.
    int tries = great ? 4 : power == 2 ? 1 : 0;
    if (!allow_artifacts || object->name1 != 0) tries = 0;
    for (int i = 0; i < tries; ++i) {
        if (try_fixed_artifact(object)) break;
    }

    if (artifact_info* artifact = artifact_entry(object->name1)) {
        // Recorded before the values are copied and announced, so the artifact's own table entry
        // shows it as made.
        artifact->created = 1;
        copy_artifact_values(object, *artifact);
        if (artifact->cost == 0) object->ident |= ident_broken;
        if (artifact->flags3 & object_flag_named("CURSED").mask) object->ident |= ident_cursed;
        announce_created_object(object);
        return;
    }

    switch (object->tval) {
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23:
        if (power != 0) enchant_weapon_or_ammo(object, level, power);
        break;
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38:
        if (power != 0 || enchanted_at_power_zero(object)) enchant_armour(object, level, power);
        break;
    case amulet_tval: case ring_tval:
        // A ring or amulet that drew 0 becomes bad half the time, which is why plain ones turn up
        // cursed even without the caller asking for it.
        if (power == 0 && random_below(100) < 50) power = -1;
        enchant_ring_or_amulet(object, level, power);
        break;
    default:
        enchant_other_object(object);
        break;
    }

    // An ego item takes its marks from the ego record in finish_ego_item and skips the kind's cost
    // and curse tests below.
    if (const ego_info* ego = ego_entry(object->name2)) {
        finish_ego_item(object, *ego, level);
        return;
    }
    // Reached without an ego, or with a number that has no record; clearing it keeps such a number
    // from staying on the object.
    object->name2 = 0;
    const kind_info* kind = kind_entry(object->kind);
    if (!kind) return;
    if (kind->cost == 0) object->ident |= ident_broken;
    if (kind_has_flag(*kind, object_flag_named("CURSED"))) object->ident |= ident_cursed;
}

// Silent unless cheat_peek is on. The name is built as if the object were known, so the message
// shows what the player has yet to find out. An object can be announced before finish_ego_item has
// run and again at its end.
void announce_created_object(const object_record* object) {
    if (!cheat_peek) return;
    char name[object_name_size];
    describe_object(name, object, describe_name_only | describe_as_known);
    if (object->name1) {
        // The tests go from the most special down: a fixed artifact's number outranks a random
        // name, and that outranks an ego number.
        show_message_fmt("伝説のアイテム (%s)", name);
    } else if (object->random_name) {
        show_message("ランダム・アーティファクト");
    } else if (object->name2) {
        show_message_fmt("名のあるアイテム (%s)", name);
    } else {
        show_message_fmt("アイテム (%s)", name);
    }
}
