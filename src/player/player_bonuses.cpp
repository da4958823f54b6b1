/*
 * Rebuilds the numbers and flags that follow from race, class, patron, mutations, worn objects,
 * timed states and load. compute_player_bonuses clears the derived block and then runs the apply_
 * steps, which mostly add to fields of the global player record; speed travels in a local variable
 * and equipment totals in equipment_sums until they are stored. The order is binding: stats must
 * be settled before the table rows they select are read, and steps that assign must precede those
 * that add. Differences from the last pass queue redraws and recalculations in the player's flag
 * words.
 */
#include "player/player_bonuses.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "effects/pet_upkeep.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "game/game_state.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/pack.h"
#include "player/adjustment_tables.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"

namespace {

using flag_field = uint8_t player_record::*;

// Pairs an equipment flag with the record byte it turns on, held as a member pointer so that one
// loop in apply_worn_object serves the whole table.
struct flag_effect {
    object_flag flag;
    flag_field field;
};

// Equipment flags that each give one derived flag. WARNING, the pval flags
// and the blow and shot flags are looked at apart.
constexpr flag_effect equipment_flag_effects[] = {
    {object_flag_named("IMPACT"), &player_record::impact},
    {object_flag_named("AGGRAVATE"), &player_record::aggravates},
    {object_flag_named("TELEPORT"), &player_record::random_teleport},
    {object_flag_named("DRAIN_EXP"), &player_record::drains_exp},
    {object_flag_named("BLESSED"), &player_record::blessed_weapon},
    {object_flag_named("XTRA_MIGHT"), &player_record::extra_might},
    {object_flag_named("SLOW_DIGEST"), &player_record::slow_digestion},
    {object_flag_named("REGEN"), &player_record::regenerates},
    {object_flag_named("TELEPATHY"), &player_record::telepathy},
    {object_flag_named("LITE"), &player_record::carries_light},
    {object_flag_named("SEE_INVIS"), &player_record::see_invisible},
    {object_flag_named("FEATHER"), &player_record::feather_fall},
    {object_flag_named("FREE_ACT"), &player_record::free_action},
    {object_flag_named("HOLD_LIFE"), &player_record::hold_life},
    {object_flag_named("WRAITH"), &player_record::wraith_form},
    {object_flag_named("DEC_MANA"), &player_record::decreased_mana},
    {object_flag_named("IM_ACID"), &player_record::immune_acid},
    {object_flag_named("IM_ELEC"), &player_record::immune_elec},
    {object_flag_named("IM_FIRE"), &player_record::immune_fire},
    {object_flag_named("IM_COLD"), &player_record::immune_cold},
    {object_flag_named("RES_ACID"), &player_record::resist_acid},
    {object_flag_named("RES_ELEC"), &player_record::resist_elec},
    {object_flag_named("RES_FIRE"), &player_record::resist_fire},
    {object_flag_named("RES_COLD"), &player_record::resist_cold},
    {object_flag_named("RES_POIS"), &player_record::resist_poison},
    {object_flag_named("RES_FEAR"), &player_record::resist_fear},
    {object_flag_named("RES_LITE"), &player_record::resist_light},
    {object_flag_named("RES_DARK"), &player_record::resist_dark},
    {object_flag_named("RES_BLIND"), &player_record::resist_blindness},
    {object_flag_named("RES_CONF"), &player_record::resist_confusion},
    {object_flag_named("RES_SOUND"), &player_record::resist_sound},
    {object_flag_named("RES_SHARDS"), &player_record::resist_shards},
    {object_flag_named("RES_NETHER"), &player_record::resist_nether},
    {object_flag_named("RES_NEXUS"), &player_record::resist_nexus},
    {object_flag_named("RES_CHAOS"), &player_record::resist_chaos},
    {object_flag_named("RES_DISEN"), &player_record::resist_disenchant},
    {object_flag_named("REFLECT"), &player_record::reflects},
    {object_flag_named("SH_FIRE"), &player_record::aura_fire},
    {object_flag_named("SH_ELEC"), &player_record::aura_elec},
    {object_flag_named("SH_COLD"), &player_record::aura_cold},
    {object_flag_named("NO_MAGIC"), &player_record::anti_magic},
    {object_flag_named("NO_TELE"), &player_record::anti_teleport},
    {object_flag_named("SUST_STR"), &player_record::sustain_str},
    {object_flag_named("SUST_INT"), &player_record::sustain_int},
    {object_flag_named("SUST_WIS"), &player_record::sustain_wis},
    {object_flag_named("SUST_DEX"), &player_record::sustain_dex},
    {object_flag_named("SUST_CON"), &player_record::sustain_con},
    {object_flag_named("SUST_CHR"), &player_record::sustain_chr},
};

// What resistance to everything gives; no immunity is among them.
constexpr flag_field resist_everything_flags[] = {
    &player_record::carries_light,    &player_record::free_action,      &player_record::slow_digestion,
    &player_record::feather_fall,     &player_record::hold_life,        &player_record::sustain_str,
    &player_record::sustain_int,      &player_record::sustain_wis,      &player_record::sustain_dex,
    &player_record::sustain_con,      &player_record::sustain_chr,      &player_record::resist_acid,
    &player_record::resist_elec,      &player_record::resist_fire,      &player_record::resist_cold,
    &player_record::resist_poison,    &player_record::resist_confusion, &player_record::resist_sound,
    &player_record::resist_light,     &player_record::resist_dark,      &player_record::resist_chaos,
    &player_record::resist_disenchant, &player_record::resist_shards,   &player_record::resist_nexus,
    &player_record::resist_blindness, &player_record::resist_nether,    &player_record::resist_fear,
    &player_record::reflects,         &player_record::see_invisible,    &player_record::telepathy,
    &player_record::regenerates,      &player_record::aura_fire,        &player_record::aura_elec,
    &player_record::aura_cold,
};

// The derived flags lie together in the record, immune_acid to kill_wall,
// one byte each, and are cleared as one span.
constexpr std::size_t derived_flags_begin = offsetof(player_record, immune_acid);
// The + 1 takes in kill_wall itself, which is one byte wide.
constexpr std::size_t derived_flags_end = offsetof(player_record, kill_wall) + 1;
// Fails when a byte is added or removed between the two ends. A derived flag placed outside them
// is not caught here, and it would keep its value from the last pass because the clearing would
// miss it.
static_assert(derived_flags_end - derived_flags_begin == 51, "a derived flag is one byte among the others");

// Indexed by stat number, so the order must be that of stat_str to stat_chr.
constexpr object_flag stat_flags[stat_count] = {
    object_flag_named("STR"), object_flag_named("INT"), object_flag_named("WIS"),
    object_flag_named("DEX"), object_flag_named("CON"), object_flag_named("CHR"),
};
constexpr object_flag flag_magic_mastery = object_flag_named("MAGIC_MASTERY");
constexpr object_flag flag_stealth = object_flag_named("STEALTH");
constexpr object_flag flag_search = object_flag_named("SEARCH");
constexpr object_flag flag_infra = object_flag_named("INFRA");
constexpr object_flag flag_tunnel = object_flag_named("TUNNEL");
constexpr object_flag flag_speed = object_flag_named("SPEED");
constexpr object_flag flag_blows = object_flag_named("BLOWS");
constexpr object_flag flag_xtra_shots = object_flag_named("XTRA_SHOTS");
constexpr object_flag flag_warning = object_flag_named("WARNING");
constexpr object_flag flag_blessed = object_flag_named("BLESSED");
constexpr uint32_t curse_mask = object_flag_named("CURSED").mask | object_flag_named("HEAVY_CURSE").mask |
                                object_flag_named("PERMA_CURSE").mask;
// apply_curses tests the mask against flags[2] alone; a curse flag moved to another word would go
// unnoticed there.
static_assert(object_flag_named("CURSED").word == 2 && object_flag_named("PERMA_CURSE").word == 2);

constexpr uint32_t character_windows = window_character | window_character_abilities;

// Kind 0 marks an empty slot, whose tval means nothing.
bool is_weapon(const object_record& o) { return o.kind != 0 && weapon_tval(o.tval); }

// The equipment as this pass sees it: each filled slot with its flag words.
struct worn_slot {
    // Points into pack_objects and owns nothing, so it holds just for the pass that filled it.
    const object_record* object; // null for an empty slot
    uint32_t flags[3];
};

// What the worn objects add up to beyond the record's own fields.
struct equipment_sums {
    // Summed from pvals and given to each hand that holds a weapon it can manage. Blows on a
    // wielded weapon are left out and added in apply_weapons.
    int extra_blows = 0;
    // Counts objects with the flag; their pvals play no part.
    int extra_shots = 0;
    // To-hit and to-damage of every slot but the weapons and the launcher,
    // true and as known; dexterity and strength join them.
    int to_h = 0, to_d = 0;
    // Takes in objects the player has identified, so the display does not give away the bonuses of
    // unknown ones.
    int shown_to_h = 0, shown_to_d = 0;
};

// Sums are made in int and cut to the range of the record's 16-bit fields here, so an extreme
// total sticks at the limit instead of wrapping round.
int16_t clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// To-hit of the hands (and of the launcher), damage and armour bonus, each
// true and as shown.
void add_to_hit(int amount, bool launcher_too) {
    // True and shown values move together because these helpers serve causes the player knows
    // about, such as stun or blessing. Bonuses of worn objects, which may be unknown, do not come
    // through here.
    player.total_to_h += amount;
    player.shown_to_h += amount;
    if (!launcher_too) return;
    player.bow_to_h += amount;
    player.shown_bow_to_h += amount;
}
void add_to_damage(int amount) {
    player.total_to_d += amount;
    player.shown_to_d += amount;
}
void add_to_armour(int amount) {
    player.total_to_a += amount;
    player.shown_to_a += amount;
}

// Nearly everything later adds to these fields, so without this reset each pass would pile its
// bonuses on the last one's. stat_top, stat_use, stat_ind and the previous_ fields are left alone
// on purpose: they are compared with the new values later to find changes.
void reset_derived_block(const player_race_info& race, const player_class_info& cls) {
    player_record& p = player;
    std::memset(reinterpret_cast<unsigned char*>(&p) + derived_flags_begin, 0,
                derived_flags_end - derived_flags_begin);
    std::fill(std::begin(p.stat_add), std::end(p.stat_add), 0);
    p.shown_to_h = p.shown_bow_to_h = p.shown_to_d = p.shown_to_a = p.shown_ac = 0;
    p.total_to_h = p.bow_to_h = p.total_to_d = p.total_to_a = p.total_ac = 0;
    // The neutral speed: haste, load and the rest move it up or down from here.
    p.current_speed = 110;
    p.blows_per_turn[0] = p.blows_per_turn[1] = 1;
    // Counted in hundredths, as apply_launcher adds 100 for each extra shot.
    p.shots_per_turn = 100;
    p.ammo_tval = 0;
    p.infravision = race.infravision;
    // The order must be that of race.skill_adjustments and cls.base_skills, and it is also the
    // order in which apply_skills reads skill_gains.
    int16_t* const skills[player_skill_count] = {&p.skill_disarm, &p.skill_device, &p.skill_save,
                                                 &p.skill_stealth, &p.skill_search, &p.skill_search_freq,
                                                 &p.skill_melee, &p.skill_shoot};
    for (int k = 0; k < player_skill_count; ++k) *skills[k] = clamp16(race.skill_adjustments[k] + cls.base_skills[k]);
    // Copied after the loop has filled skill_shoot. From then on the two grow apart or together
    // only by what is added to each.
    p.skill_throw = p.skill_shoot;
    p.skill_dig = 0;
    p.weapon_too_heavy = p.bow_too_heavy = p.weapon_unsuitable = 0;
}

// Abilities are switched on and never off here, so the order of class and race does not matter.
// Levels are thresholds reached, not passed: a warrior has resist_fear from level 30 itself.
void apply_class_and_race_abilities(int level) {
    player_record& p = player;
    switch (p.class_) {
    case class_warrior:
        if (level >= 30) p.resist_fear = 1;
        if (level >= 45) p.regenerates = 1;
        break;
    case class_paladin:
        if (level >= 40) p.resist_fear = 1;
        break;
    default: break;
    }
    switch (p.race) {
    case race_elf:
        if (level >= 20) p.see_invisible = 1;
        break;
    case race_fenlet: p.sustain_dex = 1; break;
    case race_dwarf: p.resist_blindness = 1; break;
    case race_half_orc: p.resist_dark = 1; break;
    case race_orvaran:
        p.sustain_con = 1;
        p.regenerates = 1;
        break;
    case race_high_elf: p.see_invisible = 1; break;
    case race_barbarian: p.resist_fear = 1; break;
    default: break;
    }
}

// Several cases assign instead of adding, which is right only while the fields still hold their
// reset values; run after the equipment, this would wipe out worn bonuses. The case numbers are
// the rows of patron_table.
void apply_patron_gift(int level) {
    player_record& p = player;
    switch (p.patron) {
    case 0:
        p.resist_elec = p.free_action = 1;
        if (level >= 27) p.immune_elec = 1;
        break;
    case 1:
        p.resist_fire = 1;
        if (level >= 25) p.resist_confusion = 1;
        break;
    case 2:
        p.stat_add[stat_str] += 2;
        p.sustain_str = 1;
        break;
    // Level 21 gives 111 + 3 = 114. compute_player_bonuses reads the field back straight after
    // this, so the later speed changes build on it.
    case 3: p.current_speed = clamp16(111 + level / 7); break;
    case 4:
        p.hold_life = p.see_invisible = 1;
        if (level >= 27) p.resist_nether = 1;
        break;
    // Starts the damage total at level / 5 + 1, which is 7 at level 30.
    case 6: p.total_to_d = p.shown_to_d = clamp16(level / 5 + 1); break;
    case 7: p.carries_light = 1; break;
    case 8:
        p.resist_acid = 1;
        if (level >= 27) p.reflects = 1;
        break;
    case 9:
        p.warning = 1;
        if (level >= 25) p.resist_confusion = 1;
        break;
    case 10:
        p.sustain_con = 1;
        if (level >= 15) p.resist_blindness = 1;
        if (level >= 25) p.resist_poison = 1;
        break;
    case 11:
        p.resist_cold = 1;
        // Sets the base armour, 11 at level 30, and the worn pieces add theirs to it afterwards.
        p.total_ac = p.shown_ac = clamp16(level / 3 + 1);
        break;
    case 12: p.regenerates = p.slow_digestion = 1; break;
    case 13:
        p.stat_add[stat_dex] += 2;
        p.sustain_dex = 1;
        p.skill_stealth += level / 7 + 1;
        break;
    default: break; // patron 5 gives nothing
    }
}

// Runs before the equipment is looked at, so what it clears or assigns can still be added to by
// worn objects. Speed goes through the reference because the record's own field is written later,
// from the finished sum.
void apply_mutations(int& speed) {
    player_record& p = player;
    const uint32_t m = p.mutations;
    if (m & mutation_hyper_strength) p.stat_add[stat_str] += 4;
    if (m & mutation_puny) p.stat_add[stat_str] -= 4;
    if (m & mutation_hyper_intellect) {
        p.stat_add[stat_int] += 4;
        p.stat_add[stat_wis] += 4;
    }
    if (m & mutation_moronic) {
        p.stat_add[stat_int] -= 4;
        p.stat_add[stat_wis] -= 4;
    }
    if (m & mutation_resilient) p.stat_add[stat_con] += 4;
    if (m & mutation_fat) {
        p.stat_add[stat_con] += 2;
        speed -= 2;
    }
    if (m & mutation_albino) p.stat_add[stat_con] -= 4;
    if (m & mutation_rotting_flesh) {
        p.stat_add[stat_chr] -= 1;
        p.stat_add[stat_con] -= 2;
        // Cancels regeneration from class, race or patron. The regeneration mutation below, worn
        // objects and timed states come later and can turn it on again.
        p.regenerates = 0;
    }
    if (m & mutation_silly_voice) p.stat_add[stat_chr] -= 4;
    if (m & mutation_extra_eyes) {
        p.skill_search += 15;
        p.skill_search_freq += 15;
    }
    if (m & mutation_extra_legs) speed += 3;
    if (m & mutation_short_legs) speed -= 3;
    if (m & mutation_electricity) p.resist_elec = p.aura_elec = 1;
    if (m & mutation_fire_body) p.aura_fire = p.resist_fire = p.carries_light = 1;
    if (m & mutation_scales) {
        p.stat_add[stat_chr] -= 1;
        // Assigns, so it must stay ahead of the iron skin, which adds: with both mutations the
        // bonus is 10 + 25 = 35.
        p.total_to_a = p.shown_to_a = 10;
    }
    if (m & mutation_iron_skin) {
        p.stat_add[stat_dex] -= 1;
        add_to_armour(25);
    }
    if (m & mutation_wings) p.feather_fall = 1;
    if (m & mutation_fearless) p.resist_fear = 1;
    if (m & mutation_regeneration) p.regenerates = 1;
    if (m & mutation_telepathy) p.telepathy = 1;
    if (m & mutation_limber) p.stat_add[stat_dex] += 3;
    if (m & mutation_arthritis) p.stat_add[stat_dex] -= 3;
    if (m & mutation_precise_motion) {
        p.free_action = 1;
        // Also an assignment, made while no earlier step has touched the to-hit fields.
        p.total_to_h = p.bow_to_h = p.shown_to_h = p.shown_bow_to_h = 5;
        p.skill_stealth += 1;
    }
    // Wipes the charisma changes of race, class and the mutations above, so this test must come
    // last. Worn objects still add theirs, and apply_stats then sets a lower limit that depends on
    // level.
    if (m & mutation_illusion) p.stat_add[stat_chr] = 0;
}

// One worn object's pvals, flags, armour and bonuses.
void apply_worn_object(int slot, const worn_slot& worn, equipment_sums& sums, int& speed) {
    // A negative pval lowers whatever a positive one would raise, as every use below adds it with
    // its sign.
    player_record& p = player;
    const object_record& o = *worn.object;
    const uint32_t* f = worn.flags;
    const int pval = o.pval;

    for (int s = 0; s < stat_count; ++s)
        if (has_object_flag(f, stat_flags[s])) p.stat_add[s] += pval;
    if (has_object_flag(f, flag_magic_mastery)) p.skill_device += 8 * pval;
    if (has_object_flag(f, flag_stealth)) p.skill_stealth += pval;
    if (has_object_flag(f, flag_search)) {
        p.skill_search += 5 * pval;
        p.skill_search_freq += 5 * pval;
    }
    if (has_object_flag(f, flag_infra)) p.infravision += pval;
    if (has_object_flag(f, flag_tunnel)) p.skill_dig += 20 * pval;
    if (has_object_flag(f, flag_speed)) speed += pval;
    // A weapon's own extra blows count for its hand alone.
    const bool wielded = slot == slot_weapon || (slot == slot_arm && is_weapon(o));
    // Here an arm slot holding a shield counts as not wielded, so blows on it would go to both
    // hands.
    if (has_object_flag(f, flag_blows) && !wielded) sums.extra_blows += pval;

    if (has_object_flag(f, flag_xtra_shots)) ++sums.extra_shots;
    for (const flag_effect& e : equipment_flag_effects)
        if (has_object_flag(f, e.flag)) p.*e.field = 1;
    // "$" in the inscription silences the warning.
    if (has_object_flag(f, flag_warning)) {
        // An object without an inscription warns, the same as one whose inscription has no "$".
        const char* inscription = interned_string(o.inscription);
        if (!inscription || !sjis_find_char(inscription, '$')) p.warning = 1;
    }

    // The base armour value is shown for an unidentified object as well; its bonus joins the true
    // total at once but the shown one only when it is known.
    const bool known = object_is_known(&o);
    p.total_ac += o.ac;
    p.shown_ac += o.ac;
    p.total_to_a += o.to_a;
    if (known) p.shown_to_a += o.to_a;

    // The bonuses of weapons and launcher are kept out of the sums, which are shared by both hands
    // and the launcher; one weapon's to-hit would otherwise help the other.
    if (slot != slot_weapon && slot != slot_bow && !wielded) {
        sums.to_h += o.to_h;
        sums.to_d += o.to_d;
        if (known) {
            sums.shown_to_h += o.to_h;
            sums.shown_to_d += o.to_d;
        }
    }
}

void apply_stats(int level) {
    player_record& p = player;
    // Stays -1 when there is no magic record or its stat is out of range; no stat number equals
    // that, so mana and spells are then not queued from here.
    const int casting_stat =
        player_magic_ptr && player_magic_ptr->spell_stat < stat_count ? int(player_magic_ptr->spell_stat) : -1;
    for (int s = 0; s < stat_count; ++s) {
        // top is worked out from the undrained value and use from the current one, both with the
        // same number of steps.
        const int top = modify_stat_value(p.stat_max[s], p.stat_add[s]);
        int use = modify_stat_value(p.stat_cur[s], p.stat_add[s]);
        // With the illusion, charisma counts as at least 8 + 2 * level, 48 at level 20. The limit
        // applies to the value in use, not to the top.
        if (s == stat_chr && (p.mutations & mutation_illusion)) use = std::max(use, 8 + 2 * level);
        // The record still holds the last pass's results here, so the comparison must come before
        // the two are stored.
        if (p.stat_top[s] != top || p.stat_use[s] != use) {
            p.redraw_flags |= redraw_stats;
            p.window_flags |= character_windows;
        }
        p.stat_top[s] = clamp16(top);
        p.stat_use[s] = clamp16(use);

        const int ind = stat_table_index(use);
        // Tables are read by index, so a stat that changed without reaching another row needs no
        // new hit points or mana. The bits queued here are picked up by later rows of the update
        // walk that called this pass.
        if (p.stat_ind[s] != ind) {
            if (s == stat_con) p.update_flags |= update_hit_points;
            if ((s == stat_int || s == stat_wis) && s == casting_stat) p.update_flags |= update_mana | update_spells;
            p.window_flags |= character_windows;
        }
        p.stat_ind[s] = static_cast<int16_t>(ind);
    }
}

// Comes after the equipment, since it also reads wraith_form as set by worn objects, and before
// the load and the final speed.
void apply_timed_states(int& speed) {
    player_record& p = player;
    if (p.stun_amount > 0) {
        // A stun of exactly 50 still costs 5; from 51 on it costs 20, to hit with hands and
        // launcher and to damage.
        const int cost = p.stun_amount > 50 ? -20 : -5;
        add_to_hit(cost, true);
        add_to_damage(cost);
    }
    if (p.timed_invuln) add_to_armour(100);
    if (p.timed_wraith_form) p.wraith_form = 1;
    // Tests the flag and not the timer, so wraith form from a worn object reflects too.
    if (p.wraith_form) p.reflects = 1;
    if (p.timed_blessed) {
        add_to_armour(5);
        add_to_hit(10, true);
    }
    // One bonus of 50, however many of the four states hold at once.
    if (p.timed_stoneskin || p.timed_magic_resist || p.wraith_form || p.timed_resist_all) add_to_armour(50);
    if (p.timed_magic_resist)
        p.resist_blindness = p.resist_confusion = p.reflects = p.free_action = p.feather_fall = 1;
    if (p.timed_resist_all)
        for (flag_field f : resist_everything_flags) p.*f = 1;
    if (p.timed_hero) add_to_hit(12, true);
    if (p.timed_berserk) {
        // Berserk helps the hands alone, while the hero's bonus reaches the launcher too. With
        // both running the hands gain 26 and the launcher 12.
        add_to_hit(14, false);
        add_to_armour(-10);
    }
    if (p.timed_hero || p.timed_berserk) p.resist_fear = 1;
    // Haste and slowness are added separately, so both together cancel out.
    if (p.timed_fast) speed += 10;
    if (p.timed_slow) speed -= 10;
    if (p.timed_telepathy) p.telepathy = 1;
    if (p.timed_see_invisible) p.see_invisible = 1;
    if (p.timed_infravision) p.infravision += 1;
    if (p.timed_regen) p.regenerates = 1;
    if (p.timed_fire_aura) p.aura_fire = 1;
    if (p.timed_elec_aura) p.aura_elec = 1;
    if (p.timed_cold_aura) p.aura_cold = 1;
}

// The burden of the load, a gorged stomach and search mode.
void apply_burden(int& speed) {
    // Reads the strength row, so apply_stats must have run.
    const player_record& p = player;
    const int limit = adjustment_row(p.stat_ind[stat_str]).str_weight * 100;
    // Up to half the limit is free, then each full tenth of the limit costs one point of speed.
    // With str_weight 10 the limit is 1000, and a load of 750 costs (750 - 500) / 100 = 2. The
    // row's str_weight must not be 0, as it ends up in the divisor.
    if (p.total_weight > limit / 2) speed -= (p.total_weight - limit / 2) / (limit / 10);
    if (p.food >= 15000) speed -= 10;
    if (p.search_mode) speed -= 10;
}

void apply_launcher(const worn_slot& bow, const equipment_sums& sums, int level) {
    player_record& p = player;
    if (const object_record* o = bow.object) {
        const int hold = adjustment_row(p.stat_ind[stat_str]).str_hold;
        // Stored on each pass with a launcher, and compared later with previous_bow_too_heavy to
        // decide on a message.
        p.bow_too_heavy = hold < o->wgt / 10;
        if (p.bow_too_heavy) {
            // The difference is negative here, so this is a penalty of 2 for each point of weight
            // too many: hold 10 against 150 / 10 = 15 gives -10.
            p.bow_to_h += 2 * (hold - o->wgt / 10);
            p.shown_bow_to_h += 2 * (hold - o->wgt / 10);
        }
        // A launcher with another sval leaves ammo_tval at the 0 set by the reset, and then no
        // class bonus below applies.
        switch (o->sval) {
        case 2: p.ammo_tval = tval_shot; break;
        case 12:
        case 13: p.ammo_tval = tval_arrow; break;
        case 23:
        case 24: p.ammo_tval = tval_bolt; break;
        default: break;
        }
        if (!p.bow_too_heavy) {
            // In hundredths: an archer of level 25 with a bow and one extra-shots object has 100 +
            // 100 + 4 * 25 = 300. A launcher that is too heavy gets none of this and stays at 100.
            int shots = p.shots_per_turn + 100 * sums.extra_shots;
            if (p.class_ == class_warrior && p.ammo_tval == tval_bolt) shots += 2 * level;
            if (p.class_ == class_warrior_mage && (p.ammo_tval == tval_shot || p.ammo_tval == tval_arrow))
                shots += 2 * level;
            if (p.class_ == class_archer) {
                if (p.ammo_tval == tval_shot) shots += 2 * level;
                if (p.ammo_tval == tval_arrow) shots += 4 * level;
                if (p.ammo_tval == tval_bolt) shots += 3 * level;
            }
            p.shots_per_turn = clamp16(shots);
        }
    }
    // Takes the full equipment sums; the halving for two weapons happens later, in
    // apply_melee_sums, on a copy.
    p.bow_to_h += sums.to_h;
    p.shown_bow_to_h += sums.shown_to_h;
}

// Blows of each hand, the strain of a heavy weapon, and digging with it. The
// weight of the last weapon looked at; 0 when none was.
int apply_weapons(const worn_slot& main_hand, const worn_slot& arm, const equipment_sums& sums) {
    player_record& p = player;
    const player_class_info& cls = *player_class_ptr;
    const stat_adjustment_row& str = adjustment_row(p.stat_ind[stat_str]);
    const stat_adjustment_row& dex = adjustment_row(p.stat_ind[stat_dex]);
    const bool two_weapons = arm.object && is_weapon(*arm.object);
    // A shield on the arm leaves the second entry null, so the loop passes over that hand.
    const worn_slot* hands[2] = {&main_hand, two_weapons ? &arm : nullptr};
    int last_weight = 0;

    // Bare-handed blows. The loop skips an empty main hand, so this value stands.
    if (!main_hand.object) p.blows_per_turn[0] = p.class_ == class_warrior ? 2 : 1;
    for (int hand = 0; hand < 2; ++hand) {
        if (!hands[hand] || !hands[hand]->object) continue;
        const object_record& w = *hands[hand]->object;
        last_weight = w.wgt;
        if (str.str_hold < w.wgt / 10) {
            // Two points to hit are lost for each point of weight beyond str_hold: hold 12 against
            // 200 / 10 = 20 gives -16.
            add_to_hit(2 * (str.str_hold - w.wgt / 10), false);
            p.weapon_too_heavy = 1;
            p.blows_per_turn[hand] = 1;
            // Leaves the loop, not just this hand. If the main weapon is too heavy, the second is
            // not looked at: it keeps the one blow from the reset, and the weight returned is the
            // main weapon's.
            break;
        }
        // The class minimum keeps very light weapons from earning ever more blows, and the 1 keeps
        // the division below from dividing by 0.
        const int weight = std::max({int(w.wgt), int(cls.min_weapon_weight), 1});
        // With str_blow 60, a multiplier of 50 and weight 100 this is (60 * 50 / 10) / 100 = 3; a
        // second weapon cuts it to 3 * 3 / 4 = 2.
        int strength_part = (str.str_blow * cls.blow_multiplier / 10) / weight;
        if (two_weapons) strength_part = strength_part * 3 / 4;
        // Both parts are table indexes and must stay inside the table, however high the stats or
        // light the weapon.
        strength_part = std::clamp(strength_part, 0, blows_table_size - 1);
        const int dexterity_part = std::clamp(int(dex.dex_blow), 0, blows_table_size - 1);
        // max_blows caps the table's figure alone. The warrior's extra blow and those from
        // equipment are added after it and can go beyond the cap.
        int blows = std::min(int(blows_table[strength_part][dexterity_part]), int(cls.max_blows));
        if (p.class_ == class_warrior) ++blows;
        blows += sums.extra_blows;
        if (has_object_flag(hands[hand]->flags, flag_blows)) blows += w.pval;
        // Negative pvals can take the sum to 0 or below, but a hand keeps at least one blow.
        p.blows_per_turn[hand] = clamp16(std::max(blows, 1));
        // Each weapon that is not too heavy helps digging by its weight; apply_skills adds
        // strength later.
        p.skill_dig += w.wgt / 10;
    }
    return last_weight;
}

// A priest's sword or polearm that is not blessed.
void apply_priest_weapons(const worn_slot& main_hand, const worn_slot& arm) {
    player_record& p = player;
    if (p.class_ != class_priest) return;
    // Each hand is judged by itself, so two unblessed blades cost 4 to hit and 4 to damage.
    for (const worn_slot* w : {&main_hand, &arm}) {
        if (!w->object || (w->object->tval != tval_sword && w->object->tval != tval_polearm)) continue;
        if (has_object_flag(w->flags, flag_blessed)) continue;
        p.weapon_unsuitable = 1;
        add_to_hit(-2, false);
        add_to_damage(-2);
    }
}

// Takes the sums by value, so the halving here does not reach the caller's figures.
void apply_melee_sums(const worn_slot& arm, equipment_sums sums) {
    player_record& p = player;
    const bool two_weapons = arm.object && is_weapon(*arm.object);
    if (two_weapons) {
        // The price of fighting with two weapons falls on the shared bonuses: sums of 20 to hit
        // and 9 to damage become 20 / 2 - 10 = 0 and 4. Bonuses already in the player's totals,
        // such as blessing, are not halved.
        sums.to_d /= 2;
        sums.shown_to_d /= 2;
        sums.to_h = sums.to_h / 2 - 10;
        sums.shown_to_h = sums.shown_to_h / 2 - 10;
    }
    p.total_to_d += sums.to_d;
    p.total_to_h += sums.to_h;
    p.shown_to_d += sums.shown_to_d;
    p.shown_to_h += sums.shown_to_h;
    // Only the arm slot is examined, so this kind of sword in the main hand brings no bonus. The
    // launcher gains nothing from it.
    if (two_weapons && arm.object->tval == tval_sword && arm.object->sval == 5) {
        add_to_hit(5, false);
        add_to_armour(5);
    }
    if (two_weapons) p.redraw_flags |= redraw_armour | redraw_speed;
}

// One penalty of 5 for each cursed slot, whatever mix of curses the object has. Weapons and rings
// lose to-hit for the hands, the launcher its own to-hit, and the other slots armour.
void apply_curses(const worn_slot* worn) {
    player_record& p = player;
    for (int slot = slot_weapon; slot <= slot_feet; ++slot) {
        const worn_slot& w = worn[slot - slot_weapon];
        if (!w.object || !(w.flags[2] & curse_mask)) continue;
        if (slot == slot_weapon || slot == slot_right_ring || slot == slot_left_ring ||
            (slot == slot_arm && is_weapon(*w.object))) {
            add_to_hit(-5, false);
        } else if (slot == slot_bow) {
            p.bow_to_h -= 5;
            p.shown_bow_to_h -= 5;
        } else {
            add_to_armour(-5);
        }
    }
}

// Expects skills that hold race, class, mutation and equipment parts, and adds the stat and level
// parts. The limits at the end must come after all the additions.
void apply_skills(int level) {
    player_record& p = player;
    const player_class_info& cls = *player_class_ptr;
    const auto row = [](int stat) -> const stat_adjustment_row& { return adjustment_row(player.stat_ind[stat]); };
    p.skill_disarm += row(stat_dex).dex_disarm + row(stat_int).int_disarm;
    p.skill_device += row(stat_int).int_device;
    p.skill_save += row(stat_wis).wis_save;
    p.skill_stealth += 1;
    p.skill_dig += row(stat_str).str_dig;

    const int16_t* gain = cls.skill_gains;
    // Integer division drops the fraction: a gain of 15 at level 25 adds 15 * 25 / 10 = 37.
    p.skill_disarm += gain[0] * level / 10;
    p.skill_device += gain[1] * level / 10;
    p.skill_save += gain[2] * level / 10;
    p.skill_stealth += gain[3] * level / 10;
    p.skill_search += gain[4] * level / 10;
    p.skill_search_freq += gain[5] * level / 10;
    // Melee, shooting and throwing divide by 50 instead, so their table figures are five times as
    // large for the same growth.
    p.skill_melee += gain[6] * level / 50;
    p.skill_shoot += gain[7] * level / 50;
    p.skill_throw += gain[7] * level / 50;

    // A negative sum, from bad pvals for instance, becomes 0 for stealth and 1 for digging.
    p.skill_stealth = std::clamp<int16_t>(p.skill_stealth, 0, 30);
    p.skill_dig = std::max<int16_t>(p.skill_dig, 1);
    // A floor of 95, not a bonus: a better save is kept as it is.
    if (p.anti_magic || p.timed_magic_resist || p.timed_resist_all) p.skill_save = std::max<int16_t>(p.skill_save, 95);
}

// A change of warning state told once: a message when it came on, another
// (by what is still worn) when it went off.
void tell_change(uint8_t now, uint8_t& previous, const char* on, const char* off_worn, const char* off_removed,
                 bool still_worn) {
    // The last state told is kept in the player record, so repeated passes with the same state
    // stay silent.
    if (now == previous) return;
    if (now)
        show_message(on);
    else
        show_message(still_worn ? off_worn : off_removed);
    previous = now;
}

void tell_changes(uint8_t old_wraith_form) {
    player_record& p = player;
    // Wraith form is compared with its value at the start of this pass, unlike the three states
    // below, which have previous_ fields of their own.
    if (p.wraith_form != old_wraith_form) {
        show_message(p.wraith_form ? "物質界を離れて幽鬼のような存在になった！" : "不透明になった感じがする。");
        p.redraw_flags |= redraw_map_area | redraw_timed_states;
        p.update_flags |= update_monsters;
        p.window_flags |= window_overhead | window_dungeon;
    }
    // Tells apart the two ways a burden can end: a lighter object now worn, or nothing in the
    // slot.
    const bool bow_worn = pack_objects && pack_objects[slot_bow].kind;
    const bool weapon_worn = pack_objects && pack_objects[slot_weapon].kind;
    tell_change(p.bow_too_heavy, p.previous_bow_too_heavy, "こんな重い弓を装備しているのは大変だ。",
                "この弓なら装備していても辛くない。", "重い弓を装備からはずして体が楽になった。", bow_worn);
    tell_change(p.weapon_too_heavy, p.previous_weapon_too_heavy, "こんな重い武器を装備しているのは大変だ。",
                "この武器なら装備していても辛くない。", "重い武器を装備からはずして体が楽になった。", weapon_worn);
    tell_change(p.weapon_unsuitable, p.previous_weapon_unsuitable, "今の武器はどうも自分にふさわしくない気がする。",
                "今の武器は自分にふさわしい気がする。", "武器を装備からはずしたら随分と気が楽になった。", weapon_worn);
    p.alignment = pet_alignment;
}

} // namespace

