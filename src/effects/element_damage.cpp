/*
 * Applies acid, lightning, fire and cold damage to the player and lets the same hit spread to worn
 * armour and the pack. The four public entry points share one routine driven by an element_row, so
 * the order of immunity, vulnerability, resistances, stat drain and armour is the same for all of
 * them. That routine hands the row's tester to damage_pack_objects, which rolls for each item and
 * keeps the pack slots consistent as stacks vanish. Separate helpers brand bolts and swap a
 * monster for one of similar level, and both work directly on the shared pack or monster list.
 */
#include "effects/element_damage.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/object_spells.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/hit_points.h"
#include "foundation/options.h"
#include "world/level_state.h"

namespace {

// The fire-brand ego of crossbow bolts.
constexpr uint8_t ego_fire_bolts = 93;

constexpr object_flag ignore_acid = object_flag_named("IGNORE_ACID");
constexpr object_flag ignore_elec = object_flag_named("IGNORE_ELEC");
constexpr object_flag ignore_fire = object_flag_named("IGNORE_FIRE");
constexpr object_flag ignore_cold = object_flag_named("IGNORE_COLD");

// One element's defences and what it threatens.
struct element_row {
    // Pointers to members let one routine read whichever player fields belong to the element; a
    // nonzero value counts as having the defence.
    uint8_t player_record::*immunity;
    uint8_t player_record::*resistance;
    int16_t player_record::*timed_resistance;
    int stat;
    object_test tester;
};

const element_row acid_row{&player_record::immune_acid, &player_record::resist_acid,
                           &player_record::timed_oppose_acid, stat_chr, hurt_by_acid};
const element_row elec_row{&player_record::immune_elec, &player_record::resist_elec,
                           &player_record::timed_oppose_elec, stat_dex, hurt_by_elec};
// Fire and cold both threaten strength, while acid threatens charisma and lightning dexterity.
const element_row fire_row{&player_record::immune_fire, &player_record::resist_fire,
                           &player_record::timed_oppose_fire, stat_str, hurt_by_fire};
const element_row cold_row{&player_record::immune_cold, &player_record::resist_cold,
                           &player_record::timed_oppose_cold, stat_str, hurt_by_cold};

// Works in a fixed order, since each step rounds. 100 damage with vulnerability and both
// resistances becomes 200, then 202 / 3 = 67, then 69 / 3 = 23; for acid that also strikes armour,
// 24 / 2 = 12.
int harm_player(const element_row& element, int damage, const char* killer, bool no_pack_damage, bool acid) {
    // The share of the pack at risk follows the damage as it came.
    const int percent = damage < 30 ? 1 : damage < 60 ? 2 : 3;
    // Leaving here also skips the stat drain, the armour and the pack, so an immune player loses
    // nothing at all.
    if (player.*element.immunity || damage <= 0) return 0;
    // Held wide so that doubling the largest damage cannot wrap round.
    int64_t d = damage;
    if (player.mutations & mutation_vulnerability) d *= 2;
    const bool resists = player.*element.resistance != 0;
    const bool resists_for_now = player.*element.timed_resistance != 0;
    // Adding 2 before dividing by 3 rounds up, so a hit of 1 still does 1 after both resistances.
    if (resists) d = (d + 2) / 3;
    if (resists_for_now) d = (d + 2) / 3;
    // One chance in 16, and only with neither resistance; a single one, even temporary, rules out
    // the drain.
    if (!resists && !resists_for_now && random_below(16) == 0) drain_stat_with_message(element.stat);
    // acid_on_armour changes the armour and shows messages, so it must stay behind the acid test,
    // or the other elements would corrode armour too.
    if (acid && acid_on_armour()) d = (d + 1) / 2;
    // The wide value is cut back to the 32-bit range here: 2,000,000,000 doubled would otherwise
    // not fit.
    const int taken = damage_player(static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX)), killer);
    // One resistance alone does not shield the pack; it takes both. The chance is still the one
    // set by the unreduced damage.
    if (!(resists && resists_for_now) && !no_pack_damage) damage_pack_objects(element.tester, percent);
    return taken;
}

bool object_ignores(const object_record* object, object_flag flag) {
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    return has_object_flag(words, flag);
}

}  // namespace

