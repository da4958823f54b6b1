/*
 * Keeps three sets of grids, each both as a coordinate list and as an info bit on its grids, so
 * that a set can be walked without scanning the level. A rebuild runs begin_set_rebuild, then
 * lists the new members and sets their bits, then finish_set_rebuild, which compares bit and mark
 * so that unchanged grids are not drawn again. Both halves share the temporary list, so one
 * rebuild must finish before another begins.
 */
#include "world/grid_lists.h"

#include "world/cave_grid.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

int16_t view_rows[view_capacity];
int16_t view_cols[view_capacity];
int16_t view_count = 0;

int16_t player_light_rows[player_light_capacity];
int16_t player_light_cols[player_light_capacity];
int16_t player_light_count = 0;

int16_t monster_light_rows[monster_light_capacity];
int16_t monster_light_cols[monster_light_capacity];
int16_t monster_light_count = 0;

int16_t temp_rows[temp_capacity];
int16_t temp_cols[temp_capacity];
int16_t temp_count = 0;

void forget_set(const int16_t* rows, const int16_t* cols, int16_t* count, uint16_t bit, bool redraw) {
    for (int i = 0; i < *count; ++i) {
        cave_rows[rows[i]][cols[i]].cell_info &= static_cast<uint16_t>(~bit);
        if (redraw) redraw_grid(rows[i], cols[i]);
    }
    *count = 0;
}

void begin_set_rebuild(const int16_t* rows, const int16_t* cols, int16_t* count, uint16_t bit) {
    for (int i = 0; i < *count; ++i) {
        grid_cell& grid = cave_rows[rows[i]][cols[i]];
        grid.cell_info &= static_cast<uint16_t>(~bit);
        // Only a listed grid may carry the mark, or it would never lose it.
        if (append_grid(temp_rows, temp_cols, temp_count, rows[i], cols[i])) grid.cell_info |= grid_marked;
    }
    *count = 0;
}

void finish_set_rebuild(const int16_t* rows, const int16_t* cols, int16_t count, uint16_t bit) {
    for (int i = 0; i < count; ++i) {
        const int y = rows[i], x = cols[i];
        if (!(cave_rows[y][x].cell_info & grid_marked)) {
            remember_seen_grid(y, x);
            redraw_grid(y, x);
        }
    }
    // Marks come off only in this second pass, because the first needs them to tell new members
    // from those that stayed.
    for (int i = 0; i < temp_count; ++i) {
        const int y = temp_rows[i], x = temp_cols[i];
        grid_cell& grid = cave_rows[y][x];
        grid.cell_info &= static_cast<uint16_t>(~grid_marked);
        if (!(grid.cell_info & bit)) redraw_grid(y, x);
    }
    temp_count = 0;
}
