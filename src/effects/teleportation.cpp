/*
 * Moves the player and monsters by magic, within a level or between levels, and carries out
 * recall, disenchantment and the nexus effects. Random jumps go through search_band, which draws
 * grids from a widening ring until the test it was given accepts one. A move on the map changes
 * the stored position before the old and new grids are redrawn, and the player's teleports then
 * finish with follow_the_player, which brings view, light and flow up to date. A change of level
 * sets the new depth and player.leaving and moves nobody on the map.
 */
#include "effects/teleportation.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/looking.h"
#include "game/world_tick.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/character_save.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_panel.h"
#include "world/noise_flow.h"

namespace {

constexpr int farthest_teleport = 200;
constexpr int tries_per_stage = 500;
// Stages of the band search: a random teleport gives up after the 100th,
// a monster brought near after the 499th.
constexpr int teleport_stages = 100;
constexpr int bring_near_stages = 499;

constexpr race_flag f_res_tele = race_flag_named("RES_TELE");
constexpr race_flag f_tport = race_flag_named("TPORT");

constexpr const char* teleport_blocked = "不思議な力がテレポートを防いだ！";

int below(int n) { return static_cast<int>(random_below(n)); }

// Runes and the special grids of vaults take no teleported monster.
bool monster_may_land_on(uint8_t feature) {
    return !wall_like(feature) && feature != feature_protection_rune && feature != feature_explosive_rune &&
           (feature < feature_vault_special_first || feature > feature_no_new_monster);
}

// An open grid inside the border for a monster, never the player's.
bool monster_may_stand(int row, int col) {
    if (!grid_inside_border(row, col) || (row == player_row && col == player_col)) return false;
    const grid_cell& grid = cave_rows[row][col];
    return grid.cell_monster == 0 && monster_may_land_on(grid.cell_feature);
}

// Stricter than monster_may_stand, which bring_monster_near_player uses by itself and which
// therefore accepts vault grids.
bool monster_destination(int row, int col) {
    if (!monster_may_stand(row, col)) return false;
    // Vaults keep their monsters, except on quest levels and in the arena.
    return player.current_quest_index != 0 || player.in_arena != 0 || !(cave_rows[row][col].cell_info & grid_in_vault);
}

// Open floor with nothing on it: where a teleported player may land.
bool player_may_land(int row, int col) {
    // Unlike player_destination this ignores the vault flag and checks no border, so the caller
    // must draw its grids inside the level.
    const grid_cell& grid = cave_rows[row][col];
    return grid.cell_object == 0 && grid.cell_monster == 0 && open_floor_feature(grid.cell_feature);
}

bool player_destination(int row, int col) {
    if (!grid_inside_border(row, col)) return false;
    const grid_cell& grid = cave_rows[row][col];
    if (!(open_floor_feature(grid.cell_feature) || grid.cell_feature == feature_trees)) return false;
    return grid.cell_object == 0 && grid.cell_monster == 0 && !(grid.cell_info & grid_in_vault);
}

// A grid between the least and the greatest distance from the centre that
// passes the test, the band widening after every stage of failed tries: the
// least halves and the greatest doubles, at most 200 at a stage's start.
// False when the stages run out.
template <typename Test>
bool search_band(int centre_row, int centre_col, int greatest, int least, int stages, int* row, int* col,
                 Test passes) {
    // A band of 5 to 10 becomes 2 to 20, then 1 to 40, then 0 to 80, and the outer limit ends up
    // at 200. The results are written only on success.
    for (int stage = 0; stage < stages; ++stage) {
        greatest = std::min(greatest, farthest_teleport);
        for (int tries = 0; tries < tries_per_stage; ++tries) {
            int y, x, d;
            // Points outside the band are drawn again without counting as tries, so least must not
            // exceed greatest or the loop would not end. A point may lie off the level, so the
            // test passed in has to check the border before it reads a cell.
            do {
                y = centre_row - greatest + below(2 * greatest + 1);
                x = centre_col - greatest + below(2 * greatest + 1);
                d = grid_distance(centre_row, centre_col, y, x);
            } while (d < least || d > greatest);
            if (passes(y, x)) {
                *row = y;
                *col = x;
                return true;
            }
        }
        greatest *= 2;
        least /= 2;
    }
    return false;
}

// The monster leaves its grid for the new one with the sound of it, seen
// there and lit again.
void move_monster_by_magic(int index, const race_info& race, int row, int col) {
    play_sound(sound_teleport_other);
    move_monster_to(index, row, col);
    if (race_sheds_light(race)) player.update_flags |= update_monster_light;
}

// The view, the light and the monsters follow the player to a new grid.
void follow_the_player() {
    keep_player_in_panel();
    player.window_flags |= window_overhead | window_dungeon;
    player.update_flags |= update_view | update_light | update_monster_light | update_monster_distances | update_flow;
    apply_pending_screen_work();
}

// Monsters beside the old grid that can teleport may come along: rows
// inner, columns outer, as they are looked at.
void bring_teleporters_along(int old_row, int old_col) {
    // Runs once the player's new position is set, because bring_monster_near_player searches
    // around it. Awake monsters with TPORT and without RES_TELE qualify, and the race level is the
    // percent chance: level 30 passes the roll three times in ten, level 100 or more each time.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int y = old_row + dy, x = old_col + dx;
            if (!grid_in_level(y, x)) continue;
            const int index = cave_rows[y][x].cell_monster;
            const monster_record* monster = live_monster(index);
            const race_info* race = monster ? race_entry(monster->race) : nullptr;
            if (!race || !race_has(*race, f_tport) || race_has(*race, f_res_tele) || monster->sleep) continue;
            bring_monster_near_player(index, race->level);
        }
    }
}

