/*
 * Estimates how much damage the awake hostile monsters around a grid could do to a player standing
 * there, and warns when it is too much. warn_of_danger_at_grid adds up one figure per monster: the
 * larger of its worst spell and the sum of its blows. The damage is first reduced by what the
 * global player record says of immunities, resistances, armour and wraith form. The total is then
 * compared with danger_estimate, which persists between calls and keeps a steady danger from
 * causing a tremble at each step. A hidden trap on the grid is a separate test that comes last.
 */
#include "player/warning_item.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "effects/effect_types.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/blow_effects.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/mutations.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

// Carried from one call of warn_of_danger_at_grid to the next, so the answer for a grid also
// depends on the checks made before it.
int32_t danger_estimate = 0;

namespace {

// Looked up by name while compiling, so the branches below need no fixed numbers. GF_INERTIA,
// GF_FORCE, GF_PLASMA, GF_DISINTEGRATE and GF_MANA have no branch in estimate_element_damage:
// wraith form alone reduces them.
constexpr int gf_elec = effect_type_named("GF_ELEC");
constexpr int gf_pois = effect_type_named("GF_POIS");
constexpr int gf_acid = effect_type_named("GF_ACID");
constexpr int gf_cold = effect_type_named("GF_COLD");
constexpr int gf_fire = effect_type_named("GF_FIRE");
constexpr int gf_ice = effect_type_named("GF_ICE");
constexpr int gf_lite = effect_type_named("GF_LITE");
constexpr int gf_dark = effect_type_named("GF_DARK");
constexpr int gf_shards = effect_type_named("GF_SHARDS");
constexpr int gf_chaos = effect_type_named("GF_CHAOS");
constexpr int gf_nether = effect_type_named("GF_NETHER");
constexpr int gf_disenchant = effect_type_named("GF_DISENCHANT");
constexpr int gf_nexus = effect_type_named("GF_NEXUS");
constexpr int gf_sound = effect_type_named("GF_SOUND");
constexpr int gf_confusion = effect_type_named("GF_CONFUSION");
constexpr int gf_time = effect_type_named("GF_TIME");
constexpr int gf_gravity = effect_type_named("GF_GRAVITY");
constexpr int gf_rocket = effect_type_named("GF_ROCKET");
constexpr int gf_nuke = effect_type_named("GF_NUKE");
constexpr int gf_inertia = effect_type_named("GF_INERTIA");
constexpr int gf_force = effect_type_named("GF_FORCE");
constexpr int gf_plasma = effect_type_named("GF_PLASMA");
constexpr int gf_disintegrate = effect_type_named("GF_DISINTEGRATE");
constexpr int gf_mana = effect_type_named("GF_MANA");

constexpr object_flag warning_flag = object_flag_named("WARNING");
constexpr race_flag never_blow = race_flag_named("NEVER_BLOW");
constexpr race_flag hand_doom = race_flag_named("HAND_DOOM");
constexpr int blow_explode = find_blow_method("EXPLODE");
constexpr int effect_hurt = find_blow_effect("HURT");
constexpr int effect_shatter = find_blow_effect("SHATTER");
constexpr int effect_acid = find_blow_effect("ACID");
constexpr int effect_elec = find_blow_effect("ELEC");
constexpr int effect_fire = find_blow_effect("FIRE");
constexpr int effect_cold = find_blow_effect("COLD");
constexpr int effect_paralyze = find_blow_effect("PARALYZE");

// Radius of the scan: a box of 25 by 25 grids around the target, which the distance test then
// narrows.
constexpr int danger_range = 12;

// A spell's worst damage to the player: its effect type and its raw damage,
// a part of the caster's hit points or a multiple of its level, up to a cap.
struct spell_danger {
    race_flag spell;
    int type;
    // A non-zero value selects the hit point formula, and the two level fields are then ignored.
    int hp_divisor;  // 0: from the level
    int level_times; // lev x level_times + level_plus
    int level_plus;
    // Applied to the raw damage before the resistances, so vulnerability can still lift the result
    // above it.
    int cap; // 0: none
};

// The order of the rows has no effect, since monster_spell_danger takes the maximum over the
// spells the race has. As an example of the level formula, THROW at level 30 gives 30 x 4 + 100 =
// 220, below its cap of 800.
constexpr spell_danger spell_dangers[] = {
    {race_flag_named("THROW"), gf_shards, 0, 4, 100, 800},
    {race_spell_bit(1, 3), gf_rocket, 4, 0, 0, 800},
    {race_flag_named("BR_ACID"), gf_acid, 3, 0, 0, 1200},
    {race_flag_named("BR_ELEC"), gf_elec, 3, 0, 0, 1200},
    {race_flag_named("BR_FIRE"), gf_fire, 3, 0, 0, 1200},
    {race_flag_named("BR_COLD"), gf_cold, 3, 0, 0, 1200},
    {race_flag_named("BR_POIS"), gf_pois, 3, 0, 0, 800},
    {race_flag_named("BR_NETH"), gf_nether, 6, 0, 0, 500},
    {race_flag_named("BR_CHAO"), gf_chaos, 6, 0, 0, 500},
    {race_spell_bit(1, 19), gf_disenchant, 6, 0, 0, 500},
    {race_flag_named("BR_LITE"), gf_lite, 6, 0, 0, 400},
    {race_flag_named("BR_DARK"), gf_dark, 6, 0, 0, 400},
    {race_flag_named("BR_CONF"), gf_confusion, 6, 0, 0, 400},
    {race_flag_named("BR_SOUN"), gf_sound, 6, 0, 0, 400},
    {race_spell_bit(1, 20), gf_nexus, 3, 0, 0, 250},
    {race_flag_named("BR_TIME"), gf_time, 3, 0, 0, 150},
    {race_flag_named("BR_INER"), gf_inertia, 6, 0, 0, 200},
    {race_flag_named("BR_WALL"), gf_force, 6, 0, 0, 200},
    {race_flag_named("BR_GRAV"), gf_gravity, 3, 0, 0, 200},
    {race_flag_named("BR_SHAR"), gf_shards, 6, 0, 0, 400},
    {race_flag_named("BR_PLAS"), gf_plasma, 6, 0, 0, 150},
    {race_flag_named("BR_DISI"), gf_disintegrate, 6, 0, 0, 150},
    {race_flag_named("BR_MANA"), gf_mana, 3, 0, 0, 250},
    {race_spell_bit(1, 29), gf_nuke, 3, 0, 0, 800},
    {race_spell_bit(1, 2), gf_lite, 0, 4, 100, 0},
    {race_spell_bit(1, 30), gf_chaos, 0, 2, 100, 0},
    {race_flag_named("BA_MANA"), gf_mana, 0, 4, 100, 0},
    {race_flag_named("BA_DARK"), gf_dark, 0, 4, 100, 0},
};

// Divided by 3 in wraith form, yet at least 1 unless the player is immune.
int through_wraith_form(int x, bool immune) {
    // Integer division would turn 1 or 2 into 0, and the last line makes that 1. An input of 0
    // becomes 1 as well unless immune is set, which is why immunity is passed separately from the
    // damage.
    if (!player.wraith_form) return x;
    x /= 3;
    return (x == 0 && !immune) ? 1 : x;
}

// x after one resistance for each of the permanent and temporary ones.
int element_resisted(int x, uint8_t resist, int16_t timed) {
    // Adding 2 before dividing rounds up, so damage above 0 does not vanish. With both resistances
    // 100 becomes 34 and then 12.
    if (resist) x = (x + 2) / 3;
    if (timed > 0) x = (x + 2) / 3;
    return x;
}

// The four elements: immunity, vulnerability and resistances; *immune is set
// by immunity. Any other type is left to the caller.
bool element_step(int type, int* x, bool* immune) {
    uint8_t immunity, resist;
    int16_t timed;
    if (type == gf_elec) {
        immunity = player.immune_elec, resist = player.resist_elec, timed = player.timed_oppose_elec;
    } else if (type == gf_acid) {
        immunity = player.immune_acid, resist = player.resist_acid, timed = player.timed_oppose_acid;
    } else if (type == gf_fire) {
        immunity = player.immune_fire, resist = player.resist_fire, timed = player.timed_oppose_fire;
    } else if (type == gf_cold || type == gf_ice) {
        immunity = player.immune_cold, resist = player.resist_cold, timed = player.timed_oppose_cold;
    } else {
        // Returns before the three locals are read, as no branch has set them; the caller's damage
        // and immune flag stay untouched.
        return false;
    }
    // Immunity wins over the vulnerability mutation because it returns before the doubling.
    if (immunity) {
        *x = 0;
        *immune = true;
        return true;
    }
    // The doubling precedes the resistances: 100 becomes 200, then 67 after one resistance and 23
    // after both.
    if (player.mutations & mutation_vulnerability) *x *= 2;
    *x = element_resisted(*x, resist, timed);
    return true;
}

// The worst of the monster's spells and breaths, from its hit points and its
// race's level (at least 1).
int monster_spell_danger(const monster_record& monster, const race_info& race) {
    const int hp = monster.hit_points;
    const int lev = std::max<int>(race.level, 1);
    int h = 0;
    for (const spell_danger& s : spell_dangers) {
        if (!race_has(race, s.spell)) continue;
        // With 4500 hit points BR_FIRE gives 4500 / 3 = 1500, which the cap brings down to 1200; a
        // single fire resistance then leaves 400. The call raises h when the result is higher, so
        // h ends as the worst spell.
        const int raw = s.hp_divisor ? hp / s.hp_divisor : lev * s.level_times + s.level_plus;
        estimate_element_damage(s.type, raw, s.cap, &h);
    }
    // This danger scales with the player's own hit points, 180 out of 200, and a skill_save of 100
    // or more rules it out. It has no effect type, so wraith form is the one reduction applied.
    if (race_has(race, hand_doom) && player.skill_save < 100)
        h = std::max(h, through_wraith_form(player.hp * 9 / 10, false));
    return h;
}

// Adds the blows as if they all hit. Method 0 ends the list early, and an exploding blow is
// counted but ends the sum, so blows listed after it add nothing.
int monster_blow_danger(const race_info& race) {
    int sum = 0;
    for (const race_blow& blow : race.blows) {
        if (blow.method == 0) break;
        sum += estimate_blow_damage(blow);
        if (blow.method == blow_explode) break;
    }
    return sum;
}

// The name of the warning item, or the body's.
void warning_item_name(char* name) {
    // A null pick, as when the player lacks the ability or no worn item has the flag, names the
    // body instead.
    if (object_record* item = pick_warning_equipment()) {
        describe_object(name, item, describe_name_only | describe_no_quantity);
    } else {
        std::snprintf(name, object_name_size, "%s", "体");
    }
}

// The format must hold exactly one %s, for the name. The item is picked anew on each call, so with
// several warning items the name can change from one tremble to the next.
void tremble(const char* format) {
    char name[object_name_size];
    warning_item_name(name);
    show_message_fmt(format, name);
    play_sound(sound_hitpoint_warn);
    interrupt_player_activity(false);
}

}  // namespace

