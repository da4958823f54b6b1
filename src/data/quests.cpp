#include "data/quests.h"

#include "foundation/memory.h"

quest_record* quest_list = nullptr;
uint16_t quest_count = 0;

namespace {

// What the list was made with, so that a second start-up (tests) can give it back.
size_t quests_made = 0;

}  // namespace

int init_quests() {
    release_records(quest_list, quests_made);
    quest_list = allocate_records<quest_record>(quest_count);
    quests_made = quest_count;
    return 0;
}
