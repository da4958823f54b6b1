/*
 * Resolves the player's melee attack on the monster in a grid, and supplies the slay, critical and
 * aura rules it uses. The attack first settles whether it happens at all, then goes hand by hand
 * and blow by blow: hit test, special effects, damage, the monster's auras, then life drain and
 * the touch or chaos effects. Damage grows in a fixed order of dice, slay, critical, vorpal and
 * flat bonuses, so moving a step changes the numbers. The drain pool, the pending earthquake and
 * the fear flag last for the whole attack. The death of either side ends it at once.
 */
#include "game/melee.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/element_damage.h"
#include "effects/mass_effects.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/missiles.h"
#include "game/player_action.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/hit_points.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

constexpr int vorpal_chance = 6;
// The most life that one attack can drain, shared by the blows of both hands.
constexpr int drain_pool_per_attack = 100;
constexpr int high_level_warrior = 40;
constexpr int class_warrior = 0;
constexpr uint8_t monster_counter_max = 255;

constexpr object_flag flag_chaotic = object_flag_named("CHAOTIC");
constexpr object_flag flag_vampiric = object_flag_named("VAMPIRIC");
constexpr object_flag flag_vorpal = object_flag_named("VORPAL");

constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");
constexpr race_flag race_undead = race_flag_named("UNDEAD");
constexpr race_flag race_demon = race_flag_named("DEMON");
constexpr race_flag race_nonliving = race_flag_named("NONLIVING");
constexpr race_flag race_no_conf = race_flag_named("NO_CONF");
constexpr race_flag race_res_tele = race_flag_named("RES_TELE");
constexpr race_flag race_breathes_chaos = race_flag_named("BR_CHAO");

// One row of the slays and brands: the object's flag, the race flag it
// needs (a brand needs the race's immunity to be absent), and the multiplier
// in tenths by who strikes with it (0: not for that use).
struct slay_row {
    object_flag weapon;
    race_flag race;
    bool brand;
    int multiplier[3]; // slay_melee, slay_ammunition, slay_launcher
};

// The order of the rows does not matter, because the largest multiplier wins: a weapon with both
// dragon flags uses 50 and not 30. Only brands have a launcher value, so slays on a launcher add
// nothing.
constexpr slay_row slay_rows[] = {
    {object_flag_named("SLAY_HUMAN"), race_flag_named("HUMAN"), false, {30, 20, 0}},
    {object_flag_named("SLAY_ANIMAL"), race_flag_named("ANIMAL"), false, {25, 17, 0}},
    {object_flag_named("SLAY_EVIL"), race_flag_named("EVIL"), false, {20, 15, 0}},
    {object_flag_named("SLAY_UNDEAD"), race_flag_named("UNDEAD"), false, {30, 20, 0}},
    {object_flag_named("SLAY_DEMON"), race_flag_named("DEMON"), false, {30, 20, 0}},
    {object_flag_named("SLAY_ORC"), race_flag_named("ORC"), false, {30, 20, 0}},
    {object_flag_named("SLAY_TROLL"), race_flag_named("TROLL"), false, {30, 20, 0}},
    {object_flag_named("SLAY_GIANT"), race_flag_named("GIANT"), false, {30, 20, 0}},
    {object_flag_named("SLAY_DRAGON"), race_flag_named("DRAGON"), false, {30, 20, 0}},
    {object_flag_named("KILL_DRAGON"), race_flag_named("DRAGON"), false, {50, 30, 0}},
    {object_flag_named("BRAND_ACID"), race_flag_named("IM_ACID"), true, {25, 17, 20}},
    {object_flag_named("BRAND_ELEC"), race_flag_named("IM_ELEC"), true, {25, 17, 20}},
    {object_flag_named("BRAND_FIRE"), race_flag_named("IM_FIRE"), true, {25, 17, 20}},
    {object_flag_named("BRAND_COLD"), race_flag_named("IM_COLD"), true, {25, 17, 20}},
    {object_flag_named("BRAND_POIS"), race_flag_named("IM_POIS"), true, {25, 17, 20}},
};

// The auras, in the order they burn, and what shields the player from each.
struct aura_row {
    race_flag race;
    const char* message;
    // A pointer to member, so that one loop can test a different immunity field for each row.
    uint8_t player_record::*immunity;
    int32_t (*harm)(int32_t damage, const char* cause);
};

