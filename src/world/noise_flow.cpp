#include "world/noise_flow.h"

#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/grid_lists.h"
#include "world/level_state.h"

int32_t flow_generation = 0;

namespace {

constexpr int flow_cost_limit = 32;

// After stamp 255 the fills go on at 128: the last 127 fills keep their
// order one bit lower, older ones are forgotten.
void renumber_flow_stamps() {
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            uint8_t& stamp = cave_rows[y][x].flow_stamp;
            stamp = stamp > 128 ? static_cast<uint8_t>(stamp - 128) : 0;
        }
    }
    flow_generation = 127;
}

}  // namespace

void recompute_flow_costs() {
    if (!flow_by_sound && !ironman_velnokar) return;
    if (temp_count != 0) return;
    if (flow_generation >= 255) renumber_flow_stamps();
    const uint8_t g = static_cast<uint8_t>(++flow_generation);

    grid_cell& start = cave_rows[player_row][player_col];
    if (start.flow_stamp == g || blocks_flow(start.cell_feature)) return;
    start.flow_stamp = g;
    start.flow_cost = 0;

    // The temporary list is the queue, as a ring: taken at the tail, added
    // at the head; an entry that would meet the tail is dropped.
    temp_rows[0] = player_row;
    temp_cols[0] = player_col;
    int head = 1, tail = 0;
    while (head != tail) {
        const int y = temp_rows[tail], x = temp_cols[tail];
        if (++tail == temp_capacity) tail = 0;
        const int cost = cave_rows[y][x].flow_cost + 1;
        // Only a grid on the level's edge has neighbours outside it.
        const bool edge = y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1;
        for (int n = 0; n < 8; ++n) {
            const int ny = y + neighbour_dy[n], nx = x + neighbour_dx[n];
            if (edge && !grid_in_level(ny, nx)) continue;
            grid_cell& grid = cave_rows[ny][nx];
            if (grid.flow_stamp == g || blocks_flow(grid.cell_feature)) continue;
            grid.flow_stamp = g;
            grid.flow_cost = static_cast<uint8_t>(cost);
            if (cost == flow_cost_limit) continue;
            const int next = head + 1 == temp_capacity ? 0 : head + 1;
            if (next == tail) continue;
            temp_rows[head] = static_cast<int16_t>(ny);
            temp_cols[head] = static_cast<int16_t>(nx);
            head = next;
        }
    }
}

void clear_flow_costs() {
    if (flow_generation == 0) return;
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            cave_rows[y][x].flow_cost = 0;
            cave_rows[y][x].flow_stamp = 0;
        }
    }
    flow_generation = 0;
}
