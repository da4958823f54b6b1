/*
 * Keeps the current target and turns key presses into directions for aimed and neighbouring-grid
 * commands. Both prompts try an answer recorded for a repeated command and the direction that came
 * with the command before asking, then apply confusion and record a value for the next repeat.
 * Direction 5 in ask_aim_direction refers to the shared target variables, whose grid is refreshed
 * from the monster whenever a check accepts it, so callers should read row and column only after
 * such a check.
 */
#include "game/targeting.h"

#include "data/maxima.h"
#include "effects/projection_path.h"
#include "foundation/command_reader.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "game/looking.h"
#include "monsters/monster_record.h"
#include "player/player_record.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

int16_t target_index = 0;
int16_t target_row = 0;
int16_t target_column = 0;

namespace {


const monster_record* target_monster() {
    // The bounds are tested before the list is indexed, since target_index can outlive the monster
    // it was set for.
    if (target_index <= 0 || target_index >= monster_high_water || target_index >= monster_list_capacity)
        return nullptr;
    const monster_record& monster = monster_list[target_index];
    return monster.race != 0 && monster.visible ? &monster : nullptr;
}

// The target as the aiming prompt offers it: a location, or a monster the
// next projection reaches exactly (its grid then copied into the target).
bool target_offered() {
    if (target_index < 0) return true;
    const monster_record* monster = target_monster();
    if (!monster || player.timed_image) return false;
    path_grid path[projection_path_capacity];
    // A projection_range of 0 stands for the default of 18 grids.
    const int n = trace_projection_path(path, projection_range ? projection_range : 18, player_row, player_col,
                                        monster->row, monster->column, 0);
    // The path has to end on the monster's own grid; one that stops short or is empty means that
    // the target is not offered.
    if (n == 0 || path[n - 1].row != monster->row || path[n - 1].column != monster->column) return false;
    target_row = monster->row;
    target_column = monster->column;
    return true;
}

// '5' at the aiming prompt: a location, or a monster in clear view.
bool accept_target_key() {
    if (target_index < 0) return true;
    const monster_record* monster = target_monster();
    if (!monster || player.timed_image) return false;
    if (!has_clear_projection(player_row, player_col, monster->row, monster->column)) return false;
    target_row = monster->row;
    target_column = monster->column;
    return true;
}

int ask_direction_key(const char* prompt) {
    char key = 0;
    // A cancelled prompt is reported as the escape key, so the caller has one case to test.
    return prompt_key(prompt, &key) ? static_cast<uint8_t>(key) : key_escape;
}

} // namespace

bool monster_is_targetable(int index) {
    if (index <= 0 || index >= monster_high_water || index >= monster_list_capacity) return false;
    const monster_record& monster = monster_list[index];
    if (monster.race == 0 || !monster.visible) return false;
    if (!has_clear_projection(player_row, player_col, monster.row, monster.column)) return false;
    return player.timed_image == 0;
}

bool target_is_valid() {
    if (target_index < 0) return true;
    // A failed check leaves target_index alone, so the same monster can become valid again once it
    // is back in view.
    if (target_index == 0 || !monster_is_targetable(target_index)) return false;
    const monster_record& monster = monster_list[target_index];
    target_row = monster.row;
    target_column = monster.column;
    return true;
}

// The sources override each other in order: the command's own direction, the old target, then a
// recorded answer. The prompt loop runs only while d is still 0.
bool ask_aim_direction(int* dir) {
    *dir = 0;
    int d = command_direction;
    if (use_old_target) {
        if (target_index < 0) d = 5;
        else if (target_index > 0 && monster_is_targetable(target_index)) {
            target_row = monster_list[target_index].row;
            target_column = monster_list[target_index].column;
            d = 5;
        }
    }

    int recorded;
    if (next_repeat_value(&recorded)) {
        *dir = recorded;
        if (recorded != 5) d = recorded;
        else if (target_is_valid()) d = 5;
    }
    if (d < 0 || d > 9) d = 0;

    while (d == 0) {
        const char* prompt = target_offered() ? "方向 ('5'でターゲットへ, '*'でターゲット再選択, ESCで中断)? "
                                              : "方向 ('*'でターゲット選択, ESCで中断)? ";
        int key = ask_direction_key(prompt);
        if (key == key_escape) {
            projection_range = 0;
            return false;
        }
        if (key == ' ' || key == '*') {
            if (!choose_target_interactive(TM_MONSTERS | TM_HOSTILE_ONLY)) {
                error_bell();
                continue;
            }
            // A freshly chosen target goes through the same acceptance check as a typed '5'.
            key = '5';
        }
        // These keys mean the target directly and skip the keymap; any other key must map to a
        // digit, and a digit of 5 joins them at the check below.
        if (key != '.' && key != '0' && key != '5' && key != 'T' && key != 't') {
            const int digit = keymap_action_digit(static_cast<uint8_t>(key));
            if (digit == 0) {
                error_bell();
                continue;
            }
            if (digit != 5) {
                d = digit;
                break;
            }
        }
        if (accept_target_key()) d = 5;
        else error_bell();
    }

    // The intended direction is kept here and recorded below, so a repeated command rolls the
    // confusion afresh.
    command_direction = static_cast<int16_t>(d);
    if (player.timed_confused) {
        d = neighbour_direction[random_below(8)];
        // The random direction can equal the intended one, and then no message appears.
        if (d != command_direction) show_message("あなたは混乱している。");
    }
    *dir = d;
    record_repeat_value(command_direction);
    return true;
}

bool ask_repeat_direction(int* dir, bool allow_here) {
    // A recorded answer comes from this same command's earlier run; one that
    // is no direction here is not used.
    int recorded;
    // A recorded answer returns before the confusion roll, because the value stored at the end of
    // this function already includes any straying.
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
    // A cancelled prompt leaves d at 0 and ends up here, as does a 5 that the command does not
    // allow.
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
