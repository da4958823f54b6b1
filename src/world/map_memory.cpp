#include "world/map_memory.h"

#include "data/maxima.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// Features memorised by the floor rules.
constexpr bool memorised_as_floor(uint8_t f) { return floor_like(f) || f == feature_floor_like_unrevealed; }

}  // namespace

const grid_cell& grid_towards_player(int y, int x) {
    const int dy = (player_row > y) - (player_row < y), dx = (player_col > x) - (player_col < x);
    return cave_rows[y + dy][x + dx];
}

bool player_notices_grid(int y, int x) {
    if (player.timed_blind != 0) return false;
    const uint16_t info = cave_rows[y][x].cell_info;
    if (info & grid_lit_by_player) return true;
    return (info & grid_in_view) && (info & (grid_glowing | grid_lit_by_monster));
}

void mark_pile_seen(int y, int x) {
    // At most one pass through the list, so that a broken chain cannot hold us.
    int steps = 0;
    for (int i = cave_rows[y][x].cell_object; i > 0 && i < object_list_capacity && steps < object_list_capacity;
         ++steps) {
        object_list[i].marks |= mark_seen;
        i = object_list[i].next_object;
    }
}

void remember_seen_grid(int y, int x) {
    if (!player_notices_grid(y, x)) return;
    mark_pile_seen(y, x);
    grid_cell& grid = cave_rows[y][x];
    if (grid.cell_info & grid_memorised) return;
    const uint16_t info = grid.cell_info;
    const bool torch_lit = info & (grid_lit_by_player | grid_lit_by_monster);
    bool remember;
    if (memorised_as_floor(grid.cell_feature)) {
        remember = (view_torch_grids && torch_lit) || (view_perma_grids && (info & grid_glowing));
    } else if (!wall_like(grid.cell_feature)) {
        remember = true;
    } else {
        remember = torch_lit || (grid_towards_player(y, x).cell_info & grid_glowing);
    }
    if (remember) grid.cell_info |= grid_memorised;
}
