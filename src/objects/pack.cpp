/*
 * Adds, removes, merges and orders records in one array shared by the pack and the worn equipment,
 * keeping two counts and the player's carried weight in step with it. Objects enter the pack
 * through put_object_into_pack, which relies on the order that pack_order_before defines and
 * sort_pack restores. Removal takes two calls: adjust_pack_quantity lowers number and weight, then
 * prune_empty_pack_slot frees the slot and lowers its count. Taking off and dropping are built
 * from these steps, a worn object passing through the pack on its way to the floor. Follow-up work
 * is requested by setting bits in the player's flag fields.
 */
#include "objects/pack.h"

#include <algorithm>
#include <cstring>

#include "foundation/command_reader.h"
#include "foundation/message.h"
#include "objects/equipment_inscription.h"
#include "objects/info_entries.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/object_stacking.h"
#include "objects/object_value.h"
#include "player/adjustment_tables.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/level_state.h"

// Starts null, so the functions that index it check it first, directly or through carried_slot.
object_record* pack_objects = nullptr;

namespace {
// The command reader of the base asks for worn inscriptions through its hook,
// filled before main wherever a pack can exist.
[[maybe_unused]] const bool inscriptions_handed_in = (worn_inscription_hook = worn_inscription_text, true);
} // namespace
// Counts the overflow slot too: 23 means the regular slots are full, 24 that the overflow slot is
// taken as well.
int16_t pack_count = 0;
int16_t equipment_count = 0;

namespace {

// The number field is written through uint8_t casts, so a larger value would wrap.
constexpr int largest_number = 255;

bool is_weapon(const object_record& object) {
    return object.kind != 0 && weapon_tval(object.tval);
}

// Also false while there is no array, so one call guards both the pointer and the index.
bool carried_slot(int slot) { return pack_objects && slot >= 0 && slot < carried_slot_count; }

// An all-zero record has kind 0, which is how the code here recognises an empty slot.
void clear_record(object_record& object) { std::memset(static_cast<void*>(&object), 0, sizeof object); }

// Closes the gap at a pack or overflow slot: the slots above move down one
// and the overflow slot is left empty.
void close_pack_gap(int slot) {
    for (int i = slot; i < pack_overflow_slot; ++i) pack_objects[i] = pack_objects[i + 1];
    clear_record(pack_objects[pack_overflow_slot]);
}

// 0 plain, 1 ego, 2 random artifact, 3 fixed artifact.
int rank_of(const object_record& object) {
    if (object.name1) return 3;
    if (object.random_name) return 2;
    if (object.name2) return 1;
    return 0;
}

bool kind_aware(const object_record& object) {
    const kind_info* kind = kind_entry(object.kind);
    return kind && kind->aware;
}

int race_level_of(int32_t race) {
    const race_info* entry = race_entry(race);
    return entry ? entry->level : 0;
}

// The second weapon takes the first hand when it is free.
void second_weapon_to_first_hand() {
    object_record& first = pack_objects[slot_weapon];
    object_record& second = pack_objects[slot_arm];
    if (first.kind != 0 || !is_weapon(second)) return;
    first = second;
    clear_record(second);
    char name[object_name_size];
    describe_object(name, &first, 0);
    show_message_fmt("%sを右手で構えた。", name);
    player.update_flags |= update_bonuses;
    player.window_flags |= window_equipment;
}

// The division drops the remainder: with a str_hold of 15, a wgt of 159 gives 15 and is still
// held, while 160 gives 16 and is too heavy.
bool too_heavy_to_wield(int slot) {
    if (!pack_objects) return false;
    const object_record& object = pack_objects[slot];
    if (object.kind == 0) return false;
    return object.wgt / 10 > adjustment_row(player.stat_ind[stat_str]).str_hold;
}

struct slot_words {
    const char* short_name;
    const char* phrase;
};

// Indexed by slot - equipment_first_slot, so the rows must stay in the order of the slot
// constants. The arm row has the words for a shield; equip_slot_phrase replaces its phrase when a
// weapon is there.
constexpr slot_words equipment_words[carried_slot_count - equipment_first_slot] = {
    {" 右手", "打撃用に装備している"},
    {" 左手", "腕につけている"},
    {"射撃用", "射撃用に装備している"},
    {"右手指", "右手の指にはめている"},
    {"左手指", "左手の指にはめている"},
    {"  首", "首にかけている"},
    {" 光源", "光源にしている"},
    {"  体", "体に着ている"},
    {"体の上", "身にまとっている"},
    {"  頭", "頭にかぶっている"},
    {"  手", "手につけている"},
    {"  足", "足にはいている"},
};

}  // namespace

