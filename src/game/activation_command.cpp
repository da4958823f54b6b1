/*
 * Lets the player pick an object and turns that choice into an effect. Each command first installs
 * its tester in the shared item_tester_hook, then prompts, then acts on the item number the prompt
 * gave back. Activation ends in one routine for both commands, which spends the turn before any of
 * its tests can fail. The random aura stands apart: it makes a single draw and may overwrite the
 * shared target position when it aims at a monster.
 */
#include "game/activation_command.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/aimed_effects.h"
#include "effects/detection.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/door_commands.h"
#include "game/eating_and_reading.h"
#include "game/item_use.h"
#include "game/magic_devices.h"
#include "game/missiles.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "monsters/monster_record.h"
#include "objects/activation_table.h"
#include "objects/activations.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/level_gain.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {

constexpr object_flag flag_activate = object_flag_named("ACTIVATE");
constexpr uint8_t tval_scroll = 70;
constexpr uint32_t aura_bolt_flags = 0x84C;
constexpr uint32_t aura_ball_flags = 0x78;

bool has_activation_flag(const object_record* object) {
    uint32_t words[3] = {};
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    return has_object_flag(words, flag_activate);
}

// Tells by address: only a pointer inside the equipment part of pack_objects counts, so a floor
// object or a plain pack slot gives false.
bool is_worn(const object_record* object) {
    return pack_objects && object >= &pack_objects[equipment_first_slot] && object < &pack_objects[carried_slot_count];
}

// The artifact's own level wins over its kind's. Zero comes back when neither table covers the
// object, which leaves the device test at level 0.
int activation_level(const object_record* object) {
    if (object->name1 && artifact_info_array && object->name1 < artifact_info_count)
        return artifact_info_array[object->name1].level;
    if (kind_info_array && object->kind > 0 && object->kind < kind_info_count)
        return kind_info_array[object->kind].level;
    return 0;
}

} // namespace

bool is_activatable(const object_record* object) {
    // A non-zero grid position marks an object lying on the floor; a carried one has both at zero.
    if (object->row || object->column) return false;
    if (!object_is_known(object)) return false;
    return has_activation_flag(object);
}

bool is_usable(const object_record* object) {
    if (player.ammo_tval && object->tval == player.ammo_tval) return true;
    switch (object->tval) {
    case tval_spike: case tval_staff: case tval_wand: case tval_rod: case tval_scroll: case tval_potion: case tval_food:
        return true;
    default: break;
    }
    // Unlike is_activatable, this asks for a worn object, because the generic prompt also offers
    // the pack and the floor.
    return object_is_known(object) && is_worn(object) && has_activation_flag(object);
}

void activate_command() {
    item_tester_hook = is_activatable;
    int item = 0;
    if (choose_object_prompt(&item, "どのアイテムを始動させますか? ", "始動できるアイテムを装備していない。",
                             choose_from_equipment))
        activate_object(item);
}

void activate_object(int item) {
    object_record* object = object_of_item(item);
    if (!object) return;
    // Set before the tests, so a failed try or an object still recharging costs the turn as well.
    energy_used = 100;
    int chance = player.skill_device;
    // The penalties stack by whole-number division: a skill of 90 becomes 45 when confused, then
    // 15 if the object is also cursed.
    if (player.timed_confused) chance /= 2;
    if (object->ident & ident_cursed) chance /= 3;
    if (!device_use_succeeds(chance, activation_level(object))) {
        report_device_failure("うまく始動させることができなかった。");
        return;
    }
    if (object->timeout) {
        show_message("それは微かに音を立て、輝き、消えた...");
        return;
    }
    show_message("始動させた...");
    play_sound(sound_act_artifact);
    if (activation_of_object(object) == 0) {
        show_message("おっと、このアイテムは始動できない。");
        return;
    }
    run_activation_effect(object);
    player.window_flags |= window_pack | window_equipment;
}

void apply_random_aura_effect(int direction) {
    // Out of ten draws, 0 and 1 harm the player, 2 strikes everything in view, 3 to 5 throw a ball
    // and 6 to 9 a bolt.
    const int draw = static_cast<int>(random_below(10));
    if (draw < 2) {
        show_message("あなたは悪性のオーラに包み込まれた。");
        play_sound(sound_drain_stat);
        for (int stat = 0; stat < stat_count; ++stat) lower_stat_value(stat, 50, true);
        player.exp -= player.exp / 4;
        player.max_exp -= player.exp / 4;
        check_player_level();
    } else if (draw == 2) {
        show_message("あなたは強力なオーラに包み込まれた。");
        hit_all_visible_monsters(effect_type_named("GF_DISP_ALL"), 1000);
    } else if (draw < 6) {
        cast_ball_at(effect_type_named("GF_MANA"), direction, 300, 3, aura_ball_flags);
    } else {
        // Keeps the index into the direction tables within 1 to 9; anything else means "at the
        // target".
        if (direction < 1 || direction > 9) direction = 5;
        int y = player_row + direction_dy[direction];
        int x = player_col + direction_dx[direction];
        if (direction == 5) {
            // A monster may have moved since it was targeted, so its present grid is copied into
            // the target first. Without a live, targetable monster the stored grid is used as it
            // stands.
            const monster_record* monster = target_index > 0 ? live_monster(target_index) : nullptr;
            if (monster && monster_is_targetable(target_index)) {
                target_row = monster->row;
                target_column = monster->column;
            }
            y = target_row;
            x = target_column;
        }
        cast_projection(0, 0, y, x, 250, effect_type_named("GF_MANA"), aura_bolt_flags);
    }
}

void generic_use_command() {
    item_tester_hook = is_usable;
    int item = 0;
    if (!choose_object_prompt(&item, "どれを使いますか？", "使えるものがありません。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    const object_record* object = object_of_item(item);
    if (!object) return;
    switch (object->tval) {
    case tval_spike: spike_command(); return;
    // The tester lets ammunition through only when it matches player.ammo_tval, hence the launcher
    // is taken straight from the bow slot.
    case tval_shot: case tval_arrow: case tval_bolt: fire_missile(item, &pack_objects[slot_bow]); return;
    case tval_staff: use_staff(item); return;
    case tval_wand: aim_wand(item); return;
    case tval_rod: zap_rod(item); return;
    case tval_scroll:
        if (const char* refusal = reading_refusal("混乱していて読めない！")) {
            show_message(refusal);
            return;
        }
        read_scroll(item);
        return;
    case tval_potion: quaff_potion(item); return;
    case tval_food: eat_food(item); return;
    // What is left passed the tester as a worn, known object with the activation flag.
    default: activate_object(item); return;
    }
}