// These wrappers fix the last argument to false, which gives the three functions the signature
// that aura_row stores.
int32_t fire_harm(int32_t damage, const char* cause) { return fire_harm_player(damage, cause, false); }
int32_t cold_harm(int32_t damage, const char* cause) { return cold_harm_player(damage, cause, false); }
int32_t shock_harm(int32_t damage, const char* cause) { return shock_harm_player(damage, cause, false); }

constexpr aura_row aura_rows[] = {
    {race_flag_named("AURA_FIRE"), "突然とても熱くなった！", &player_record::immune_fire, fire_harm},
    {race_flag_named("AURA_COLD"), "突然とても寒くなった！", &player_record::immune_cold, cold_harm},
    {race_flag_named("AURA_ELEC"), "電撃をくらった！", &player_record::immune_elec, shock_harm},
};

// By the vorpal multiplier, 2 and up.
constexpr const char* vorpal_messages[] = {
    "%sを斬った！",         "%sをぶった斬った！",       "%sをメッタ斬りにした！",
    "%sをメッタメタに斬った！", "%sを刺身にした！", "%sを斬って斬って斬りまくった！", "%sを細切れにした！",
};

struct critical_row {
    // Exclusive upper bound of the critical's power for this row.
    int below;
    const char* message;
    int sound;
    // The new damage is times * damage / divisor + plus; the divisor lets the last row multiply by
    // 3.5 in integers.
    int times, divisor, plus;
};

// Must stay in rising order, since the first row whose bound lies above the power is taken. The
// last bound catches whatever is left.
constexpr critical_row critical_rows[] = {
    {400, "手ごたえがあった！", sound_hit_good, 2, 1, 5},
    {700, "かなりの手ごたえがあった！", sound_hit_great, 3, 1, 10},
    {900, "会心の一撃だ！", sound_hit_superb, 4, 1, 10},
    {1300, "最高の会心の一撃だ！", sound_hit_hi_great, 4, 1, 20},
    {INT32_MAX, "比類なき最高の会心の一撃だ！", sound_hit_hi_superb, 7, 2, 25},
};

enum class chaos_effect { none, drain, shake, confuse, teleport, polymorph };

// The draws follow one another, so later odds apply only to what is left: drain 40%, shake 1 in
// 250 of the other 60% (0.24%), confuse about 53.8%, and teleport and polymorph about 3% each.
chaos_effect draw_chaos_effect() {
    if (random_below(5) < 2) return chaos_effect::drain;
    if (random_below(250) == 0) return chaos_effect::shake;
    if (random_below(10) != 0) return chaos_effect::confuse;
    return random_below(2) ? chaos_effect::teleport : chaos_effect::polymorph;
}

bool hurts_missile_or_weapon(int tval) {
    return tval == tval_shot || tval == tval_arrow || tval == tval_bolt || weapon_tval(tval);
}

bool black_blade_wielded() {
    return pack_objects[slot_weapon].name2 == black_blade_ego || pack_objects[slot_arm].name2 == black_blade_ego;
}

// Anything in the arm slot that is not a weapon does not count, so it brings neither extra blows
// nor the two-weapon penalty.
bool second_weapon_wielded() { return pack_objects[slot_arm].kind && weapon_tval(pack_objects[slot_arm].tval); }

uint32_t first_flag_word(const object_record& weapon) {
    uint32_t words[3] = {};
    collect_object_flags(&weapon, &words[0], &words[1], &words[2]);
    return words[0];
}

// The word given here is the first of the three, so a flag that lives in another word is refused;
// its mask alone could match an unrelated bit.
bool has_flag(uint32_t word, object_flag flag) { return flag.word == 0 && (word & flag.mask); }

// A pet or friendly monster the player means to hit: true to go on.
bool attack_on_ally_goes_on(const monster_record& monster, const char* name) {
    if (!(monster.status & (status_pet | status_friendly))) return true;
    // A player who is not in control, or who cannot see the monster, strikes without being asked.
    if (player.stun_amount || player.timed_confused || player.timed_image || in_berserk_rage() || !monster.visible)
        return true;
    // Tested before the question, so a black blade in either hand leaves the player no choice.
    if (black_blade_wielded()) {
        show_message_fmt("黒い刃は強欲に%sを攻撃した！", name);
        return true;
    }
    if (ask_yes_no("本当に攻撃しますか？")) return true;
    show_message_fmt("%sを攻撃するのを止めた。", name);
    return false;
}

