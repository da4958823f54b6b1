/*
 * Works out maximum hit points, maximum mana, the number of spells still to learn and the light
 * radius from the character's level, stats, worn objects and state. Each function computes its
 * value afresh and compares it with the stored one, so messages and redraw or update requests
 * follow a change rather than each call. They read stat_ind and the pack as they stand, so those
 * must be current beforehand. compute_learnable_spells also moves spells between the learned and
 * forgotten masks.
 */
#include "player/derived_maxima.h"

#include <algorithm>
#include <bit>

#include "data/info_records.h"
#include "effects/spell_study.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/pack.h"
#include "player/adjustment_tables.h"
#include "player/level_gain.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"

namespace {

constexpr uint32_t character_windows = window_character | window_character_abilities;


// Null covers both a pack that does not exist yet and an empty slot, so callers need a single
// test.
const object_record* worn(int slot) {
    if (!pack_objects || !pack_objects[slot].kind) return nullptr;
    return &pack_objects[slot];
}

bool is_weapon(const object_record* o) { return o && weapon_tval(o->tval); }

// The class's magic record when the class casts at all, else null.
const magic_info* class_magic() {
    const magic_info* magic = player_magic_ptr;
    // The spell_stat check also protects the callers, which use it as an index into stat_ind.
    if (!magic || magic->spell_type == 0 || magic->spell_stat >= stat_count) return nullptr;
    return magic;
}

// Levels gained since the first spell's level, the first counting 1.
int casting_levels(const magic_info& magic) { return player.level - magic.spell_first + 1; }

// A maximum changed: the current value is cut to it, and a rise during a
// level gain is told.
void store_new_maximum(int16_t& maximum, int16_t& current, uint16_t& fraction, int value, const char* rise) {
    // Equality counts too, so a current value standing at its maximum never keeps a fraction. A
    // lower current value is left alone when the maximum rises.
    if (current >= value) {
        current = static_cast<int16_t>(value);
        fraction = 0;
    }
    // Must come before the assignment below, as the message reports the difference from the old
    // maximum.
    if (level_up_in_progress == 1 && value > maximum) show_message_fmt(rise, value - maximum);
    maximum = static_cast<int16_t>(value);
}

// A hamper state told once it differs from the one last told.
void tell_hamper(uint8_t now, uint8_t& previous, const char* on, const char* off) {
    if (now == previous) return;
    show_message(now ? on : off);
    previous = now;
}

// One spell of the learn order: an entry below 32 is a spell of the first
// realm, 32..63 one of the second.
struct ordered_spell {
    int realm_index; // 0 first realm, 1 second
    int spell;       // 0..15
    const magic_spell* row;
    const char* name;
};

// The entry's spell; false for an empty entry and for one that names no
// spell row of the character's realms (a damaged save could hold it).
bool spell_of_entry(int entry, const magic_info& magic, ordered_spell& out) {
    if (entry >= 2 * 32) return false;
    // Entry 37 is spell 5 of the second realm: 37 / 32 = 1 and 37 % 32 = 5.
    out.realm_index = entry / 32;
    out.spell = entry % 32;
    const int realm = out.realm_index == 0 ? player.realm1 : player.realm2;
    // The realm number selects the table row by realm - 1, so a character without a second realm
    // must be turned away here before the tables are read.
    if (realm < 1 || realm > 2 || out.spell >= spells_per_realm) return false;
    out.row = &magic.spells[realm - 1][out.spell];
    out.name = realm_spell_names[(realm - 1) * spells_per_realm + out.spell];
    return true;
}

bool learned(const ordered_spell& s) { return spells_learned[s.realm_index] & (1u << s.spell); }
bool forgotten(const ordered_spell& s) { return spells_forgotten[s.realm_index] & (1u << s.spell); }
bool any_learned() { return spells_learned[0] || spells_learned[1]; }
bool any_forgotten() { return spells_forgotten[0] || spells_forgotten[1]; }

// Moves the spell's bit from the learned mask to the forgotten one; remember does the reverse. The
// learn order is untouched, so a spell keeps its place for a later return.
void forget(const ordered_spell& s, const char* word) {
    spells_forgotten[s.realm_index] |= 1u << s.spell;
    spells_learned[s.realm_index] &= ~(1u << s.spell);
    show_message_fmt("%sの%sを忘れてしまった。", s.name, word);
}

void remember(const ordered_spell& s, const char* word) {
    spells_forgotten[s.realm_index] &= ~(1u << s.spell);
    spells_learned[s.realm_index] |= 1u << s.spell;
    show_message_fmt("%sの%sを思い出した。", s.name, word);
}

// Spells 0..15 of a realm not learned yet that the level allows.
int learnable_in_realm(const magic_info& magic, int realm_index, int realm) {
    if (realm < 1 || realm > 2) return 0;
    int count = 0;
    // Forgotten spells are counted as well, since their learned bit is clear.
    for (int s = 0; s < spells_per_realm; ++s)
        if (!(spells_learned[realm_index] & (1u << s)) && magic.spells[realm - 1][s].level <= player.level) ++count;
    return count;
}

} // namespace

