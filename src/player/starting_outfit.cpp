/*
 * Builds a new character's belongings from fixed kinds and the class's row of the kit table, then
 * passes each one through the same route: look up the kind, initialise a local object, mark it
 * identified, put it into the pack, inscribe it and wear what fits. Wearing is retried over the
 * whole pack after every item, so the order of handing over decides who gets a contested equipment
 * slot. The player record must already hold class, race and first realm, as these select and alter
 * the entries.
 */
#include "player/starting_outfit.h"

#include "autopick/rule_matching.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "objects/object_classes.h"
#include "objects/object_kinds.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"

// Rows are indexed directly by the player's class number, so their order must follow the class
// numbering.
constexpr starting_kit_entry starting_kit[player_class_count][starting_kit_size] = {
    {{45, 38}, {23, 21}, {37, 4}},                    // Warrior: ring, sword, hard armour
    {{starting_kit_first_book, 0}, {23, 4}, {75, 29}}, // Mage: book, blade, potion
    {{starting_kit_first_book, 0}, {21, 5}, {75, 37}}, // Priest: book, hafted weapon, potion
    {{23, 10}, {36, 11}, {19, 13}},                   // Archer: blade, soft armour, bow
    {{starting_kit_first_book, 0}, {23, 17}, {70, 37}}, // Paladin: book, blade, scroll
    {{starting_kit_first_book, 0}, {36, 11}, {23, 17}}, // Warrior-Mage: book, soft armour, blade
};

namespace {

constexpr int barbarian_race = 8;
constexpr int archer_class = 3;
constexpr uint8_t ration_sval = 35, torch_sval = 0, arrow_sval = 1;
// A Barbarian's ring in place of the Warrior's.
constexpr uint8_t warrior_ring_sval = 38, barbarian_ring_sval = 10;
// Stored in the xtra3 field of the torches; other items pass 0 and keep what initialisation gave
// them.
constexpr int16_t torch_turns = 2500;

// A kind missing from the data has been reported by the lookup; nothing is
// carried for it, since an empty record in the pack would stand for a free slot.
void hand_over_kind(int tval, int sval, int number, int16_t light_turns = 0) {
    const int kind = kind_index_for_tval_sval(tval, sval);
    if (kind == 0) return;
    // The object is a local; the pack is given a pointer to it and later work uses the pack's own
    // slot.
    object_record object{};
    init_object_from_kind(&object, kind);
    object.number = static_cast<uint8_t>(number);
    if (light_turns) object.xtra3 = light_turns;
    hand_over_starting_item(&object);
}

} // namespace

void give_starting_outfit() {
    // Gives 3 to 7 rations, as the random part runs from 0 to 4.
    hand_over_kind(tval_food, ration_sval, 3 + random_below(5));
    hand_over_kind(tval_light, torch_sval, 3 + random_below(5), torch_turns);
    if (player.class_ == archer_class) hand_over_kind(tval_arrow, arrow_sval, 15 + random_below(6));
    // A class number past the table still gets the food and torches above, but no kit.
    if (player.class_ >= player_class_count) return;
    for (const starting_kit_entry& entry : starting_kit[player.class_]) {
        int tval = entry.tval, sval = entry.sval;
        // The marker is replaced before the lookup: the realm number is added to the book base,
        // and the entry's sval of 0 is kept.
        if (tval == starting_kit_first_book) tval = tval_book_base + player.realm1;
        // Matched on the object, not on the class, so any kit entry with this ring would be
        // swapped for a Barbarian.
        if (tval == tval_ring && sval == warrior_ring_sval && player.race == barbarian_race) sval = barbarian_ring_sval;
        hand_over_kind(tval, sval, 1);
    }
}

void hand_over_starting_item(object_record* object) {
    // Awareness belongs to the kind, so every later object of this kind is recognised too.
    if (kind_info_array && object->kind > 0 && object->kind < kind_info_count) kind_info_array[object->kind].aware = 1;
    object->feeling = feeling_none;
    object->ident |= ident_known | ident_store_item;
    object->ident &= static_cast<uint8_t>(~(ident_sensed | ident_empty));
    const int slot = put_object_into_pack(object);
    if (slot >= 0) {
        object_record& carried = pack_objects[slot];
        const int rule = find_pickup_rule(&carried);
        // Works on the carried object rather than the caller's, and an inscription already there
        // wins over the rule's.
        if (rule >= 0 && pickup_rules && pickup_rules[rule].inscription && !carried.inscription) {
            carried.inscription = static_cast<uint16_t>(intern_string(pickup_rules[rule].inscription));
            player.window_flags |= window_pack | window_equipment;
            player.update_flags |= update_bonuses;
        }
    }
    wield_starting_equipment();
}

void wield_starting_equipment() {
    if (!pack_objects) return;
    // Runs from the last slot down, so closing up an emptied slot can only move objects already
    // visited.
    for (int slot = pack_slot_count - 1; slot >= 0; --slot) {
        object_record& object = pack_objects[slot];
        if (object.kind == 0) continue;
        const int worn = equip_slot_for(&object);
        if (worn < equipment_first_slot || worn == slot_light || pack_objects[worn].kind != 0) continue;
        // Copied before the pack slot is reduced or pruned, since the reference may then no longer
        // describe this object. From a stack of several, one piece is worn and the rest stays.
        object_record piece = object;
        piece.number = 1;
        pack_objects[worn] = piece;
        adjust_pack_quantity(slot, -1);
        prune_empty_pack_slot(slot);
        player.total_weight += piece.wgt;
        ++equipment_count;
    }
}
