/*
 * Decides whether rules apply to objects and builds the rule that describes a given object. For a
 * search, the object's name is folded once and tried against the rules in list order, so an
 * earlier rule hides later ones. A rule holds when its keywords, its class or weapon condition,
 * its name and lastly the pack test all hold. Making a rule goes the other way, turning what the
 * player knows of the object into the same keyword and class bits. Both directions share the small
 * predicates at the top, so a change to one of them affects matching and made rules together.
 */
#include "autopick/rule_matching.h"

#include <cstring>

#include "data/info_records.h"
#include "foundation/memory.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/object_stacking.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/player_tables.h"

namespace {

// The name rules are matched against: no count, no flavour, the inscription
// in braces.
constexpr int matching_name_mode = describe_no_quantity | describe_no_flavour;
// The name a made rule takes: without bonuses and dice as well.
constexpr int rule_name_mode = describe_name_only | matching_name_mode;

constexpr bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// Ammunition to rings: the classes good, average and nameless speak of.
constexpr bool wearable_range(int tval) { return in_range(tval, tval_shot, tval_ring); }
constexpr bool armour_tval(int tval) { return in_range(tval, 30, 38); }
constexpr bool is_device_tval(int tval) {
    return tval == tval_staff || tval == tval_wand || tval == tval_rod || tval == 70;
}

// Neither artifact nor ego. Callers ask this only of identified objects, since the answer would
// otherwise reveal what the player has not learned.
bool is_plain(const object_record& object) { return !object_is_artifact(object) && object.name2 == 0; }

// The feeling counts only once the object has been sensed; without that bit the field is ignored.
bool sensed_as(const object_record& object, uint8_t feeling) {
    return (object.ident & ident_sensed) && object.feeling == feeling;
}

int first_realm_book_tval() { return tval_book_base + player.realm1; }

// Any difference counts, smaller dice as well as larger. Things that are not weapons, and kinds
// without an entry, count as unchanged.
bool dice_differ_from_kind(const object_record& object) {
    if (!weapon_tval(object.tval)) return false;
    const kind_info* kind = kind_entry(object.kind);
    return kind && (object.dice != kind->dice || object.sides != kind->sides);
}

bool is_unique_figure(const object_record& object) {
    if (object.tval != tval_statue && object.tval != tval_corpse) return false;
    // For statues and corpses pval is the race number, so it is range-checked before the lookup;
    // an index out of range or without an entry means not unique.
    const race_info* race = object.pval >= 0 && object.pval <= 0xFFFF ? race_entry(object.pval) : nullptr;
    return race && race_has(*race, race_unique);
}

bool kind_is_aware(const object_record& object) {
    const kind_info* kind = kind_entry(object.kind);
    return kind && kind->aware;
}

// Tests a single keyword; bit must have exactly one bit set, because the switch compares whole
// values. Most cases depend on what is known or sensed, so the same object can match different
// rules before and after identification.
bool keyword_holds(const object_record& o, uint32_t bit, const autopick_rule& rule) {
    const bool known = object_is_known(&o);
    const bool sensed = o.ident & ident_sensed;
    switch (bit) {
    case pickup_unaware: return !kind_is_aware(o);
    case pickup_unidentified: return !known && !sensed;
    case pickup_identified: return known;
    case pickup_fully_identified: return known && (o.ident & ident_full);
    case pickup_wanted_dice: return dice_differ_from_kind(o);
    // The highest possible roll is compared: 2d5 gives 10, which meets a threshold of 10 but not
    // 11.
    case pickup_dice_at_least: return o.dice * o.sides >= rule.dice_threshold;
    case pickup_bonus_at_least:
        if (!known) return false;
        // A nonzero pval decides alone. With threshold 5, an object with pval 1 and to_h 9 fails,
        // while one with pval 0 and to_h 9 passes.
        if (o.pval != 0) return o.pval >= rule.bonus_threshold;
        // One of the three bonuses is enough. The threshold 0 is let through separately, so an
        // object whose bonuses are all negative still passes it when pval is 0.
        return o.to_h >= rule.bonus_threshold || o.to_d >= rule.bonus_threshold ||
               o.to_a >= rule.bonus_threshold || rule.bonus_threshold == 0;
    case pickup_worthless: return known_value_of_object(&o) <= 0;
    case pickup_artifact: return known && object_is_artifact(o);
    case pickup_ego: return o.name2 != 0 && (known || sensed_as(o, feeling_excellent));
    case pickup_good:
        if (!wearable_range(o.tval)) return false;
        // Hit and damage are summed, so +5 and -3 count as good (2), while +3 and -3 do not (0)
        // unless the armour bonus is positive.
        if (known) return is_plain(o) && (o.to_a > 0 || o.to_h + o.to_d > 0);
        return sensed_as(o, feeling_good);
    case pickup_nameless:
        if (!wearable_range(o.tval)) return false;
        if (known) return is_plain(o);
        // Without identification, these four feelings stand in for being neither ego nor artifact.
        return sensed_as(o, feeling_broken) || sensed_as(o, feeling_cursed) || sensed_as(o, feeling_average) ||
               sensed_as(o, feeling_good);
    case pickup_average:
        if (!wearable_range(o.tval)) return false;
        // The bonus test is the exact opposite of the one for good, so an identified plain object
        // is never both; a cursed or broken one without positive bonuses is nameless but not
        // average.
        if (known)
            return is_plain(o) && !(o.ident & (ident_cursed | ident_broken)) && o.to_a <= 0 && o.to_h + o.to_d <= 0;
        return sensed_as(o, feeling_average);
    case pickup_rare: return is_rare_kind(&o);
    case pickup_common: return !is_rare_kind(&o);
    case pickup_unique_corpse: return is_unique_figure(o);
    case pickup_unreadable: return o.tval >= tval_book_base + 1 && o.tval != first_realm_book_tval();
    case pickup_readable:
    case pickup_first_realm: return o.tval == first_realm_book_tval();
    case pickup_book_1: return o.tval >= tval_book_base + 1 && o.sval == 0;
    case pickup_book_2: return o.tval >= tval_book_base + 1 && o.sval == 1;
    case pickup_book_3: return o.tval >= tval_book_base + 1 && o.sval == 2;
    // These bits must pass here, or the loop in pickup_rule_matches would reject every rule that
    // carries them. The weapon and collecting bits get their real test there.
    default: return true; // "すべての", "アイテム", and "収集中の" tested last
    }
}

// Every weapon counts unless the player is a priest; then it must have tval 21 or a BLESSED flag
// among the flags known to the player.
bool favourite_weapon(const object_record& o) {
    if (!weapon_tval(o.tval)) return false;
    if (player.class_ != class_priest) return true;
    if (o.tval == 21) return true;
    uint32_t words[3];
    collect_known_object_flags(&o, &words[0], &words[1], &words[2]);
    return has_object_flag(words, object_flag_named("BLESSED"));
}

bool class_holds(const object_record& o, uint32_t classes) {
    const int t = o.tval;
    // Isolates the lowest set bit, 6 giving 2, so a rule with several class bits is judged by the
    // lowest alone. Zero means the rule names no class and accepts everything.
    switch (classes & (~classes + 1)) {
    case 0: return true;
    case pickup_class_favourite: return favourite_weapon(o);
    case pickup_class_armour: return armour_tval(t);
    case pickup_class_missiles: return in_range(t, tval_shot, tval_bolt);
    case pickup_class_devices: return is_device_tval(t);
    case pickup_class_light: return t == tval_light;
    case pickup_class_junk: return t == 1 || t == 2 || t == 3 || t == tval_statue;
    case pickup_class_corpses: return t == 1 || t == tval_corpse;
    case pickup_class_books: return t >= tval_book_base + 1;
    case pickup_class_hafted: return t == 21;
    case pickup_class_shield: return t == 34;
    case pickup_class_bow: return t == tval_bow;
    case pickup_class_ring: return t == tval_ring;
    case pickup_class_amulet: return t == 40;
    case pickup_class_suit: return in_range(t, 36, 38);
    case pickup_class_cloak: return t == 35;
    case pickup_class_helm: return t == 32 || t == 33;
    case pickup_class_gloves: return t == 31;
    case pickup_class_boots: return t == 30;
    default: return false;
    }
}

// Both texts are compared as they are, so the rule's name must already be in lower case. An empty
// name sets no condition, and neither does a lone "^", whose prefix has length 0.
bool name_holds(const char* folded_name, const char* rule_name) {
    if (!rule_name || !rule_name[0]) return true;
    if (rule_name[0] == '^') return std::strncmp(folded_name, rule_name + 1, std::strlen(rule_name + 1)) == 0;
    // Uses the Shift JIS search because a plain byte search could match the second byte of one
    // character with the start of another.
    return sjis_find_substring(folded_name, rule_name) != nullptr;
}

bool collecting(const object_record* object) {
    if (!pack_objects) return false;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        const object_record* held = &pack_objects[slot];
        // The object may itself be lying in the pack, so its own slot is skipped, as are empty
        // slots, whose kind is 0.
        if (held != object && held->kind && can_merge_stacks(object, held)) return true;
    }
    return false;
}

