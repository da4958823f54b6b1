/*
 * Passes objects between a monster's carried chain and the floor. The chain starts at first_object
 * and runs through next_object as indices into the object list, with 0 as its end; dropping walks
 * it from the head, while taking merges into a link or puts a new record in front.
 */
#include "monsters/monster_loot.h"

#include "data/maxima.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/object_stacking.h"

namespace {

bool carried_index(int i) { return object_list && i > 0 && i < object_list_capacity; }

}  // namespace

void drop_monster_loot(monster_record& monster) {
    // A chain never holds more links than the list has records.
    for (int i = monster.first_object, steps = 0; carried_index(i) && steps < object_list_capacity; ++steps) {
        // The copy and the next index must be taken before the record is removed; holder and link
        // are zeroed so that the dropped copy belongs to no chain.
        object_record copy = object_list[i];
        const int next = copy.next_object;
        copy.holder = 0;
        copy.next_object = 0;
        remove_object_by_index(i);
        drop_object_near_grid(&copy, -1, monster.row, monster.column);
        i = next;
    }
    monster.first_object = 0;
}

int16_t give_object_to_monster(int index, const object_record* object) {
    monster_record* monster = live_monster(index);
    if (!monster || !object || !object_list) return 0;
    for (int i = monster->first_object, steps = 0; carried_index(i) && steps < object_list_capacity;
         i = object_list[i].next_object, ++steps) {
        if (can_merge_stacks(&object_list[i], object)) {
            // The merge gets a copy as its source, so the caller's const object stays as it was.
            object_record copy = *object;
            merge_stacks(&object_list[i], &copy);
            return static_cast<int16_t>(i);
        }
    }
    const int16_t slot = claim_object_slot();
    if (slot == 0) return 0;
    object_record& taken = object_list[slot];
    taken = *object;
    taken.marks = mark_handled;
    taken.row = 0;
    taken.column = 0;
    taken.holder = static_cast<int16_t>(index);
    taken.next_object = static_cast<uint16_t>(monster->first_object);
    monster->first_object = slot;
    return slot;
}