// Compares one key after another and returns at the first that differs. Objects equal in every key
// give false both ways, so a newcomer lands after its equals and sorting leaves them as they were.
bool pack_order_before(const object_record* object, int32_t value, const object_record* slot_object) {
    const object_record& o = *object;
    const object_record& j = *slot_object;
    if (j.kind == 0) return true;

    // Books of the player's own realm come before everything else; other classes go by falling
    // tval.
    const int books = own_realm_book_tval();
    if (o.tval == books && j.tval != books) return true;
    if (j.tval == books && o.tval != books) return false;

    if (o.tval != j.tval) return o.tval > j.tval;

    // An unaware kind goes behind all others of its tval. This has to be settled before sval is
    // compared, or the position would hint at what the object is.
    if (!kind_aware(o)) return false;
    if (!kind_aware(j)) return true;

    if (o.sval != j.sval) return o.sval < j.sval;

    if (!object_is_known(&o)) return false;
    if (!object_is_known(&j)) return true;

    // Plain objects come first and fixed artifacts last.
    if (rank_of(o) != rank_of(j)) return rank_of(o) < rank_of(j);

    switch (o.tval) {
    case tval_figurine: case tval_statue: case tval_corpse: {
        // Figures, statues and corpses go by their monster alone.
        const int lo = race_level_of(o.pval);
        const int lj = race_level_of(j.pval);
        if (lo != lj) return lo < lj;
        return o.pval < j.pval;
    }
    // Ammunition goes by rising total bonus: (+1,+2) sums to 3 and stands before (+4,+0). Equal
    // sums fall through to the value comparison.
    case tval_shot: case tval_arrow: case tval_bolt:
        if (o.to_h + o.to_d != j.to_h + j.to_d) return o.to_h + o.to_d < j.to_h + j.to_d;
        break;
    case tval_staff:
        if (o.pval != j.pval) return o.pval > j.pval;
        break;
    case tval_rod:
        if (o.pval != j.pval) return o.pval < j.pval;
        break;
    default: break;
    }
    return value > known_value_of_object(&j);
}

// Works on a copy, since merge_stacks takes a writable record and the caller's object must stay as
// it was.
int put_object_into_pack(const object_record* object) {
    if (!pack_objects) return -1;
    object_record carried = *object;
    const int32_t weight = int32_t{carried.number} * carried.wgt;

    for (int slot = 0; slot < pack_slot_count; ++slot) {
        object_record& stack = pack_objects[slot];
        if (stack.kind == 0) continue;
        const int limit = stack_compatibility(&stack, &carried);
        // Only a stack that takes the whole object will do; nothing is split here. With a limit of
        // 99, a stack of 95 takes 4 more but not 5.
        if (limit == 0 || limit < stack.number + carried.number) continue;
        merge_stacks(&stack, &carried);
        player.total_weight += weight;
        player.update_flags |= update_bonuses;
        player.window_flags |= window_pack;
        return slot;
    }

    // Reached only when no stack took the object, so a full overflow slot still allows a merge.
    if (pack_count > pack_slot_count) return -1;

    int slot = pack_overflow_slot;
    if (pack_count < pack_slot_count) {
        const int32_t value = known_value_of_object(&carried);
        // With fewer than 23 objects there is an empty slot, and pack_order_before is true for it,
        // so the search stops at the end of the filled slots at the latest.
        for (slot = 0; slot < pack_slot_count; ++slot)
            if (pack_order_before(&carried, value, &pack_objects[slot])) break;
        // The objects from there up to the last one move up one.
        for (int i = std::min<int>(pack_count, pack_slot_count - 1); i > slot; --i) pack_objects[i] = pack_objects[i - 1];
    }

    // The links and grid position of the source record do not apply in the pack, and marks is
    // replaced outright, dropping earlier marks.
    carried.next_object = 0;
    carried.holder = 0;
    carried.row = 0;
    carried.column = 0;
    carried.marks = mark_handled;
    pack_objects[slot] = carried;
    ++pack_count;
    player.total_weight += weight;
    player.notice_flags |= notice_combine | notice_reorder;
    player.update_flags |= update_bonuses;
    player.window_flags |= window_pack;
    return slot;
}

