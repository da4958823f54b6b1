// The quests and towns a test of what names the character's place reads:
// 41 blank quests and three towns, town 1 named "ヴェルンの町". The lists
// are installed while the object lives and the old ones return after it.
#pragma once
#include <cstdint>
#include <vector>

#include "data/quests.h"
#include "data/towns.h"
#include "foundation/format.h"
#include "support/saved_globals.h"

struct fixture_places {
    saved_globals kept{quest_list, quest_count, town_list, town_count};
    std::vector<quest_record> quests = std::vector<quest_record>(41);
    std::vector<town_record> towns = std::vector<town_record>(3);

    fixture_places() {
        format_into(towns[1].name, sizeof towns[1].name, "%s", "ヴェルンの町");
        quest_list = quests.data();
        quest_count = static_cast<uint16_t>(quests.size());
        town_list = towns.data();
        town_count = static_cast<uint16_t>(towns.size());
    }
    fixture_places(const fixture_places&) = delete;
    fixture_places& operator=(const fixture_places&) = delete;
};
