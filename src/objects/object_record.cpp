/*
 * Holds the level's object list and decides when an object counts as known, by itself or through
 * its kind.
 */
#include "objects/object_record.h"

#include "objects/info_entries.h"

object_record* object_list = nullptr;
int16_t object_list_end = 1;
int16_t object_count = 0;

bool object_is_known(const object_record* object) {
    if (object->ident & ident_known) return true;
    const kind_info* kind = kind_entry(object->kind);
    return kind && kind->aware_means_known && kind->aware;
}