// Steps count 1 up to 18 and 10 beyond it. Raising 16 by 4 goes 17, 18, 28, 38, and lowering 38 by
// 4 goes 28, 18, 17, 16. Zero steps return the value unchanged.
int modify_stat_value(int value, int steps) {
    if (steps > 0) {
        // Uses up steps until the value reaches 18; what is left counts ten each. If the steps run
        // out first, nothing more is added.
        for (; steps > 0 && value < 18; --steps) ++value;
        return std::min(value + 10 * steps, 32767);
    }
    // Lowering stops at 3, with any steps still left ignored. A value of 19 to 27 drops to 18 in
    // one step, so raising it again need not give the old value back.
    for (; steps < 0 && value > 3; ++steps) {
        if (value >= 28)
            value -= 10;
        else if (value > 18)
            value = 18;
        else
            --value;
    }
    return value;
}

// A penalty or 0, never a bonus, as the result is cut off at 0. A mage of level 30 with weight 150
// gets 20 + 20 - 50 = -10, and the floor keeps heavier weapons from costing more than 30. Weight
// 0, for no weapon, gives 0.
int weapon_weight_skill_adjustment(int weight, int class_) {
    const int level = player.level;
    int value = 0, floor = 0;
    switch (class_) {
    case class_warrior:
    case class_paladin:
    case class_warrior_mage:
        value = 25 + level - weight / 6;
        floor = -10;
        break;
    case class_mage:
        value = 20 + 2 * level / 3 - weight / 3;
        floor = -30;
        break;
    case class_priest:
        value = 30 + level / 2 - weight / 4;
        floor = -25;
        break;
    case class_archer:
        value = 25 + level / 2 - weight / 5;
        floor = -20;
        break;
    default: return 0;
    }
    return std::clamp(value, floor, 0);
}

