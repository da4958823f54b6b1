#include "world/wilderness.h"

#include "foundation/memory.h"
#include "player/player_record.h"
#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

int32_t wilderness_width = 0;
int32_t wilderness_height = 0;
wilderness_cell** wilderness_map = nullptr;

namespace {

wilderness_cell* wilderness_block = nullptr;
size_t block_cells = 0;
size_t row_count = 0;

}  // namespace

int allocate_wilderness_map() {
    release_records(wilderness_block, block_cells);
    release_records(wilderness_map, row_count);
    const size_t width = wilderness_width > 0 ? static_cast<size_t>(wilderness_width) : 0;
    const size_t height = wilderness_height > 0 ? static_cast<size_t>(wilderness_height) : 0;
    if (width != 0 && height > SIZE_MAX / width) out_of_memory();
    block_cells = width * height;
    row_count = height;
    wilderness_block = allocate_records<wilderness_cell>(block_cells);
    wilderness_map = allocate_records<wilderness_cell*>(row_count);
    for (size_t y = 0; y < height; ++y) wilderness_map[y] = wilderness_block + y * width;
    return 0;
}

void build_surface_level() {
    level_height = panel_top_row = cave_row_count;
    level_width = panel_left_column = cave_column_count;
    const bool day = game_turn % 100000 < 50000;
    const int stair_row = level_height / 2, stair_column = level_width / 2;
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            grid_cell& grid = cave_rows[y][x];
            grid.cell_feature = grid_inside_border(y, x) ? feature_floor : feature_permanent;
            if (day) grid.cell_info |= view_perma_grids ? grid_glowing | grid_memorised : grid_glowing;
        }
    }
    cave_rows[stair_row][stair_column].cell_feature = feature_down_stairs;
    int row = player.surface_row, column = player.surface_col;
    if (!grid_inside_border(row, column)) {
        row = stair_row;
        column = stair_column;
    }
    if (cave_rows[row][column].cell_monster == 0) {
        player_row = static_cast<int16_t>(row);
        player_col = static_cast<int16_t>(column);
    }
}