// Gathers the worn items that carry the flag and draws one of them at random. The result points
// into pack_objects; it is not a copy and the caller must not free it.
object_record* pick_warning_equipment() {
    if (!player.warning || !pack_objects) return nullptr;
    // One place per equipment slot, so count cannot run past the end.
    object_record* candidates[carried_slot_count - equipment_first_slot];
    int count = 0;
    for (int slot = equipment_first_slot; slot < carried_slot_count; ++slot) {
        object_record* item = &pack_objects[slot];
        if (item->kind == 0) continue;
        uint32_t words[3];
        collect_object_flags(item, &words[0], &words[1], &words[2]);
        if (has_object_flag(words, warning_flag)) candidates[count++] = item;
    }
    // The count is tested first so that random_below is asked for a range of at least 1.
    return count ? candidates[random_below(count)] : nullptr;
}

// Applies the cap, then the resistance for the type, then wraith form. *running_max is raised but
// not lowered, so one variable started at 0 collects the worst of several calls.
void estimate_element_damage(int type, int damage, int cap, int* running_max) {
    int x = (cap != 0 && cap < damage) ? cap : damage;
    bool immune = false;
    if (!element_step(type, &x, &immune)) {
        if (type == gf_pois) {
            x = element_resisted(x, player.resist_poison, player.timed_oppose_pois);
        } else if (type == gf_lite) {
            // Multiplying before dividing loses less to rounding: 100 becomes 57, where 100 / 7 *
            // 4 would give 56.
            if (player.resist_light) x = x * 4 / 7;
        } else if (type == gf_dark) {
            // Wraith form is asked first because it cancels darkness outright; resist_dark matters
            // only without it.
            if (player.wraith_form) {
                x = 0;
                immune = true;
            } else if (player.resist_dark) {
                x = x * 4 / 7;
            }
        } else if (type == gf_shards || type == gf_chaos || type == gf_nether || type == gf_disenchant ||
                   type == gf_nexus) {
            const uint8_t resist = type == gf_shards   ? player.resist_shards
                                   : type == gf_chaos  ? player.resist_chaos
                                   : type == gf_nether ? player.resist_nether
                                   : type == gf_disenchant ? player.resist_disenchant
                                                           : player.resist_nexus;
            if (resist) x = x * 6 / 7;
        } else if (type == gf_sound || type == gf_confusion) {
            if (type == gf_sound ? player.resist_sound : player.resist_confusion) x = x * 5 / 7;
        } else if (type == gf_time) {
            if (player.mutations & mutation_time_protection) x = x * 4 / 7;
        } else if (type == gf_gravity) {
            if (player.feather_fall) x = x * 2 / 3;
        } else if (type == gf_rocket) {
            if (player.resist_shards) x /= 2;
        } else if (type == gf_nuke) {
            // The two reductions stack, each leaving about two fifths: 100 becomes 40 and then 16.
            if (player.resist_poison) x = (2 * x + 2) / 5;
            if (player.timed_oppose_pois > 0) x = (2 * x + 2) / 5;
        }
    }
    // Darkness in wraith form is done: nothing.
    if (!(type == gf_dark && immune)) x = through_wraith_form(x, immune);
    if (x > *running_max) *running_max = x;
}

