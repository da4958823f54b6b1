/*
 * Lets the player eat, quaff and read objects. Each command sets the object filter, asks for an
 * item and passes its number on; the use routine looks the object up, charges the turn, runs the
 * effect chosen by the object's sval, teaches its kind and takes one item away. The effects report
 * whether the player noticed anything, which is passed on when the kind is learnt. Scrolls report
 * a second thing, whether they are used up, because some of them depend on a choice of item. The
 * object is taken last, after everything that still reads it.
 */
#include "game/eating_and_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/aimed_effects.h"
#include "effects/detection.h"
#include "effects/effect_types.h"
#include "effects/mass_effects.h"
#include "effects/object_spells.h"
#include "effects/projection.h"
#include "effects/projection_path.h"
#include "effects/room_lighting.h"
#include "effects/self_knowledge.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "foundation/files.h"
#include "game/item_use.h"
#include "game/player_action.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/level_gain.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/patron_rewards.h"
#include "player/timed_states.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_reveal.h"

namespace {

constexpr uint8_t tval_scroll = 70;
constexpr int16_t food_satiated = 14999;
constexpr uint32_t flags_area = path_stop_at_monster | projection_terrain | projection_objects | projection_creatures;

// Only sets flags: the pack is not reordered here, so the item number stays good for the
// take_one_item that follows.
void after_use_windows(uint32_t windows) {
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= windows;
}

// A self-centred burst of a scroll, then the reader's own burn unless he
// shrugs it off.
void scroll_burst(int damage, int type, bool shielded, int hurt, const char* cause) {
    cast_projection(0, 4, player_row, player_col, damage, type, flags_area);
    // The burn is separate from the burst's damage and all or nothing: a shielded reader takes
    // none of it.
    if (!shielded) damage_player(hurt, cause);
}

bool haste_potion() {
    // A running haste gains only 5 and reports nothing noticed; a fresh one lasts 16 to 40.
    if (player.timed_fast) {
        change_haste_timer(player.timed_fast + 5);
        return false;
    }
    return change_haste_timer(16 + static_cast<int>(random_below(25)));
}

bool potion_effect(int sval) {
    switch (sval) {
    case 0:
        show_message("口の中がさっぱりした。");
        show_message("のどの渇きが少しおさまった。");
        return true;
    case 22:
        show_message("体の中で激しい爆発が起きた！");
        damage_player(roll_dice(50, 20), "爆発の薬");
        change_stun_amount(player.stun_amount + 75);
        change_cut_amount(player.cut_amount + 5000);
        return true;
    // The timer routines take the new total, so the current value is added to the roll: 101 to 200
    // more here.
    case 24: return change_infravision_timer(player.timed_infravision + 101 + static_cast<int>(random_below(100)));
    case 25: return change_see_invisible_timer(player.timed_see_invisible + 13 + static_cast<int>(random_below(12)));
    case 27: return change_poison_timer(0);
    case 29: return haste_potion();
    case 30: return change_fire_resist_timer(player.timed_oppose_fire + 11 + static_cast<int>(random_below(10)));
    case 31: return change_cold_resist_timer(player.timed_oppose_cold + 11 + static_cast<int>(random_below(10)));
    case 32: {
        // The results are joined with |= and not ||, which would skip the later effects once one
        // had been noticed.
        bool changed = change_fear_timer(0);
        changed |= change_heroism_timer(player.timed_hero + 26 + static_cast<int>(random_below(25)));
        changed |= raise_hit_points(10, "気分が良くなった。");
        return changed;
    }
    case 33: {
        bool changed = change_fear_timer(0);
        changed |= change_berserk_timer(player.timed_berserk + 26 + static_cast<int>(random_below(25)));
        changed |= raise_hit_points(30, "とても気分が良くなった。");
        return changed;
    }
    case 34: {
        bool changed = heal_player_hp(roll_dice(2, 8));
        changed |= change_blind_timer(0);
        changed |= change_cut_amount(player.cut_amount - 10);
        return changed;
    }
    case 35: {
        bool changed = heal_player_hp(roll_dice(4, 8));
        changed |= change_blind_timer(0);
        changed |= change_confused_timer(0);
        // Halves the wound and takes 50 off: 200 becomes 50, 300 becomes 100.
        changed |= change_cut_amount(player.cut_amount / 2 - 50);
        return changed;
    }
    case 36: {
        bool changed = heal_player_hp(roll_dice(6, 8));
        changed |= change_blind_timer(0);
        changed |= change_confused_timer(0);
        changed |= change_poison_timer(0);
        changed |= cure_stun_and_cut();
        return changed;
    }
    case 37:
    case 38: {
        bool changed = raise_hit_points(sval == 37 ? 300 : 1200, "ひじょうに気分が良くなった。");
        changed |= change_blind_timer(0);
        changed |= change_confused_timer(0);
        changed |= change_poison_timer(0);
        changed |= cure_stun_and_cut();
        return changed;
    }
    case 40:
        // With full mana nothing is noticed, though quaff_potion still uses the potion up.
        if (player.mana >= player.max_mana) return false;
        player.mana = player.max_mana;
        player.mana_frac = 0;
        show_message("頭がハッキリとした。");
        player.redraw_flags |= redraw_mana;
        player.window_flags |= window_spell_list | window_character;
        return true;
    case 41: return restore_drained_exp();
    case 42: case 43: case 44: case 45: case 46: case 47: return restore_stat_with_message(sval - 42);
    case 56:
        show_message("自分の置かれている状況が脳裏に浮かんできた...");
        reveal_whole_level(0, false);
        return true;
    case 58:
        show_message("自分自身のことが少しは分かった気がする...");
        show_message(nullptr);
        list_character_knowledge();
        return true;
    case 59:
        // Drained experience is restored first, so that the gain below starts from an undrained
        // total.
        restore_drained_exp();
        if (player.level < player_exp_table_size) {
            show_message("更に経験を積んだような気がする。");
            // What is missing to the next level: a table entry of 1000 at factor 150 needs 1500,
            // so a max_exp of 1200 leaves 300. The product is taken in 64 bits because it could
            // overflow 32.
            const int64_t next =
                int64_t{player_exp_table[player.level - 1]} * player.exp_factor / 100 - player.max_exp;
            // max_exp may already lie past the threshold; the floor of 0 keeps the potion from
            // taking experience away.
            add_player_exp(static_cast<int32_t>(std::max<int64_t>(next, 0)));
        }
        patron_reward_guard = 0;
        return true;
    case 60:
        // Each resistance gains 21 to 40; the results are dropped because this potion counts as
        // noticed in any case.
        change_acid_resist_timer(player.timed_oppose_acid + 21 + static_cast<int>(random_below(20)));
        change_elec_resist_timer(player.timed_oppose_elec + 21 + static_cast<int>(random_below(20)));
        change_fire_resist_timer(player.timed_oppose_fire + 21 + static_cast<int>(random_below(20)));
        change_cold_resist_timer(player.timed_oppose_cold + 21 + static_cast<int>(random_below(20)));
        change_poison_resist_timer(player.timed_oppose_pois + 21 + static_cast<int>(random_below(20)));
        return true;
    case 61: {
        bool changed = raise_hit_points(50, "ひじょうに気分が良くなった。");
        changed |= cure_blindness_confusion_poison_stun_cut_hallucination();
        return changed;
    }
    case 62:
        change_invulnerable_timer(player.timed_invuln + 8 + static_cast<int>(random_below(7)));
        return true;
    case 64: return restore_all_stats();
    // An sval not listed has no effect and goes unnoticed, but the potion is drunk all the same.
    default: return false;
    }
}

// The scroll's effect: noticed, and whether the scroll is used up.
struct scroll_outcome {
    // Independent of used_up: a cancelled identify prompt still shows what the scroll is for.
    bool noticed;
    // False only when a case passes on the false result of an item routine, such as
    // identify_prompt; all other scrolls are spent.
    bool used_up;
};

scroll_outcome scroll_effect(const object_record* scroll) {
    switch (scroll->sval) {
    case 8: random_teleport_player(10); return {true, true};
    case 9: random_teleport_player(100); return {true, true};
    case 10: move_player_one_level(); return {true, true};
    case 11: start_recall_random(); return {true, true};
    case 12: return {true, identify_prompt()};
    case 13: return {true, full_identify_prompt()};
    case 14:
    case 15: {
        // Scrolls 14 and 15 differ in this flag alone; only an uncursing that did something is
        // noticed.
        const bool any = uncurse_equipment(scroll->sval == 15) > 0;
        if (any) show_message("誰かに見守られているような気がする。");
        return {any, true};
    }
    case 16: return {true, enchant_prompt(0, 0, 1)};
    case 17: return {true, enchant_prompt(1, 0, 0)};
    case 18: return {true, enchant_prompt(0, 1, 0)};
    // Stronger forms of the three above: 3 to 5 in place of case 16's 1, and in case 21 a separate
    // 1 to 3 for each value of cases 17 and 18.
    case 20: return {true, enchant_prompt(0, 0, 3 + static_cast<int>(random_below(3)))};
    case 21:
        return {true, enchant_prompt(1 + static_cast<int>(random_below(3)), 1 + static_cast<int>(random_below(3)), 0)};
    case 22: return {true, recharge_prompt()};
    case 23: return {true, make_item_mundane()};
    case 24: return {light_area_spell(roll_dice(2, 8), 2), true};
    case 25: reveal_map_around_player(30); return {true, true};
    case 26: {
        bool found = sense_buried_gold_nearby(30);
        // Both searches must run, so again no ||; the scroll is noticed when either finds
        // something.
        found |= sense_gold_nearby(30);
        return {found, true};
    }
    case 27: return {sense_objects_nearby(30), true};
    case 28: return {sense_traps_nearby(30, reports_empty_detection(scroll)), true};
    case 29: {
        bool found = sense_doors_nearby(30);
        found |= sense_stairs_nearby(30);
        return {found, true};
    }
    case 30: return {sense_invisible_nearby(30), true};
    case 32: {
        // The grade is kept to compare: a reader whose food grade does not move notices nothing,
        // though his food is set to 14999 all the same.
        const int before = food_grade(player.food);
        change_food_amount(food_satiated);
        return {food_grade(player.food) != before, true};
    }
    // Three strengths of one blessing, each added to what is left: 7 to 18, 13 to 36 and 25 to 72.
    case 33: return {change_blessing_timer(player.timed_blessed + 7 + static_cast<int>(random_below(12))), true};
    case 34: return {change_blessing_timer(player.timed_blessed + 13 + static_cast<int>(random_below(24))), true};
    case 35: return {change_blessing_timer(player.timed_blessed + 25 + static_cast<int>(random_below(48))), true};
    case 36:
        // A second scroll while the hands still glow is wasted: spent without being noticed.
        if (player.confusing_touch) return {false, true};
        show_message("手が輝き始めた。");
        player.redraw_flags |= redraw_timed_states;
        player.confusing_touch = 1;
        return {true, true};
    case 37: return {change_prot_evil_timer(player.timed_prot_evil + 13 + static_cast<int>(random_below(12))), true};
    case 38: place_protection_rune(); return {true, true};
    case 39: return {smash_doors_around(), true};
    case 41: {
        const bool happened = blast_area(player_row, player_col, 15);
        if (!happened) show_message("ダンジョンが揺れた...");
        return {happened, true};
    }
    case 42: return {hit_all_visible_monsters(effect_type_named("GF_DISP_UNDEAD"), 60), true};
    case 44: obliterate_by_symbol(300); return {true, true};
    case 45: obliterate_nearby(300); return {true, true};
    case 46: drop_fine_objects_near(player_row, player_col, 1, true, false); return {true, true};
    case 47:
        drop_fine_objects_near(player_row, player_col, 2 + static_cast<int>(random_below(2)), true, false);
        return {true, true};
    case 48:
        // Any one of the three protections, even the temporary one, spares the reader the 51 to
        // 100 points.
        scroll_burst(150, effect_type_named("GF_FIRE"),
                     player.timed_oppose_fire || player.resist_fire || player.immune_fire,
                     51 + static_cast<int>(random_below(50)), "炎の巻物");
        return {true, true};
    case 49:
        scroll_burst(175, effect_type_named("GF_ICE"),
                     player.timed_oppose_cold || player.resist_cold || player.immune_cold,
                     101 + static_cast<int>(random_below(100)), "氷の巻物");
        return {true, true};
    case 50:
        scroll_burst(222, effect_type_named("GF_CHAOS"), player.resist_chaos,
                     112 + static_cast<int>(random_below(111)), "ザルクスの巻物");
        return {true, true};
    case 51: {
        char rumour[1024];
        // A nonzero result means no line was picked; the fixed text then fills the buffer, so that
        // the message below has something to show.
        if (pick_random_jp_line("rumors_j.txt", rumour, sizeof rumour) != 0) {
            std::snprintf(rumour, sizeof rumour, "%s", "嘘の噂もある。");
        }
        show_message("巻物にはメッセージが書かれている:");
        show_message(nullptr);
        show_message(rumour);
        show_message(nullptr);
        show_message("巻物は煙を立てて消え去った！");
        return {true, true};
    }
    case 52: return {true, name_as_artifact_prompt()};
    default: return {false, true};
    }
}

} // namespace