// Uses the same whole-object test as put_object_into_pack, but does not count the overflow slot as
// room: this can be false where carrying would still succeed.
bool pack_has_room_for(const object_record* object) {
    if (pack_count < pack_slot_count) return true;
    if (!pack_objects) return false;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        const object_record& stack = pack_objects[slot];
        if (stack.kind == 0) continue;
        const int limit = stack_compatibility(&stack, object);
        if (limit != 0 && limit >= stack.number + object->number) return true;
    }
    return false;
}

bool combine_object_stacks(object_record* objects, int length, int* absorbed) {
    bool any = false;
    // Another pass follows each change, because closing a gap moves an unvisited record into
    // position i, and a remainder may fit a different stack.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = length - 1; i > 0; --i) {
            object_record& later = objects[i];
            if (later.kind == 0) continue;
            for (int j = 0; j < i; ++j) {
                object_record& earlier = objects[j];
                if (earlier.kind == 0) continue;
                const int limit = stack_compatibility(&earlier, &later);
                // Skipping full stacks also ends the outer loop: otherwise a merge that moved
                // nothing would count as a change forever.
                if (limit == 0 || limit <= earlier.number) continue;
                const int total = earlier.number + later.number;
                // The former number is needed below as the divisor for the remainder's share.
                const int former = later.number;
                merge_stacks(&earlier, &later);
                if (total <= limit) {
                    for (int k = i; k < length - 1; ++k) objects[k] = objects[k + 1];
                    clear_record(objects[length - 1]);
                    ++*absorbed;
                } else {
                    // The later stack keeps what did not fit, and its share of
                    // the charges and recharge time.
                    const int remaining = total - limit;
                    later.number = static_cast<uint8_t>(remaining);
                    if (later.tval == tval_rod || later.tval == tval_wand) {
                        // Multiplies in 64 bits before dividing, rounding down. If a limit of 99
                        // meets stacks of 90 and 20, 11 remain, and a pval of 40 becomes 40 * 11 /
                        // 20 = 22.
                        later.pval = static_cast<int32_t>(int64_t{later.pval} * remaining / former);
                        if (later.tval == tval_rod)
                            later.timeout = static_cast<int32_t>(int64_t{later.timeout} * remaining / former);
                    }
                }
                changed = any = true;
                break;
            }
        }
    }
    return any;
}

bool sort_objects_in_pack_order(object_record* objects, int length) {
    bool moved = false;
    for (int i = 0; i < length; ++i) {
        // A copy is needed because the shift below overwrites position i.
        const object_record object = objects[i];
        if (object.kind == 0) continue;
        const int32_t value = known_value_of_object(&object);
        int j = 0;
        while (j < length && !pack_order_before(&object, value, &objects[j])) ++j;
        // An object does not precede itself, so a search that reaches its own position or passes
        // it means that it stays.
        if (j >= i) continue;
        for (int k = i; k > j; --k) objects[k] = objects[k - 1];
        objects[j] = object;
        moved = true;
    }
    return moved;
}

void merge_pack_stacks() {
    if (!pack_objects) return;
    int absorbed = 0;
    // The length of 24 takes in the overflow slot, so a merge can bring its object down into the
    // regular pack. Moving items between stacks leaves the carried weight alone.
    if (combine_object_stacks(pack_objects, pack_overflow_slot + 1, &absorbed)) player.window_flags |= window_pack;
    pack_count = static_cast<int16_t>(pack_count - absorbed);
    if (absorbed) show_message("ザックの中のアイテムをまとめ直した。");
}

