/*
 * Runs one dungeon or surface level from the player's entry until he leaves, dies or stops
 * playing. play_one_level clears the state of the last level, recomputes and draws everything,
 * then repeats run_game_turn. Each game turn lets the player act, then the monsters, then the
 * world, with pending work done after each stage. Energy counts downwards: speed lowers the
 * counter, and the player may act while his is 0 or less.
 */
#include "game/level_loop.h"

#include <array>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/energy_table.h"
#include "game/game_state.h"
#include "game/player_action.h"
#include "game/signal_handlers.h"
#include "game/targeting.h"
#include "game/world_tick.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/race_flags.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/place_music.h"
#include "player/player_record.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"
#include "world/map_panel.h"

// Set to skip one grant, for the player and the monsters alike; grant_energy_and_act clears it.
uint8_t skip_energy_grant = 0;
// For both stair requests 0 asks for nothing, 2 for a shaft and other values for plain stairs.
uint8_t create_down_stair = 0;
uint8_t create_up_stair = 0;

namespace {

// The player's cost goes on the counter before the next grant; the lists are
// compacted while 32 free records are still left.
constexpr int list_reserve = 32;
constexpr int list_squeeze = 64;

bool level_goes_on() { return playing_flag && !dead_flag && !player.leaving; }

race_info* quest_target_race(int q) {
    if (q <= 0 || !quest_list || q >= quest_count) return nullptr;
    const int race = quest_list[q].race;
    if (race <= 0 || race >= race_info_count || !race_info_array) return nullptr;
    return &race_info_array[race];
}

// A staircase asked for by the stairs the player came by, where the level
// allows one.
void make_connected_stairs(int level_quest) {
    // A quest level drops only the way down. If both requests remain, the stairs down win, and
    // both are cleared at the end even when nothing could be built.
    if (level_quest) create_down_stair = 0;
    if (current_depth == 0 || !dungeon_stair || ironman_downward) create_down_stair = create_up_stair = 0;
    if ((create_down_stair || create_up_stair) && grid_is_changeable(player_row, player_col)) {
        remove_objects_at_grid(player_row, player_col);
        grid_cell& grid = cave_rows[player_row][player_col];
        if (create_down_stair)
            grid.cell_feature = create_down_stair == 2 ? feature_down_shaft : feature_down_stairs;
        else
            grid.cell_feature = create_up_stair == 2 ? feature_up_shaft : feature_up_stairs;
        grid.cell_info |= grid_memorised;
        redraw_grid(player_row, player_col);
    }
    create_down_stair = create_up_stair = 0;
}

void compact_lists() {
    // The first test of each pair makes room when the list is nearly full. The second closes gaps:
    // 100 live monsters with a high water of 133 leave more than 32 unused records, so the list is
    // shrunk.
    if (live_monster_count + list_reserve > monster_list_capacity) shrink_monster_list(list_squeeze);
    if (live_monster_count + list_reserve < monster_high_water) shrink_monster_list(0);
    if (object_count + list_reserve > object_list_capacity) squeeze_object_list(list_squeeze);
    if (object_count + list_reserve < object_list_end) squeeze_object_list(0);
}

void cursor_to_player_and_refresh() {
    move_cursor_to_grid(player_row, player_col);
    if (fresh_after) term_refresh();
}

// One game turn; false once the level is over.
bool run_game_turn() {
    act_on_pending_signals();
    compact_lists();
    grant_energy_and_act();
    carry_out_pending_work();
    cursor_to_player_and_refresh();
    // Leaving is not tested here, so the monsters still get their run after the player has taken
    // the stairs. The game turn is counted only when all three stages finish with the level still
    // going on.
    if (!playing_flag || dead_flag) return false;

    run_monster_turns(0);
    carry_out_pending_work();
    cursor_to_player_and_refresh();
    if (!level_goes_on()) return false;

    advance_world_state();
    carry_out_pending_work();
    cursor_to_player_and_refresh();
    if (!level_goes_on()) return false;

    ++game_turn;
    return true;
}

constexpr int speed_this_turn(int speed, bool nightmare, bool fast, bool slow) {
    // The limits apply after each step, so the order matters: speed 195 in nightmare mode, hasted
    // and slowed, goes to 199, 199, then 189.
    if (nightmare) speed = speed + 5 > 199 ? 199 : speed + 5;
    if (fast) speed = speed + 10 > 199 ? 199 : speed + 10;
    if (slow) speed = speed - 10 < 0 ? 0 : speed - 10;
    return speed;
}

// The gain of every monster speed, hasted (+256) or slowed (+512) or both,
// out of nightmare mode and in it: looked up for every monster every game
// turn.
using speed_gains = std::array<uint8_t, 1024>;
// Speed 110 hasted is index 366, which gives speed 120 and a gain of 20. The table is built from
// speed_this_turn, so it agrees with monster_speed_this_turn.
constexpr std::array<speed_gains, 2> monster_gains = [] {
    std::array<speed_gains, 2> gains{};
    for (int nightmare = 0; nightmare < 2; ++nightmare)
        for (int i = 0; i < 1024; ++i)
            gains[nightmare][i] = energy_for_speed(speed_this_turn(i & 255, nightmare, i & 256, i & 512));
    return gains;
}();
static_assert(sizeof(monster_record{}.speed) == 1, "a speed indexes 256 gains");

} // namespace

