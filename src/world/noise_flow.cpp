#include "world/noise_flow.h"

#include <algorithm>
#include <bit>

#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"

int32_t flow_generation = 0;

namespace {

constexpr int flow_cost_limit = 32;

// A row of the box a fill can reach, one bit a column for its first 64
// columns, the player's in the middle of them; the box's last column, which
// only the last step reaches, is kept aside.
constexpr int box_size = 2 * flow_cost_limit + 1;
using flow_box_row = uint64_t;
static_assert(sizeof(flow_box_row) * 8 == box_size - 1, "all but the last column fit in a word");

// The grids of one row's bits, counted from column first, get the fill's
// stamp and cost.
void stamp_reached(grid_cell* row, int first, uint64_t bits, uint8_t g, int cost) {
    for (; bits != 0; bits &= bits - 1) {
        grid_cell& grid = row[first + std::countr_zero(bits)];
        grid.flow_stamp = g;
        grid.flow_cost = static_cast<uint8_t>(cost);
    }
}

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

    // The breadth-first fill a whole step at a time: the grids first
    // reached at cost c are the neighbours of those at c - 1 that are open
    // and not yet reached. A fill never gets farther than its limit along
    // either axis, so it keeps within a box around the player, each of whose
    // rows is a word of bits; box row r + 1 is level row top + r, and rows 0
    // and box_size + 1 stay empty so that every row has two neighbours. A
    // row's open grids are read when the fill first comes near it. The box's
    // last column is as far as the limit, so that only the last step reaches
    // it, from the word's last column: it is read beside the word and
    // stamped then.
    const int top = player_row - flow_cost_limit, left = player_col - flow_cost_limit;
    const int first = std::max(left, 0), last = std::min(left + box_size, static_cast<int>(level_width)) - 1;
    const bool last_column_inside = last == left + box_size - 1;
    flow_box_row open[box_size + 2] = {}, front[box_size + 2] = {};
    bool open_at_last_column[box_size + 2] = {};
    auto read_open_row = [&](int r) {
        const int y = top + r - 1;
        if (y < 0 || y >= level_height) return;
        const grid_cell* row = cave_rows[y];
        // A grid a fill has already stamped with this number counts as reached.
        auto passes = [&](int x) {
            return static_cast<uint64_t>(!blocks_flow(row[x].cell_feature) & (row[x].flow_stamp != g));
        };
        // From the row's last column back to its first, each bit shifted in
        // below the others.
        uint64_t bits = 0;
        for (int x = std::min(last, left + box_size - 2); x >= first; --x) bits = bits << 1 | passes(x);
        open[r] = bits << (first - left);
        open_at_last_column[r] = last_column_inside && passes(left + box_size - 1);
    };
    const int centre = flow_cost_limit + 1;
    front[centre] = flow_box_row(1) << flow_cost_limit;

    // The rows the front lies in, and the rows read so far. A grid leaves
    // the open set once reached (the player's, stamped already, was never in it).
    int low = centre, high = centre, read_low = centre + 1, read_high = centre;
    for (int cost = 1; cost <= flow_cost_limit; ++cost) {
        const int from = std::max(low - 1, 1), to = std::min(high + 1, box_size);
        while (read_low > from) read_open_row(--read_low);
        while (read_high < to) read_open_row(++read_high);
        low = box_size + 1;
        high = 0;
        // Each row's new front from the old fronts of it and its two
        // neighbours; the old front of the row above is kept aside, as its
        // place already holds the new one.
        flow_box_row above = front[from - 1];
        for (int r = from; r <= to; ++r) {
            const flow_box_row old = front[r];
            const flow_box_row beside = above | old | front[r + 1];
            const flow_box_row next = (beside | beside << 1 | beside >> 1) & open[r];
            above = old;
            front[r] = next;
            if (cost == flow_cost_limit && (beside >> (box_size - 2)) && open_at_last_column[r]) {
                grid_cell& grid = cave_rows[top + r - 1][left + box_size - 1];
                grid.flow_stamp = g;
                grid.flow_cost = static_cast<uint8_t>(cost);
            }
            if (!next) continue;
            low = std::min(low, r);
            high = r;
            open[r] &= ~next;
            stamp_reached(cave_rows[top + r - 1], left, next, g, cost);
        }
        if (high == 0) break;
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
