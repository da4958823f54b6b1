/*
 * Holds the monster list's globals in their empty state and finds the monster on a grid through
 * the index its cave cell stores; a null cave row gives null.
 */
#include "monsters/monster_record.h"

#include "data/maxima.h"
#include "world/cave_grid.h"

monster_record* monster_list = nullptr;
int16_t monster_high_water = 1;
int16_t live_monster_count = 0;
int16_t breeder_count = 0;
int16_t last_placed_monster = 0;
int16_t acting_monster = 0;
uint8_t monster_marks_pending = 0;

monster_record* monster_at_grid(int row, int column) {
    if (row < 0 || row >= cave_row_count || column < 0 || column >= cave_column_count || !cave_rows[row])
        return nullptr;
    return live_monster(cave_rows[row][column].cell_monster);
}
