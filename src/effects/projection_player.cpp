/*
 * Works out what a monster's projection does to the player on a grid and applies it.
 * projection_hit_player first rules out hits that do not concern it, then may turn a bolt back
 * through reflect_at_caster; otherwise it scales the damage, names the killer and runs one case
 * per effect type. In a case, resistances cut d before hurt passes it to damage_player, while
 * acid, fire, cold, lightning and ice hand it to the harm functions of their element. A hit that
 * gets past the first tests interrupts the player and counts as noticed, even if it did no harm.
 */
#include "effects/projection_player.h"

#include <algorithm>

#include "effects/effect_types.h"
#include "effects/element_damage.h"
#include "effects/projection.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/polymorph.h"
#include "player/timed_states.h"
#include "town/nightmares.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"

namespace {

// The most a monster's projection can do to the player before its fall-off.
constexpr int damage_cap = 1600;

// Gives 0 to n - 1 as a plain int, so the sums and comparisons built on it stay signed.
int below(int n) { return static_cast<int>(random_below(n)); }

// d x n / (7..12): the share that a resistance lets through.
int resisted(int d, int n) { return d * n / (below(6) + 7); }

// Life drained, unless held: with hold life three times in four nothing,
// else a little; without it the full loss.
void drain_life(int little, int full) {
    if (player.hold_life) {
        if (below(100) < 75) {
            show_message("しかし自己の生命力を守りきった！");
        } else {
            show_message("生命力が少し体から抜け落ちた気がする！");
            remove_player_exp(little);
        }
    } else {
        show_message("生命力が体から吸い取られた気がする！");
        remove_player_exp(full);
    }
}

// The change functions take the new total, not the difference, so these helpers add to what is
// already running.
void add_stun(int amount) { change_stun_amount(player.stun_amount + amount); }
void add_cut(int amount) { change_cut_amount(player.cut_amount + amount); }
void add_confusion(int amount) { change_confused_timer(player.timed_confused + amount); }
void add_slowness(int amount) { change_slow_timer(player.timed_slow + amount); }
void add_blindness(int amount) { change_blind_timer(player.timed_blind + amount); }

// Time takes back experience or the body's gifts.
void time_strikes() {
    static const char* const lost_words[stat_count] = {"強く", "聡明で", "賢明で", "器用で", "健康で", "美しく"};
    auto weaken = [](int stat) {
        // Takes a quarter off, rounding down, but not below 3: 17 becomes 51 / 4 = 12, and 4
        // becomes 3. The stat is written directly, so both callers must set update_bonuses
        // afterwards.
        player.stat_cur[stat] = static_cast<int16_t>(std::max(3, player.stat_cur[stat] * 3 / 4));
    };
    // Five rolls in ten cost experience, four weaken one stat and the last weakens them all.
    const int roll = below(10);
    if (roll <= 4) {
        show_message("人生が逆戻りした気がする。");
        // With 5000 experience this takes 100 + 2 * 50 = 200.
        remove_player_exp(100 + 2 * (player.exp / 100));
    } else if (roll <= 8) {
        const int stat = below(stat_count);
        show_message_fmt("あなたは以前ほど%sなくなってしまった...。", lost_words[stat]);
        weaken(stat);
        player.update_flags |= update_bonuses;
    } else {
        show_message("あなたは以前ほど力強くなくなってしまった...。");
        for (int stat = 0; stat < stat_count; ++stat) weaken(stat);
        player.update_flags |= update_bonuses;
    }
}

// A bolt turned back at a grid near the caster; the player takes nothing.
void reflect_at_caster(const monster_record& caster, int damage, int type) {
    show_message(player.timed_blind ? "何かが跳ね返った！" : "攻撃が跳ね返った！");
    int ty = caster.row, tx = caster.column;
    bool found = false;
    // Up to ten draws look for a grid in the player's view. A draw past the level's far edge also
    // ends the search.
    for (int tries = 0; tries < 10 && !found; ++tries) {
        ty = caster.row + below(3);
        tx = caster.column + below(3);
        // The size tests come first so that cave_rows is not read beyond the level.
        found = ty >= level_height || tx >= level_width || (cave_rows[ty][tx].cell_info & grid_in_view);
    }
    // After ten misses the bolt goes at the caster's own grid, in view or not.
    if (!found) {
        ty = caster.row;
        tx = caster.column;
    }
    // A grid off the level is never looked at: the bolt flies to the edge.
    ty = std::min(ty, level_height - 1);
    tx = std::min(tx, level_width - 1);
    // The damage is what the caster sent, neither capped nor divided by distance.
    cast_projection(0, 0, ty, tx, damage, type, path_stop_at_monster | projection_creatures);
}

void nightmare_vision() {
    show_message("恐ろしい光景が頭に浮かんできた。");
    // The filter stays in force until replaced, so it is cleared at the end even when no race was
    // drawn; left set, it would narrow later draws.
    apply_race_filters(nightmare_monster_filter, nullptr);
    const int race = draw_race_for_level(40);
    if (race > 0) suffer_nightmare(race);
    apply_race_filters(nullptr, nullptr);
}

}  // namespace