int estimate_blow_damage(const race_blow& blow) {
    // The highest possible roll: 5 dice of 6 sides count as 30.
    const int d = blow.dice * blow.sides;
    if (blow.method == blow_explode) {
        int worst = 0;
        // An explosion is rated as an effect of half the roll, rounded up, so 30 gives 15. An
        // effect beyond the end of the table uses entry 0, which keeps the index in range.
        estimate_element_damage(blow_effect_types[blow.effect < blow_effect_count ? blow.effect : 0], (d + 1) / 2, 0,
                                &worst);
        return worst;
    }
    const int effect = blow.effect;
    if (effect == effect_elec || effect == effect_acid || effect == effect_fire || effect == effect_cold) {
        // The element step with its wraith form, as for a breath.
        int worst = 0;
        const int type = effect == effect_elec ? gf_elec : effect == effect_acid ? gf_acid
                         : effect == effect_fire ? gf_fire : gf_cold;
        estimate_element_damage(type, d, 0, &worst);
        return worst;
    }
    int x = d;
    if (effect == effect_hurt || effect == effect_shatter) {
        // Armour counts up to 150, where it takes off three fifths: of 100 damage 40 remain.
        const int armour = std::min(player.total_ac + player.total_to_a, 150);
        x = d - d * armour / 250;
    } else if (effect == effect_paralyze && player.timed_paralyzed > 0) {
        // While the player is already paralyzed, a paralyzing blow without dice still counts as 1.
        x = std::max(d, 1);
    }
    // No immunity is considered for the effects that get here, hence false: in wraith form even a
    // roll of 0 counts as 1.
    return through_wraith_form(x, false);
}