void eat_food(int item) {
    object_record* object = object_of_item(item);
    if (!object) return;
    play_sound(sound_eat);
    energy_used = 100;
    bool noticed = true;
    switch (object->sval) {
    case 35: show_message("これはおいしい。"); break;
    case 36: show_message("これはなんとも形容しがたい味だ。"); break;
    case 37:
        show_message("これはひじょうに美味だ。");
        change_poison_timer(0);
        heal_player_hp(roll_dice(4, 8));
        break;
    default: noticed = false; break;
    }
    after_use_windows(window_pack | window_equipment | window_character);
    // The kind and the food value are read before take_one_item, after which object may no longer
    // be the same thing.
    learn_object_kind(object->kind, noticed);
    // sval 37 sets the food to 14999 whatever its pval; other food adds its pval, so 3000 with a
    // pval of 5000 gives 8000.
    if (object->sval == 37) change_food_amount(food_satiated);
    else change_food_amount(player.food + object->pval);
    take_one_item(item, true);
}

void quaff_potion(int item) {
    object_record* object = object_of_item(item);
    if (!object) return;
    play_sound(sound_quaff);
    energy_used = 100;
    const bool noticed = potion_effect(object->sval);
    after_use_windows(window_pack | window_equipment | window_character | window_character_abilities);
    learn_object_kind(object->kind, noticed);
    change_food_amount(player.food + object->pval);
    take_one_item(item, true);
}

