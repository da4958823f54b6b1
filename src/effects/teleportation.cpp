#include "effects/teleportation.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

namespace {

constexpr int farthest_teleport = 200;
constexpr int tries_per_stage = 500;
constexpr int stage_count = 100;

constexpr race_flag lights[] = {race_flag_named("HAS_LITE_1"), race_flag_named("SELF_LITE_1"),
                                race_flag_named("HAS_LITE_2"), race_flag_named("SELF_LITE_2")};

// Runes and the special grids of vaults take no teleported monster.
bool monster_may_land_on(uint8_t feature) {
    return !wall_like(feature) && feature != feature_protection_rune && feature != feature_explosive_rune &&
           (feature < feature_vault_special_first || feature > feature_no_new_monster);
}

bool monster_destination(int row, int col) {
    if (!grid_inside_border(row, col) || (row == player_row && col == player_col)) return false;
    const grid_cell& grid = cave_rows[row][col];
    if (grid.cell_monster != 0 || !monster_may_land_on(grid.cell_feature)) return false;
    // Vaults keep their monsters, except on quest levels and in the arena.
    return player.current_quest_index != 0 || player.in_arena != 0 || !(grid.cell_info & grid_in_vault);
}

// A grid between the least and the greatest distance from the centre that
// passes the test, widening the band after every stage of failed tries.
template <typename Test>
bool search_band(int centre_row, int centre_col, int distance, int* row, int* col, Test passes) {
    int greatest = distance;
    int least = distance / 2;
    for (int stage = 0; stage < stage_count; ++stage) {
        greatest = std::min(greatest, farthest_teleport);
        for (int tries = 0; tries < tries_per_stage; ++tries) {
            int y, x, d;
            do {
                y = centre_row - greatest + static_cast<int>(random_below(2 * greatest + 1));
                x = centre_col - greatest + static_cast<int>(random_below(2 * greatest + 1));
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

// Slots disenchantment draws from, in the order of its draw.
constexpr int disenchanted_slots[8] = {slot_weapon, slot_bow,  slot_body,  slot_cloak,
                                       slot_arm,    slot_head, slot_hands, slot_feet};

}  // namespace

void random_teleport_player(int) {}

void move_player_near_grid(int row, int col) {
    if (!grid_inside_border(row, col)) return;
    const grid_cell& grid = cave_rows[row][col];
    if (wall_like(grid.cell_feature) || grid.cell_monster != 0) return;
    const int old_row = player_row, old_col = player_col;
    player_row = static_cast<int16_t>(row);
    player_col = static_cast<int16_t>(col);
    redraw_grid(old_row, old_col);
    redraw_grid(row, col);
    player.update_flags |= update_view | update_light | update_monster_light | update_monster_distances | update_flow;
    player.window_flags |= window_overhead | window_dungeon;
}

void apply_nexus_to_player(const monster_record*) {}

bool short_chosen_teleport() { return false; }

bool toggle_recall(int) { return true; }

bool start_recall_random() { return true; }

void swap_two_stats() {
    const int a = static_cast<int>(random_below(stat_count));
    int b = a;
    while (b == a) b = static_cast<int>(random_below(stat_count));
    std::swap(player.stat_max[a], player.stat_max[b]);
    std::swap(player.stat_cur[a], player.stat_cur[b]);
    player.update_flags |= update_bonuses;
}

bool send_monster_away(int index, int distance) {
    monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return false;
    const int old_row = monster->row;
    const int old_col = monster->column;
    int row, col;
    if (!search_band(old_row, old_col, std::max(0, distance), &row, &col, monster_destination)) return false;

    play_sound(sound_teleport_other);
    cave_rows[old_row][old_col].cell_monster = 0;
    cave_rows[row][col].cell_monster = static_cast<int16_t>(index);
    monster->row = static_cast<uint8_t>(row);
    monster->column = static_cast<uint8_t>(col);
    refresh_monster_view(index, true);
    redraw_grid(old_row, old_col);
    redraw_grid(row, col);
    for (const race_flag light : lights)
        if (race_has(*race, light)) player.update_flags |= update_monster_light;
    return true;
}

bool disenchant_equipment() {
    const int slot = disenchanted_slots[random_below(8)];
    object_record& object = pack_objects[slot];
    if (object.kind == 0 || (object.to_h <= 0 && object.to_d <= 0 && object.to_a <= 0)) return false;
    char name[object_name_size];
    describe_object(name, &object, describe_name_only | describe_no_quantity);
    const char letter = slot_letter(slot);
    if ((object.name1 != 0 || object.random_name != 0) && random_below(100) < 71) {
        show_message_fmt("%s(%c)は劣化を跳ね返した！", name, letter);
        return true;
    }
    for (int16_t* bonus : {&object.to_h, &object.to_d, &object.to_a}) {
        if (*bonus > 0) --*bonus;
        if (*bonus > 5 && random_below(100) < 20) --*bonus;
    }
    show_message_fmt("%s(%c)は劣化してしまった！", name, letter);
    player.update_flags |= update_bonuses;
    player.window_flags |= window_equipment | window_character | window_character_abilities;
    return true;
}
