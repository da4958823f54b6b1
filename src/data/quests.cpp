#include "data/quests.h"

quest_record* quest_list = nullptr;
int16_t quest_count = 0;
