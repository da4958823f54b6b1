/*
 * Carries out the player's commands for stairs, walking, running, staying, searching and resting.
 * The stair commands build no level themselves: they settle the quest being left, change
 * current_depth, say which stair the next level should have and set player.leaving for the game
 * loop to act on. The others set the energy cost or a counter and hand the step, run or search to
 * other modules. A stair command refused at the prompt returns before it has changed anything.
 */
#include "game/movement_commands.h"

#include <cstdlib>

#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/command_dispatch.h"
#include "game/game_state.h"
#include "game/level_loop.h"
#include "game/player_action.h"
#include "game/running.h"
#include "game/targeting.h"
#include "game/walking.h"
#include "game/world_tick.h"
#include "persist/character_save.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"

namespace {

constexpr uint8_t feature_quest_down_stairs = 10;
constexpr uint8_t feature_quest_up_stairs = 11;
constexpr uint8_t feature_trap_door = 16;
constexpr int rest_limit = 9999;
constexpr int16_t run_length = 1000;
// The open-ended rests are negative so that they cannot be mistaken for a number of turns, which
// is at least 1.
constexpr int16_t rest_until_healed = -1;
constexpr int16_t rest_as_needed = -2;
constexpr int16_t quest_status_untaken = 0;

uint8_t feature_under_player() { return cave_rows[player_row][player_col].cell_feature; }

// Below the surface, confirm_stairs asks first; false when the player stays.
bool confirm_leaving() {
    return current_depth == 0 || !confirm_stairs || ask_yes_no("本当にこの階を去りますか？");
}

// A quest staircase leads straight to the quest it names, or back up.
void take_quest_staircase(const char* message) {
    show_message(message);
    // Called before the new quest number is stored, so current_quest_index still names the quest
    // being left.
    fail_level_quest_on_leave();
    const int q = cave_rows[player_row][player_col].cell_special;
    player.current_quest_index = static_cast<int16_t>(q);
    // Just an untaken quest becomes taken; one with another status keeps it.
    if (q > 0 && quest_list && q < quest_count && quest_list[q].status == quest_status_untaken)
        quest_list[q].status = quest_status_taken;
    if (q == 0) current_depth = 0;
    // go_down_command stores the player's surface grid in these two; a quest staircase clears
    // them.
    player.surface_row = 0;
    player.surface_col = 0;
    player.leaving = 1;
}

} // namespace

void go_up_command() {
    const uint8_t f = feature_under_player();
    if (f == feature_quest_up_stairs) {
        take_quest_staircase("上の階に登った。");
        return;
    }
    if (f != feature_up_stairs && f != feature_up_shaft) {
        show_message("ここには上り階段が見当たらない。");
        return;
    }
    if (!confirm_leaving()) return;
    energy_used = 0;
    skip_energy_grant = 1;
    const int q = player.current_quest_index;
    if (q == 0 || q >= first_random_quest) {
        show_message("階段を上って新たなる迷宮へと足を踏み入れた。");
        play_sound(sound_stairs_up);
    }
    // The save comes before the depth changes, so it holds the level the player is still standing
    // on.
    if (autosave_l) save_game_command(true);
    // A quest that is not random lies directly below the surface for this purpose: depth 1 less a
    // stair is 0, and less a shaft is -1, which is raised to 0 below.
    if (q != 0 && quest_list && q < quest_count && quest_list[q].type != quest_type_random) current_depth = 1;
    fail_level_quest_on_leave();
    // The staircase grid names the next quest, or 0 for none. The old number in q is still what
    // the test uses.
    if (q != 0) player.current_quest_index = static_cast<int16_t>(cave_rows[player_row][player_col].cell_special);

    const bool shaft = f == feature_up_shaft;
    current_depth = static_cast<int16_t>(current_depth - (shaft ? 2 : 1));
    // An up shaft from a quest's first level would lead above the surface.
    if (current_depth < 0) current_depth = 0;
    // The number matches the way taken, 2 for a shaft and 1 for a plain stair.
    create_down_stair = shaft ? 2 : 1;
    if (current_depth == 0 && player.current_town_index != 0 && leaving_quest_number == 0)
        player.leaving_dungeon = 1;
    player.leaving = 1;
}