// The class word a made rule takes for the object's class.
void set_rule_class(autopick_rule* rule, int t) {
    // The first match wins, so the order matters: ammunition is taken before the weapon test, and
    // tval 1 becomes junk although the corpse class accepts it too. Weapons set a keyword instead
    // of a class bit, because there is no class word for them here.
    if (in_range(t, tval_shot, tval_bolt)) rule->classes = pickup_class_missiles;
    else if (is_device_tval(t)) rule->classes = pickup_class_devices;
    else if (t == tval_light) rule->classes = pickup_class_light;
    else if (t == 1 || t == 2 || t == 3 || t == tval_statue) rule->classes = pickup_class_junk;
    else if (t == tval_corpse) rule->classes = pickup_class_corpses;
    else if (t >= tval_book_base + 1) rule->classes = pickup_class_books;
    else if (weapon_tval(t)) rule->keywords |= pickup_weapons;
    else if (t == 34) rule->classes = pickup_class_shield;
    else if (t == tval_bow) rule->classes = pickup_class_bow;
    else if (t == tval_ring) rule->classes = pickup_class_ring;
    else if (t == 40) rule->classes = pickup_class_amulet;
    else if (in_range(t, 36, 38)) rule->classes = pickup_class_suit;
    else if (t == 35) rule->classes = pickup_class_cloak;
    else if (t == 32) rule->classes = pickup_class_helm;
    else if (t == 31) rule->classes = pickup_class_gloves;
    else if (t == 30) rule->classes = pickup_class_boots;
}

}  // namespace

