/*
 * Moves the world on with the game turn. advance_world_state refreshes the level feeling at each
 * call and lets run_tick through once in ten game turns. run_tick has a fixed order: saving and
 * daylight, damage, food, regeneration, timed states, equipment, recall. The regeneration amount
 * starts in digest_food, is changed by the sigil, searching and resting, goes to mana first and
 * then to hit points, unless the tick's harm has set it to zero. Steps that move the player to
 * another level set current_depth and player.leaving, and the tick still runs to its end.
 */
#include "game/world_tick.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "effects/pet_upkeep.h"
#include "effects/teleportation.h"
#include "effects/wild_magic.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "foundation/string_table.h"
#include "game/energy_table.h"
#include "game/game_state.h"
#include "game/level_feeling.h"
#include "game/object_sensing.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/race_flags.h"
#include "objects/item_tester.h"
#include "objects/object_flags.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/character_save.h"
#include "persist/play_record.h"
#include "player/adjustment_tables.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/level_gain.h"
#include "player/mutations.h"
#include "player/patron_rewards.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/player_tables.h"
#include "player/side_panel.h"
#include "player/timed_states.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/light_areas.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"
#include "world/wilderness.h"

namespace {

// In game turns. The intervals tested inside run_tick are multiples of this; one of 25 would be
// met only every 50 turns, when both fall together.
constexpr int tick_length = 10;
// In game turns: the first half is day and the second night, so dawn falls on 0 and dusk on 50000.
constexpr uint32_t day_length = 100000;
constexpr int normal_regeneration = 197; // the amount of a tick with food enough
constexpr int gorged_food = 15000;

constexpr int sound_ambient_day = 129;
constexpr int sound_ambient_night = 130;
constexpr int sound_ambient_dungeon = 131; // 131..135 by depth

// The same values as the sigil constants in walking.cpp, which keeps the order of walking; both
// must change together. The range here starts at 65, so the start grid counts as a step.
constexpr uint8_t feature_sigil_step_first = 65;
constexpr uint8_t feature_sigil_step_last = 69;
constexpr uint8_t feature_sigil_end = 70;
constexpr uint8_t feature_sigil_used_end = 71;
constexpr uint8_t feature_sigil_exit = 72;
constexpr uint8_t feature_sigil_broken = 73;

constexpr object_flag flag_old_curse = object_flag_named("OLD_CURSE");
constexpr object_flag flag_teleport = object_flag_named("TELEPORT");
constexpr race_flag race_regenerate = race_flag_named("REGENERATE");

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

bool invulnerable() { return player.timed_invuln != 0; }

uint8_t feature_under_player() { return cave_rows[player_row][player_col].cell_feature; }

// Fire damage lowered by each resistance.
int32_t burn(int32_t damage) {
    // Whole-number division, so both resistances turn 90 into 10 and a low damage such as 8 into
    // 0; the callers test for that before they show a message.
    if (player.resist_fire) damage /= 3;
    if (player.timed_oppose_fire) damage /= 3;
    return damage;
}

// Step 9: lava, deep water and rock under the player. True when it hurt,
// which takes this tick's hit-point regeneration.
bool hurt_by_terrain() {
    const uint8_t f = feature_under_player();
    const int level = player.level;
    bool hurt = false;
    if (f == feature_lava) {
        // Levitation keeps this lava off altogether, while over the glowing terrain below it only
        // cuts the damage to a fifth.
        if (!invulnerable() && !player.immune_fire && !player.feather_fall) {
            const int32_t damage = burn(level);
            if (damage > 0) {
                show_message("溶岩で火傷した！");
                damage_player(damage, "浅い溶岩流");
                hurt = true;
            }
        }
    } else if (f == feature_glowing_terrain) {
        if (!invulnerable() && !player.immune_fire) {
            // At level 30 this is 60, or 12 when levitating; with one fire resistance 20, or 4.
            int32_t damage = burn(2 * level);
            if (player.feather_fall) {
                damage /= 5;
                if (damage > 0) {
                    show_message("熱で火傷した！");
                    damage_player(damage, "深い溶岩流の上に浮遊したダメージ");
                    hurt = true;
                }
            } else if (damage > 0) {
                show_message("溶岩で火傷した！");
                damage_player(damage, "深い溶岩流");
                hurt = true;
            }
        }
    } else if (f == feature_deep_water) {
        // Strength sets the load the player can swim with: above 50 times str_weight each tick
        // costs 1 to level hit points. The floor of 1 keeps random_below from being given 0.
        const int limit = adjustment_row(player.stat_ind[stat_str]).str_weight;
        if (!player.feather_fall && player.total_weight > 50 * limit) {
            show_message("溺れている！");
            damage_player(static_cast<int32_t>(random_below(level > 0 ? level : 1)) + 1, "溺れ");
            hurt = true;
        }
    }
    // Tested apart from the chain above, as it asks what kind of grid this is and not which one.
    // Trees do not crush, nor does the unchangeable feature under a player levitating on the
    // surface.
    const bool rock = wall_like(f) && f != feature_trees &&
                      !(f == feature_unchangeable && current_depth == 0 && player.feather_fall);
    // A player with pass_wall is hurt only while hp is above level / 5. At level 50 the loss is 11
    // and needs at least 11 hp, so density alone does not take hp below zero. Without pass_wall
    // there is no such limit.
    if (rock && !invulnerable() && !player.wraith_form && !player.timed_wraith_form &&
        (!player.pass_wall || player.hp > level / 5)) {
        if (player.pass_wall) {
            show_message("体の分子が分解した気がする！");
            damage_player(level / 5 + 1, "密度");
        } else {
            show_message("崩れた岩に押し潰された！");
            damage_player(level / 5 + 1, "硬い岩");
        }
        hurt = true;
    }
    return hurt;
}

void ring_nightmare_bells(int hour, int minute, int previous_minute) {
    // A minute spans about 69 game turns, so several ticks share it; only the first tick of a new
    // minute may ring.
    if (!ironman_nightmare || minute == previous_minute) return;
    if (hour == 23 && minute % 15 == 0) {
        static constexpr const char* bells[] = {
            "遠くで不気味な鐘の音が鳴った。", "遠くで鐘が二回鳴った。", "遠くで鐘が三回鳴った。",
            "遠くで鐘が四回鳴った。"};
        interrupt_player_activity(false);
        // The quarter picks the text: 23:00 gives index 0, 23:30 index 2 and 23:45 index 3.
        show_message(bells[minute / 15]);
    } else if (hour == 0 && minute == 0) {
        interrupt_player_activity(true);
        show_message("遠くで鐘が何回も鳴り、死んだような静けさの中へ消えていった。");
        int summoned = 0;
        random_curse_effects(false, &summoned);
    }
}

// Step 12; returns the regeneration amount of this tick.
int digest_food() {
    // A gorged player loses 100 on each tick; below that, food drops only on every tenth tick.
    if (player.food >= gorged_food) {
        change_food_amount(player.food - 100);
    } else if (game_turn % 100 == 0) {
        int speed = player.current_speed;
        // The table is read for speeds 0..199 only; faster counts as 49 and slower than 0 as 1.
        // With a gain of 10 the drop is 20, or 50 when regenerating, or 40 with slow digestion
        // too.
        const int gain = speed > 199 ? 49 : speed < 0 ? 1 : energy_by_speed[speed];
        int drop = 2 * gain;
        if (player.regenerates) drop += 30;
        if (player.slow_digestion) drop -= 10;
        change_food_amount(player.food - (drop < 1 ? 1 : drop));
    }
    // Food 40 costs 6 hit points a tick. Between 91 and 99 the division gives 0, so the damage
    // begins at 90.
    if (player.food < 100 && !invulnerable()) damage_player((100 - player.food) / 10, "空腹");

    // The share of maximum, in 65536ths, that a tick restores before run_tick doubles or cancels
    // it: nothing below 100 food, 33 below 500, 98 below 1000.
    int amount = normal_regeneration;
    if (player.food < 100) amount = 0;
    else if (player.food < 500) amount = 33;
    else if (player.food < 1000) amount = 98;

    // One chance in ten on each tick, adding 1 to 5 turns. A player already paralysed is left out,
    // so fainting does not lengthen itself.
    if (player.food < 500 && !player.timed_paralyzed && random_below(100) < 10) {
        show_message("あまりにも空腹で気絶してしまった。");
        interrupt_player_activity(true);
        change_paralysis_timer(player.timed_paralyzed + 1 + static_cast<int>(random_below(5)));
    }
    return amount;
}

// Steps 15: mana and the pets' upkeep.
void regenerate_mana_and_upkeep(int amount) {
    int upkeep = pet_upkeep_percent();
    // Upkeep eats into the regeneration: at 30 percent, 197 becomes 137. Above 100 percent the
    // amount is negative, and regenerate_mana then drains mana even when it is full.
    if (player.mana < player.max_mana || upkeep != 0) regenerate_mana((100 - upkeep) * amount / 100);
    // Reached once the drain has emptied both mana and its fraction. The player is asked for pets
    // to release until the upkeep is 100 or less, or stops falling.
    while (player.mana == 0 && player.mana_frac == 0 && upkeep > 100) {
        show_message("こんなに多くのペットを制御できない！");
        show_message(nullptr);
        release_pets_prompt();
        const int before = upkeep;
        upkeep = pet_upkeep_percent();
        show_message_fmt("維持ＭＰは %d%%", upkeep);
        show_message(nullptr);
        if (upkeep >= before) break; // the player released none: ask again next tick
    }
}

void count_down_timed_states() {
    // The counters go down through change_timed_state, not directly, so the end of a state is
    // handled there. Each is read just before its turn, so a change made by an earlier one is
    // seen.
    for (timed_state state : countdown_order) {
        const int16_t value = player.*timed_state_rows[state].counter;
        if (value) change_timed_state(state, value - 1);
    }
    if (player.timed_weapon_glow) change_weapon_glow_timer(player.timed_weapon_glow - 1, 0);

    // Constitution speeds healing; the index is held inside the table at both ends. With a bonus
    // of 3, a poison of 20 falls to 16.
    const int recovery = stat_recovery_bonus[player.stat_ind[stat_con] < 0 ? 0
                                             : player.stat_ind[stat_con] >= stat_index_count
                                                 ? stat_index_count - 1
                                                 : player.stat_ind[stat_con]];
    if (player.timed_poisoned) change_poison_timer(player.timed_poisoned - 1 - recovery);
    if (player.stun_amount) change_stun_amount(player.stun_amount - 1 - recovery);
    // A mortal wound does not close by itself.
    if (player.cut_amount && player.cut_amount <= 1000) change_cut_amount(player.cut_amount - 1 - recovery);
}

void burn_light_fuel() {
    if (!pack_objects) return;
    object_record& light = pack_objects[slot_light];
    // A light with name1 or random_name set burns nothing. xtra3 is the fuel, and stopping at 0
    // here means the message about the light going out comes once.
    if (light.kind == 0 || light.tval != tval_light || light.name1 || light.random_name || light.xtra3 <= 0) return;
    --light.xtra3;
    note_light_fuel(&light);
}

void sense_danger() {
    int32_t danger = 0;
    for (int i = 0; i < monster_high_water && i < monster_list_capacity; ++i) {
        const monster_record& monster = monster_list[i];
        if (monster.race <= 0 || monster.race >= race_info_count) continue;
        const int level = race_info_array[monster.race].level;
        // Only monsters at or above the player's level count. For a player of level 20, monsters
        // of 20, 25 and 15 add 1, 6 and nothing, and 7 gives the message for more than 5.
        if (level >= player.level) danger += level - player.level + 1;
    }
    if (danger > 100) show_message("非常に恐ろしい気がする！");
    else if (danger > 50) show_message("恐ろしい気がする！");
    else if (danger > 20) show_message("非常に心配な気がする！");
    else if (danger > 10) show_message("心配な気がする！");
    else if (danger > 5) show_message("ほとんど安全な気がする。");
    else show_message("寂しい気がする。");
}

void act_on_mutations() {
    // Read once, so a mutation shed further down still has its turn in this tick.
    const uint32_t m = player.mutations;
    if ((m & mutation_berserk_fits) && random_below(3000) == 0) {
        interrupt_player_activity(false);
        show_message("ウガァァア！");
        show_message("激怒の発作に襲われた！");
        change_berserk_timer(player.timed_berserk + 11 + static_cast<int>(random_below(player.level)));
    }
    // Comes after the rage and reads timed_berserk afresh, so a fit that began just above already
    // keeps the fear away.
    if ((m & mutation_cowardice) && random_below(3000) == 0 && !player.resist_fear && !player.timed_hero &&
        !player.timed_berserk) {
        interrupt_player_activity(false);
        show_message("とても暗い... とても恐い！");
        change_fear_timer(player.timed_afraid + 14 + static_cast<int>(random_below(26)));
    }
    if ((m & mutation_hallucination) && random_below(6400) == 0 && !player.resist_chaos) {
        interrupt_player_activity(false);
        player.redraw_flags |= redraw_status_line;
        change_hallucination_timer(player.timed_image + 20 + static_cast<int>(random_below(50)));
    }
    if ((m & mutation_normality) && random_below(5000) == 0) {
        if (!shed_mutation()) show_message("奇妙なくらい普通になった気がする。");
    }
    if ((m & mutation_wasting) && random_below(3000) == 0) {
        const int stat = static_cast<int>(random_below(6));
        // Listed in the order of the stat numbers, because the random number picks both the
        // sustain and the stat to lower.
        const uint8_t sustains[stat_count] = {player.sustain_str, player.sustain_int, player.sustain_wis,
                                              player.sustain_dex, player.sustain_con, player.sustain_chr};
        if (!sustains[stat]) {
            interrupt_player_activity(false);
            show_message("自分が衰弱していくのが分かる！");
            show_message(nullptr);
            // Lowers the stat by an amount of 7 to 12, with the last argument true one time in
            // three.
            lower_stat_value(stat, 7 + static_cast<int>(random_below(6)), random_below(3) == 0);
        }
    }
    if ((m & mutation_paranoia) && random_below(1000) == 0) sense_danger();
}

// Step 23: what worn equipment does by itself.
void act_on_equipment() {
    bool recharged = false;
    for (int slot = equipment_first_slot; slot < carried_slot_count; ++slot) {
        object_record& object = pack_objects[slot];
        if (object.kind == 0) continue;
        uint32_t words[3];
        collect_object_flags(&object, &words[0], &words[1], &words[2]);
        // Each worn object rolls for itself, so two such objects double the chance in a tick.
        if (has_object_flag(words, flag_old_curse) && random_below(100) == 0) {
            int summoned = 0;
            random_curse_effects(false, &summoned);
        }
        if (has_object_flag(words, flag_teleport) && random_below(100) == 0) {
            // A cursed object moves the player unasked unless anti-teleport holds. In the other
            // cases the player is asked, and only with disturb_other on; a '.' or '%' in the
            // inscription silences the question.
            if ((object.ident & ident_cursed) && !player.anti_teleport) {
                interrupt_player_activity(false);
                random_teleport_player(40);
            } else if (disturb_other) {
                const char* inscription = interned_string(object.inscription);
                const bool quiet = inscription && (std::strchr(inscription, '.') || std::strchr(inscription, '%'));
                if (!quiet && ask_yes_no("テレポートしますか？")) {
                    interrupt_player_activity(false);
                    random_teleport_player(50);
                }
            }
        }
        // The positive test lets the notice come once, on the tick that reaches 0, and not on
        // every later one.
        if (object.timeout > 0) {
            --object.timeout;
            if (object.timeout == 0) {
                notify_recharged(&object);
                recharged = true;
            }
        }
    }
    if (recharged) player.window_flags |= window_equipment;
}

// Zero for a kind outside the table; recharge_carried_rods tests for it before dividing and then
// counts the whole stack as charging.
int32_t rod_recharge_time(const object_record& rod) {
    if (rod.kind <= 0 || rod.kind >= kind_info_count) return 0;
    return kind_info_array[rod.kind].pval;
}

// Step 24: each rod of a stack that is still charging brings the stack's
// timeout down by one.
void recharge_carried_rods() {
    bool recharged = false;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        object_record& rod = pack_objects[slot];
        if (rod.kind == 0 || rod.tval != tval_rod || rod.timeout <= 0) continue;
        const int32_t time = rod_recharge_time(rod);
        // Rounded up to the number of rods still charging. Three rods of time 10 with a timeout of
        // 25 give 3, so it falls to 22; at 20 only two count and at 10 one, so the rods become
        // ready one after another.
        int32_t charging = time > 0 ? (rod.timeout + time - 1) / time : rod.number;
        if (charging > rod.number) charging = rod.number;
        rod.timeout -= charging;
        if (rod.timeout < 0) rod.timeout = 0;
        if (rod.timeout == 0) {
            notify_recharged(&rod);
            recharged = true;
        }
    }
    if (recharged) {
        // Rods that are ready again may fit together with others, so the pack is asked to combine.
        player.notice_flags |= notice_combine;
        player.window_flags |= window_pack;
    }
}

