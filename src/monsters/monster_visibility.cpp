#include "monsters/monster_visibility.h"

#include <algorithm>
#include <cstdlib>

#include "data/maxima.h"
#include "monsters/monster_record.h"
#include "world/level_state.h"

void refresh_monster_view(int index, bool recompute) {
    if (!monster_list || index <= 0 || index >= monster_list_capacity) return;
    monster_record& monster = monster_list[index];
    if (monster.race == 0 || !recompute) return;
    const int dy = std::abs(monster.row - player_row), dx = std::abs(monster.column - player_col);
    const int d = dy > dx ? dy + dx / 2 : dx + dy / 2;
    monster.distance = static_cast<uint8_t>(std::min(d, 255));
}

void refresh_all_monsters(int, bool recompute) {
    if (!monster_list) return;
    for (int i = 1; i < monster_high_water && i < monster_list_capacity; ++i) {
        if (monster_list[i].race != 0) refresh_monster_view(i, recompute);
    }
}