void compute_max_hit_points() {
    if (!player_class_ptr) return; // no character yet
    player_record& p = player;
    // Keeps level - 1 inside the hit-point table.
    const int level = std::clamp<int>(p.level, 1, player_hp_table_size);
    // The constitution bonus is in quarter points per level: a bonus of 3 at level 10 adds 30 / 4
    // = 7. It is multiplied first so that the fraction is lost only once.
    int m = player_hp_table[level - 1] + con_hit_point_bonus(p.stat_ind[stat_con]) * level / 4;
    // The floor applies before the temporary bonuses, so heroism and berserk still add their full
    // 10 and 30 to a very low maximum.
    m = std::max(m, level + 1);
    if (p.timed_hero) m += 10;
    if (p.timed_berserk) m += 30;
    // The stored maximum is 16 bits wide, so the value is capped before it is narrowed.
    m = std::min(m, 32767);
    if (m == p.max_hp) return;
    store_new_maximum(p.max_hp, p.hp, p.hp_frac, m, "最大ヒット・ポイントが %d 増加した！");
    p.redraw_flags |= redraw_hit_points;
    p.window_flags |= character_windows;
}

void compute_max_mana() {
    const magic_info* magic = class_magic();
    if (!magic) return;
    player_record& p = player;
    const int levels = casting_levels(*magic);
    int m = 0;
    // Below the first spell's level the maximum becomes 0 and the two hamper states stay as they
    // were.
    if (levels >= 1) {
        // A table value of 4 at 5 casting levels gives 4 * 8 / 3 = 10, then 15 with the flat 5. A
        // paladin or warrior-mage loses a quarter, rounded down, and keeps 12. A zero product gets
        // no flat bonus.
        m = adjustment_row(p.stat_ind[magic->spell_stat]).mana * (levels + 3) / 3;
        if (m != 0) m += 5;
        if (p.class_ == class_paladin || p.class_ == class_warrior_mage) m -= m / 4;

        if (magic->spell_type == 1) {
            p.gloves_hamper_casting = 0;
            if (const object_record* gloves = worn(slot_hands)) {
                uint32_t f[3];
                collect_object_flags(gloves, &f[0], &f[1], &f[2]);
                // Gloves cost a quarter of the mana unless they carry one of these flags; for DEX
                // the bonus must also be positive.
                const bool helps = has_object_flag(f, object_flag_named("FREE_ACT")) ||
                                   has_object_flag(f, object_flag_named("MAGIC_MASTERY")) ||
                                   (has_object_flag(f, object_flag_named("DEX")) && gloves->pval > 0);
                if (!helps) {
                    p.gloves_hamper_casting = 1;
                    m = 3 * m / 4;
                }
            }
        }

        p.armour_hampers_casting = 0;
        int weight = 0;
        for (int slot : {slot_body, slot_cloak, slot_head, slot_hands, slot_feet})
            if (const object_record* o = worn(slot)) weight += o->wgt;
        // The arm slot may hold a weapon, which does not count as armour weight.
        if (const object_record* o = worn(slot_arm); o && !is_weapon(o)) weight += o->wgt;
        const int excess = weight - magic->spell_weight;
        // An excess of up to 9 is ignored, and so is a negative one.
        if (excess / 10 > 0) {
            p.armour_hampers_casting = 1;
            switch (p.class_) {
            // The loss grows with the excess: at 100 over the limit, 60 mana drops to 50 for a
            // mage, 53 for a priest and 55 for a paladin.
            case class_mage: m -= m * excess / 600; break;
            case class_priest: m -= m * excess / 800; break;
            case class_paladin:
            case class_warrior_mage: m -= m * excess / 1200; break;
            default: break; // an archer's armour costs nothing
            }
        }

        if (p.patron == 9) m = m * 6 / 5;
        // A mage more than 600 over the limit would end below zero, so the lower bound matters as
        // much as the 16-bit upper one.
        m = std::clamp(m, 0, 32767);
    }

    if (m != p.max_mana) {
        store_new_maximum(p.max_mana, p.mana, p.mana_frac, m, "最大マジック・ポイントが %d 増加した！");
        p.redraw_flags |= redraw_mana;
        p.window_flags |= window_spell_list | character_windows;
    }

    // Leaving here keeps the previous hamper states, so a difference is still told by a later call
    // made without the flag.
    if (level_entry_recalc_flag) return;
    tell_hamper(p.gloves_hamper_casting, p.previous_gloves_hamper_casting, "手が覆われて呪文が唱えにくい感じがする。",
                "この手の状態なら、ぐっと呪文が唱えやすい感じだ。");
    tell_hamper(p.armour_hampers_casting, p.previous_armour_hampers_casting, "防具の重さで動きが鈍くなってしまっている。",
                "ぐっと楽に体を動かせるようになった。");
}

