#include "game/travel.h"

#include "data/info_records.h"
#include "foundation/message.h"
#include "game/game_state.h"
#include "game/looking.h"
#include "game/walking.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

int32_t travel_costs[cave_row_count][cave_column_count];
int32_t travel_row = 0;
int32_t travel_column = 0;
int32_t travel_direction = 0;

namespace {

// The fill's ring; one slot always stays free, so that at most
// fill_queue_size - 1 grids wait at once.
constexpr int fill_queue_size = 32768;
int16_t fill_rows[fill_queue_size];
int16_t fill_cols[fill_queue_size];
int fill_head = 0;
int fill_tail = 0;

// Secret doors, rubble, veins and every kind of rock, and whatever else a
// step would refuse: the town's building walls, hedges and fences, the
// mountains, the unseen barrier, a chasm unless the player floats over it.
// Doors and everything else are passable.
bool blocks_travel(uint8_t feature) {
    if (feature >= feature_secret_door && feature <= feature_permanent) return true;
    return terrain_keeps_player_off(feature);
}

// The newest entry is overwritten by the next when the ring is full.
void queue_grid(int row, int column) {
    fill_rows[fill_tail] = static_cast<int16_t>(row);
    fill_cols[fill_tail] = static_cast<int16_t>(column);
    const int next = fill_tail + 1 == fill_queue_size - 1 ? 0 : fill_tail + 1;
    if (next != fill_head) fill_tail = next;
}

} // namespace

void clear_travel_costs() {
    for (int y = 0; y < level_height && y < cave_row_count; ++y)
        for (int x = 0; x < level_width && x < cave_column_count; ++x) travel_costs[y][x] = travel_unreached;
}

bool push_travel_grid(int row, int column, int32_t cost, bool wall_mode) {
    if (!grid_inside_border(row, column)) return wall_mode;
    if (travel_costs[row][column] != travel_unreached) return wall_mode;
    if (blocks_travel(cave_rows[row][column].cell_feature)) {
        if (!wall_mode) return wall_mode;
        travel_costs[row][column] = cost % travel_unreached + travel_unreached;
    } else {
        travel_costs[row][column] = cost % travel_unreached;
        wall_mode = false;
    }
    queue_grid(row, column);
    return wall_mode;
}

void fill_travel_costs(int row, int column) {
    fill_head = fill_tail = 0;
    bool wall_mode = wall_like(cave_rows[row][column].cell_feature);
    wall_mode = push_travel_grid(row, column, 0, wall_mode);
    // A destination inside rock would be stored as a wall of cost 0, which
    // reads as unreached and would be filled over from its neighbours: the
    // goal itself is always 0.
    if (grid_inside_border(row, column) && travel_costs[row][column] == travel_unreached) {
        if (!wall_mode) return;
        travel_costs[row][column] = 0;
    }
    while (fill_head != fill_tail) {
        const int y = fill_rows[fill_head];
        const int x = fill_cols[fill_head];
        fill_head = fill_head + 1 == fill_queue_size - 1 ? 0 : fill_head + 1;
        const int32_t cost = (travel_costs[y][x] + 1) % travel_unreached;
        for (int i = 0; i < 8; ++i) wall_mode = push_travel_grid(y + neighbour_dy[i], x + neighbour_dx[i], cost, wall_mode);
    }
    fill_head = fill_tail = 0;
}

void travel_command() {
    int column = 0;
    int row = 0;
    if (!choose_map_location(&column, &row)) return;
    if (row == player_row && column == player_col) {
        show_message("すでにそこにいます！");
        return;
    }
    if (!grid_in_level(row, column)) return;
    const grid_cell& cell = cave_rows[row][column];
    if ((cell.cell_info & grid_memorised) && wall_like(cell.cell_feature)) {
        show_message("そこには行くことができません！");
        return;
    }

    travel_column = column;
    travel_row = row;
    clear_travel_costs();
    fill_travel_costs(row, column);
    travel_steps_left = 255;
    travel_direction = 0;

    const int dy = row - player_row;
    const int dx = column - player_col;
    const int ay = dy < 0 ? -dy : dy;
    const int ax = dx < 0 ? -dx : dx;
    const int step_x = (dx == 0 || ax < ay) ? 0 : (dx > 0 ? 1 : -1);
    const int step_y = (dy == 0 || ay < ax) ? 0 : (dy > 0 ? 1 : -1);
    for (int d = 1; d <= 9; ++d)
        if (direction_dx[d] == step_x && direction_dy[d] == step_y && d != 5) travel_direction = d;
}
