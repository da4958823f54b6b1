/*
 * Sets off the trap under the player and tells other code whether a trap hits or can hurt him.
 * apply_trap_effect interrupts the player, reads the feature of his grid and hands pits, darts,
 * gas and runes to helpers, while simpler traps are handled in place. The helpers roll damage and
 * durations, and change the player through the damage and timer functions. Several resistance
 * tests stand both in the effects and in trap_can_hurt_player, so the two must be changed
 * together.
 */
#include "game/floor_traps.h"

#include "effects/element_damage.h"
#include "effects/projection.h"
#include "effects/teleportation.h"
#include "effects/wild_magic.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/world_tick.h"
#include "monsters/summoning.h"
#include "persist/character_save.h"
#include "player/hit_points.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// These values are compared with cell_feature, so they must match the feature numbers stored in
// the grids.
enum : uint8_t {
    trap_door = 16,
    trap_pit = 17,
    trap_spiked_pit = 18,
    trap_poison_pit = 19,
    trap_summon_rune = 20,
    trap_teleport_rune = 21,
    trap_fire = 22,
    trap_acid = 23,
    trap_slow_dart = 24,
    trap_str_dart = 25,
    trap_dex_dart = 26,
    trap_con_dart = 27,
    trap_black_gas = 28,
    trap_glitter_gas = 29,
    trap_green_gas = 30,
    trap_white_mist = 31,
    trap_creation = 90,
};

constexpr int effect_make_trap = 47;
constexpr uint32_t trap_creation_flags = 0x91;
constexpr int summon_any_kind = 0;

bool resists_poison() { return player.resist_poison || player.timed_oppose_pois; }

// The rune is used up: plain floor, seen as such.
void turn_grid_to_floor() {
    grid_cell& grid = cave_rows[player_row][player_col];
    // The memorised bit is dropped and the feature changed before the grid is remembered and
    // redrawn, or both would still work on the rune.
    grid.cell_info &= static_cast<uint16_t>(~grid_memorised);
    grid.cell_feature = feature_floor;
    remember_seen_grid(player_row, player_col);
    redraw_grid(player_row, player_col);
}

void fall_through_trap_door() {
    if (player.feather_fall) {
        show_message("落し戸を飛び越えた。");
        return;
    }
    show_message("落し戸に落ちた！");
    damage_player(roll_dice(2, 8), "落し戸");
    // The save and the quest failure run before current_depth rises, while it still names the
    // level being left. Setting leaving then ends the level loop.
    if (autosave_l && player.hp >= 0) save_game_command(true);
    fail_level_quest_on_leave();
    ++current_depth;
    player.leaving = 1;
}

void fall_into_pit(uint8_t trap) {
    if (player.feather_fall) {
        show_message(trap == trap_pit ? "落し穴を飛び越えた。" : "トゲのある落し穴を飛び越えた。");
        return;
    }
    if (trap == trap_pit) {
        show_message("落し穴に落ちてしまった！");
        damage_player(roll_dice(2, 6), "落し穴");
        return;
    }
    show_message("スパイクが敷かれた落し穴に落ちてしまった！");
    // A roll of 7 stays 7 if the spikes miss, one time in two. Otherwise it becomes 14 and the cut
    // grows by 1 to 14; unresisted poison makes it 28 and adds 1 to 28 to the poison timer. The
    // damage is dealt once, after all doubling.
    int damage = roll_dice(2, 6);
    const char* cause = "落し穴";
    if (random_below(2) == 0) {
        show_message(trap == trap_spiked_pit ? "スパイクが刺さった！" : "毒を塗られたスパイクが刺さった！");
        cause = "トゲのある落し穴";
        damage *= 2;
        change_cut_amount(player.cut_amount + 1 + static_cast<int>(random_below(damage)));
        if (trap == trap_poison_pit) {
            if (resists_poison()) {
                show_message("しかし毒の影響はなかった！");
            } else {
                damage *= 2;
                change_poison_timer(player.timed_poisoned + 1 + static_cast<int>(random_below(damage)));
            }
        }
    }
    damage_player(damage, cause);
}

void spring_summoning_rune() {
    show_message("何かがピカッと光った！");
    turn_grid_to_floor();
    const int count = 3 + static_cast<int>(random_below(3));
    for (int i = 0; i < count; ++i)
        summon_kind_near(0, player_row, player_col, current_depth, summon_any_kind, true, false, false);
    // At depth 30 a roll of 1 to 29 brings curses too, so 29 in 100. One then strikes for certain,
    // and another follows each time with 1 chance in 6. Both variables live outside the loop to
    // carry their state from one curse to the next.
    if (current_depth > roll_dice(1, 100)) {
        bool paralysed = false;
        int summoned = 0;
        do {
            paralysed = random_curse_effects(paralysed, &summoned);
        } while (random_below(6) == 0);
    }
}