bool projection_hit_player(int caster, int r, int row, int col, int damage, int type, int radius) {
    if (row != player_row || col != player_col || caster <= 0) return false;
    // The reflection, the killer's name and nexus all read this record, so a caster that is no
    // longer alive ends the hit here.
    const monster_record* source = live_monster(caster);
    if (!source) return false;
    // Read once on entry, so blindness caused by this same hit changes neither its message nor its
    // tests.
    const bool blind = player.timed_blind != 0;

    // Only projections without a radius can be turned back, nine times in ten; a ball always gets
    // through.
    if (player.reflects && radius == 0 && below(10) != 0) {
        reflect_at_caster(*source, damage, type);
        interrupt_player_activity(true);
        return true;
    }

    // The cap comes before the fall-off: 2000 at distance 2 becomes (1600 + 2) / 3 = 534. Adding r
    // rounds up, so a damage of 1 or more never falls to 0.
    int d = (std::min(damage, damage_cap) + r) / (r + 1);
    char killer[monster_name_size];
    describe_monster_name(killer, *source, name_as_seen | name_no_pet_prefix);
    // Levels off without a jump: 30 gives 15, 90 gives 35, and so does anything above.
    const int s = d <= 90 ? d / 3 + 5 : 35; // the power of side effects
    // Holds d by reference, so a cut made in a case counts only if it comes before the call.
    auto hurt = [&] { damage_player(d, killer); };
    auto tell = [&](const char* blind_text) {
        if (blind) show_message(blind_text);
    };
    const bool resists_poison = player.resist_poison || player.timed_oppose_pois;

    switch (type) {
    case effect_type_named("GF_ACID"):
        tell("酸で攻撃された！");
        acid_harm_player(d, killer);
        break;
    case effect_type_named("GF_FIRE"):
        tell("火炎で攻撃された！");
        fire_harm_player(d, killer, false);
        break;
    case effect_type_named("GF_COLD"):
        tell("冷気で攻撃された！");
        cold_harm_player(d, killer, false);
        break;
    case effect_type_named("GF_ELEC"):
        tell("電撃で攻撃された！");
        shock_harm_player(d, killer, false);
        break;
    case effect_type_named("GF_POIS"):
        tell("毒で攻撃された！");
        // The lasting and the temporary resistance stack: 90 falls to 30 with one and to 10 with
        // both.
        if (player.resist_poison) d = (d + 2) / 3;
        if (player.timed_oppose_pois) d = (d + 2) / 3;
        if (!resists_poison && below(16) == 0) drain_stat_with_message(stat_con);
        hurt();
        // Either resistance prevents the poisoning altogether, so d is uncut here: 50 adds 10 to
        // 59.
        if (!resists_poison) change_poison_timer(player.timed_poisoned + below(d) + 10);
        break;
    case effect_type_named("GF_NUKE"):
        tell("放射能で攻撃された！");
        // Weaker than the cut for plain poison: 100 falls to 40 with one resistance and to 16 with
        // both.
        if (player.resist_poison) d = (2 * d + 2) / 5;
        if (player.timed_oppose_pois) d = (2 * d + 2) / 5;
        hurt();
        if (!resists_poison) {
            change_poison_timer(player.timed_poisoned + below(d) + 10);
            // One hit in five changes the player; a quarter of those remake the body and the rest
            // swap two stats.
            if (below(5) == 0) {
                show_message("奇形的な変身を遂げた！");
                if (below(4) == 0) polymorph_player_body();
                else swap_two_stats();
            }
            if (below(6) == 0) damage_pack_objects(hurt_by_acid, 2);
        }
        break;
    case effect_type_named("GF_MISSILE"):
    case effect_type_named("GF_HOLY_FIRE"):
    case effect_type_named("GF_HELL_FIRE"):
        tell("何かで攻撃された！");
        hurt();
        break;
    case effect_type_named("GF_ARROW"):
        tell("何か鋭いもので攻撃された！");
        hurt();
        break;
    case effect_type_named("GF_PSY_SPEAR"):
        tell("エネルギーの塊で攻撃された！");
        hurt();
        break;
    case effect_type_named("GF_MANA"):
        tell("魔法のオーラで攻撃された！");
        hurt();
        break;
    case effect_type_named("GF_DISINTEGRATE"):
        tell("純粋なエネルギーで攻撃された！");
        hurt();
        break;
    case effect_type_named("GF_DEATH_RAY"):
        tell("何か非常に冷たいもので攻撃された！");
        hurt();
        break;
    case effect_type_named("GF_PLASMA"):
        tell("何かとても熱いものでで攻撃された！");
        hurt();
        // The bound grows with the damage and meets the fixed one at 40: 20 stuns by 1 to 20, 40
        // and above by 1 to 35.
        if (!player.resist_sound) add_stun(1 + below(d > 40 ? 35 : d * 3 / 4 + 5));
        if (!player.resist_fire && !player.timed_oppose_fire && !player.immune_fire)
            damage_pack_objects(hurt_by_acid, 3);
        break;
    case effect_type_named("GF_WATER"):
        tell("何か湿ったもので攻撃された！");
        if (!player.resist_sound) add_stun(1 + below(40));
        if (!player.resist_confusion) add_confusion(6 + below(5));
        if (below(5) == 0) damage_pack_objects(hurt_by_cold, 3);
        hurt();
        break;
    case effect_type_named("GF_NETHER"):
        tell("地獄の力で攻撃された！");
        // A resisted 120 becomes 600 / 12 = 50 up to 600 / 7 = 85, and no life is drained.
        // Otherwise drain_life gets both losses and picks by hold life: at 50000 experience they
        // are 300 and 1200.
        if (player.resist_nether) d = resisted(d, 5);
        else drain_life(200 + 2 * (player.exp / 1000), 200 + 2 * (player.exp / 100));
        hurt();
        break;
    case effect_type_named("GF_CHAOS"):
        tell("無秩序の波動で攻撃された！");
        if (player.resist_chaos) d = resisted(d, 6);
        // Confusion has its own resistance, so a player who resists chaos can still be confused
        // here.
        if (!player.resist_confusion) add_confusion(10 + below(20));
        if (!player.resist_chaos) {
            change_hallucination_timer(player.timed_image + 1 + below(10));
            if (below(3) == 0) {
                show_message("あなたの身体はカオスの力で捻じ曲げられた！");
                acquire_mutation(0);
            }
        }
        // Either resistance is enough to stop the drain.
        if (!player.resist_nether && !player.resist_chaos)
            drain_life(500 + 2 * (player.exp / 1000), 5000 + 2 * (player.exp / 100));
        // Resisting does not spare the pack entirely: one time in nine it is still hit.
        if (!player.resist_chaos || below(9) == 0) {
            damage_pack_objects(hurt_by_elec, 2);
            damage_pack_objects(hurt_by_fire, 2);
        }
        hurt();
        break;
    case effect_type_named("GF_SHARDS"):
        tell("何か鋭いもので攻撃された！");
        // Without the resistance the cut is as large as the damage, which is then taken in full as
        // well.
        if (player.resist_shards) d = resisted(d, 6);
        else add_cut(d);
        if (!player.resist_shards || below(13) == 0) damage_pack_objects(hurt_by_cold, 2);
        hurt();
        break;
    case effect_type_named("GF_SOUND"):
        tell("轟音で攻撃された！");
        if (player.resist_sound) d = resisted(d, 5);
        else add_stun(1 + below(s));
        if (!player.resist_sound || below(13) == 0) damage_pack_objects(hurt_by_cold, 2);
        hurt();
        break;
    case effect_type_named("GF_CONFUSION"):
        tell("何か混乱するもので攻撃された！");
        if (player.resist_confusion) d = resisted(d, 5);
        else add_confusion(11 + below(20));
        hurt();
        break;
    case effect_type_named("GF_DISENCHANT"):
        tell("何かさえないものでで攻撃された！");
        if (player.resist_disenchant) d = resisted(d, 6);
        else disenchant_equipment();
        hurt();
        break;
    case effect_type_named("GF_NEXUS"):
        tell("何か奇妙なもので攻撃された！");
        if (player.resist_nexus) d = resisted(d, 6);
        else apply_nexus_to_player(source);
        hurt();
        break;
    case effect_type_named("GF_FORCE"):
        tell("運動エネルギーで攻撃された！");
        if (!player.resist_sound) add_stun(1 + below(20));
        hurt();
        break;
    case effect_type_named("GF_ROCKET"):
        tell("爆発があった！");
        if (!player.resist_sound) add_stun(1 + below(20));
        // A rocket of 100 does 50 to a player who resists shards; others take 100 and a cut of 50.
        if (player.resist_shards) d /= 2;
        else add_cut(d / 2);
        if (!player.resist_shards || below(12) == 0) damage_pack_objects(hurt_by_cold, 3);
        hurt();
        break;
    case effect_type_named("GF_INERTIA"):
        tell("何か遅いもので攻撃された！");
        add_slowness(4 + below(4));
        hurt();
        break;
    case effect_type_named("GF_LITE"):
        tell("何かで攻撃された！");
        // Resisting light also prevents the blindness, since that is tried only in the other
        // branch. A player already blind gets no longer blindness.
        if (player.resist_light) d = resisted(d, 4);
        else if (!blind && !player.resist_blindness) add_blindness(3 + below(5));
        hurt();
        // Runs after the damage, so the hit itself still meets the wraith form. Timer and state
        // are cleared directly, which is why the redraw and update requests are raised here too.
        if (player.timed_wraith_form) {
            player.timed_wraith_form = 0;
            player.wraith_form = 0;
            show_message("閃光のため非物質的な影の存在でいられなくなった。");
            player.redraw_flags |= redraw_map_area | redraw_timed_states;
            player.update_flags |= update_monsters;
            player.window_flags |= window_dungeon | window_overhead;
        }
        break;
    case effect_type_named("GF_DARK"):
        tell("何かで攻撃された！");
        // Darkness feeds a wraith: it heals by the full d and skips both damage and blindness.
        if (player.wraith_form) {
            heal_player_hp(d);
            break;
        }
        if (player.resist_dark) d = resisted(d, 4);
        else if (!blind && !player.resist_blindness) add_blindness(3 + below(5));
        hurt();
        break;
    case effect_type_named("GF_TIME"):
        tell("過去からの衝撃に攻撃された！");
        if (player.mutations & mutation_time_protection) {
            d = resisted(d, 4);
            show_message("時間が通り過ぎていく気がする。");
        } else {
            time_strikes();
        }
        hurt();
        break;
    case effect_type_named("GF_GRAVITY"):
        tell("何か重いものでで攻撃された！");
        show_message("周辺の重力がゆがんだ。");
        // The move comes first, so the slowness, stun and damage strike at the place the player
        // lands.
        random_teleport_player(5);
        // Feather fall spares the player slowness and stun, lets a third of the damage go by and
        // lowers the risk to the pack to one in 13.
        if (!player.feather_fall) {
            add_slowness(4 + below(4));
            if (!player.resist_sound) add_stun(1 + below(s));
            damage_pack_objects(hurt_by_cold, 2);
        } else {
            d = d * 2 / 3;
            if (below(13) == 0) damage_pack_objects(hurt_by_cold, 2);
        }
        hurt();
        break;
    case effect_type_named("GF_ICE"):
        tell("何か鋭く冷たいもので攻撃された！");
        // This call deals the damage, so hurt is not used in this case; the cut of 5 to 40 and the
        // stun come on top.
        cold_harm_player(d, killer, false);
        if (!player.resist_shards) add_cut(roll_dice(5, 8));
        if (!player.resist_sound) add_stun(1 + below(15));
        // Resisting cold lowers the risk to the pack to one in 12, while immunity rules it out.
        if (!(player.resist_cold || player.timed_oppose_cold) || below(12) == 0) {
            if (!player.immune_cold) damage_pack_objects(hurt_by_cold, 3);
        }
        break;
    case effect_type_named("GF_METEOR"):
        tell("何かが空からあなたの頭上に落ちてきた！");
        hurt();
        // One roll decides for both kinds of pack damage; immunity to fire then spares only the
        // burning.
        if (!player.resist_shards || below(13) == 0) {
            if (!player.immune_fire) damage_pack_objects(hurt_by_fire, 2);
            damage_pack_objects(hurt_by_cold, 2);
        }
        break;
    case effect_type_named("GF_OLD_HEAL"):
        tell("何か生命力を奪うもので攻撃された！");
        heal_player_hp(d);
        break;
    case effect_type_named("GF_OLD_SPEED"):
        tell("何かで攻撃された！");
        change_haste_timer(player.timed_fast + 1 + below(5));
        break;
    case effect_type_named("GF_OLD_SLOW"):
        tell("何か遅いもので攻撃された！");
        add_slowness(4 + below(4));
        break;
    case effect_type_named("GF_OLD_SLEEP"):
        tell("眠ってしまった！");
        // Free action stops the nightmare as well as the paralysis, though a blind player has
        // already read the message.
        if (player.free_action) break;
        if (ironman_nightmare) nightmare_vision();
        // The damage serves as the duration, so distance from the centre shortens the sleep.
        change_paralysis_timer(player.timed_paralyzed + d);
        break;
    // A type without a case does nothing to the player, yet still interrupts and returns true.
    default: break;
    }

    interrupt_player_activity(true);
    return true;
}