// With armour 70, rubble or trees give 70 + 10 + 5 = 85 and deep water gives 70 - 14 = 56. Other
// terrain leaves it as it is.
int adjusted_armour(const race_info& race, uint8_t feature) {
    int armour = race.armour;
    if (feature == feature_rubble || feature == feature_trees) armour += race.armour / 7 + 5;
    else if (feature == feature_deep_water) armour -= race.armour / 5;
    return armour;
}

void try_to_confuse(monster_record& monster, race_info& race, const char* name) {
    if (race_has(race, race_no_conf)) {
        if (monster.visible) learn_race_flag(race, race_no_conf);
        show_message_fmt("%^sには効果がなかった。", name);
    } else if (static_cast<int>(random_below(100)) < race.level) {
        show_message_fmt("%^sには効果がなかった。", name);
    } else {
        show_message_fmt("%^sは混乱したようだ。", name);
        // Adds to confusion already running. At level 30 the gain is 10 plus 0 to 5, and the sum
        // is capped because the counter is a single byte.
        const int raised = monster.confused + 10 + static_cast<int>(random_below(race.level)) / 5;
        monster.confused = static_cast<uint8_t>(std::min<int>(raised, monster_counter_max));
    }
}

// True when the monster was sent away.
bool try_to_teleport(int index, monster_record& monster, race_info& race, const char* name) {
    // Without the resistance flag the monster goes at once. With it, a unique always stays, while
    // another stays when its level beats 1d100, which is 29 times in 100 at level 30.
    if (race_has(race, race_res_tele)) {
        if (race_has(race, race_unique)) {
            if (monster.visible) learn_race_flag(race, race_res_tele);
            show_message_fmt("%^sには効果がなかった。", name);
            return false;
        }
        if (race.level > roll_dice(1, 100)) {
            if (monster.visible) learn_race_flag(race, race_res_tele);
            show_message_fmt("%^sは抵抗力を持っている！", name);
            return false;
        }
    }
    show_message_fmt("%^sは消えた！", name);
    send_monster_away(index, 50);
    return true;
}

void try_to_polymorph(int row, int column, const race_info& race, const char* name) {
    // A monster standing in a wall-like grid is left alone without a message.
    if (wall_like(cave_rows[row][column].cell_feature)) return;
    // At level 30 the roll succeeds 60 times in 90, and from level 90 on it cannot. The reshaping
    // is last in the chain because it acts on the map and must run only once the other tests have
    // passed.
    if (roll_dice(1, 90) > race.level && !race_has(race, race_unique) && !race_has(race, race_questor) &&
        !race_has(race, race_breathes_chaos) && reshape_monster_at(row, column)) {
        show_message_fmt("%^sは変化した！", name);
        // Fetched anew from the grid, since the monster standing there now may have another
        // record.
        if (monster_record* changed = live_monster(cave_rows[row][column].cell_monster)) changed->afraid = 0;
    } else {
        show_message_fmt("%^sには効果がなかった。", name);
    }
}

// The energy a high-level warrior pays for a kill before the last blow.
void pay_for_blows_used(int hand, int blows_used) {
    // Other classes and lower levels pay the full turn for a kill.
    if (player.class_ != class_warrior || player.level < high_level_warrior) return;
    const int first = player.blows_per_turn[0];
    const int second = player.blows_per_turn[1];
    // Scales the energy the caller has already set. With 5 blows in the first hand, a kill on the
    // second blow costs 100 * 2 / 5 = 40; a kill on the hand's last blow costs the full amount.
    if (hand == 0) {
        if (blows_used < first && first > 0) energy_used = static_cast<int16_t>(energy_used * blows_used / first);
    } else if (blows_used < second && first + second > 0) {
        // The first hand's blows are already used up: with 5 and 3 blows, a kill on the first blow
        // of the second hand costs 100 * 6 / 8 = 75.
        energy_used = static_cast<int16_t>(energy_used * (first + blows_used) / (first + second));
    }
}

} // namespace

