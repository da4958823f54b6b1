#include "effects/teleportation.h"

#include <utility>

#include "foundation/random.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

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

bool disenchant_equipment() { return false; }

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