int monster_speed_this_turn(const monster_record& monster) {
    return speed_this_turn(monster.speed, ironman_nightmare, monster.fast, monster.slow);
}

void grant_monster_energy() {
    const speed_gains& gains = monster_gains[ironman_nightmare != 0];
    for (int i = monster_high_water - 1; i >= 1; --i) {
        monster_record& monster = monster_list[i];
        // Haste and slowness are rare: the plain speed's gain unless either is on.
        int at = monster.speed;
        // The speed fills the low eight bits, so haste and slowness can be put in bits 8 and 9
        // without disturbing it.
        if (monster.fast | monster.slow) at |= (monster.fast != 0) << 8 | (monster.slow != 0) << 9;
        const int gain = gains[at];
        // A free record keeps its counter; chosen without a branch.
        monster.energy = static_cast<int16_t>(monster.energy - (monster.race != 0 ? gain : 0));
    }
}

void carry_out_pending_work() {
    if (player.notice_flags) apply_notice_flags();
    apply_pending_screen_work();
}

void grant_energy_and_act() {
    if (skip_energy_grant) {
        skip_energy_grant = 0;
    } else {
        player.energy = static_cast<int16_t>(player.energy - energy_for_speed(player.current_speed));
        grant_monster_energy();
    }
    // Monsters run before each player action, and either may end the level, so the state is tested
    // after both. The loop ends otherwise only when the player's counter has risen above 0.
    while (player.energy <= 0 && level_goes_on()) {
        run_monster_turns(player.energy - 1);
        if (!level_goes_on()) break;
        run_player_action();
    }
}

void play_one_level() {
    generation_depth = current_depth;
    player.redraw_flags |= redraw_monster_health;

    level_in_play = 0;
    // This must be cleared before the loop, or level_goes_on would end the new level in its first
    // turn.
    player.leaving = 0;
    command_code = 0;
    queued_command = 0;
    command_repeat = 0;
    command_count_typed = 0;
    command_direction = 0;
    target_index = 0;
    player.health_tracked_monster = 0;
    shimmer_pending = 1;
    monster_marks_pending = 1;

    interrupt_player_activity(true);
    close_finished_random_quests();

    const int level_quest = level_quest_index(current_depth);
    // The mark lasts for this visit; the end of the function takes it off again unless the race is
    // unique.
    if (race_info* target = quest_target_race(level_quest)) set_race_flag(*target, race_questor, true);

    if (player.max_level < player.level) player.max_level = player.level;
    // Depth reached while a quest is current does not count towards the maximum.
    if (current_depth > player.max_depth && player.current_quest_index == 0) player.max_depth = current_depth;

    make_connected_stairs(level_quest);

    recompute_panel_bounds();
    keep_player_in_panel();
    show_message(nullptr);

    player.redraw_flags |= redraw_wipe | redraw_map_area | redraw_side_panel | redraw_status_line |
                           redraw_equipment_glyphs;
    player.window_flags |= window_pack | window_equipment | window_spell_list | window_character |
                           window_character_abilities | window_messages | window_overhead | window_monster_recall |
                           window_dungeon;
    player.update_flags |= update_bonuses | update_light_radius | update_hit_points | update_mana | update_spells;
    // The first pass brings bonuses and hit points up to date with the flag set, and the view and
    // monsters follow in a second. Bonuses, hit points, mana and spells are then computed once
    // more with the flag cleared.
    level_entry_recalc_flag = 1;
    apply_pending_screen_work();

    player.update_flags |= update_view | update_light | update_monster_light | update_monster_distances |
                           update_monsters | update_flow;
    apply_pending_screen_work();

    player.update_flags |= update_bonuses | update_hit_points | update_mana | update_spells;
    level_entry_recalc_flag = 0;
    player.notice_flags |= notice_combine | notice_reorder;
    carry_out_pending_work();
    term_refresh();

    if (playing_flag && !dead_flag) {
        if (player.current_quest_index == 0) {
            const int q = level_random_quest_index(current_depth);
            announce_level_quest(q);
            player.current_quest_index = static_cast<int16_t>(q);
        }
        monster_making_level = generation_depth;
        object_making_level = generation_depth;
        level_in_play = 1;
        // A positive counter would make the player wait on arrival. At 0 the next grant takes it
        // to 0 or below, so he acts in the first game turn; on the surface the counter is kept.
        if (player.energy > 0 && current_depth != 0) player.energy = 0;
        choose_place_music();

        while (run_game_turn()) {
        }
    }

    // level_quest was taken on entry and is used here because current_depth may already name the
    // next level.
    race_info* target = quest_target_race(level_quest);
    if (target && !race_has(*target, race_unique)) set_race_flag(*target, race_questor, false);
}