void sort_pack() {
    if (!pack_objects) return;
    // Only the 23 regular slots are sorted; the overflow object stays where it is.
    if (!sort_objects_in_pack_order(pack_objects, pack_slot_count)) return;
    player.window_flags |= window_pack;
    show_message("ザックの中のアイテムを並べ直した。");
}

void adjust_pack_quantity(int slot, int change) {
    if (!carried_slot(slot)) return;
    object_record& object = pack_objects[slot];
    const int old_number = object.number;
    // The weight below follows the held number, not the requested change: taking 5 from a stack of
    // 3 removes the weight of 3. A stack that reaches 0 keeps its record until
    // prune_empty_pack_slot is called.
    const int new_number = std::clamp(old_number + change, 0, largest_number);
    if (new_number == old_number) return;
    object.number = static_cast<uint8_t>(new_number);
    player.total_weight += object.wgt * (new_number - old_number);
    player.update_flags |= update_bonuses | update_mana;
    player.notice_flags |= notice_combine;
    player.window_flags |= window_pack | window_equipment;
}

void prune_empty_pack_slot(int slot) {
    if (!carried_slot(slot)) return;
    object_record& object = pack_objects[slot];
    if (object.kind == 0 || object.number != 0) return;
    // Equipment slots have fixed meanings, so a worn object is cleared in place without moving its
    // neighbours.
    if (slot >= equipment_first_slot) {
        clear_record(object);
        --equipment_count;
        player.update_flags |= update_bonuses | update_light_radius | update_mana;
        player.window_flags |= window_equipment | window_spell_list;
        return;
    }
    --pack_count;
    // Objects above the slot move down one, so slot numbers held by a caller for them are out of
    // date after this.
    close_pack_gap(slot);
    player.window_flags |= window_pack | window_spell_list;
}

void report_charges_left(const object_record* object, const char* prefix) {
    if ((object->tval != tval_staff && object->tval != tval_wand) || !object_is_known(object)) return;
    if (object->pval > 0)
        show_message_fmt("%sあと %d 回分の魔力が残っている。", prefix, static_cast<int>(object->pval));
    else
        show_message_fmt("%sもう魔力が残っていない。", prefix);
}

void report_pack_charges(int slot) {
    if (carried_slot(slot)) report_charges_left(&pack_objects[slot], "");
}

// Needs the record to be there still, even at number 0: call it after adjust_pack_quantity and
// before prune_empty_pack_slot, which may put another object in the slot.
void report_pack_quantity(int slot) {
    if (!carried_slot(slot)) return;
    const object_record& object = pack_objects[slot];
    char name[object_name_size];
    describe_object(name, &object, 0);
    if (object.number > 0)
        show_message_fmt("まだ %sを持っている。", name);
    else
        show_message_fmt("もう%sを持っていない。", name);
}

int take_off_equipment(int slot, int quantity) {
    if (!carried_slot(slot) || slot < equipment_first_slot) return -1;
    object_record& worn = pack_objects[slot];
    quantity = std::min<int>(quantity, worn.number);
    // With the overflow slot taken the object would have nowhere to go.
    if (worn.kind == 0 || quantity < 1 || pack_count > pack_slot_count) return -1;

    // The copy and its name are taken first, because pruning may clear the worn record.
    object_record copy = worn;
    copy.number = static_cast<uint8_t>(quantity);
    char name[object_name_size];
    describe_object(name, &copy, 0);

    // This takes the weight off and put_object_into_pack adds it back, so the total is unchanged.
    // The overflow check above ensures that the object finds a slot.
    adjust_pack_quantity(slot, -quantity);
    prune_empty_pack_slot(slot);

    const int carried = put_object_into_pack(&copy);
    show_message_fmt("%s(%c)%s。", name, slot_letter(carried),
                     slot == slot_light ? "を光源からはずした" : "を装備からはずした");
    return carried;
}

