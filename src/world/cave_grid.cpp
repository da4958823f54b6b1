#include "world/cave_grid.h"

grid_cell* cave_rows[cave_row_count] = {};