void recharge_floor_rods() {
    for (int i = 1; i < object_list_end && i < object_list_capacity; ++i) {
        object_record& rod = object_list[i];
        if (rod.kind == 0 || rod.tval != tval_rod || rod.timeout <= 0) continue;
        // On the floor the whole stack counts, however many are still charging: three rods at 25
        // go to 22 and at 2 to 0. No one is told.
        rod.timeout -= rod.number;
        if (rod.timeout < 0) rod.timeout = 0;
    }
}

void sense_objects() {
    if (!player_class_ptr) return;
    const uint16_t* sense = player_class_ptr->bonus_parameters;
    // The class supplies the numbers: entries 0 and 1 for weapons and armour, with 128 in place of
    // entry 0 for a player with a patron, and entry 2 for figures, amulets and rings.
    sense_carried_objects(player.patron ? 128 : sense[0], sense[1] != 0, is_weapon_or_armour);
    sense_carried_objects(sense[2], true, is_figure_amulet_or_ring);
}

// Where a recall from the surface lands: the deepest level reached, never
// above the first nor below the deepest the generator builds.
int recall_depth() {
    int depth = player.max_depth < 1 ? 1 : player.max_depth;
    // One recall in 666 goes astray: 30 becomes 60, 70 becomes 84, 120 becomes 39, while 99 and
    // 100 stay. The limit below is applied afterwards, so a doubled depth cannot pass it.
    if (ironman_nightmare && random_below(666) == 0) {
        if (depth < 50) depth *= 2;
        else if (depth < 99) depth = (depth + 99) / 2;
        else if (depth > 100) depth = 39;
    }
    return depth > deepest_dungeon_level ? deepest_dungeon_level : depth;
}

