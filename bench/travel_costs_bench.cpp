// fill_travel_costs over a full 66 x 198 level, the most any fill covers:
// open ground, where every grid is reached, and a level of pillars and
// walls, whose fill winds round them; each with the costs cleared first, as
// the travel command does. The goal: well under the 10 ms a player would
// notice after choosing a destination.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/travel.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

std::vector<std::string> full_level(bool pillars) {
    std::vector<std::string> rows(cave_row_count, std::string(cave_column_count, '%'));
    for (int y = 1; y < cave_row_count - 1; ++y) {
        for (int x = 1; x < cave_column_count - 1; ++x) {
            char c = '.';
            if (pillars && (y % 4 == 0) && (x % 6 != 3)) c = '#'; // walls with gaps
            if (pillars && (x % 4 == 2) && (y % 4 == 2)) c = '#';
            rows[y][x] = c;
        }
    }
    rows[1][1] = '@';
    return rows;
}

void BM_FillTravelCosts(benchmark::State& state) {
    draw_fixture_level(full_level(state.range(0) != 0));
    player.feather_fall = 0;
    const int row = cave_row_count - 2, column = cave_column_count - 2;
    for (auto _ : state) {
        clear_travel_costs();
        fill_travel_costs(row, column);
        benchmark::DoNotOptimize(travel_costs[player_row][player_col]);
    }
}
BENCHMARK(BM_FillTravelCosts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A destination inside the rock of a solid level: the fill crosses rock to
// the one open grid and spreads from there.
void BM_FillTravelCostsFromRock(benchmark::State& state) {
    std::vector<std::string> rows = full_level(false);
    for (int y = 1; y < cave_row_count / 2; ++y)
        for (int x = 1; x < cave_column_count - 1; ++x) rows[y][x] = '#';
    rows[1][1] = '@';
    draw_fixture_level(rows);
    for (auto _ : state) {
        clear_travel_costs();
        fill_travel_costs(2, cave_column_count / 2);
        benchmark::DoNotOptimize(travel_costs[cave_row_count - 2][1]);
    }
}
BENCHMARK(BM_FillTravelCostsFromRock)->Unit(benchmark::kMicrosecond);

}  // namespace