// The timer alone is not enough: a rage from another source does not count without the mutation.
bool in_berserk_rage() { return (player.mutations & mutation_berserk_fits) && player.timed_berserk; }

// Points the health display and the recall window at the monster and flags both for redrawing. A
// dead or invalid index keeps the earlier target.
void track_monster(int monster_index) {
    const monster_record* monster = live_monster(monster_index);
    if (!monster) return;
    player.health_tracked_monster = static_cast<int16_t>(monster_index);
    player.redraw_flags |= redraw_monster_health;
    player.recall_tracked_race = monster->race;
    player.window_flags |= window_monster_recall;
}

int critical_hit_melee(int weight, int plus, int damage) {
    // With weight 150, plus 20 and level 30 the bound is 150 + 100 + 90 = 340, so 8.5% of the hits
    // are critical.
    if (roll_dice(1, 4000) > weight + 5 * plus + 3 * player.level) return damage;
    // Weight and plus also raise the power of the critical. A power of 500 passes the first row
    // and takes the second, turning 40 damage into 3 * 40 + 10 = 130.
    int k = weight + roll_dice(1, 650);
    // A plus of zero or less cannot serve as the sides of a die, so it adds nothing.
    if (plus > 0) k += roll_dice(1, plus);
    for (const critical_row& row : critical_rows) {
        if (k >= row.below) continue;
        show_message(row.message);
        play_sound(row.sound);
        return row.times * damage / row.divisor + row.plus;
    }
    return damage;
}

// The result is in tenths, with 10 for no bonus. Multipliers do not add up: 20 against evil and 30
// against undead give 30 for an evil undead.
int best_slay_multiplier(const uint32_t words[3], monster_record& monster, slay_use use) {
    if (!race_info_array || monster.race <= 0 || monster.race >= race_info_count) return 10;
    race_info& race = race_info_array[monster.race];
    int multiplier = 10;
    for (const slay_row& row : slay_rows) {
        const int value = row.multiplier[use];
        if (!value || !has_object_flag(words, row.weapon)) continue;
        const bool race_flag_set = race_has(race, row.race);
        // A brand fails against its immunity, and a visible monster shows the player that
        // immunity. A brand that works teaches nothing.
        if (row.brand && race_flag_set) {
            if (monster.visible) learn_race_flag(race, row.race);
            continue;
        }
        if (!row.brand && !race_flag_set) continue;
        // A slay that applies reveals the race flag it depends on, if the monster can be seen.
        if (monster.visible && !row.brand) learn_race_flag(race, row.race);
        multiplier = std::max(multiplier, value);
    }
    return multiplier;
}

// Works on the first flag word only and leaves the other two at zero, so a slay flag must live in
// that word to count. The damage is multiplied before the division by ten: 17 at multiplier 25
// gives 42.
int apply_slay_multiplier(const object_record* weapon, monster_record& monster, int damage) {
    if (!weapon || !hurts_missile_or_weapon(weapon->tval)) return damage;
    uint32_t words[3] = {first_flag_word(*weapon), 0, 0};
    // A temporary glow adds its kinds to the weapon's own flags for this blow, without touching
    // the object.
    if (player.timed_weapon_glow) words[0] |= player.weapon_glow_kinds;
    return damage * best_slay_multiplier(words, monster, slay_melee) / 10;
}

void suffer_monster_auras(int monster_index) {
    const monster_record* monster = live_monster(monster_index);
    if (!monster || !race_info_array) return;
    race_info& race = race_info_array[monster->race];
    for (const aura_row& aura : aura_rows) {
        // Immunity skips the row entirely, so the player sees no message and learns nothing about
        // that aura.
        if (!race_has(race, aura.race) || player.*aura.immunity) continue;
        // A race of level 35 burns for 4d6, as 35 / 10 + 1 is 4 and 35 / 7 + 1 is 6.
        const int damage = roll_dice(race.level / 10 + 1, race.level / 7 + 1);
        char name[monster_name_size];
        describe_monster_name(name, *monster, 0x88);
        show_message(aura.message);
        aura.harm(damage, name);
        if (monster->visible && (!ignore_unview || player_sees_grid(monster->row, monster->column)))
            learn_race_flag(race, aura.race);
        apply_pending_screen_work();
        // A dead player suffers no further aura. The attack tests the same flag after this call.
        if (dead_flag) return;
    }
}