int acid_harm_player(int damage, const char* killer) { return harm_player(acid_row, damage, killer, false, true); }

int shock_harm_player(int damage, const char* killer, bool no_pack_damage) {
    return harm_player(elec_row, damage, killer, no_pack_damage, false);
}

int fire_harm_player(int damage, const char* killer, bool no_pack_damage) {
    return harm_player(fire_row, damage, killer, no_pack_damage, false);
}

int cold_harm_player(int damage, const char* killer, bool no_pack_damage) {
    return harm_player(cold_row, damage, killer, no_pack_damage, false);
}

// Judges by class alone; hurt_by_acid adds the flag test, which runs only when the class has
// already matched.
bool harmed_by_acid_tval(const object_record* object) {
    switch (object->tval) {
    case 1: case 2: case 3: case tval_chest:
    case tval_arrow: case tval_bolt: case tval_bow:
    case 21: case tval_polearm: case tval_sword:
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38:
    case tval_staff: case 70: return true;
    default: return false;
    }
}

bool harmed_by_fire_tval(const object_record* object) {
    switch (object->tval) {
    case tval_chest: case tval_arrow: case tval_bow: case 21: case tval_polearm:
    case 30: case 31: case 35: case 36: case tval_light: case tval_staff: case 70:
    case tval_book_base + 1: case tval_book_base + 2: return true;
    default: return false;
    }
}

bool hurt_by_acid(const object_record* object) {
    return harmed_by_acid_tval(object) && !object_ignores(object, ignore_acid);
}

bool hurt_by_elec(const object_record* object) {
    return (object->tval == tval_ring || object->tval == tval_wand) && !object_ignores(object, ignore_elec);
}

bool hurt_by_fire(const object_record* object) {
    return harmed_by_fire_tval(object) && !object_ignores(object, ignore_fire);
}

bool hurt_by_cold(const object_record* object) {
    const uint8_t t = object->tval;
    return (t == 2 || t == tval_potion || t == tval_flask) && !object_ignores(object, ignore_cold);
}

// Rolls for each item separately, so a stack of 20 at 3 percent loses 0.6 items on average and may
// lose several at once.
int damage_pack_objects(object_test tester, int percent) {
    int total = 0;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        object_record& o = pack_objects[slot];
        if (o.kind == 0 || object_is_artifact(o) || !tester(&o)) continue;
        int k = 0;
        for (int item = 0; item < o.number; ++item)
            if (static_cast<int>(random_below(100)) < percent) ++k;
        if (k == 0) continue;

        char name[object_name_size];
        describe_object(name, &o, describe_no_quantity);
        // The wording compares the loss k with the stack before it shrinks, so it must be chosen
        // ahead of adjust_pack_quantity.
        const char* how_many = o.number == 1 ? "" : k == o.number ? "全部" : k == 1 ? "一個" : "何個か";
        show_message_fmt("%s(%c)が%s壊れてしまった！", name, static_cast<char>('a' + slot), how_many);
        if (o.tval == tval_potion) shattered_potion_effect(0, player_row, player_col, o.kind);
        // The lost items take their share of pval, rounded down: 3 wands with 10 charges losing
        // one give up 10 / 3 = 3 and keep 7. When the whole stack goes there is nothing to share
        // out. This needs the old number, so it precedes the quantity change.
        if ((o.tval == tval_wand || o.tval == tval_rod) && k < o.number) o.pval -= k * o.pval / o.number;
        adjust_pack_quantity(slot, -k);
        total += k;
        if (pack_objects[slot].number == 0) {
            prune_empty_pack_slot(slot);
            // The stacks behind moved up one slot: the next one is here now.
            --slot;
        }
    }
    return total;
}

