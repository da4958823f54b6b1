/*
 * Carries out the use of staffs, wands and rods, from choosing the item to paying for its effect.
 * A command limits the item prompt to one object class and passes the chosen number on: zero or
 * more is a pack slot, negative a floor object. The turn is then spent, the skill test made and
 * the charge checked, in that order, before the object's sval selects the effect. Effects report
 * whether the player noticed anything, which decides what is learned about the kind; staffs and
 * rods also report whether the charge was really used. Their effects can prompt and move the pack,
 * so the object is looked up again afterwards.
 */
#include "game/magic_devices.h"

#include <cstdint>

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
#include "effects/teleportation.h"
#include "effects/wild_magic.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/item_use.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "objects/item_prompt.h"
#include "objects/floor_pile.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/timed_states.h"
#include "screens/debug_wish.h"
#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_reveal.h"

namespace {

constexpr uint32_t ball_flags = path_stop_at_monster | projection_terrain | projection_objects | projection_creatures;
constexpr uint32_t starlight_flags = projection_beam | path_through_target | projection_terrain | projection_creatures;
// The wands that play a breath sound pass this negative radius to cast_ball_at, while the plain
// element balls pass 2.
constexpr int breath_radius = -3;
// Doubles as the exclusive bound of the random draw in aim_wand, so wonder becomes one of the
// svals 0 to 23 and can draw neither itself nor the breath wands above it.
constexpr int wand_of_wonder = 24;
constexpr int staff_wishes = 5;

// Null when the kind table is not loaded or the kind is out of range. Kind 0 counts as no object,
// so callers must be ready for null even with a valid pointer.
kind_info* kind_of_object(const object_record* object) {
    if (!kind_info_array || object->kind <= 0 || object->kind >= kind_info_count) return nullptr;
    return &kind_info_array[object->kind];
}

int device_level(const object_record* object) {
    const kind_info* kind = kind_of_object(object);
    return kind ? kind->level : 0;
}

// The skill test of a device; on failure its message, the turn spent.
bool device_works(const object_record* object, const char* failure) {
    // Confusion halves the skill with integer division, so 75 becomes 37.
    int chance = player.skill_device;
    if (player.timed_confused) chance /= 2;
    if (device_use_succeeds(chance, device_level(object))) return true;
    report_device_failure(failure);
    return false;
}

// Reads the kind from the object itself, so the pointer must still be good after the effect. Only
// the wand path calls it; staffs and rods do the same steps from a kind number saved beforehand.
void after_device(const object_record* object, bool noticed) {
    player.notice_flags |= notice_combine | notice_reorder;
    learn_object_kind(object->kind, noticed);
    player.window_flags |= window_pack | window_equipment | window_character;
}

// A device without charges: marked known empty.
void report_empty(object_record* object, const char* message) {
    // With flush_failure set, keys typed ahead are dropped, so that they do not run as commands
    // after the failure.
    if (flush_failure) discard_pending_keys = 1;
    show_message(message);
    object->ident |= ident_empty;
    player.notice_flags |= notice_combine | notice_reorder;
}

// A haste already running gives false, even when it is extended, so the device does not count as
// noticed. With 12 turns left an extra of 5 sets the timer to 17, and an extra of 0 leaves it
// alone. A fresh haste is set to 16 plus 0 to 29, that is 16 to 45.
bool haste_unless_hasted(int extra_when_hasted) {
    if (player.timed_fast) {
        if (extra_when_hasted) change_haste_timer(player.timed_fast + extra_when_hasted);
        return false;
    }
    return change_haste_timer(16 + static_cast<int>(random_below(30)));
}

// 5d3 bolts of weak light at random grids in view within 4 of the player.
void starlight() {
    if (!player.timed_blind) show_message("スタッフの先が明るく輝いた...");
    const int bolts = roll_dice(5, 3);
    // Rolled once and shared by the whole volley: at level 40 it is 11d10, since 6 + 40 / 8 is 11.
    const int damage = roll_dice(6 + player.level / 8, 10);
    for (int b = 0; b < bolts; ++b) {
        int y = 0, x = 0;
        bool found = false;
        // Draws offsets from -4 to 4 until a grid passes. The bounds check has to come first,
        // because the later tests index cave_rows. The cap on tries keeps a player with no open
        // grid in view from hanging the game.
        for (int tries = 0; tries < 1000 && !found; ++tries) {
            y = player_row + static_cast<int>(random_below(9)) - 4;
            x = player_col + static_cast<int>(random_below(9)) - 4;
            found = grid_in_level(y, x) && grid_distance(player_row, player_col, y, x) <= 4 &&
                    (cave_rows[y][x].cell_info & grid_in_view) && !wall_like(cave_rows[y][x].cell_feature) &&
                    !(y == player_row && x == player_col);
        }
        // One bolt that finds no grid ends the volley, as the later ones would search the same
        // surroundings.
        if (!found) break;
        cast_projection(0, 0, y, x, damage, effect_type_named("GF_LITE_WEAK"), starlight_flags);
    }
}

bool doors_and_stairs() {
    bool found = sense_doors_nearby(30);
    // The |= still makes the second call when the first found something; a || here would skip the
    // stairs once doors were found.
    found |= sense_stairs_nearby(30);
    return found;
}

bool gold_nearby() {
    bool found = sense_buried_gold_nearby(30);
    // Both searches must run, as in doors_and_stairs, so the results are joined with |=.
    found |= sense_gold_nearby(30);
    return found;
}

// The staff's effect: noticed, and whether a charge was spent.
struct staff_outcome {
    // Passed to learn_object_kind once the effect is over.
    bool noticed;
    // False leaves pval alone, and also gives the turn back if the kind was known before the use.
    bool charge_used;
};

// Expects the skill test and the charge check to be behind it. An sval without a case still costs
// a charge but is not noticed.
staff_outcome staff_effect(const object_record* staff) {
    const int level = player.level;
    switch (staff->sval) {
    case 4: random_teleport_player(100); return {true, true};
    // The prompt alone gives the staff away, so it is noticed even when the player cancels; the
    // charge goes only if something was identified.
    case 5: return {true, identify_prompt()};
    case 6: {
        // Noticed only when at least one curse was lifted; a blind player still learns the staff
        // but does not get the message about the light.
        const bool any = uncurse_equipment(false) > 0;
        if (any && !player.timed_blind) show_message("スタッフは一瞬ブルーに輝いた...");
        return {any, true};
    }
    case 7: starlight(); return {true, true};
    case 8: return {light_area_spell(roll_dice(2, 8), 2), true};
    case 9: reveal_map_around_player(30); return {true, true};
    case 10: return {gold_nearby(), true};
    case 11: return {sense_objects_nearby(30), true};
    case 12: return {sense_traps_nearby(30, reports_empty_detection(staff)), true};
    case 13: return {doors_and_stairs(), true};
    case 14: return {sense_invisible_nearby(30), true};
    case 15: return {sense_evil_nearby(), true};
    case 16: {
        bool changed = heal_player_hp(roll_dice(2, 8));
        // The timer is set to 0 whether or not the healing did anything, and a change in either
        // one makes the staff noticed.
        changed |= change_berserk_timer(0);
        return {changed, true};
    }
    case 17: {
        bool changed = raise_hit_points(50, "ひじょうに気分が良くなった。");
        changed |= cure_blindness_confusion_poison_stun_cut_hallucination();
        return {changed, true};
    }
    case 18: {
        bool changed = raise_hit_points(300, "ひじょうに気分が良くなった。");
        changed |= cure_stun_and_cut();
        return {changed, true};
    }
    case 20: return {hit_all_visible_monsters(effect_type_named("GF_OLD_SLEEP"), level), true};
    case 21: return {hit_all_visible_monsters(effect_type_named("GF_OLD_SLOW"), level), true};
    case 22: return {haste_unless_hasted(0), true};
    case 24: return {hit_all_visible_monsters(effect_type_named("GF_DISP_EVIL"), 80), true};
    case 27: obliterate_by_symbol(200); return {true, true};
    case 28: {
        const bool happened = shake_area(player_row, player_col, 10, 0);
        if (!happened) show_message("ダンジョンが揺れた。");
        return {happened, true};
    }
    case 29: return {blast_area(player_row, player_col, 15), true};
    case 30: {
        show_message("あなたは望みのものを手に入れられる！");
        bool made = false;
        // Asks again while the wish returns -1, up to staff_wishes times, and stops at the first
        // success. The charge is spent even if no wish comes true.
        for (int wish = 0; wish < staff_wishes && !made; ++wish) made = wish_for_object(2 * level, true) != -1;
        if (!made && !player.timed_blind) show_message("スタッフは一瞬ブルーに輝いた...");
        return {true, true};
    }
    default: return {false, true};
    }
}

// Takes a bare sval instead of the object, because a wand of wonder passes a drawn one. The result
// says whether the effect was noticed, and an sval without a case gives false.
bool wand_effect(int sval, int direction) {
    const int level = player.level;
    switch (sval) {
    case 0: return cast_monster_heal_bolt(direction);
    case 1: return cast_monster_haste_bolt(direction);
    case 2: return cast_clone_bolt(direction);
    case 3: return cast_send_away_beam(direction);
    case 4: return cast_trap_door_breaker(direction);
    case 5: return cast_ball_at(effect_type_named("GF_GENOCIDE"), direction, 250, 0, 0xF8);
    case 6: return cast_wall_melt_beam(direction);
    case 7:
        show_message("青く輝く光線が放たれた。");
        cast_weak_light_beam(direction);
        return true;
    case 8: return cast_monster_sleep_bolt(direction);
    case 9: return cast_monster_slow_bolt(direction);
    case 10: return cast_monster_confuse_bolt(direction);
    case 12: return cast_life_drain_bolt(direction, level + 80);
    case 14: return cast_ball_at(effect_type_named("GF_POIS"), direction, 12 + level / 4, 2, ball_flags);
    case 15: return bolt_or_beam_by_chance(20, direction, roll_dice(2 + level / 10, 6));
    // The product is taken before the division, so little is lost to rounding: level 5 gives 60 +
    // 15 / 4 = 63, and level 40 gives 90.
    case 20: return cast_ball_at(effect_type_named("GF_ACID"), direction, 60 + 3 * level / 4, 2, ball_flags);
    case 21: return cast_ball_at(effect_type_named("GF_ELEC"), direction, 40 + 3 * level / 4, 2, ball_flags);
    case 22: return cast_ball_at(effect_type_named("GF_FIRE"), direction, 70 + 3 * level / 4, 2, ball_flags);
    case 23: return cast_ball_at(effect_type_named("GF_COLD"), direction, 50 + 3 * level / 4, 2, ball_flags);
    case 26:
        play_sound(sound_breathe_fire);
        return cast_ball_at(effect_type_named("GF_FIRE"), direction, 200, breath_radius, ball_flags);
    case 27:
        play_sound(sound_breathe_frost);
        return cast_ball_at(effect_type_named("GF_COLD"), direction, 180, breath_radius, ball_flags);
    case 28: {
        struct breath {
            int sound, type, damage;
        };
        const breath breaths[] = {
            {sound_breathe_acid, effect_type_named("GF_ACID"), 240},
            {sound_breathe_elec, effect_type_named("GF_ELEC"), 210},
            {sound_breathe_fire, effect_type_named("GF_FIRE"), 240},
            {sound_breathe_frost, effect_type_named("GF_COLD"), 210},
            {sound_breathe_gas, effect_type_named("GF_POIS"), 180},
        };
        // The bound must match the number of rows above, since a larger one would read past the
        // array. Sound, element and damage come from the same row.
        const breath& b = breaths[random_below(5)];
        play_sound(b.sound);
        return cast_ball_at(b.type, direction, b.damage, breath_radius, ball_flags);
    }
    default: return false;
    }
}

// The rod's effect: noticed, and whether it was drained.
struct rod_outcome {
    bool noticed;
    // False makes zap_rod take the recharge time back.
    bool drained;
};

// The direction is 0 when the player was not asked for one, so a case that uses it must be covered
// by rod_needs_direction.
rod_outcome rod_effect(const object_record* rod, int direction) {
    const int level = player.level;
    switch (rod->sval) {
    case 0: return {sense_traps_nearby(30, reports_empty_detection(rod)), true};
    case 1: return {doors_and_stairs(), true};
    // Cancelling the prompt leaves the rod undrained, though it still counts as noticed.
    case 2: return {true, identify_prompt()};
    case 3: start_recall_random(); return {true, true};
    case 4: return {light_area_spell(roll_dice(2, 8), 2), true};
    case 5: reveal_map_around_player(30); return {true, true};
    case 6: sense_everything_nearby(30); return {true, true};
    case 7: probe_monsters_in_view(); return {true, true};
    case 8: {
        bool changed = raise_hit_points(50, "ひじょうに気分が良くなった。");
        changed |= cure_blindness_confusion_poison_stun_cut_hallucination();
        return {changed, true};
    }
    case 9: {
        bool changed = raise_hit_points(500, "ひじょうに気分が良くなった。");
        changed |= cure_stun_and_cut();
        return {changed, true};
    }
    case 10: {
        bool changed = restore_drained_exp();
        // Joined with |= so the stats are restored even when experience already was.
        changed |= restore_all_stats();
        return {changed, true};
    }
    // Unlike the staff, the rod lengthens a running haste, by 5.
    case 11: return {haste_unless_hasted(5), true};
    case 12: return {hit_all_visible_monsters(effect_type_named("GF_DISP_ALL"), 4), true};
    case 13: return {cast_send_away_beam(direction), true};
    case 14: return {cast_trap_door_breaker(direction), true};
    case 16: return {cast_monster_sleep_bolt(direction), true};
    case 17: return {cast_monster_slow_bolt(direction), true};
    case 19: return {cast_polymorph_bolt(direction), true};
    case 24: return {cast_ball_at(effect_type_named("GF_ACID"), direction, 60 + level, 2, ball_flags), true};
    case 25: return {cast_ball_at(effect_type_named("GF_ELEC"), direction, 40 + level, 2, ball_flags), true};
    case 26: return {cast_ball_at(effect_type_named("GF_FIRE"), direction, 70 + level, 2, ball_flags), true};
    case 27: return {cast_ball_at(effect_type_named("GF_COLD"), direction, 50 + level, 2, ball_flags), true};
    case 28: chaos_volley(); return {true, true};
    case 29: return {cast_wall_melt_beam(direction), true};
    default: return {false, true};
    }
}

// Svals 13 to 27 and those above 28 are aimed, and a new aimed case in rod_effect must fall in
// these ranges. An unknown rod asks as well, so the question does not tell the player whether it
// is an aimed one.
bool rod_needs_direction(const object_record* rod) {
    if ((rod->sval >= 13 && rod->sval <= 27) || rod->sval > 28) return true;
    return !object_kind_aware(rod);
}

// A floor item arrives as minus its index, so the sign is turned back for the floor report.
void report_charges(int item) {
    if (item >= 0) report_pack_charges(item);
    else report_floor_charges(-item);
}

} // namespace

