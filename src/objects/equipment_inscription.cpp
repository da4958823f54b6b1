/*
 * Finds a worn object's inscription by its slot, testing that the pack exists before reading any
 * object in it.
 */
#include "objects/equipment_inscription.h"

#include "foundation/string_table.h"
#include "objects/pack.h"

const char* worn_inscription_text(int slot) {
    if (!pack_objects || slot < equipment_first_slot || slot >= carried_slot_count) return nullptr;
    const object_record& o = pack_objects[slot];
    if (o.kind == 0 || o.inscription == 0) return nullptr;
    return interned_string(o.inscription);
}