// True also when the piece ignores acid, so the caller halves the damage even though the armour
// bonus stays. An empty slot or a piece with no armour value left gives false and no other slot is
// tried.
bool acid_on_armour() {
    static constexpr int slots[6] = {slot_body, slot_cloak, slot_hands, slot_head, slot_feet, slot_arm};
    // A second weapon in the arm slot is no armour for acid to strike.
    const bool arm_holds_weapon = weapon_tval(pack_objects[slot_arm].tval);
    // The arm slot is last in the table, so drawing from 5 instead of 6 leaves it out.
    object_record& o = pack_objects[slots[random_below(arm_holds_weapon ? 5 : 6)]];
    if (o.kind == 0 || o.ac + o.to_a <= 0) return false;
    char name[object_name_size];
    describe_object(name, &o, describe_name_only | describe_no_quantity);
    if (object_ignores(&o, ignore_acid)) {
        show_message_fmt("しかし%sには効果がなかった！", name);
        return true;
    }
    show_message_fmt("%sがダメージを受けた！", name);
    --o.to_a;
    // The total armour depends on to_a, so the bonuses are marked for recalculation along with the
    // windows that show them.
    player.update_flags |= update_bonuses;
    player.window_flags |= window_equipment | window_character | window_character_abilities;
    return true;
}

// Returns true even when no stack was branded; the outcome shows only in the message.
bool give_bolts_fire_brand() {
    object_record* chosen = nullptr;
    for (int slot = 0; slot < pack_slot_count && !chosen; ++slot) {
        object_record& o = pack_objects[slot];
        // Neither an artifact nor an ego item, nor cursed or worthless.
        if (o.tval != tval_bolt || object_is_artifact(o) || o.name2 != 0 || o.ident >= ident_cursed) continue;
        // Each eligible stack has a 25 percent chance and the first to pass ends the search. One
        // stack therefore succeeds 25 percent of the time, two about 44 percent.
        if (random_below(100) >= 75) chosen = &o;
    }
    if (!chosen) {
        if (flush_failure) discard_pending_keys = 1;
        show_message("炎で強化するのに失敗した。");
        return true;
    }
    show_message("クロスボウの矢が炎のオーラに包まれた！");
    chosen->name2 = ego_fire_bolts;
    enchant_item_bonus(chosen, 4 + static_cast<int>(random_below(3)), 0x1 | 0x2);
    return true;
}

// Draws races until one lies in the level window, giving up after 1000 tries so that a narrow
// window cannot loop forever. The result may equal the race passed in, which callers must read as
// no change.
int choose_reshape_race(int race) {
    if (race <= 0 || race >= race_info_count) return race;
    const race_info& old = race_info_array[race];
    if (race_has(old, race_unique) || race_has(old, race_questor)) return race;
    // Whole division of 1..20 by 1..9 gives 0..20, mostly small. For level 30, a draw of 15 / 4 =
    // 3 below and 0 above gives a window of 26 to 31 after the extra level on each side.
    const int below = static_cast<int>((random_below(20) + 1) / (random_below(9) + 1));
    const int above = static_cast<int>((random_below(20) + 1) / (random_below(9) + 1));
    const int lowest = old.level - below - 1, highest = old.level + above + 1;
    for (int tries = 0; tries < 1000; ++tries) {
        // The drawing level lies midway between depth and the old race, plus 5: depth 20 and level
        // 30 give 30.
        const int drawn = draw_race_for_level((current_depth + old.level) / 2 + 5);
        if (drawn == 0) break;
        if (drawn >= race_info_count) continue;
        const race_info& candidate = race_info_array[drawn];
        if (race_has(candidate, race_unique)) continue;
        if (candidate.level >= lowest && candidate.level <= highest) return drawn;
    }
    return race;
}

bool reshape_monster_at(int row, int col) {
    monster_record* monster = monster_at_grid(row, col);
    if (!monster) return false;
    const int old_race = monster->race;
    const int new_race = choose_reshape_race(old_race);
    if (new_race == old_race) return false;
    // Both marks are read before the removal, because the record no longer describes this monster
    // afterwards.
    const bool friendly = (monster->status & status_friendly) != 0;
    const bool pet = (monster->status & status_pet) != 0;
    remove_monster_at_grid(row, col);
    if (put_monster_at(row, col, new_race, false, friendly, pet)) return true;
    // The old race stood here a moment ago; it takes its grid back, whatever
    // the terrain has become.
    skip_terrain_suitability = 1;
    // The terrain check is off for this one placement only; leaving the switch set would affect
    // later placements as well.
    put_monster_at(row, col, old_race, false, friendly, pet);
    skip_terrain_suitability = 0;
    return false;
}