// Looks at tval and sval alone, so the answer needs no identification. The common keyword is its
// plain negation, which makes every object either rare or common.
bool is_rare_kind(const object_record* object) {
    const int t = object->tval, s = object->sval;
    switch (t) {
    case 21: return s == 20 || s == 21;
    case 22:
    case 23: return s == 30;
    case 30: return s == 4;
    case 31: return s == 3;
    case 32: return s == 7;
    case 34: return s == 6 || s == 10;
    case 35: return s == 2 || s == 6;
    case 37: return s == 35;
    case 38: return true;
    default: return false;
    }
}

bool pickup_rule_matches(const object_record* object, const autopick_rule* rule, const char* folded_name) {
    // Visits the set bits from the lowest up: 10 is tested as 2, then 8. All keywords must hold,
    // and the first failure ends the match.
    for (uint32_t bits = rule->keywords; bits; bits &= bits - 1) {
        if (!keyword_holds(*object, bits & (~bits + 1), *rule)) return false;
    }
    // The weapon keyword takes the place of the class test; class bits set beside it are not
    // looked at.
    if (rule->keywords & pickup_weapons) {
        if (!in_range(object->tval, tval_bow, tval_last_weapon)) return false;
    } else if (!class_holds(*object, rule->classes)) {
        return false;
    }
    if (!name_holds(folded_name, rule->name)) return false;
    // Left to the end because it walks the whole pack; a rule that fails on keywords, class or
    // name never gets that far.
    return !(rule->keywords & pickup_collecting) || collecting(object);
}

void folded_object_name(char* out, const object_record* object) {
    describe_object(out, object, matching_name_mode);
    sjis_lowercase_in_place(out);
}

