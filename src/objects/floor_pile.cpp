/*
 * Reports, changes and removes a level object by index, each call doing nothing for an index
 * outside the list or a record without a kind. Using up an item takes separate steps: adjust the
 * number, report what is left, then prune, because pruning frees the record that the report reads.
 */
#include "objects/floor_pile.h"

#include <algorithm>

#include "foundation/message.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"

namespace {

// The live record of a level object, null for any other index.
object_record* floor_object(int index) {
    if (!object_list || index <= 0 || index >= object_list_end) return nullptr;
    object_record* object = &object_list[index];
    return object->kind != 0 ? object : nullptr;
}

}  // namespace

void report_floor_charges(int index) {
    if (const object_record* object = floor_object(index)) report_charges_left(object, "この床上のアイテムは、");
}

void report_floor_quantity(int index) {
    const object_record* object = floor_object(index);
    if (!object) return;
    char name[object_name_size];
    describe_object(name, object, 0);
    if (object->number > 0)
        show_message_fmt("床上には、まだ %sがある。", name);
    else
        show_message_fmt("床上には、もう%sはない。", name);
}

void adjust_floor_quantity(int index, int change) {
    object_record* object = floor_object(index);
    if (!object) return;
    // The sum is held as an int before it is narrowed, so 3 - 5 gives 0 instead of wrapping to
    // 254.
    object->number = static_cast<uint8_t>(std::clamp(object->number + change, 0, 255));
}

void prune_empty_floor_object(int index) {
    const object_record* object = floor_object(index);
    if (!object || object->number != 0) return;
    remove_object_by_index(index);
}
