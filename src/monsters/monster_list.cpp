#include "monsters/monster_list.h"

#include "data/maxima.h"
#include "monsters/monster_record.h"
#include "world/cave_grid.h"

void remove_monster_at_grid(int row, int column) {
    if (row < 0 || row >= cave_row_count || column < 0 || column >= cave_column_count) return;
    if (!cave_rows[row]) return;
    grid_cell& grid = cave_rows[row][column];
    const int index = grid.cell_monster;
    if (index <= 0) return;
    if (monster_list && index < monster_list_capacity) monster_list[index] = monster_record{};
    grid.cell_monster = 0;
}