void go_down_command() {
    const uint8_t f = feature_under_player();
    if (f == feature_quest_down_stairs) {
        take_quest_staircase("下の階に降りた。");
        return;
    }
    if (f != feature_down_stairs && f != feature_down_shaft && f != feature_trap_door) {
        show_message("ここには下り階段が見当たらない。");
        return;
    }
    if (current_depth == 0) {
        // Remembered just when leaving the surface, where no confirmation is asked either.
        player.surface_row = player_row;
        player.surface_col = player_col;
    } else if (!confirm_leaving()) {
        return;
    }
    energy_used = 0;
    skip_energy_grant = 1;
    if (f == feature_trap_door) {
        show_message("わざと落し戸に落ちた。");
    } else {
        show_message("階段を下りて新たなる迷宮へと足を踏み入れた。");
        play_sound(sound_stairs_down);
    }
    if (autosave_l) save_game_command(true);
    fail_level_quest_on_leave();

    const int step = f == feature_down_shaft ? 2 : 1;
    // A trap door asks for no stair back up, though it leads down one level like a plain stair.
    create_up_stair = f == feature_trap_door ? 0 : f == feature_down_shaft ? 2 : 1;
    current_depth = static_cast<int16_t>(current_depth + step);
    // A shaft from the last level but one stops at the last.
    if (current_depth > deepest_dungeon_level) current_depth = deepest_dungeon_level;
    player.leaving = 1;
}

void walk_command(bool step_flag) {
    int direction;
    if (!ask_command_direction(&direction, false)) return;
    // Set before the step, so that whatever step_player writes to it stands.
    energy_used = normal_action;
    step_player(direction, step_flag);
}

void run_command() {
    if (player.timed_confused) {
        show_message("混乱していて走れない！");
        return;
    }
    int direction;
    if (!ask_repeat_direction(&direction, false)) return;
    // A typed count limits the run; without one it gets 1000 steps.
    running_count = command_count_typed ? command_count_typed : run_length;
    run_step(direction);
}

void stay_command(bool pick_up) {
    apply_count_rule();
    energy_used = normal_action;
    search_by_perception();
    handle_objects_underfoot(pick_up);

    // Objects are handled first, so they can be picked up before an exit takes the player away.
    // The quest exit is tried just when no entrance command was queued.
    if (!queue_entrance_command() && feature_under_player() == feature_quest_exit) take_quest_exit();
}

void search_command() {
    apply_count_rule();
    energy_used = normal_action;
    search_adjacent_grids();
}

void toggle_search_mode_command() {
    player.update_flags |= update_bonuses;
    if (player.search_mode) {
        player.search_mode = 0;
        player.redraw_flags |= redraw_state;
    } else {
        player.search_mode = 1;
        player.redraw_flags |= redraw_state | redraw_speed;
    }
}

void rest_command() {
    int value;
    if (command_count_typed > 0) {
        value = command_count_typed > rest_limit ? rest_limit : command_count_typed;
    } else {
        char answer[8] = "&";
        // Four characters are enough for 9999. Pressing enter at once keeps the default and rests
        // as needed.
        if (!prompt_text("休憩 (0-9999, '*' で HP/MP, '&' で必要なだけ): ", answer, 4)) return;
        if (answer[0] == '&') {
            value = rest_as_needed;
        } else if (answer[0] == '*') {
            value = rest_until_healed;
        } else {
            // An answer that is not a number reads as 0, and the command ends without resting or
            // using energy.
            value = std::atoi(answer);
            if (value <= 0) return;
            if (value > rest_limit) value = rest_limit;
        }
    }
    command_count_typed = static_cast<int16_t>(value);
    resting_count = static_cast<int16_t>(value);
    energy_used = normal_action;
    // Resting ends search mode, so the bonuses are worked out again.
    player.search_mode = 0;
    player.update_flags |= update_bonuses;
    player.redraw_flags |= redraw_state;
    // Applied at once, so the screen shows the resting state before the turns begin to pass.
    apply_pending_screen_work();
    term_refresh();
}