void count_down_recall() {
    if (player.word_recall == 0) return;
    // Saved before the counter drops, so the saved character still has the recall ahead.
    if (autosave_l && player.word_recall == 1) save_game_command(true);
    --player.word_recall;
    player.redraw_flags |= redraw_timed_states;
    if (player.word_recall != 0) return;

    interrupt_player_activity(false);
    // Only the open surface leads down; from a dungeon level or a quest the recall leads up.
    if (current_depth == 0 && player.current_quest_index == 0) {
        show_message("下に引きずり降ろされる感じがする！");
        current_depth = static_cast<int16_t>(recall_depth());
        // Keeps the place where the player stood on the surface, which is lost once the new level
        // is built.
        player.surface_row = player_row;
        player.surface_col = player_col;
    } else {
        show_message("上に引っ張りあげられる感じがする！");
        current_depth = 0;
        // Reads current_quest_index, so the index is cleared only after this call.
        fail_level_quest_on_leave();
        player.current_quest_index = 0;
    }
    player.leaving = 1;
    play_sound(sound_tplevel);
}

void change_day_and_night() {
    // Acts only on the tick that falls exactly on dawn or dusk. A player in the dungeon or a quest
    // at that moment gets neither message nor relighting.
    if (current_depth != 0 || player.current_quest_index != 0 || game_turn % (day_length / 2) != 0) return;
    const bool dawn = game_turn % day_length == 0;
    show_message(dawn ? "夜が明けた。" : "日が沈んだ。");
    light_surface_for_time(dawn, true);
    // At dusk the surroundings of glowing terrain are lit again after the surface has been set for
    // the night.
    if (!dawn) light_around_glowing_terrain();
    player.update_flags |= update_monsters | update_monster_light;
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
}