void use_staff(int item) {
    object_record* staff = object_of_item(item);
    if (!staff) return;
    // Splitting off the used staff below works only in the pack, so a pile on the floor is
    // refused, before the turn is spent.
    if (item < 0 && staff->number > 1) {
        show_message("まずはスタッフを拾わなければ。");
        return;
    }
    // Set before the skill test, so a failed try or an empty staff costs the turn too.
    energy_used = 100;
    if (!device_works(staff, "スタッフをうまく使えなかった。")) return;
    if (staff->pval <= 0) {
        report_empty(staff, "このスタッフにはもう魔力が残っていない。");
        return;
    }
    play_sound(sound_use_staff);
    // Awareness and kind are saved now, because the effect may teach the kind or move the object
    // away from this pointer.
    const bool aware_before = object_kind_aware(staff);
    const int16_t kind = staff->kind;
    const staff_outcome outcome = staff_effect(staff);
    // A prompt of the effect may have moved the pack.
    staff = object_of_item(item);
    // Another kind under the same number means the staff has moved. The pointer is dropped so that
    // no other object loses a charge.
    if (staff && staff->kind != kind) staff = nullptr;
    player.notice_flags |= notice_combine | notice_reorder;
    learn_object_kind(kind, outcome.noticed);
    player.window_flags |= window_pack | window_equipment | window_character;
    if (!outcome.charge_used) {
        // Backing out of a known staff is free. An unknown one keeps the turn spent, since trying
        // it has taught the player something.
        if (aware_before) energy_used = 0;
        return;
    }
    if (!staff) return;
    --staff->pval;
    // The staffs of a pile share one pval, so the used one has to leave the pile. With 3 staffs at
    // 5 charges, pval drops to 4, the copy takes that 4 with number 1, the pile goes back to 5,
    // and its count falls to 2 before the copy is put into the pack.
    if (item >= 0 && staff->number > 1) {
        object_record used = *staff;
        used.number = 1;
        ++staff->pval;
        adjust_pack_quantity(item, -1);
        const int slot = put_object_into_pack(&used);
        show_message("スタッフをまとめなおした。");
        // Follows the used staff to its new slot, so the report gives its charges and not those of
        // the pile.
        if (slot >= 0) item = slot;
    }
    report_charges(item);
}

