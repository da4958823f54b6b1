/*
 * Turns a spell number into its effect, with one switch for each realm. Strength, radius and
 * duration are worked out from the player's level, in places also the class, and dice, and then
 * handed to the shared healing, timer, detection and projection routines. Aimed spells ask for a
 * direction before doing anything else, so a cancelled prompt can return false with the game
 * unchanged. The other cases end in true, except the two that pass on the answer of an object
 * prompt.
 */
#include "effects/realm_spells.h"

#include "effects/aimed_effects.h"
#include "effects/detection.h"
#include "effects/effect_types.h"
#include "effects/object_spells.h"
#include "effects/projection_path.h"
#include "effects/room_lighting.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "game/item_use.h"
#include "game/targeting.h"
#include "objects/object_flags.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/player_tables.h"
#include "player/timed_states.h"
#include "world/map_reveal.h"

namespace {

constexpr uint32_t ball_flags = path_stop_at_monster | projection_terrain | projection_objects | projection_creatures;
// Goes on through the target and touches terrain and creatures, but leaves out projection_objects,
// so items on the floor are not part of it.
constexpr uint32_t away_beam_flags = projection_beam | path_through_target | projection_terrain | projection_creatures;
// The one flag set here with projection_reflectable. It acts on creatures only and stops at the
// first monster.
constexpr uint32_t drain_bolt_flags = path_through_target | path_stop_at_monster | projection_creatures |
                                      projection_reflectable;
constexpr int sense_range = 30;

void cure_stun_cut_and_poison() {
    cure_stun_and_cut();
    change_poison_timer(0);
}

} // namespace

bool cast_life_spell(int spell) {
    const int level = player.level;
    int direction = 0;
    switch (spell) {
    case 0: sense_evil_nearby(); break;
    case 1:
        heal_player_hp(roll_dice(2, 10));
        change_cut_amount(player.cut_amount - 10);
        break;
    // The running timer is part of the sum, so a recast extends the blessing by 13 to 24 turns.
    case 2: change_blessing_timer(player.timed_blessed + 13 + static_cast<int>(random_below(12))); break;
    // At level 20 this is 2d10 damage with radius 3; the radius grows by one every ten levels.
    case 3: light_area_spell(roll_dice(2, level / 2), level / 10 + 1); break;
    case 4:
        sense_traps_nearby(sense_range, true);
        sense_doors_nearby(sense_range);
        sense_stairs_nearby(sense_range);
        break;
    case 5: change_food_amount(14999); break;
    case 6:
        if (!ask_aim_direction(&direction)) return false;
        // At level 30 a priest deals 30 + 3d6 + 15, that is 48 to 63; other classes add 7 instead
        // of 15 and deal 40 to 55.
        cast_ball_at(effect_type_named("GF_HOLY_FIRE"), direction,
                     level + roll_dice(3, 6) + (player.class_ == class_priest ? level / 2 : level / 4), 2, ball_flags);
        break;
    case 7:
        change_fire_resist_timer(player.timed_oppose_fire + 21 + static_cast<int>(random_below(20)));
        change_cold_resist_timer(player.timed_oppose_cold + 21 + static_cast<int>(random_below(20)));
        break;
    case 8:
        heal_player_hp(roll_dice(8, 10));
        cure_stun_cut_and_poison();
        break;
    case 9:
        // The message depends on the result, so the player is told only when the call reports
        // success.
        if (uncurse_equipment(false)) show_message("誰かに見守られているような気がする。");
        break;
    case 10:
        restore_all_stats();
        restore_drained_exp();
        break;
    case 11: reveal_map_around_player(sense_range); break;
    case 12: hit_all_visible_monsters(effect_type_named("GF_DISP_EVIL"), 3 * level); break;
    case 13:
        raise_hit_points(200, "ひじょうに気分が良くなった。");
        cure_stun_cut_and_poison();
        break;
    case 14: return bless_chosen_weapon();
    case 15:
        if (!ask_aim_direction(&direction)) return false;
        cast_ball_at(effect_type_named("GF_LITE"), direction, 4 * level + 100, 3, ball_flags);
        break;
    default:
        // An unknown number only gives a message; the function still returns true, so the caller
        // sees a completed cast.
        show_message_fmt("あなたは不明なライフの呪文 %d を唱えた。", spell);
        show_message(nullptr);
        break;
    }
    return true;
}

bool cast_sorcery_spell(int spell) {
    const int level = player.level;
    const bool mage = player.class_ == class_mage;
    int direction = 0;
    switch (spell) {
    case 0:
        if (!ask_aim_direction(&direction)) return false;
        // The first argument is the beam chance. At level 21 a mage passes 11 and others 10 - 10 =
        // 0, both with 7d4 damage; at lower levels it can be negative, for example -9 for a level
        // 1 mage.
        bolt_or_beam_by_chance((mage ? level : level / 2) - 10, direction, roll_dice(3 + (level - 1) / 5, 4));
        break;
    case 1: random_teleport_player(10); break;
    case 2: sense_monsters_nearby(sense_range); break;
    case 3: random_teleport_player(5 * level); break;
    case 4:
        if (!ask_aim_direction(&direction)) return false;
        // A level 30 mage deals 30 + 3d5 + 15, that is 48 to 60; others add 7 in place of 15.
        cast_ball_at(effect_type_named("GF_MISSILE"), direction, level + roll_dice(3, 5) + (mage ? level / 2 : level / 4),
                     2, ball_flags);
        break;
    case 5: reveal_map_around_player(sense_range); break;
    case 6:
        if (!ask_aim_direction(&direction)) return false;
        fire_aimed_effect(effect_type_named("GF_AWAY_ALL"), direction, level, away_beam_flags);
        break;
    case 7:
        if (!ask_aim_direction(&direction)) return false;
        // Radius 0 keeps the ball to a single grid; level 30 gives 2 * 55 = 110 damage.
        cast_ball_at(effect_type_named("GF_DISINTEGRATE"), direction, 2 * (level + 25), 0, ball_flags);
        break;
    case 8: change_weapon_glow_timer(21 + static_cast<int>(random_below(20)), object_flag_named("BRAND_FIRE").mask); break;
    case 9: start_recall_random(); break;
    case 10: return identify_prompt();
    case 11:
        if (!ask_aim_direction(&direction)) return false;
        fire_aimed_effect(effect_type_named("GF_OLD_DRAIN"), direction, 2 * level + 90, drain_bolt_flags);
        break;
    case 12: change_telepathy_timer(player.timed_telepathy + 26 + static_cast<int>(random_below(30))); break;
    // Unlike the telepathy case, the running timer is not added in. Level 20 passes 21 to 60.
    case 13: change_haste_timer(level + 1 + static_cast<int>(random_below(level + 20))); break;
    case 14: sense_everything_nearby(sense_range); break;
    case 15:
        if (!ask_aim_direction(&direction)) return false;
        cast_ball_at(effect_type_named("GF_HELL_FIRE"), direction, 6 * level + 150, 4, ball_flags);
        // The caster pays 8 to 17 hit points after the ball has gone off; cancelling the aim
        // returns earlier and costs nothing.
        damage_player(8 + static_cast<int>(random_below(10)), "呪文を唱えた疲労");
        break;
    default:
        show_message_fmt("あなたは不明なソーサリーの呪文 %d を唱えた。", spell);
        show_message(nullptr);
        break;
    }
    return true;
}