// Without a race or class record it returns before the reset, leaving the last results in place.
void compute_player_bonuses() {
    if (!player_race_ptr || !player_class_ptr) return;
    player_record& p = player;
    const int level = p.level;

    // These must be read before the reset clears them; they decide below what has to be redrawn.
    const int16_t old_speed = p.current_speed;
    const uint8_t old_telepathy = p.telepathy, old_see_invisible = p.see_invisible;
    const uint8_t old_wraith_form = p.wraith_form;
    const int16_t old_shown_ac = p.shown_ac, old_shown_to_a = p.shown_to_a;

    reset_derived_block(*player_race_ptr, *player_class_ptr);
    apply_class_and_race_abilities(level);
    apply_patron_gift(level);
    // The patron may have set the speed; the rest adds to it.
    int speed = p.current_speed;
    for (int s = 0; s < stat_count; ++s)
        p.stat_add[s] += player_race_ptr->stat_adjustments[s] + player_class_ptr->stat_adjustments[s];
    apply_mutations(speed);
    // Sits before apply_stats, and not with the other timed states, because it changes a stat.
    if (p.timed_strength_boost) p.stat_add[stat_str] += 4;

    worn_slot worn[carried_slot_count - equipment_first_slot] = {};
    equipment_sums sums;
    for (int slot = slot_weapon; slot <= slot_feet; ++slot) {
        worn_slot& w = worn[slot - slot_weapon];
        // An empty slot keeps the null object from the initialiser, which the later steps test
        // for.
        if (!pack_objects || !pack_objects[slot].kind) continue;
        w.object = &pack_objects[slot];
        collect_object_flags(w.object, &w.flags[0], &w.flags[1], &w.flags[2]);
        apply_worn_object(slot, w, sums, speed);
    }
    if (p.aura_fire) p.carries_light = 1;

    // From here on stat_ind is up to date, so stat_add must not change any more.
    apply_stats(level);
    apply_timed_states(speed);
    // Compared after the timed states, which can also grant these two senses; gaining or losing
    // either changes which monsters are seen.
    if (p.telepathy != old_telepathy || p.see_invisible != old_see_invisible) p.update_flags |= update_monsters;
    apply_burden(speed);
    p.current_speed = clamp16(speed);
    if (p.current_speed != old_speed) p.redraw_flags |= redraw_speed;

    const stat_adjustment_row& dex = adjustment_row(p.stat_ind[stat_dex]);
    const stat_adjustment_row& str = adjustment_row(p.stat_ind[stat_str]);
    p.total_ac += dex.dex_armour;
    p.shown_to_a += dex.dex_armour;
    // Strength's damage and dexterity's to-hit join the equipment sums, not the totals, so they
    // are halved along with them for two weapons.
    sums.to_d += str.str_damage;
    sums.shown_to_d += str.str_damage;
    sums.to_h += dex.dex_to_hit;
    sums.shown_to_h += dex.dex_to_hit;

    const worn_slot& main_hand = worn[slot_weapon - slot_weapon];
    const worn_slot& arm = worn[slot_arm - slot_weapon];
    apply_launcher(worn[slot_bow - slot_weapon], sums, level);
    const int last_weight = apply_weapons(main_hand, arm, sums);
    // With two weapons in use this is normally the weight of the second one, the last that
    // apply_weapons looked at.
    p.skill_melee += weapon_weight_skill_adjustment(last_weight, p.class_);
    apply_priest_weapons(main_hand, arm);
    apply_melee_sums(arm, sums);
    apply_curses(worn);
    // Looked at last, so that a curse or a second weapon's armour is shown too.
    if (p.shown_ac != old_shown_ac || p.shown_to_a != old_shown_to_a) {
        p.redraw_flags |= redraw_armour;
        p.window_flags |= character_windows;
    }
    apply_skills(level);

    // While the flag is set nothing is told and the previous_ fields stay as they are, so a heavy
    // or unsuitable weapon is reported by the next pass without it.
    if (!level_entry_recalc_flag) tell_changes(old_wraith_form);
}