// Nothing changes level where the rules or the generator's depths forbid.
void change_depth(int step) {
    // The save is made while current_depth still holds the old level.
    if (autosave_l) save_game_command(true);
    current_depth = static_cast<int16_t>(std::clamp(current_depth + step, 0, deepest_dungeon_level));
}

// Slots disenchantment draws from, in the order of its draw.
constexpr int disenchanted_slots[8] = {slot_weapon, slot_bow,  slot_body,  slot_cloak,
                                       slot_arm,    slot_head, slot_hands, slot_feet};

}  // namespace

// The position changes before the redraws, so the old grid is no longer the player's when it is
// drawn. View, light and flow are left to the caller, as move_player_near_grid shows.
void place_player_at(int row, int col) {
    const int old_row = player_row, old_col = player_col;
    player_row = static_cast<int16_t>(row);
    player_col = static_cast<int16_t>(col);
    redraw_grid(old_row, old_col);
    redraw_grid(row, col);
}

void move_monster_to(int index, int row, int col) {
    monster_record& monster = monster_list[index];
    const int old_row = monster.row, old_col = monster.column;
    // Clearing before setting keeps the monster on the map even when both grids are the same. The
    // target must hold no other monster, as its number is overwritten unchecked.
    cave_rows[old_row][old_col].cell_monster = 0;
    cave_rows[row][col].cell_monster = static_cast<int16_t>(index);
    monster.row = static_cast<uint8_t>(row);
    monster.column = static_cast<uint8_t>(col);
    refresh_monster_view(index, true);
    redraw_grid(old_row, old_col);
    redraw_grid(row, col);
}

// A distance of 100 searches 50 to 100 grids away at first. RES_TELE is not looked at here. On
// false nothing has moved.
bool send_monster_away(int index, int distance) {
    monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return false;
    const int greatest = std::max(0, distance);
    int row, col;
    if (!search_band(monster->row, monster->column, greatest, greatest / 2, teleport_stages, &row, &col,
                     monster_destination))
        return false;
    move_monster_by_magic(index, *race, row, col);
    return true;
}

// A chance of 30 passes on rolls of 1 to 30. The search starts 1 to 2 grids from the player; when
// the inner limit later falls to 0, monster_may_stand still refuses the player's own grid.
void bring_monster_near_player(int index, int chance) {
    monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race || below(100) + 1 > chance) return;
    int row, col;
    if (!search_band(player_row, player_col, 2, 1, bring_near_stages, &row, &col, monster_may_stand)) return;
    move_monster_by_magic(index, *race, row, col);
}

void random_teleport_player(int distance) {
    if (player.anti_teleport) {
        show_message(teleport_blocked);
        return;
    }
    const int greatest = std::clamp(distance, 0, farthest_teleport);
    // Long jumps get a relatively nearer inner limit: 100 gives 33, while 50 gives 25 and 10 gives
    // 5.
    const int least = greatest > 50 ? greatest / 3 : greatest / 2;
    int row, col;
    if (!search_band(player_row, player_col, greatest, least, teleport_stages, &row, &col, player_destination))
        return;

    play_sound(sound_teleport);
    const int old_row = player_row, old_col = player_col;
    player_row = static_cast<int16_t>(row);
    player_col = static_cast<int16_t>(col);
    redraw_grid(old_row, old_col);
    // The old position is handed over because player_row and player_col already hold the new one.
    bring_teleporters_along(old_row, old_col);
    clear_flow_costs();
    redraw_grid(row, col);
    follow_the_player();
}

