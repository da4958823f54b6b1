#include "game/world_tick.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "game/game_state.h"
#include "monsters/race_flags.h"
#include "player/adjustment_tables.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/timed_states.h"

namespace {

constexpr int tick_length = 10;
constexpr int normal_regeneration = 197; // the amount of a tick with food enough
constexpr uint8_t quest_flag_fails_on_leave = 0x4;
constexpr int16_t quest_status_failed = 5;

// The counters the tick lowers by one, in the order it lowers them.
constexpr timed_state countdown_order[] = {
    timed_state_hallucination, timed_state_blind,        timed_state_see_invisible, timed_state_telepathy,
    timed_state_infravision,   timed_state_regeneration, timed_state_fire_aura,     timed_state_elec_aura,
    timed_state_cold_aura,     timed_state_paralyzed,    timed_state_confused,      timed_state_afraid,
    timed_state_fast,          timed_state_slow,         timed_state_prot_evil,     timed_state_invulnerable,
    timed_state_wraith_form,   timed_state_hero,         timed_state_berserk,       timed_state_blessed,
    timed_state_stoneskin,     timed_state_magic_resist, timed_state_resist_all,    timed_state_oppose_acid,
    timed_state_oppose_elec,   timed_state_oppose_fire,  timed_state_oppose_cold,   timed_state_oppose_pois,
    timed_state_clear_sight,   timed_state_strength_boost,
};

void count_down_timed_states() {
    for (timed_state state : countdown_order) {
        const int16_t value = player.*timed_state_rows[state].counter;
        if (value) change_timed_state(state, value - 1);
    }
    if (player.timed_weapon_glow) change_weapon_glow_timer(player.timed_weapon_glow - 1, 0);

    const int recovery = stat_recovery_bonus[player.stat_ind[stat_con] < 0 ? 0
                                             : player.stat_ind[stat_con] >= stat_index_count
                                                 ? stat_index_count - 1
                                                 : player.stat_ind[stat_con]];
    if (player.timed_poisoned) change_poison_timer(player.timed_poisoned - 1 - recovery);
    if (player.stun_amount) change_stun_amount(player.stun_amount - 1 - recovery);
    // A mortal wound does not close by itself.
    if (player.cut_amount && player.cut_amount <= 1000) change_cut_amount(player.cut_amount - 1 - recovery);
}

} // namespace

void regenerate_hit_points(int percent) {
    const int old_hp = player.hp;
    const int64_t gain = int64_t{player.max_hp} * percent + 1442;
    int64_t hp = player.hp + (gain >> 16);
    int64_t fraction = player.hp_frac + (gain & 0xFFFF);
    if (fraction >= 0x10000) {
        fraction -= 0x10000;
        ++hp;
    }
    if (hp > INT16_MAX) hp = INT16_MAX;
    player.hp = static_cast<int16_t>(hp);
    player.hp_frac = static_cast<uint16_t>(fraction);
    if (player.hp >= player.max_hp) {
        player.hp = player.max_hp;
        player.hp_frac = 0;
    }
    if (player.hp != old_hp) {
        player.redraw_flags |= redraw_hit_points;
        player.window_flags |= window_character;
    }
}

void regenerate_mana(int percent) {
    const int old_mana = player.mana;
    if (percent >= 0) {
        const int64_t value = player.mana_frac + int64_t{player.max_mana} * percent + 524;
        int64_t mana = player.mana + (value >> 16);
        player.mana_frac = static_cast<uint16_t>(value & 0xFFFF);
        if (mana > INT16_MAX) mana = INT16_MAX;
        player.mana = static_cast<int16_t>(mana);
        if (player.mana >= player.max_mana) {
            player.mana = player.max_mana;
            player.mana_frac = 0;
        }
    } else {
        const int64_t loss = 524 - int64_t{player.max_mana} * percent;
        int64_t mana = player.mana - (loss >> 16);
        if ((loss & 0xFFFF) > player.mana_frac) {
            --mana;
            player.mana_frac = 0;
        } else {
            player.mana_frac = static_cast<uint16_t>(player.mana_frac - (loss & 0xFFFF));
        }
        if (mana < 0) {
            mana = 0;
            player.mana_frac = 0;
        }
        player.mana = static_cast<int16_t>(mana);
    }
    if (player.mana != old_mana) {
        player.redraw_flags |= redraw_mana;
        player.window_flags |= window_spell_list | window_character;
    }
}

void advance_world_state() {
    if (game_turn % tick_length) return;

    if (player.timed_poisoned && !player.timed_invuln) damage_player(1, "毒");
    if (player.cut_amount && !player.timed_invuln) {
        const int wound = player.cut_amount > 200 ? 3 : player.cut_amount > 100 ? 2 : 1;
        damage_player(wound, "致命傷");
    }
    if (dead_flag) return;

    int amount = normal_regeneration;
    if (player.regenerates) amount *= 2;
    if (player.search_mode || resting_count) amount *= 2;
    if (player.mana < player.max_mana) regenerate_mana(amount);
    if (player.timed_poisoned || player.cut_amount) amount = 0;
    if (player.hp < player.max_hp) regenerate_hit_points(mutation_heal_percent * amount / 100);

    count_down_timed_states();
    player.update_flags |= update_light_radius;
}

void fail_level_quest_on_leave() {
    leaving_quest_number = player.current_quest_index;
    const int q = leaving_quest_number;
    if (q <= 0 || !quest_list || q >= quest_count) return;
    quest_record& quest = quest_list[q];
    if (quest.status != quest_status_taken) return;
    if (!(quest.flags & quest_flag_fails_on_leave) && quest.type != quest_type_random) return;
    quest.status = quest_status_failed;
    quest.completion_level = static_cast<uint8_t>(player.level);
    if (quest.type == quest_type_random && quest.race > 0 && quest.race < race_info_count)
        set_race_flag(race_info_array[quest.race], race_questor, false);
}