void shoot_dart(uint8_t trap) {
    if (!trap_hits_player()) {
        show_message("小さなダーツが飛んできた！が、運良く当たらなかった。");
        return;
    }
    show_message("小さなダーツが飛んできて刺さった！");
    if (trap == trap_slow_dart) {
        damage_player(roll_dice(1, 4), "トラップ");
        change_slow_timer(player.timed_slow + 20 + static_cast<int>(random_below(20)));
        return;
    }
    damage_player(roll_dice(1, 4), "ダーツの罠");
    drain_stat_with_message(trap == trap_str_dart ? stat_str : trap == trap_dex_dart ? stat_dex : stat_con);
}

// The durations are added to what is left on the timer, so a second cloud lengthens the first:
// blindness by 25 to 74, confusion and poison by 10 to 29, paralysis by 5 to 14. White mist is the
// default case, so a new gas needs a case of its own.
void breathe_gas(uint8_t trap) {
    switch (trap) {
    case trap_black_gas:
        show_message("黒いガスに包み込まれた！");
        if (!player.resist_blindness) change_blind_timer(player.timed_blind + 25 + static_cast<int>(random_below(50)));
        break;
    case trap_glitter_gas:
        show_message("きらめくガスに包み込まれた！");
        if (!player.resist_confusion)
            change_confused_timer(player.timed_confused + 10 + static_cast<int>(random_below(20)));
        break;
    case trap_green_gas:
        show_message("刺激的な緑色のガスに包み込まれた！");
        if (!resists_poison()) change_poison_timer(player.timed_poisoned + 10 + static_cast<int>(random_below(20)));
        break;
    default:
        show_message("奇妙な白い霧に包まれた！");
        if (!player.free_action) {
            show_message("あなたは眠りに就いた。");
            if (ironman_nightmare) show_message("身の毛もよだつ光景が頭に浮かんだ。");
            change_paralysis_timer(player.timed_paralyzed + 5 + static_cast<int>(random_below(10)));
        }
        break;
    }
}

} // namespace

bool trap_hits_player() {
    // One draw settles both fixed outcomes: 0 to 4 hits, 5 to 9 misses. With an armour sum of 100
    // the roll must exceed 75, which 50 of 125 results do. From a sum of 167 on, the limit is 125
    // and only the fixed 5 in 100 still hit.
    const int k = static_cast<int>(random_below(100));
    if (k < 5) return true;
    if (k < 10) return false;
    return roll_dice(1, 125) > (player.total_ac + player.total_to_a) * 3 / 4;
}

bool trap_can_hurt_player(int feature) {
    switch (feature) {
    case trap_door:
    case trap_pit:
    case trap_spiked_pit:
    case trap_poison_pit: return !player.feather_fall;
    case trap_teleport_rune: return !player.anti_teleport;
    case trap_fire: return !player.immune_fire;
    case trap_acid: return !player.immune_acid;
    case trap_black_gas: return !player.resist_blindness;
    case trap_glitter_gas: return !player.resist_confusion;
    case trap_green_gas: return !resists_poison();
    case trap_white_mist: return !player.free_action;
    // Darts and the summoning rune land here: no protection is looked at, and being a trap feature
    // is enough.
    default: return feature_is_trap(static_cast<uint8_t>(feature));
    }
}

void apply_trap_effect() {
    interrupt_player_activity(false);
    // The feature is copied before any effect runs, since runes turn the grid to floor and the
    // teleport trap moves the player.
    const uint8_t trap = cave_rows[player_row][player_col].cell_feature;
    switch (trap) {
    case trap_door:
        fall_through_trap_door();
        break;
    case trap_pit:
    case trap_spiked_pit:
    case trap_poison_pit:
        fall_into_pit(trap);
        break;
    case trap_summon_rune:
        spring_summoning_rune();
        break;
    case trap_teleport_rune:
        show_message("テレポート・トラップにひっかかった！");
        random_teleport_player(100);
        break;
    case trap_fire:
        show_message("炎に包まれた！");
        fire_harm_player(roll_dice(4, 6), "炎のトラップ", false);
        break;
    case trap_acid:
        show_message("酸が吹きかけられた！");
        acid_harm_player(roll_dice(4, 6), "酸のトラップ");
        break;
    case trap_slow_dart:
    case trap_str_dart:
    case trap_dex_dart:
    case trap_con_dart:
        shoot_dart(trap);
        break;
    case trap_black_gas:
    case trap_glitter_gas:
    case trap_green_gas:
    case trap_white_mist:
        breathe_gas(trap);
        break;
    case trap_creation:
        show_message("まばゆい閃光が走った！");
        turn_grid_to_floor();
        cast_projection(0, 1, player_row, player_col, 0, effect_make_trap, trap_creation_flags);
        break;
    default:
        break;
    }
}
