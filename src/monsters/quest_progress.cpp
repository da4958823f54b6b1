#include "monsters/quest_progress.h"

#include "data/quests.h"
#include "monsters/monster_record.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

constexpr uint8_t quest_not_the_levels_own = 0x2;

// Whether a quest of this type counts a monster of the race.
bool counts(const quest_record& q, int race) {
    switch (q.type) {
    case 1:
    case 2:
    case 7: return q.race == race;
    case 5:
    case 6: return true;
    default: return false;
    }
}

int quest_for(int race) {
    if (player.current_quest_index != 0) return player.current_quest_index;
    for (int i = quest_count - 1; i >= 1; --i) {
        const quest_record& q = quest_list[i];
        if (q.status != quest_status_taken || (q.flags & quest_not_the_levels_own)) continue;
        if (q.level != current_depth && q.type != 2) continue;
        if (counts(q, race)) return i;
    }
    return 0;
}

}  // namespace

void check_quest_completion(const monster_record& monster) {
    if (!quest_list) return;
    const int index = quest_for(monster.race);
    if (index <= 0 || index >= quest_count) return;
    quest_record& q = quest_list[index];
    if (q.status != quest_status_taken) return;
    switch (q.type) {
    case 1:
    case 7:
        if (q.race == monster.race) ++q.current_count;
        break;
    case 2:
    case 5: ++q.current_count; break;
    default: break;
    }
}