int find_pickup_rule(const object_record* object) {
    if (!object || object->tval == tval_gold) return -1;
    char name[object_name_size];
    folded_object_name(name, object);
    // List order is priority. A rule appended at the end takes effect only for objects that no
    // earlier rule matches.
    for (int32_t i = 0; i < pickup_rule_count; ++i) {
        if (pickup_rule_matches(object, &pickup_rules[i], name)) return i;
    }
    return -1;
}

void make_pickup_rule_from_object(autopick_rule* rule, const object_record* object) {
    const object_record& o = *object;
    *rule = autopick_rule{};
    // The object holds an index into the shared string table. The rule gets a copy of its own, so
    // freeing the rule's texts leaves the table untouched.
    const char* inscription = interned_string(o.inscription);
    rule->inscription = inscription ? duplicate_string(inscription) : nullptr;
    rule->action = pickup_action_pick_up | pickup_action_show_on_map;

    char description[object_name_size];
    describe_object(description, object, rule_name_mode);
    const char* name = description;
    bool anchored = false;
    const bool known = object_is_known(object);
    // The cases run from least to most specific knowledge: unknown kind first, then identified,
    // then not even sensed, and last the feeling. An unknown kind wins even if the object is
    // otherwise identified.
    if (!kind_is_aware(o)) {
        rule->keywords |= pickup_unaware;
        anchored = true;
    } else if (known) {
        if (o.name2 != 0) {
            const ego_info* ego = ego_entry(o.name2);
            if ((in_range(o.tval, tval_shot, tval_last_weapon) || armour_tval(o.tval)) && ego) {
                // The ego's name replaces the description, so the rule covers that ego on other
                // base items too. As this could also catch rare kinds, common is added unless the
                // object is itself rare.
                name = info_string(ego_info_names, ego->name);
                anchored = true;
                if (!is_rare_kind(object)) rule->keywords |= pickup_common;
            }
            rule->keywords |= pickup_ego;
        } else if (object_is_artifact(o)) {
            rule->keywords |= pickup_artifact;
        } else {
            if (wearable_range(o.tval)) rule->keywords |= pickup_nameless;
            anchored = true;
        }
    } else if (!(o.ident & ident_sensed)) {
        rule->keywords |= pickup_unidentified;
        anchored = true;
    } else {
        // The feeling is all the player has to go on, so each one maps to keywords that
        // keyword_holds accepts for that same feeling. The name is anchored where the feeling
        // points to an ordinary object.
        switch (o.feeling) {
        case feeling_broken:
        case feeling_cursed:
            rule->keywords |= pickup_worthless | pickup_nameless;
            anchored = true;
            break;
        case feeling_terrible:
        case feeling_worthless: rule->keywords |= pickup_worthless; break;
        case feeling_average:
        case feeling_good:
            rule->keywords |= pickup_nameless;
            anchored = true;
            break;
        case feeling_excellent: rule->keywords |= pickup_ego; break;
        default: break;
        }
    }

    if (dice_differ_from_kind(o)) rule->keywords |= pickup_wanted_dice;
    if (is_unique_figure(o)) rule->keywords |= pickup_unique_corpse;
    if (o.tval >= tval_book_base + 1) {
        rule->keywords |= o.tval == first_realm_book_tval() ? pickup_first_realm : pickup_unreadable;
        if (o.sval == 0) rule->keywords |= pickup_book_1;
        if (o.sval == 1) rule->keywords |= pickup_book_2;
        if (o.sval == 2) rule->keywords |= pickup_book_3;
        // For books the realm and volume keywords do the selecting, so the name is emptied;
        // name_holds treats an empty name as no condition.
        name = "";
        anchored = false;
    }
    set_rule_class(rule, o.tval);

    // The buffer holds both forms at once: with the name "abc" it reads "^abc", and starting one
    // byte later gives the unanchored "abc". The extra byte makes room for the mark without
    // shortening the name.
    char folded[object_name_size + 1];
    folded[0] = '^';
    copy_text_bounded(folded + 1, name, object_name_size);
    sjis_lowercase_in_place(folded);
    // Folding is required, since rules are compared with a name already in lower case. The copy
    // belongs to the rule, and whoever receives the rule must free it or hand it on.
    rule->name = duplicate_string(anchored ? folded : folded + 1);
}
