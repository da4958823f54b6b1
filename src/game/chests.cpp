/*
 * Opens a chest in a fixed order: lock, traps, contents. The chest's pval steers every stage:
 * above zero it is locked and trapped, below zero it has neither but still holds its goods, and
 * zero means empty. An explosion sets pval to zero, so the traps must run before the contents are
 * made. Each stage checks the object index afresh, since what came before may have changed the
 * object list.
 */
#include "game/chests.h"

#include <cstdlib>

#include "effects/wild_magic.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/door_commands.h"
#include "game/player_action.h"
#include "monsters/summoning.h"
#include "objects/chest_traps.h"
#include "objects/fixed_artifacts.h"
#include "objects/kind_allocation.h"
#include "objects/object_classes.h"
#include "objects/object_kinds.h"
#include "data/maxima.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "objects/object_magic.h"
#include "objects/object_placement.h"
#include "objects/object_value.h"
#include "player/hit_points.h"
#include "player/level_gain.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "foundation/options.h"
#include "world/level_state.h"

namespace {

bool valid_chest(int object_index) {
    return object_index > 0 && object_index < object_list_end && object_list[object_index].tval == tval_chest;
}

void needle(int stat) {
    show_message("仕掛けられていた小さな針に刺されてしまった！");
    damage_player(roll_dice(1, 4), "毒針");
    drain_stat_with_message(stat);
}

// One object of a chest's contents; false when nothing was made this time.
bool make_content(object_record* object, bool small) {
    *object = object_record{};
    // A small chest turns a quarter of its draws into gold.
    if (small && random_below(100) < 25) return create_gold_object(object);
    // Only one draw in ten tries for a special artifact; when that try succeeds, the ordinary kind
    // is skipped.
    if (!one_in(10) || !try_special_artifact(object)) {
        kind_filter_hook = kind_is_worthy;
        apply_kind_filter_to_alloc();
        const int kind = draw_object_kind_by_level(object_making_level + 10);
        // The filter is taken out and the table rebuilt before the result is tested, so that a
        // failed draw can't leave later objects restricted to worthy kinds.
        kind_filter_hook = nullptr;
        apply_kind_filter_to_alloc();
        if (!kind) return false;
        init_object_from_kind(object, kind);
    }
    add_magic_to_object(object, object_making_level, true, true, false, false);
    const bool ammunition = object->tval >= tval_shot && object->tval <= tval_bolt;
    // Spikes and ammunition come in piles of 6 to 42, but an artifact stays single.
    if ((object->tval == tval_spike || ammunition) && !object->name1)
        object->number = static_cast<uint8_t>(roll_dice(6, 7));
    return true;
}

} // namespace

bool open_chest(int row, int column, int object_index) {
    energy_used = normal_action;
    if (!valid_chest(object_index)) return false;
    object_record& chest = object_list[object_index];
    if (chest.pval > 0) {
        if (!pick_lock(chest.pval)) {
            if (flush_failure) discard_pending_keys = 1;
            show_message("鍵をはずせなかった。");
            // The only path that returns true. The lock keeps its strength, so the next try is
            // just as hard.
            return true;
        }
        show_message("鍵をはずした。");
        play_sound(sound_lockpick);
        ++player.exp;
        check_player_level();
    }
    trigger_chest_trap(row, column, object_index);
    drop_chest_contents(row, column, object_index);
    return false;
}

void trigger_chest_trap(int row, int column, int object_index) {
    if (!valid_chest(object_index)) return;
    object_record& chest = object_list[object_index];
    if (chest.pval < 1) return;
    const uint8_t traps = chest_traps_of_set(chest.pval);
    // The bits are independent, so one chest can set off several traps in turn.
    if (traps & chest_lose_str) needle(stat_str);
    if (traps & chest_lose_con) needle(stat_con);
    if (traps & chest_poison) {
        show_message("突如吹き出した緑色のガスに包み込まれた！");
        // Either kind of resistance stops the poison entirely; otherwise 11 to 30 is added to what
        // is already running.
        if (!player.resist_poison && !player.timed_oppose_pois)
            change_poison_timer(player.timed_poisoned + 11 + static_cast<int>(random_below(20)));
    }
    if (traps & chest_paralyze) {
        show_message("突如吹き出した黄色いガスに包み込まれた！");
        if (!player.free_action)
            change_paralysis_timer(player.timed_paralyzed + 11 + static_cast<int>(random_below(20)));
    }
    if (traps & chest_summon) {
        const int n = 3 + static_cast<int>(random_below(3));
        show_message("突如吹き出した煙に包み込まれた！");
        for (int i = 0; i < n; ++i) {
            // The roll is 1 to 100, so at depth 30 the depth table is used 29 times in 100, and at
            // depth 1 or above ground not at all.
            if (static_cast<int>(random_below(100)) + 1 < current_depth)
                summon_by_depth_table();
            else
                summon_kind_near(0, row, column, current_depth, 0, true, false, false);
        }
    }
    if (traps & chest_explode) {
        show_message("突然、箱が爆発した！");
        show_message("箱の中の物はすべて粉々に砕け散った！");
        // The summons above may have moved the object list; look again.
        if (valid_chest(object_index)) object_list[object_index].pval = 0;
        play_sound(sound_breathe_fire);
        damage_player(roll_dice(5, 8), "爆発する箱");
    }
}

void drop_chest_contents(int row, int column, int object_index) {
    if (!valid_chest(object_index)) return;
    // A copy, because dropping objects below can change the list this chest lives in.
    object_record chest = object_list[object_index];
    // The remainder sets the number of draws: sval 3 and sval 7 both give 6, while sval 4 gives
    // none. Draws that make nothing are not repeated, so this is an upper limit.
    const int count = chest.pval == 0 ? 0 : (chest.sval % 4) * 2;
    const bool small = chest.sval < 4;
    making_chest_contents = 1;
    // The sign is dropped, so a chest with pval -15 still makes its goods at level 25.
    object_making_level = static_cast<int16_t>(std::abs(chest.pval) + 10);
    for (int i = 0; i < count; ++i) {
        object_record object;
        if (!make_content(&object, small)) continue;
        if (cheat_peek && !(object.ident & (ident_cursed | ident_broken)) && object.kind > 0 &&
            object.kind < kind_info_count && kind_info_array[object.kind].level > current_depth)
            announce_created_object(&object);
        drop_object_near_grid(&object, -1, row, column);
    }
    // Puts back the level's own value; otherwise later objects would be made at the chest's level.
    object_making_level = generation_depth;
    if (valid_chest(object_index)) {
        object_record& emptied = object_list[object_index];
        emptied.ident = static_cast<uint8_t>((emptied.ident & ~(ident_sensed | ident_empty)) | ident_known);
        emptied.pval = 0;
        emptied.feeling = 0;
    }
    making_chest_contents = 0;
}
