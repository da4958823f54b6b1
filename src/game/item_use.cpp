/*
 * Carries out the steps shared by uses of an item: finding its object, taking one from the stack,
 * teaching its kind, healing and testing a device. An item of 0 or more is a carried slot and a
 * negative one is minus a floor index, so callers can pass the same number throughout.
 */
#include "game/item_use.h"

#include <algorithm>

#include "data/info_records.h"
#include "data/maxima.h"
#include "objects/floor_pile.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "player/experience.h"
#include "player/pending_work.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "foundation/options.h"
#include "player/player_record.h"

object_record* object_of_item(int item) {
    object_record* object = nullptr;
    if (item >= 0 && item < carried_slot_count && pack_objects) object = &pack_objects[item];
    else if (item < 0 && -item < object_list_end && object_list) object = &object_list[-item];
    return object && object->kind ? object : nullptr;
}

void take_one_item(int item, bool tell_floor) {
    if (item >= 0) {
        // The report comes before the pruning, while the slot still holds the object to be
        // described.
        adjust_pack_quantity(item, -1);
        report_pack_quantity(item);
        prune_empty_pack_slot(item);
        return;
    }
    adjust_floor_quantity(-item, -1);
    if (tell_floor) report_floor_quantity(-item);
    prune_empty_floor_object(-item);
}

void learn_object_kind(int kind_index, bool noticed) {
    if (!kind_info_array || kind_index <= 0 || kind_index >= kind_info_count) return;
    kind_info& kind = kind_info_array[kind_index];
    kind.tried = 1;
    // An aware kind stops here, so its experience is paid once. A level 20 kind gives a level 10
    // player (20 + 5) / 10 = 2.
    if (!noticed || kind.aware) return;
    kind.aware = 1;
    const int level = player.level > 0 ? player.level : 1;
    add_player_exp((kind.level + level / 2) / level);
}

bool raise_hit_points(int amount, const char* message) {
    if (player.hp >= player.max_hp) return false;
    player.hp = static_cast<int16_t>(std::min<int>(player.hp + amount, player.max_hp));
    if (player.hp >= player.max_hp) player.hp_frac = 0;
    player.redraw_flags |= redraw_hit_points;
    player.window_flags |= window_character;
    show_message(message);
    play_sound(sound_recover);
    return true;
}

bool cure_stun_and_cut() {
    // The |= form runs the second cure even when the first one applied; || would skip it.
    bool changed = change_stun_amount(0);
    changed |= change_cut_amount(0);
    return changed;
}

bool cure_blindness_confusion_poison_stun_cut_hallucination() {
    bool changed = change_blind_timer(0);
    changed |= change_poison_timer(0);
    changed |= change_confused_timer(0);
    changed |= cure_stun_and_cut();
    changed |= change_hallucination_timer(0);
    return changed;
}

bool restore_all_stats() {
    bool changed = false;
    for (int stat = 0; stat < stat_count; ++stat) changed |= restore_stat_with_message(stat);
    return changed;
}

bool device_use_succeeds(int chance, int level) {
    // Chance 40 at level 20 leaves 20, which succeeds 18 times in 20. Chance 10 at level 20 leaves
    // -10: one draw in 14 lifts it to 3, then one in 3 succeeds, 1 in 42 overall.
    chance -= std::min(level, 50);
    if (chance < 3) {
        if (random_below(4 - chance) != 0) return false;
        chance = 3;
    }
    return random_below(chance) >= 2;
}

void report_device_failure(const char* message) {
    if (flush_failure) discard_pending_keys = 1;
    show_message(message);
    play_sound(sound_store2);
}

bool object_kind_aware(const object_record* object) {
    return kind_info_array && object->kind > 0 && object->kind < kind_info_count &&
           kind_info_array[object->kind].aware;
}

bool reports_empty_detection(const object_record* object) {
    return (object->ident & ident_known) ||
           (object_kind_aware(object) && kind_info_array[object->kind].aware_means_known);
}