void drop_from_pack(int slot, int quantity) {
    if (!carried_slot(slot) || quantity < 1) return;
    if (pack_objects[slot].kind == 0) return;
    quantity = std::min<int>(quantity, pack_objects[slot].number);
    if (quantity < 1) return;

    // Noted now, because slot is about to become a pack slot.
    const bool from_weapon_slot = slot == slot_weapon;
    if (slot >= equipment_first_slot) {
        // The object may have merged into a pack stack, so the new slot can hold more than
        // quantity; only quantity items are dropped from it.
        slot = take_off_equipment(slot, quantity);
        if (slot < 0) return;
    }

    object_record& carried = pack_objects[slot];
    object_record dropped = carried;
    // Done while the carried stack still has its full number, which is lowered only after the
    // drop.
    split_charges_between_stacks(&carried, &dropped, quantity);
    dropped.number = static_cast<uint8_t>(quantity);
    char name[object_name_size];
    describe_object(name, &dropped, 0);
    show_message_fmt("%s(%c)を落とした。", name, slot_letter(slot));
    drop_object_near_grid(&dropped, 0, player_row, player_col);

    adjust_pack_quantity(slot, -quantity);
    report_pack_quantity(slot);
    prune_empty_pack_slot(slot);

    // Has no effect if part of the stack is still in the first hand.
    if (from_weapon_slot) second_weapon_to_first_hand();
}

// More than a query: asking about an unidentified artifact records a feeling on it and marks it
// sensed. An identified one is left unchanged.
bool can_destroy_object(object_record* object) {
    if (!object->name1 && !object->random_name) return true;
    if (!object_is_known(object)) {
        object->feeling = (object->ident & (ident_cursed | ident_broken)) ? feeling_terrible : feeling_special;
        object->ident |= ident_sensed;
        player.notice_flags |= notice_combine;
        player.redraw_flags |= redraw_equipment_glyphs;
        player.window_flags |= window_pack | window_equipment;
    }
    return false;
}

int equip_slot_for(const object_record* object) {
    switch (object->tval) {
    case tval_bow: return slot_bow;
    case 20: case 21: case 22: case 23: return slot_weapon;
    case 30: return slot_feet;
    case 31: return slot_hands;
    case 32: case 33: return slot_head;
    case 34: return slot_arm;
    case 35: return slot_cloak;
    case 36: case 37: case 38: return slot_body;
    case 39: return slot_light;
    case 40: return slot_neck;
    // With both hands taken the answer is the left hand, so a result does not mean that the slot
    // is free.
    case tval_ring: return pack_objects && pack_objects[slot_right_ring].kind != 0 ? slot_left_ring : slot_right_ring;
    default: return -1;
    }
}

// Pack slots 0 to 23 give a to x and equipment slots 24 to 35 give a to l, so a letter alone does
// not tell which list it belongs to.
char slot_letter(int slot) {
    return static_cast<char>(slot < equipment_first_slot ? 'a' + slot : 'a' + (slot - equipment_first_slot));
}

const char* equip_slot_short_name(int slot) {
    if (slot < 0 || slot >= carried_slot_count) return "";
    if (slot < equipment_first_slot) return "ザック";
    // The weight test must come before the table lookup, since the table has only the words for a
    // properly held weapon or bow.
    if ((slot == slot_weapon || slot == slot_bow) && too_heavy_to_wield(slot)) return "運搬中";
    return equipment_words[slot - equipment_first_slot].short_name;
}

const char* equip_slot_phrase(int slot) {
    if (slot < 0 || slot >= carried_slot_count) return "";
    if (slot < equipment_first_slot) return "ザックに入っている";
    if (slot == slot_weapon && too_heavy_to_wield(slot)) return "運搬中の";
    if (slot == slot_bow && too_heavy_to_wield(slot)) return "持つだけで精一杯の";
    if (slot == slot_arm && pack_objects && is_weapon(pack_objects[slot_arm])) return "打撃用に装備している";
    return equipment_words[slot - equipment_first_slot].phrase;
}