// Strikes with both hands until the blows run out, the monster is gone or the player dies. The
// caller must set energy_used beforehand, since this only ever lowers it, after an early kill by a
// strong warrior. Index, monster, race and name are kept in variables because a polymorph can
// replace them between blows.
void attack_monster_in_melee(int row, int column) {
    int index = cave_rows[row][column].cell_monster;
    monster_record* monster = live_monster(index);
    if (!monster || !race_info_array) return;
    race_info* race = &race_info_array[monster->race];

    interrupt_player_activity(false);
    // Done before the ally question and the fear test, so the monster wakes even if no blow
    // follows.
    monster->sleep = 0;
    if (race_has(*race, race_has_lite_1) || race_has(*race, race_has_lite_2))
        player.update_flags |= update_monster_light;
    char name[monster_name_size];
    describe_monster_name(name, *monster, 0);
    if (monster->visible) track_monster(index);

    if (!attack_on_ally_goes_on(*monster, name)) return;
    if (player.timed_afraid) {
        if (monster->visible) show_message_fmt("恐くて%sを攻撃できない！", name);
        else show_message("そっちには何か恐いものがいる！");
        return;
    }

    const int armour = adjusted_armour(*race, cave_rows[row][column].cell_feature);
    bool fear = false;
    // The quake is only remembered here and set off when the attack ends, because shaking the map
    // between blows could move the monster or change its grid.
    bool shake = false;
    bool told_of_drain = false;
    int drain_left = drain_pool_per_attack;
    const bool dual = second_weapon_wielded();

    for (int hand = 0; hand < 2; ++hand) {
        if (hand == 1 && !dual) break;
        const object_record& weapon = pack_objects[slot_weapon + hand];
        const bool armed = weapon.kind != 0;
        // Fighting with two weapons burdens each hand by its own weapon's weight: 150 gives -5. As
        // plus counts three times in the chance, that is 15 points less to hit, and criticals
        // suffer too.
        const int penalty = dual ? -(weapon.wgt / 30) : 0;
        const int plus = penalty + weapon.to_h + player.total_to_h;
        const int chance = plus * 3 + player.skill_melee;
        const uint32_t flags = armed ? first_flag_word(weapon) : 0;

        for (int blow = 0; blow < player.blows_per_turn[hand]; ++blow) {
            // A miss uses up the blow and skips the rest of the round, auras included.
            if (!test_missile_hit(chance, armour, monster->visible)) {
                play_sound(sound_miss);
                show_message_fmt("ミス！ %sにかわされた。", name);
                continue;
            }
            play_sound(sound_hit);

            chaos_effect chaos = chaos_effect::none;
            if (has_flag(flags, flag_chaotic) && random_below(2) == 0) chaos = draw_chaos_effect();
            // Drain comes from the vampiric flag or from the chaos draw, but undead, demons and
            // nonliving races have no life to give.
            bool can_drain = (has_flag(flags, flag_vampiric) || chaos == chaos_effect::drain) &&
                             !race_has(*race, race_undead) && !race_has(*race, race_demon) &&
                             !race_has(*race, race_nonliving);
            const bool vorpal = has_flag(flags, flag_vorpal) && random_below(vorpal_chance) == 0;
            if (chaos == chaos_effect::shake) shake = true;

            // Bare hands start from 1 and get only the player's own damage bonus, with no slay,
            // critical or vorpal.
            int damage = 1;
            int drain_basis = 0;
            if (armed) {
                show_message_fmt("%sを攻撃した。", name);
                damage = apply_slay_multiplier(&weapon, *monster, roll_dice(weapon.dice, weapon.sides));
                // Judged on the damage after slays but before the critical: 50 or more makes the
                // quake certain, less gives 1 chance in 7.
                if (player.impact && (damage >= 50 || random_below(7) == 0)) shake = true;
                damage = critical_hit_melee(weapon.wgt, plus, damage);
                drain_basis = damage;
                if (vorpal) {
                    show_message_fmt("%sをグッサリ切り裂いた！", name);
                    // Starts at 2 and rises by one with each 1 in 4 draw, so three quarters of
                    // these cuts stay at double.
                    int multiplier = 2;
                    while (random_below(4) == 0) ++multiplier;
                    // Draining counts a vorpal cut as one and a half times, whatever the
                    // multiplier, and must be worked out before the damage is multiplied. From 40
                    // at multiplier 3, the damage is 120 and the drain basis 60.
                    drain_basis = damage * 3 / 2;
                    damage *= multiplier;
                    // The message index is the multiplier less 2, and multipliers of 8 or more
                    // share the last of the seven texts.
                    if (damage > monster->hit_points)
                        show_message_fmt("%sを真っ二つにした！", name);
                    else
                        show_message_fmt(vorpal_messages[std::min(multiplier, 8) - 2], name);
                }
                // Flat bonuses come after the multipliers, so slays, criticals and vorpal do not
                // enlarge them.
                damage += weapon.to_d;
                drain_basis += weapon.to_d;
            }
            damage += player.total_to_d;
            drain_basis += player.total_to_d;
            // Large negative bonuses can bring the sum below zero, and a blow must not give the
            // monster hit points.
            if (damage < 0) damage = 0;
            if (monster->invulnerable) damage = damage_past_invulnerability(damage);
            if (wizard_mode) show_message_fmt("%d/%d のダメージを与えた。", damage, monster->hit_points);
            if (damage <= 0) can_drain = false;
            // No more can be drained than the monster has left, so this is taken before the blow
            // lowers its hit points.
            drain_basis = std::min<int>(drain_basis, monster->hit_points);

            // True means the monster died, so nothing below may touch it. The count passed on
            // includes this blow and the misses before it.
            if (damage_monster(index, damage, &fear, nullptr)) {
                pay_for_blows_used(hand, blow + 1);
                if (shake) shake_area(player_row, player_col, 10, 0);
                return;
            }
            // An ally turns only when the blow really hurt it.
            if (damage > 0 && (monster->status & (status_pet | status_friendly))) provoke_ally(*monster);

            suffer_monster_auras(index);
            if (dead_flag) return;

            if (can_drain && drain_basis > 0 && drain_left > 0) {
                // A basis of 60 gives 4d10, which is then cut to what is left of the pool, and
                // only a percentage of the result heals the player.
                int amount = roll_dice(4, drain_basis / 6);
                if (cheat_xtra) show_message_fmt("Draining left: %d", drain_left);
                amount = std::min(amount, drain_left);
                if (amount > 0) {
                    drain_left -= amount;
                    if (!told_of_drain) {
                        show_message_fmt("刃が%sから生命力を吸い取った！", name);
                        told_of_drain = true;
                    }
                    heal_player_hp(amount * mutation_heal_percent / 100);
                }
            }

            // Spent on the first hit the monster survives, even if it resists. It goes ahead of
            // the chaos effects, so a confusion, teleport or polymorph drawn for the same blow is
            // lost.
            if (player.confusing_touch) {
                player.confusing_touch = 0;
                show_message("手の輝きがなくなった。");
                player.redraw_flags |= redraw_timed_states;
                try_to_confuse(*monster, *race, name);
            } else if (chaos == chaos_effect::confuse) {
                try_to_confuse(*monster, *race, name);
            } else if (chaos == chaos_effect::teleport) {
                // With the target gone the remaining blows are dropped at full energy cost, but a
                // pending quake still goes off.
                if (try_to_teleport(index, *monster, *race, name)) {
                    if (shake) shake_area(player_row, player_col, 10, 0);
                    return;
                }
            } else if (chaos == chaos_effect::polymorph) {
                try_to_polymorph(row, column, *race, name);
                // The monster may have changed into another.
                index = cave_rows[row][column].cell_monster;
                monster = live_monster(index);
                // Without a live monster in the grid there is nothing left to strike.
                if (!monster) return;
                // The next blows must test the new race's flags and use its name.
                race = &race_info_array[monster->race];
                describe_monster_name(name, *monster, 0);
            }
        }
    }

    // Announced once after the last blow, however many blows caused the fear, and only for a
    // monster that can be seen.
    if (fear && monster->visible) {
        play_sound(sound_flee);
        show_message_fmt("%^sは恐怖して逃げ出した！", name);
    }
    if (shake) shake_area(player_row, player_col, 10, 0);
}