void compute_learnable_spells() {
    const magic_info* magic = class_magic();
    if (!magic || !game_under_way || level_entry_recalc_flag) return;
    player_record& p = player;
    const char* word = magic->spell_type == 1 ? "呪文" : "祈り";
    const int level = p.level;

    // The study value counts half spells per casting level: 3 at 5 levels allows 15 / 2 = 7. The
    // max stops a character below the first spell level from getting a negative allowance.
    const int allowed =
        adjustment_row(p.stat_ind[magic->spell_stat]).study * std::max(casting_levels(*magic), 0) / 2;
    const int known = std::popcount(spells_learned[0]) + std::popcount(spells_learned[1]);
    // May be negative. With 7 allowed and 9 known it is -2; if one spell is above the level, the
    // first pass brings it to -1 and the second forgets one more to reach 0.
    int left = allowed - known;

    ordered_spell s{};
    // Spells above the character's level go, the latest learned first.
    for (int j = spell_learn_order_size - 1; j >= 0 && any_learned(); --j) {
        if (!spell_of_entry(spell_learn_order[j], *magic, s) || !learned(s) || s.row->level <= level) continue;
        forget(s, word);
        ++left;
    }
    // Then as many as the stat no longer allows.
    for (int j = spell_learn_order_size - 1; j >= 0 && left < 0 && any_learned(); --j) {
        if (!spell_of_entry(spell_learn_order[j], *magic, s) || !learned(s)) continue;
        forget(s, word);
        ++left;
    }
    // Forgotten spells come back while there is room, the earliest first.
    for (int j = 0; j < spell_learn_order_size && left > 0 && any_forgotten(); ++j) {
        // An empty entry ends this pass, which takes the order to be filled from the front. The
        // backward passes step over empty entries instead.
        if (spell_learn_order[j] >= spell_learn_order_empty) break;
        if (!spell_of_entry(spell_learn_order[j], *magic, s) || !forgotten(s) || s.row->level > level) continue;
        remember(s, word);
        --left;
    }

    // Counted after the passes above, because they change which spells are learned.
    int learnable = learnable_in_realm(*magic, 0, p.realm1);
    if (p.realm2) learnable += learnable_in_realm(*magic, 1, p.realm2);
    // The allowance may exceed what the realms offer at this level; the player is told only of
    // spells that can be learned now.
    left = std::min(left, learnable);
    p.spells_left_to_learn = static_cast<int16_t>(left);

    if (left == p.spells_left_shown) return;
    // Japanese counts up to nine with one counter word and larger numbers with another, hence two
    // formats.
    if (left != 0) show_message_fmt(left > 9 ? "あと %d 個の%sを学べる。" : "あと %d つの%sを学べる。", left, word);
    p.redraw_flags |= redraw_study;
    p.spells_left_shown = static_cast<int16_t>(left);
}

void compute_light_radius() {
    player_record& p = player;
    int r = 0;
    for (int slot = slot_weapon; slot <= slot_feet; ++slot) {
        const object_record* o = worn(slot);
        if (!o) continue;
        // A light source in its own slot is judged by kind alone; the continue keeps its LITE flag
        // from adding to the radius again.
        if (slot == slot_light && o->tval == tval_light) {
            switch (o->sval) {
            // Torches and lanterns shine only while xtra3 is above zero; the other kinds do not
            // depend on it.
            case 0: r += o->xtra3 > 0 ? 1 : 0; break; // torch
            case 1: r += o->xtra3 > 0 ? 2 : 0; break; // lantern
            case 2: r += 2; break;
            default: r += o->name1 ? 3 : 2; break;
            }
            continue;
        }
        uint32_t f[3];
        collect_object_flags(o, &f[0], &f[1], &f[2]);
        if (has_object_flag(f, object_flag_named("LITE"))) ++r;
    }
    r = std::min(r, 14);
    // Applies only when nothing worn gives light, and before the tripling, so patron 7 turns this
    // 1 into 3.
    if (r == 0 && p.carries_light) r = 1;
    if (p.patron == 7) r *= 3;
    // Comes last so that it overrides the tripling: a radius of 3 becomes 9 with patron 7, yet 1
    // while running with the option on.
    if (running_count && view_reduce_lite) r = std::min(r, 1);
    // Light and monsters are updated only when the radius differs from that of the last call.
    if (r != p.previous_light_radius) {
        p.update_flags |= update_light | update_monsters;
        p.previous_light_radius = static_cast<int16_t>(r);
    }
    p.light_radius = static_cast<int16_t>(r);
}
