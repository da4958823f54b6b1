// The character the shipped item-use tests hand each object to: level 20,
// health to spare, fed, no new level to greet when a kind is learnt,
// standing on the grid drawn with '@' in a level whose inside is lit, in
// view and one room.
#pragma once
#include "game/game_state.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

inline void ready_item_use_character() {
    for (int y = 1; y + 1 < level_height; ++y)
        for (int x = 1; x + 1 < level_width; ++x) cave_rows[y][x].cell_info |= grid_in_view | grid_glowing | grid_in_room;
    const fixture_position at = fixture_grid('@');
    player_row = static_cast<int16_t>(at.row);
    player_col = static_cast<int16_t>(at.col);
    player = player_record{};
    player.skip_more_prompts = 1;
    player.level = player.max_level = 20;
    player.max_hp = player.hp = 30000;
    player.max_mana = player.mana = 20;
    player.food = 5000;
    player.exp_factor = 60000;
    player.exp = player.max_exp = 10000;
    for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 18;
    current_depth = 10;
    dead_flag = 0;
}
