/*
 * Holds the level's table of grid rows, decides which terrain effects must leave alone, and wipes
 * the grids between generation tries. The changeability test checks the terrain first and walks
 * the object pile only when that passes.
 */
#include "world/cave_grid.h"

#include "data/maxima.h"
#include "objects/object_record.h"
#include "world/level_state.h"

grid_cell* cave_rows[cave_row_count] = {};

// The run from 65 to 82 also takes in feature_no_new_monster, 73, while the explosive rune, 64,
// falls between two ranges and stays changeable.
bool feature_is_fixed(uint8_t f) {
    return (f >= feature_permanent_first && f <= feature_permanent) ||
           (f >= feature_up_stairs && f <= feature_stairs_last) || f == feature_up_shaft || f == feature_down_shaft ||
           (f >= feature_vault_special_first && f <= feature_shop_last) || f == feature_unchangeable ||
           (f >= feature_building_first && f <= feature_building_last);
}

bool grid_is_changeable(int row, int col) {
    const grid_cell& grid = cave_rows[row][col];
    if (feature_is_fixed(grid.cell_feature)) return false;
    // A pile is walked at most once through the list, so a broken chain cannot hold us.
    int steps = 0;
    for (int i = grid.cell_object; i > 0 && i < object_list_capacity && steps < object_list_capacity; ++steps) {
        const object_record& object = object_list[i];
        if (object.name1 != 0 || object.random_name != 0) return false;
        i = object.next_object;
    }
    return true;
}

void clear_cave_grids() {
    for (grid_cell* row : cave_rows) {
        // A row pointer is null until its grids have been made.
        if (!row) continue;
        for (int x = 0; x < cave_column_count; ++x) {
            const uint16_t special = row[x].cell_special;
            row[x] = grid_cell{};
            row[x].cell_special = special;
        }
    }
    player_row = 0;
    player_col = 0;
}
