/*
 * Moves one floor object into the pack and announces the result. The floor record goes on
 * supplying the count and the artifact number until the last step, so its removal has to come
 * after the message and the quests. When the pack refuses the object, it stays on the floor.
 */
#include "game/object_pickup.h"

#include "data/quests.h"
#include "foundation/message.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "town/quest_levels.h"

namespace {

constexpr int16_t quest_type_find_artifact = 3;

void complete_artifact_quests(int artifact) {
    if (!artifact || !quest_list) return;
    for (int q = 0; q < quest_count; ++q) {
        quest_record& quest = quest_list[q];
        if (quest.status != quest_status_taken || quest.type != quest_type_find_artifact || quest.artifact != artifact)
            continue;
        complete_quest(quest);
    }
}

} // namespace

void pick_up_object(int index) {
    if (!object_list || index <= 0 || index >= object_list_end || object_list[index].kind == 0) return;
    const object_record& object = object_list[index];
    char picked[object_name_size] = "";
    append_count_with_counter_word(picked, picked + sizeof picked, &object);

    const int slot = put_object_into_pack(&object);
    if (slot < 0) return;
    const object_record& stack = pack_objects[slot];
    char name[object_name_size];
    describe_object(name, &stack, 0);
    // A stack larger than the floor count means the object joined an earlier one: 3 added to 2
    // makes 5.
    if (stack.number > object.number)
        show_message_fmt("%s拾って、%s(%c)を持っている。", picked, name, slot_letter(slot));
    else
        show_message_fmt("%s(%c)を拾った。", name, slot_letter(slot));
    complete_artifact_quests(object.name1);
    remove_object_by_index(index);
}
