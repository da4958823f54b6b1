/*
 * Decides which objects the running command may offer, from globals the command sets beforehand.
 * The decision itself sits in item_passes_tester, and the other checks put carried slots and the
 * player's floor pile to it. Clearing resets only the class and the hook, so the accept-all and
 * gold switches last until something else resets them.
 */
#include "objects/item_tester.h"

#include "objects/object_listings.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "world/level_state.h"

uint8_t item_tester_tval = 0;
bool (*item_tester_hook)(const object_record* object) = nullptr;
uint8_t item_tester_accept_all = 0;
uint8_t item_tester_include_gold = 0;

bool item_passes_tester(const object_record* object) {
    if (item_tester_accept_all) return true;
    if (object->kind == 0) return false;
    if (object->tval == tval_gold && !item_tester_include_gold) return false;
    if (item_tester_tval != 0) {
        // Without a spell realm the own class is 89. The lower bound of 90 keeps an object of tval
        // 89 from matching it.
        if (item_tester_tval == tester_own_books || item_tester_tval == tester_own_books + 1) {
            // Books answer by realm alone; the hook is not asked.
            return object->tval >= tester_own_books && book_of_own_realm(object->tval);
        }
        if (object->tval != item_tester_tval) return false;
    }
    if (item_tester_hook) return item_tester_hook(object);
    return true;
}

int own_realm_book_tval() {
    const bool has_spells = player.class_ < player_class_count && class_realm_masks[player.class_] != 0;
    return has_spells ? tval_book_base + player.realm1 : tval_book_base;
}

bool book_of_own_realm(int tval) { return tval == own_realm_book_tval(); }

bool carried_slot_passes_tester(int slot) {
    // The pack and slot range are checked first, because the slot indexes the array directly.
    return pack_objects && slot >= 0 && slot < carried_slot_count && item_passes_tester(&pack_objects[slot]);
}

bool any_object_passes_filter() {
    for (int slot = 0; slot < carried_slot_count; ++slot)
        if (carried_slot_passes_tester(slot)) return true;
    int16_t objects[floor_pile_max];
    int count;
    return collect_floor_pile(objects, &count, player_row, player_col, pile_passing_tester | pile_seen_only);
}

void clear_item_tester() {
    item_tester_tval = 0;
    item_tester_hook = nullptr;
}

bool is_weapon_or_armour(const object_record* object) {
    // The second range ends at 38, so a light, tval 39, is left out.
    return (object->tval >= 16 && object->tval <= 23) || (object->tval >= 30 && object->tval <= 38);
}

bool is_figure_amulet_or_ring(const object_record* object) {
    return object->tval == 8 || object->tval == 40 || object->tval == 45;
}
