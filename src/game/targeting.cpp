#include "game/targeting.h"

#include "data/maxima.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "player/player_record.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

int16_t target_index = 0;
int16_t target_row = 0;
int16_t target_column = 0;

bool monster_is_targetable(int index) {
    if (index <= 0 || index >= monster_high_water || index >= monster_list_capacity) return false;
    const monster_record& monster = monster_list[index];
    if (monster.race == 0 || !monster.visible) return false;
    if (!has_clear_projection(player_row, player_col, monster.row, monster.column)) return false;
    return player.timed_image == 0;
}

bool ask_aim_direction(int* dir) {
    if (command_direction < 1 || command_direction > 9) return false;
    *dir = command_direction;
    return true;
}
