#include "town/quest_giver.h"

#include "foundation/message.h"

void castle_quest_action() { show_message("今は依頼はない。"); }

void query_quest_entrance() {}

void show_quest_info(int) {}