void read_scroll(int item) {
    object_record* object = object_of_item(item);
    if (!object) return;
    energy_used = 100;
    // Awareness and kind are saved before the effect, which can change the pack and what the
    // player knows.
    const bool aware_before = object_kind_aware(object);
    const int16_t kind = object->kind;
    const scroll_outcome outcome = scroll_effect(object);
    // A prompt of the effect may have moved the pack: the scroll is used up
    // only while its slot still holds it.
    object = object_of_item(item);
    // A different kind in the slot means the scroll has moved; then nothing is taken, so no other
    // object is lost in its place.
    if (object && object->kind != kind) object = nullptr;
    after_use_windows(window_pack | window_equipment | window_character);
    learn_object_kind(kind, outcome.noticed);
    if (outcome.used_up) {
        play_sound(sound_cast_spell);
        if (object) take_one_item(item, true);
    } else if (aware_before) {
        // An unspent scroll gives the turn back only if its kind was known beforehand; trying an
        // unknown one costs the turn, since it has shown what it does.
        energy_used = 0;
    }
}

const char* reading_refusal(const char* confused_text) {
    // The first reason that holds is given, and nullptr means the player may read. Only the
    // confusion text varies with the caller.
    if (player.timed_blind) return "目が見えない。";
    if (!player_sees_grid(player_row, player_col)) return "明かりがないので、暗くて読めない。";
    if (player.timed_confused) return confused_text;
    return nullptr;
}

void read_scroll_command() {
    // Checked before the prompt; energy_used is left alone, so a refusal costs no turn.
    if (const char* refusal = reading_refusal("混乱していて読めない。")) {
        show_message(refusal);
        return;
    }
    // The filter must be set before the prompt, which is to offer only objects of this tval.
    item_tester_tval = tval_scroll;
    int item = 0;
    if (!choose_object_prompt(&item, "どの巻物を読みますか? ", "読める巻物がない。",
                              choose_from_pack | choose_from_floor))
        return;
    read_scroll(item);
}

void eat_command() {
    // Eating and quaffing have no test like reading_refusal: neither blindness nor confusion stops
    // them here.
    item_tester_tval = tval_food;
    int item = 0;
    if (choose_object_prompt(&item, "どれを食べますか? ", "食べ物がない。", choose_from_pack | choose_from_floor))
        eat_food(item);
}

void quaff_command() {
    item_tester_tval = tval_potion;
    int item = 0;
    if (choose_object_prompt(&item, "どの薬を飲みますか? ", "飲める薬がない。", choose_from_pack | choose_from_floor))
        quaff_potion(item);
}