// Takes the column first, while the map functions called below take the row first; swapping them
// would still compile.
bool warn_of_danger_at_grid(int x, int y) {
    int32_t c = 0;
    for (int my = y - danger_range; my <= y + danger_range; ++my) {
        for (int mx = x - danger_range; mx <= x + danger_range; ++mx) {
            // Skips the outermost rows and columns and keeps the coordinates inside the level
            // before monster_at_grid is asked.
            if (my <= 0 || mx <= 0 || my >= level_height - 1 || mx >= level_width - 1) continue;
            if (approximate_distance(my - y, mx - x) > danger_range) continue;
            const monster_record* monster = monster_at_grid(my, mx);
            if (!monster || monster->sleep != 0 || (monster->status & (status_pet | status_friendly))) continue;
            const race_info* race = race_entry(monster->race);
            if (!race) continue;
            int h = 0;
            // The line runs from the monster to the grid being checked, not to where the player
            // stands, so stepping into view counts before the step is taken.
            if (has_clear_projection(my, mx, y, x)) h = monster_spell_danger(*monster, *race);
            // Blows count from the grid itself or a neighbouring one. Spells and blows of one
            // monster are not added together, whereas the figures of different monsters are.
            if (!race_has(*race, never_blow) && std::abs(my - y) <= 1 && std::abs(mx - x) <= 1)
                h = std::max(h, monster_blow_danger(*race));
            c += h;
        }
    }

    // With c steady at 100 the estimate goes 150, 75, 150, so a lasting danger can cause the sharp
    // tremble on every other check. The estimate rises even when the player has too many hit
    // points for a tremble.
    if (danger_estimate < c) {
        danger_estimate = c * 3 / 2;
        // With 200 hit points a danger of 100 passes quietly and 101 trembles.
        if (player.hp / 2 < c) {
            tremble("%sが鋭く震えた！");
            return true;
        }
    } else {
        // Also reached when c equals the estimate. Repeated halving brings it back to 0 once the
        // danger has passed.
        danger_estimate /= 2;
    }

    // Reached when no sharp tremble was given. The bounds test must come before cave_rows is
    // indexed. One draw in 13 stays silent, so silence does not prove that the grid has no trap.
    if (grid_in_level(y, x) && cave_rows[y][x].cell_feature == feature_hidden_trap && random_below(13) != 0) {
        tremble("%sが震えた！");
        return true;
    }
    return false;
}
