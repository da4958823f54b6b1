/*
 * Applies the player's pickup rules to objects and destroys in two stages: a decision first marks
 * an object and raises a notice flag, and a later pass removes what carries the mark. Both the
 * walk-on pickup and the rule check for a single object first give the rule's inscription and then
 * may hand the object to the destroy decision. The removal pass looks only at the pack and the
 * pile under the player, so a marked object elsewhere stays until the player stands on it.
 */
#include "autopick/auto_destroy.h"

#include "autopick/rule_matching.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/format.h"
#include "foundation/string_table.h"
#include "game/object_pickup.h"
#include "game/pack_commands.h"
#include "objects/object_classes.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"

object_record last_destroyed_object{};

namespace {

constexpr int last_pack_slot = pack_overflow_slot; // the destroy decision's limit

// Gives the object its rule's inscription; the rule's index or -1.
int inscribe_by_rule(object_record* object) {
    const int rule = find_pickup_rule(object);
    // A rule without an inscription returns here, before the display and bonus flags are raised.
    if (rule < 0 || !pickup_rules[rule].inscription) return rule;
    // An inscription the object already has wins over the rule's.
    if (!object->inscription) object->inscription = static_cast<uint16_t>(intern_string(pickup_rules[rule].inscription));
    player.window_flags |= window_pack | window_equipment;
    player.update_flags |= update_bonuses;
    return rule;
}

// Whether the simple-destruction options alone would destroy the object.
bool simple_destruction_wanted(const object_record* object) {
    if (!destroy_items || object->tval == tval_gold) return false;
    // Only a known value above zero protects the object; one known to be worth nothing goes on to
    // the next tests.
    if (leave_worth && known_value_of_object(object) > 0) return false;
    const int t = object->tval;
    if (leave_equip && ((t >= tval_shot && t <= tval_last_weapon) || (t >= 30 && t <= 38))) return false;
    // A chest is kept only while its pval is not zero.
    if (leave_chest && t == tval_chest && object->pval != 0) return false;
    return true;
}

// Index 0 ends a pile, so valid indexes run from 1 to object_list_end - 1.
bool floor_index(int index) { return object_list && index > 0 && index < object_list_end; }

}  // namespace

void auto_destroy_decision(object_record* object, int rule_index) {
    const bool rule_destroys =
        rule_index >= 0 && rule_index < pickup_rule_count && (pickup_rules[rule_index].action & pickup_action_destroy);
    bool simple = simple_destruction_wanted(object);
    // A matching rule that does not destroy shields the object from the simple options.
    if (rule_index >= 0 && !rule_destroys) simple = false;
    // With always_pickup set, a destroying rule is not enough by itself, but the simple options
    // can still condemn the object.
    if (!(rule_destroys && !always_pickup) && !simple) return;

    interrupt_player_activity(false);
    if (!can_destroy_object(object)) {
        char name[object_name_size];
        describe_object(name, object, 0);
        show_message_fmt("%sは破壊不能だ。", name);
        return;
    }
    // Copied before the mark is set, so the copy does not gain the mark from this decision.
    last_destroyed_object = *object;
    object->marks |= mark_auto_destroy;
    player.notice_flags |= notice_auto_destroy;
}

void apply_pickup_rules(int reference, bool apply_destroy) {
    object_record* object = object_of_reference(reference);
    if (!object || !object->kind) return;
    const int rule = inscribe_by_rule(object);
    // Floor references are negative and so pass this test too; slots above the limit get the
    // inscription only.
    if (apply_destroy && reference <= last_pack_slot) auto_destroy_decision(object, rule);
}

void pickup_items_by_rules(int row, int column) {
    if (!object_list || !grid_in_level(row, column)) return;
    int index = cave_rows[row][column].cell_object;
    // The step count ends the walk even if the links of the pile form a loop.
    for (int steps = 0; floor_index(index) && steps < object_list_end; ++steps) {
        object_record& object = object_list[index];
        if (object.kind == 0) break;
        // Read before the object is picked up, since its record may no longer hold the link
        // afterwards.
        const int next = object.next_object;
        const int rule = inscribe_by_rule(&object);
        const uint8_t action = rule >= 0 ? pickup_rules[rule].action : 0;
        if (action & (pickup_action_pick_up | pickup_action_ask)) {
            interrupt_player_activity(false);
            char name[object_name_size];
            describe_object(name, &object, 0);
            if (!pack_has_room_for(&object)) {
                show_message_fmt("ザックには%sを入れる隙間がない。", name);
                object.marks |= mark_no_room_told;
            } else if (action & pickup_action_ask) {
                // An object declined once is not asked about again while it keeps the mark.
                if (!(object.marks & mark_declined)) {
                    char question[object_name_size + 32];
                    format_into(question, sizeof question, "%sを拾いますか? ", name);
                    if (ask_yes_no(question)) pick_up_object(index);
                    else object.marks |= mark_no_room_told | mark_declined;
                }
            } else {
                pick_up_object(index);
            }
        } else {
            // Reached also with no rule at all (-1), when the simple options alone decide.
            auto_destroy_decision(&object, rule);
        }
        index = next;
    }
}

void destroy_marked_items() {
    char name[object_name_size];
    if (pack_objects) {
        // Going from the last slot down leaves the slots still to be visited in place if pruning
        // closes a gap.
        for (int slot = carried_slot_count - 1; slot >= 0; --slot) {
            object_record& object = pack_objects[slot];
            if (!object.kind || !(object.marks & mark_auto_destroy)) continue;
            // The name is made while the object still has its full number.
            describe_object(name, &object, 0);
            adjust_pack_quantity(slot, -object.number);
            prune_empty_pack_slot(slot);
            show_message_fmt("%sを自動破壊します。", name);
        }
    }
    if (!object_list || !grid_in_level(player_row, player_col)) return;
    int index = cave_rows[player_row][player_col].cell_object;
    for (int steps = 0; floor_index(index) && steps < object_list_end; ++steps) {
        const object_record& object = object_list[index];
        if (object.kind == 0) break;
        // The link is taken first, because removal gives up the record that holds it.
        const int next = object.next_object;
        if (object.marks & mark_auto_destroy) {
            describe_object(name, &object, 0);
            remove_object_by_index(index);
            show_message_fmt("%sを自動破壊します。", name);
        }
        index = next;
    }
}