void run_tick(int hour, int minute, int previous_minute) {
    patron_reward_guard = 0;
    if (game_turn % 2500 == 0) play_ambient_sound();
    // The interval counts ticks, not game turns: 500 saves every 5000 turns. The test for zero
    // must come first, since the remainder would divide by it.
    if (autosave_t && autosave_interval && game_turn % (uint32_t{autosave_interval} * 10) == 0)
        save_game_command(true);
    if (heard_noise_flag) show_message("何かが聞こえた。");
    change_day_and_night();
    if (game_turn % 10000 == 0) {
        std::memset(player.building_rewards_taken, 0, sizeof player.building_rewards_taken);
        if (cheat_xtra) show_message("報酬をリセット");
    }
    // New monsters come on average once in 160 ticks, and not in the arena or during a quest.
    if (random_below(160) == 0 && !player.in_arena && player.current_quest_index == 0)
        spawn_distant_monster(25, false);
    if (game_turn % 100 == 0) regenerate_monsters();

    if (player.timed_poisoned && !invulnerable()) damage_player(1, "毒");
    const bool hurt = hurt_by_terrain();

    // Midnight lasts several ticks; the previous minute differs from 0 on the first of them only,
    // so the day is noted once.
    if (take_notes && hour == 0 && minute == 0 && previous_minute != 0) log_play_event(" ", 'D');
    ring_nightmare_bells(hour, minute, previous_minute);

    if (player.cut_amount && !invulnerable()) {
        // A cut of 250 costs 3 a tick, 150 costs 2 and 100 costs 1.
        const int wound = player.cut_amount > 200 ? 3 : player.cut_amount > 100 ? 2 : 1;
        damage_player(wound, "致命傷");
    }

    // From here on amount is this tick's regeneration. Regenerating and then searching or resting
    // double it in turn, 197 to 394 to 788; on a sigil grid the first doubling is lost.
    int amount = digest_food();
    const bool on_sigil = apply_sigil_grid();
    if (!on_sigil && player.regenerates) amount *= 2;
    if (player.search_mode || resting_count) amount *= 2;

    regenerate_mana_and_upkeep(amount);

    // Placed after the mana, so poison, cuts, harmful terrain and the sigil stop only the healing
    // of hit points.
    if (player.timed_poisoned || player.cut_amount || hurt || on_sigil) amount = 0;
    if (player.hp < player.max_hp) regenerate_hit_points(mutation_heal_percent * amount / 100);

    count_down_timed_states();
    burn_light_fuel();
    player.update_flags |= update_light_radius;

    act_on_mutations();
    if (player.drains_exp && random_below(10) == 0 && player.exp > 0) {
        // Both values drop, so this loss is not one that restoring experience brings back. The
        // level is checked once both are written.
        --player.exp;
        --player.max_exp;
        check_player_level();
    }
    if (pack_objects) {
        act_on_equipment();
        recharge_carried_rods();
    }
    sense_objects();
    recharge_floor_rods();
    // Last in the tick, so the steps above have run on the old level before the recall changes
    // current_depth.
    count_down_recall();
}

} // namespace