void aim_wand(int item) {
    object_record* wand = object_of_item(item);
    if (!wand) return;
    if (item < 0 && wand->number > 1) {
        show_message("まずはワンドを拾わなければ。");
        return;
    }
    int direction = 0;
    // Asked before any energy is spent, so cancelling the aim costs nothing.
    if (!ask_aim_direction(&direction)) return;
    energy_used = 100;
    if (!device_works(wand, "ワンドをうまく使えなかった。")) return;
    if (wand->pval <= 0) {
        report_empty(wand, "このワンドにはもう魔力が残っていない。");
        return;
    }
    play_sound(sound_zap_rod);
    int sval = wand->sval;
    // Only the local sval is replaced. Learning and the charge still go by the wand itself, so a
    // drawn fire ball teaches wonder and not the fire wand.
    if (sval == wand_of_wonder) sval = static_cast<int>(random_below(wand_of_wonder));
    const bool noticed = wand_effect(sval, direction);
    after_device(wand, noticed);
    // Taken from the pile's one pval without a split, so wands lying together draw on common
    // charges.
    --wand->pval;
    report_charges(item);
}

void zap_rod(int item) {
    object_record* rod = object_of_item(item);
    if (!rod) return;
    if (item < 0 && rod->number > 1) {
        show_message("まずはロッドを拾わなければ。");
        return;
    }
    int direction = 0;
    // The prompt comes up only for a rod that needs it, and cancelling it is free.
    if (rod_needs_direction(rod) && !ask_aim_direction(&direction)) return;
    energy_used = 100;
    if (!device_works(rod, "うまくロッドを使えなかった。")) return;
    const kind_info* kind = kind_of_object(rod);
    const int32_t one_rod = kind ? kind->pval : 0;
    const char* charging = nullptr;
    // A pile shares one timeout, and another zap needs room for one more recharge below the pile's
    // pval. With pval 30 and 10 for one rod, a timeout of 20 still passes and 21 is refused. The
    // turn is already spent by then.
    if (rod->number == 1 && rod->timeout) charging = "このロッドはまだ魔力を充填している最中だ。";
    else if (rod->number > 1 && rod->timeout > rod->pval - one_rod) charging = "そのロッドはまだ充填中です。";
    if (charging) {
        if (flush_failure) discard_pending_keys = 1;
        show_message(charging);
        return;
    }
    play_sound(sound_zap_rod);
    // Added before the effect, while the pointer is certain to be this rod; an effect that was
    // called off is undone below.
    rod->timeout += one_rod;
    const bool aware_before = object_kind_aware(rod);
    const int16_t kind_index = rod->kind;
    const rod_outcome outcome = rod_effect(rod, direction);
    rod = object_of_item(item);
    // If the pack moved and another kind is here, the pointer is dropped, so the refund below
    // cannot change the wrong object.
    if (rod && rod->kind != kind_index) rod = nullptr;
    player.notice_flags |= notice_combine | notice_reorder;
    learn_object_kind(kind_index, outcome.noticed);
    player.window_flags |= window_pack | window_equipment | window_character;
    if (!outcome.drained) {
        if (aware_before) energy_used = 0;
        if (rod) rod->timeout -= one_rod;
    }
}

// The tval filter is set before the prompt, so only staffs are offered. Cancelling returns without
// calling use_staff, so no turn is spent.
void use_staff_command() {
    item_tester_tval = tval_staff;
    int item = 0;
    if (choose_object_prompt(&item, "どのスタッフを使いますか? ", "使えるスタッフがない。",
                             choose_from_pack | choose_from_floor))
        use_staff(item);
}

void aim_wand_command() {
    item_tester_tval = tval_wand;
    int item = 0;
    if (choose_object_prompt(&item, "どのワンドで狙いますか? ", "使えるワンドがない。",
                             choose_from_pack | choose_from_floor))
        aim_wand(item);
}

void zap_rod_command() {
    item_tester_tval = tval_rod;
    int item = 0;
    if (choose_object_prompt(&item, "どのロッドを振りますか? ", "使えるロッドがない。",
                             choose_from_pack | choose_from_floor))
        zap_rod(item);
}
