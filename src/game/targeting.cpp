#include "game/targeting.h"

#include "data/maxima.h"
#include "foundation/command_reader.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "player/player_record.h"
#include "world/level_state.h"
#include "world/grid_directions.h"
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

bool ask_repeat_direction(int* dir, bool allow_here) {
    // A recorded answer comes from this same command's earlier run; one that
    // is no direction here is not used.
    int recorded;
    if (next_repeat_value(&recorded) && recorded >= 1 && recorded <= 9 && (recorded != 5 || allow_here)) {
        *dir = recorded;
        return true;
    }
    int d = command_direction;
    *dir = 0;
    while (d == 0) {
        char key;
        if (!prompt_key(allow_here ? "方向 ('.'足元, ESCで中断)? " : "方向 (ESCで中断)? ", &key)) break;
        if (allow_here && (key == '5' || key == '-' || key == '.')) {
            d = 5;
        } else {
            d = keymap_action_digit(static_cast<uint8_t>(key));
            if (d == 0) error_bell();
        }
    }
    if (d < 1 || d > 9 || (d == 5 && !allow_here)) return false;

    command_direction = static_cast<int16_t>(d);
    if (player.timed_confused && random_below(100) < 75) {
        d = neighbour_direction[random_below(8)];
        if (d != command_direction) show_message("あなたは混乱している。");
    }
    *dir = d;
    record_repeat_value(d);
    return true;
}