// Tries the wanted grid first and then ever larger squares around it, so the landing tends to be
// close. If nothing is found, the player stays put and gets a message.
void move_player_near_grid(int row, int col) {
    if (player.anti_teleport) {
        show_message(teleport_blocked);
        return;
    }
    // The square grows until it holds the whole level; a level with no open
    // floor left is given up on then.
    const int widest = std::max<int>(level_height, level_width);
    for (int k = 0; k <= widest; ++k) {
        // Draws off the level's inner part are not counted: draw inside the
        // part of the square that lies within it.
        const int top = std::max(row - k, 1), bottom = std::min(row + k, level_height - 2);
        const int left = std::max(col - k, 1), right = std::min(col + k, level_width - 2);
        if (top > bottom || left > right) continue;
        // One draw more than the full square has grids: 2 for 1 grid at k = 0, 10 for 9 at k = 1.
        // Draws can repeat, so a free grid may be missed at one size and met at a later one.
        const int tries = 4 * k * (k + 1) + 2;
        for (int t = 0; t < tries; ++t) {
            const int y = top + below(bottom - top + 1);
            const int x = left + below(right - left + 1);
            if (!player_may_land(y, x)) continue;
            play_sound(sound_teleport);
            place_player_at(y, x);
            clear_flow_costs();
            follow_the_player();
            return;
        }
    }
    show_message("降り立てる場所が見つからなかった。");
}

// The way is down in town and with ironman_downward, up on a quest level or the deepest one, and
// an even draw elsewhere. level_has_quest is read first because change_depth alters the depth it
// depends on.
void move_player_one_level() {
    const bool level_has_quest = level_quest_index(current_depth) != 0;
    if (player.in_arena || on_fixed_quest_level() || (level_has_quest && current_depth >= 2 && ironman_downward)) {
        show_message("効果がなかった。");
        return;
    }
    if (player.anti_teleport) {
        show_message(teleport_blocked);
        return;
    }
    constexpr const char* sinks = "あなたは床を突き破って沈んでいく。";
    constexpr const char* rises = "あなたは天井を突き破って宙へ浮いていく。";
    if (current_depth == 0 || ironman_downward) {
        // No level lies below the deepest one.
        if (current_depth >= deepest_dungeon_level) {
            show_message("効果がなかった。");
            return;
        }
        show_message(sinks);
        change_depth(+1);
    } else if (level_has_quest || current_depth >= deepest_dungeon_level) {
        show_message(rises);
        change_depth(-1);
        fail_level_quest_on_leave();
        player.current_quest_index = 0;
    } else if (below(100) < 50) {
        show_message(rises);
        change_depth(-1);
    } else {
        show_message(sinks);
        change_depth(+1);
    }
    player.leaving = 1;
    play_sound(sound_tplevel);
}

// Starts a recall or cancels the one pending; word_recall holds the delay, and 0 means none. True
// is returned on every path, even when nothing happens.
bool toggle_recall(int delay) {
    if (ironman_downward) {
        show_message("何も起こらなかった。");
        return true;
    }
    constexpr const char* recall_cancelled = "張りつめた大気が流れ去った...";
    if (current_depth != 0 && current_depth < player.max_depth && player.current_quest_index == 0) {
        // Cancelling comes before the question, so a player who only stops a recall is not asked
        // about lowering max_depth.
        if (player.word_recall) {
            player.word_recall = 0;
            show_message(recall_cancelled);
            player.redraw_flags |= redraw_timed_states;
            return true;
        }
        if (ask_yes_no("ここは最深到達階より浅い階です。この階に戻って来ますか？ "))
            player.max_depth = current_depth;
    }
    if (player.word_recall) {
        player.word_recall = 0;
        show_message(recall_cancelled);
    } else {
        // At least 1, since 0 would mean no recall, and at most what the 16-bit field holds.
        player.word_recall = static_cast<int16_t>(std::clamp(delay, 1, INT16_MAX));
        show_message("回りの大気が張りつめてきた...");
    }
    player.redraw_flags |= redraw_timed_states;
    return true;
}