void regenerate_hit_points(int percent) {
    const int old_hp = player.hp;
    // The gain is in 65536ths of a point, with a small fixed part so that even low maximums heal.
    // A maximum of 500 at 197 gives 98500 + 1442 = 99942: one whole point and 34406 left for the
    // fraction.
    const int64_t gain = int64_t{player.max_hp} * percent + 1442;
    int64_t hp = player.hp + (gain >> 16);
    int64_t fraction = player.hp_frac + (gain & 0xFFFF);
    // Both parts are below 65536, so their sum carries at most one point.
    if (fraction >= 0x10000) {
        fraction -= 0x10000;
        ++hp;
    }
    // Limited before the cast, where a larger value would not fit hp.
    if (hp > INT16_MAX) hp = INT16_MAX;
    player.hp = static_cast<int16_t>(hp);
    player.hp_frac = static_cast<uint16_t>(fraction);
    if (player.hp >= player.max_hp) {
        player.hp = player.max_hp;
        // At full health the fraction is dropped, so it gives no head start after the next wound.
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
        // The stored fraction is part of the sum, so the shift carries it by itself. A maximum of
        // 100 at 197 adds 20224 a tick, and from an empty fraction the first point comes on the
        // fourth.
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
        // percent is negative here, so the product adds to the loss: a maximum of 200 at -100
        // loses 20524, less than a point.
        const int64_t loss = 524 - int64_t{player.max_mana} * percent;
        int64_t mana = player.mana - (loss >> 16);
        // When the stored fraction cannot cover the loss's own, a whole point pays for it and the
        // fraction starts from 0.
        if ((loss & 0xFFFF) > player.mana_frac) {
            --mana;
            player.mana_frac = 0;
        } else {
            player.mana_frac = static_cast<uint16_t>(player.mana_frac - (loss & 0xFFFF));
        }
        // Running dry leaves mana and fraction both 0, the state in which
        // regenerate_mana_and_upkeep asks for pets to be released.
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

void regenerate_monsters() {
    for (int i = 1; i < monster_high_water && i < monster_list_capacity; ++i) {
        monster_record& monster = monster_list[i];
        if (monster.race <= 0 || monster.race >= race_info_count) continue;
        if (monster.hit_points >= monster.max_hit_points) continue;
        // One hundredth of the maximum but at least 1, doubled for a regenerating race: 1000 gives
        // 10 or 20, and 50 gives 1 or 2.
        int gain = monster.max_hit_points / 100;
        if (gain < 1) gain = 1;
        if (race_has(race_info_array[monster.race], race_regenerate)) gain *= 2;
        // Added as int and capped before the cast, so the sum cannot overflow hit_points.
        const int hp = monster.hit_points + gain;
        monster.hit_points = static_cast<int16_t>(hp > monster.max_hit_points ? monster.max_hit_points : hp);
        if (player.health_tracked_monster == i) player.redraw_flags |= redraw_monster_health;
    }
}

void note_light_fuel(object_record* light) {
    object_record& lamp = *light;
    // The equipment window follows the fuel at each hundred, and at every unit once it is below
    // 100.
    if (lamp.xtra3 < 100 || lamp.xtra3 % 100 == 0) player.window_flags |= window_equipment;
    if (player.timed_blind) {
        // The last unit is held while the player is blind, so the light goes out, with its
        // message, only when the player can see it.
        if (lamp.xtra3 == 0) lamp.xtra3 = 1;
    } else if (lamp.xtra3 == 0) {
        interrupt_player_activity(false);
        show_message("明かりが消えてしまった！");
    } else if (lamp.xtra3 < 100 && lamp.xtra3 % 10 == 0) {
        if (disturb_minor) interrupt_player_activity(false);
        show_message("明かりが微かになってきている。");
    }
}

void notify_recharged(const object_record* object) {
    const char* inscription = interned_string(object->inscription);
    // The player asks for the notice by writing '%' or "!!" into the inscription; other objects
    // recharge silently.
    if (!inscription || (!std::strchr(inscription, '%') && !std::strstr(inscription, "!!"))) return;
    char name[object_name_size];
    describe_object(name, object, 9);
    show_message_fmt("%sは再充填された。", name);
    interrupt_player_activity(false);
}

void play_ambient_sound() {
    if (current_depth == 0) {
        play_sound(game_turn % day_length < day_length / 2 ? sound_ambient_day : sound_ambient_night);
        return;
    }
    // Depth 5 gives band 0 and depth 12 band 2, so sound 133. From 21 down it stays at 135.
    const int band = (current_depth - 1) / 5; // 1-5, 6-10, 11-15, 16-20, deeper
    play_sound(sound_ambient_dungeon + (band > 4 ? 4 : band));
}

// The result tells run_tick that the player stands on the path, even when invulnerability kept the
// damage away.
bool apply_sigil_grid() {
    const uint8_t f = feature_under_player();
    switch (f) {
    case feature_sigil_end: {
        change_poison_timer(0);
        change_hallucination_timer(0);
        change_stun_amount(0);
        change_cut_amount(0);
        change_blind_timer(0);
        change_fear_timer(0);
        for (int stat = 0; stat < stat_count; ++stat) restore_stat_with_message(stat);
        restore_drained_exp();
        if (player.hp < player.max_hp) {
            // Restores up to 1000 points; the sum is made as int and capped at the maximum before
            // the cast.
            const int hp = player.hp + 1000;
            player.hp = static_cast<int16_t>(hp > player.max_hp ? player.max_hp : hp);
            player.hp_frac = 0;
            player.redraw_flags |= redraw_hit_points;
            player.window_flags |= window_character;
            show_message("ひじょうに気分が良くなった。");
            play_sound(sound_recover);
        }
        // The grid is changed to its used form, so the cure works once. It is remembered and
        // redrawn after the change, so the map shows the new feature.
        cave_rows[player_row][player_col].cell_feature = feature_sigil_used_end;
        remember_seen_grid(player_row, player_col);
        redraw_grid(player_row, player_col);
        show_message("「聖紋」のこの部分は他の部分より強力でないようだ。");
        return true;
    }
    case feature_sigil_used_end:
        return true;
    case feature_sigil_exit:
        sigil_teleport();
        return true;
    case feature_sigil_broken:
        if (!invulnerable()) damage_player(200, "壊れた「聖紋」を歩いたダメージ");
        return true;
    default:
        if (f >= feature_sigil_step_first && f <= feature_sigil_step_last) {
            if (!invulnerable()) damage_player(roll_dice(1, 3), "「聖紋」を歩いたダメージ");
            return true;
        }
        return false;
    }
}

void sigil_teleport() {
    // Refusing the level teleport leads to the offer of an ordinary one; refusing both leaves the
    // player in place.
    if (!ask_yes_no("レベル・テレポートしますか？")) {
        if (ask_yes_no("通常テレポート？")) random_teleport_player(200);
        return;
    }
    const int lowest = ironman_downward ? current_depth : 0;
    // From level 20 the choice reaches the deepest level, from 27 it ends at 27, and from 30 it
    // ends at 26. With ironman_downward the lower limit is the present depth.
    const int highest = current_depth < 27 ? deepest_dungeon_level : current_depth == 27 ? 27 : 26;
    char line[16];
    std::snprintf(line, sizeof line, "%d", current_depth);
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "テレポート先:(%d-%d)", lowest, highest);
    if (!prompt_text(prompt, line, 10)) return;
    // Text that is no number reads as 0 and is raised to the lowest depth. Both limits are applied
    // while the value is still a long, ahead of the narrowing casts.
    long depth = std::strtol(line, nullptr, 10);
    if (depth < lowest) depth = lowest;
    if (depth > highest) depth = highest;
    show_message_fmt("%d 階にテレポートしました。", static_cast<int>(depth));
    // Saves before current_depth changes, so the save still belongs to the level being left.
    if (autosave_l) save_game_command(true);
    current_depth = static_cast<int16_t>(depth);
    player.leaving = 1;
}

void fail_level_quest_on_leave() {
    // Recorded even when no quest fails below. Callers must call this before they overwrite
    // current_quest_index.
    leaving_quest_number = player.current_quest_index;
    const int q = leaving_quest_number;
    if (q <= 0 || !quest_list || q >= quest_count) return;
    quest_record& quest = quest_list[q];
    // A quest already completed or failed keeps its status. Of those taken, the random ones and
    // those flagged to fail on leaving are lost.
    if (quest.status != quest_status_taken) return;
    if (!(quest.flags & quest_flag_fails_on_leave) && quest.type != quest_type_random) return;
    quest.status = quest_status_failed;
    quest.completion_level = static_cast<uint8_t>(player.level);
    // Takes the quest mark off the monster's race, since the failed quest no longer claims it.
    if (quest.type == quest_type_random && quest.race > 0 && quest.race < race_info_count)
        set_race_flag(race_info_array[quest.race], race_questor, false);
}

void advance_world_state() {
    int day = 0, hour = 0, minute = 0;
    turn_to_day_and_time(&day, &hour, &minute);
    // The minute one tick earlier, for spotting a change of minute: 24990 is ten turns short of a
    // quarter day. At turn 75000 of the day it gives 1439 % 60 = 59, the last minute before
    // midnight.
    const int previous_minute =
        static_cast<int>((int64_t{game_turn % day_length} + 24990) * 1440 / day_length % 60);

    // Stands before the tick test, so it runs at each call and not only on every tenth turn.
    update_level_feeling();
    if (game_turn % tick_length) return;
    run_tick(hour, minute, previous_minute);
}