bool start_recall_random() { return toggle_recall(15 + below(21)); }

bool disenchant_equipment() {
    const int slot = disenchanted_slots[random_below(8)];
    object_record& object = pack_objects[slot];
    // One positive bonus is enough to go on. False means there was nothing to reduce, whereas an
    // object that resists below still gives true.
    if (object.kind == 0 || (object.to_h <= 0 && object.to_d <= 0 && object.to_a <= 0)) return false;
    char name[object_name_size];
    describe_object(name, &object, describe_name_only | describe_no_quantity);
    const char letter = slot_letter(slot);
    if ((object.name1 != 0 || object.random_name != 0) && random_below(100) < 71) {
        show_message_fmt("%s(%c)は劣化を跳ね返した！", name, letter);
        return true;
    }
    for (int16_t* bonus : {&object.to_h, &object.to_d, &object.to_a}) {
        // Bonuses of 0 or less stay as they are. An 8 falls to 7 and, being above 5, drops on to 6
        // one time in five; a 6 falls to 5 and stops there.
        if (*bonus > 0) --*bonus;
        if (*bonus > 5 && random_below(100) < 20) --*bonus;
    }
    show_message_fmt("%s(%c)は劣化してしまった！", name, letter);
    player.update_flags |= update_bonuses;
    player.window_flags |= window_equipment | window_character | window_character_abilities;
    return true;
}

// The second stat is drawn again until it differs from the first, so there is a real pair to swap.
// Maximum and current values move together, which keeps them matched.
void swap_two_stats() {
    const int a = static_cast<int>(random_below(stat_count));
    int b = a;
    while (b == a) b = static_cast<int>(random_below(stat_count));
    std::swap(player.stat_max[a], player.stat_max[b]);
    std::swap(player.stat_cur[a], player.stat_cur[b]);
    player.update_flags |= update_bonuses;
}

// Of seven equal draws three teleport, two move the player near the caster (without a caster
// nothing happens), one changes level and one swaps two stats. Only the last two allow a saving
// roll: skill_save 60 resists on 0 to 59.
void apply_nexus_to_player(const monster_record* caster) {
    switch (below(7)) {
    case 0:
    case 1:
    case 2: random_teleport_player(200); break;
    case 3:
    case 4:
        if (caster) move_player_near_grid(caster->row, caster->column);
        break;
    case 5:
        if (below(100) < player.skill_save) show_message("しかし効力を跳ね返した！");
        else move_player_one_level();
        break;
    default:
        if (below(100) < player.skill_save) {
            show_message("しかし効力を跳ね返した！");
        } else {
            show_message("体がねじれ始めた...");
            swap_two_stats();
        }
        break;
    }
}

// False only when the player leaves the map prompt, before anything has changed.
bool short_chosen_teleport() {
    int row = player_row, col = player_col;
    if (!choose_map_location(&col, &row)) return false;
    const int level = player.level;
    if (ironman_velnokar) player.energy = static_cast<int16_t>(player.energy + random_normal(100, 25) * (level - 60) / -100);
    else player.energy = static_cast<int16_t>(player.energy + 60 - level);

    bool lands = false;
    // The jump needs a free grid outside vaults at most level + 2 away, and even then goes astray
    // once in level x level / 2: at level 10 the reach is 12 and the odds are 1 in 50. The level
    // check comes first to keep the cell read in range.
    if (grid_in_level(row, col) && !(row == player_row && col == player_col)) {
        const grid_cell& grid = cave_rows[row][col];
        lands = !wall_like(grid.cell_feature) && grid.cell_monster == 0 && !(grid.cell_info & grid_in_vault) &&
                grid_distance(player_row, player_col, row, col) <= level + 2 && below(level * level / 2) != 0;
    }
    if (lands) {
        // The chosen grid is tried first there; an object lying on it, not tested above, sends the
        // player to a grid nearby.
        move_player_near_grid(row, col);
    } else {
        show_message("精霊界から物質界に戻る時うまくいかなかった！");
        player.energy = static_cast<int16_t>(player.energy + (ironman_velnokar ? random_normal(100, 25) : 100));
        // A jump gone astray still tries to move the player, at random and 5 to 10 grids away to
        // begin with.
        random_teleport_player(10);
    }
    return true;
}
