/*
 * Works out which grids the player's light and the monsters' lights reach, and sets the glow
 * around glowing terrain. Both light passes read grid_in_view, so the view must be current before
 * they run. The player's pass uses the shared rebuild helpers; the monsters' pass gathers its new
 * grids in the temporary list while the old list stays readable, then compares the two. Light
 * spreads by fixed patterns of steps that open grids let through, not by tracing a line to each
 * grid.
 */
#include "world/light_areas.h"

#include <algorithm>
#include <cstdlib>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "monsters/monster_record.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

// Set afresh for each monster by recompute_monster_light_area and read by light_grid_by_monster,
// whose wall test depends on where the light stands.
int16_t light_source_row = 0;
int16_t light_source_col = 0;
uint8_t light_source_unseen = 0;

namespace {

constexpr flag_position has_lite_1_at = find_flag_name(monster_flag_names, "HAS_LITE_1");
constexpr flag_position self_lite_1_at = find_flag_name(monster_flag_names, "SELF_LITE_1");
constexpr flag_position has_lite_2_at = find_flag_name(monster_flag_names, "HAS_LITE_2");
constexpr flag_position self_lite_2_at = find_flag_name(monster_flag_names, "SELF_LITE_2");
static_assert(has_lite_1_at.row == self_lite_2_at.row && has_lite_1_at.row == has_lite_2_at.row &&
              has_lite_1_at.row == self_lite_1_at.row, "the light flags share one word (flags7)");
constexpr uint32_t has_lite_1 = 1u << has_lite_1_at.bit;
constexpr uint32_t self_lite_1 = 1u << self_lite_1_at.bit;
constexpr uint32_t has_lite_2 = 1u << has_lite_2_at.bit;
constexpr uint32_t self_lite_2 = 1u << self_lite_2_at.bit;

// Light reaches past a grid only when it is inside the level and open.
inline bool lets_light_through(int y, int x) {
    // The level test comes first so that cave_rows is not indexed with a position outside the
    // level.
    return grid_in_level(y, x) && !wall_like(cave_rows[y][x].cell_feature);
}

inline void light_by_player(int y, int x) {
    if (!grid_in_level(y, x)) return;
    // The bit goes only on a listed grid; forget_set and begin_set_rebuild walk the list, so an
    // unlisted grid would keep its bit.
    if (append_grid(player_light_rows, player_light_cols, player_light_count, y, x))
        cave_rows[y][x].cell_info |= grid_lit_by_player;
}

// The three grids across the direction around (cy, cx), along the row when
// the direction moves by rows (dy not 0): the spread of a light past an open
// grid next to its source.
template <class Light>
void light_beyond(int cy, int cx, int dy, Light light) {
    // With a source at (10, 10) shining south, the centre is (12, 10) and the lit grids are (12,
    // 11), (12, 10) and (12, 9).
    if (dy != 0) {
        light(cy, cx + 1);
        light(cy, cx);
        light(cy, cx - 1);
    } else {
        light(cy, cx);
        light(cy + 1, cx);
        light(cy - 1, cx);
    }
}

}  // namespace

void redraw_light_grids() {
    forget_set(player_light_rows, player_light_cols, &player_light_count, grid_lit_by_player, true);
}

void recompute_player_light_area() {
    const int py = player_row, px = player_col;
    int p = player.light_radius;
    // Without a light there is nothing to rebuild. The player's own grid is drawn separately,
    // since it is not in the list when the light was already out.
    if (p <= 0) {
        redraw_light_grids();
        redraw_grid(py, px);
        return;
    }

    begin_set_rebuild(player_light_rows, player_light_cols, &player_light_count, grid_lit_by_player);

    // No grid is lit twice below, so the list needs no duplicate check.
    light_by_player(py, px);
    for (int i = 0; i < 8; ++i) light_by_player(py + neighbour_dy[i], px + neighbour_dx[i]);
    if (p >= 2) {
        // The first four neighbour entries are the orthogonal steps, the last four the diagonal
        // ones.
        for (int i = 0; i < 4; ++i) {
            const int dy = neighbour_dy[i], dx = neighbour_dx[i];
            if (lets_light_through(py + dy, px + dx)) light_beyond(py + 2 * dy, px + 2 * dx, dy, light_by_player);
        }
    }
    if (p >= 3) {
        p = std::min(p, 14);
        for (int i = 4; i < 8; ++i) {
            const int dy = neighbour_dy[i], dx = neighbour_dx[i];
            if (lets_light_through(py + dy, px + dx)) light_by_player(py + 2 * dy, px + 2 * dx);
        }
        const int top = std::max(py - p, 0), bottom = std::min(py + p, level_height - 1);
        const int left = std::max(px - p, 0), right = std::min(px + p, level_width - 1);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const int dy = std::abs(y - py), dx = std::abs(x - px);
                // The five by five block around the player was settled by the steps above.
                // Skipping it keeps a grid from being listed twice, and leaves dark those grids
                // that a blocked neighbour shut off.
                if (dy <= 2 && dx <= 2) continue;
                // At radius 3 a grid 3 rows and 1 column away has distance 3 + 0 and is lit; one 3
                // rows and 2 columns away has 3 + 1 = 4 and is not.
                if (approximate_distance(dy, dx) > p) continue;
                if (cave_rows[y][x].cell_info & grid_in_view) light_by_player(y, x);
            }
        }
    }

    finish_set_rebuild(player_light_rows, player_light_cols, player_light_count, grid_lit_by_player);
}

void light_grid_by_monster(int y, int x) {
    if (!grid_in_level(y, x)) return;
    grid_cell& grid = cave_rows[y][x];
    // Monsters' lights overlap, so a grid already lit in this pass is turned away here; that keeps
    // the list free of duplicates.
    if (!(grid.cell_info & grid_in_view) || (grid.cell_info & grid_lit_by_monster)) return;
    if (wall_like(grid.cell_feature)) {
        if (light_source_unseen) return;
        // A wall between the monster and the player is lit only on the side
        // of the line from the monster to the player, seen past an open grid.
        const int my = light_source_row, mx = light_source_col, py = player_row, px = player_col;
        // Being strictly between the two rows also means that they differ, so the division below
        // cannot be by zero. With the monster at (10, 10), the player at (14, 18) and a wall in
        // row 12, the midpoint is 10 + 8 * 2 / 4 = 14: a wall at column 12 needs column 13 open,
        // one at column 16 needs column 15 open, and one at column 14 passes.
        if (y > std::min(py, my) && y < std::max(py, my)) {
            const int midpoint = mx + ((px - mx) * std::abs(y - my)) / std::abs(py - my);
            if (x < midpoint && !lets_light_through(y, x + 1)) return;
            if (x > midpoint && !lets_light_through(y, x - 1)) return;
        }
        // The same test with rows and columns exchanged; a wall between the two on both axes must
        // pass both.
        if (x > std::min(px, mx) && x < std::max(px, mx)) {
            const int midpoint = my + ((py - my) * std::abs(x - mx)) / std::abs(px - mx);
            if (y < midpoint && !lets_light_through(y + 1, x)) return;
            if (y > midpoint && !lets_light_through(y - 1, x)) return;
        }
    }
    if (append_grid(temp_rows, temp_cols, temp_count, y, x)) grid.cell_info |= grid_lit_by_monster;
}

void recompute_monster_light_area() {
    // The first half of every 100000 game turns counts as day.
    const bool day = game_turn % 100000 < 50000;

    // Unlike begin_set_rebuild, this leaves the old list in place and only swaps the light bit for
    // the mark, because the temporary list is about to receive the new grids.
    for (int i = 0; i < monster_light_count; ++i) {
        grid_cell& grid = cave_rows[monster_light_rows[i]][monster_light_cols[i]];
        grid.cell_info = static_cast<uint16_t>((grid.cell_info & ~grid_lit_by_monster) | grid_marked);
    }
    temp_count = 0;

    // Entry 0 is skipped. With no monster list the loop does not run, and the steps after it put
    // out the old light.
    const int last = monster_list ? std::min<int>(monster_high_water, monster_list_capacity) : 0;
    for (int i = 1; i < last; ++i) {
        const monster_record& monster = monster_list[i];
        if (monster.race <= 0 || monster.race >= race_info_count || !race_info_array) continue;
        // The limit equals the view radius of 20 plus the longest light reach of 3.
        if (monster.distance > 23) continue;
        const uint32_t flags = race_info_array[monster.race].flags7;
        // The pairs add up: either flag of the first pair gives 1, either of the second gives 2,
        // and one from each gives 3. Two flags of the same pair do not add.
        const int r = ((flags & (has_lite_1 | self_lite_1)) ? 1 : 0) + ((flags & (has_lite_2 | self_lite_2)) ? 2 : 0);
        if (r == 0) continue;
        // One self-light flag is enough to skip both tests below, even for a race that carries a
        // light as well.
        if (!(flags & (self_lite_1 | self_lite_2))) {
            // A carried light is out while its bearer sleeps, and useless in daylight.
            if (monster.sleep != 0) continue;
            if (current_depth == 0 && day) continue;
        }
        const int my = monster.row, mx = monster.column;
        if (!grid_in_level(my, mx)) continue;
        light_source_row = static_cast<int16_t>(my);
        light_source_col = static_cast<int16_t>(mx);
        light_source_unseen = !(cave_rows[my][mx].cell_info & grid_in_view);

        light_grid_by_monster(my, mx);
        for (int n = 0; n < 8; ++n) light_grid_by_monster(my + neighbour_dy[n], mx + neighbour_dx[n]);
        if (r >= 2) {
            for (int n = 0; n < 4; ++n) {
                const int dy = neighbour_dy[n], dx = neighbour_dx[n];
                if (!lets_light_through(my + dy, mx + dx)) continue;
                light_beyond(my + 2 * dy, mx + 2 * dx, dy, light_grid_by_monster);
                // The third row out also needs the second grid along the axis open, so a wall
                // there is lit itself but stops the light.
                if (r == 3 && lets_light_through(my + 2 * dy, mx + 2 * dx))
                    light_beyond(my + 3 * dy, mx + 3 * dx, dy, light_grid_by_monster);
            }
        }
        if (r == 3) {
            for (int n = 4; n < 8; ++n) {
                const int dy = neighbour_dy[n], dx = neighbour_dx[n];
                if (lets_light_through(my + dy, mx + dx)) light_grid_by_monster(my + 2 * dy, mx + 2 * dx);
            }
        }
    }

    // The new grids lie at the front of the temporary list; the old ones,
    // still marked, go behind them. Grids that went dark in view are drawn.
    const int lit_now = temp_count;
    for (int i = 0; i < monster_light_count; ++i) {
        const int y = monster_light_rows[i], x = monster_light_cols[i];
        grid_cell& grid = cave_rows[y][x];
        if ((grid.cell_info & grid_in_view) && !(grid.cell_info & grid_lit_by_monster)) {
            remember_seen_grid(y, x);
            redraw_grid(y, x);
        }
        // A grid that does not fit loses its mark at once, since the closing loop clears only
        // listed grids. If it is still lit, the next loop takes it for new and draws it again.
        if (!append_grid(temp_rows, temp_cols, temp_count, y, x))
            grid.cell_info &= static_cast<uint16_t>(~grid_marked);
    }
    // The old list can be emptied only now, after its last reading; the new grids are then copied
    // into it.
    monster_light_count = 0;
    for (int i = 0; i < lit_now; ++i) {
        const int y = temp_rows[i], x = temp_cols[i];
        const uint16_t info = cave_rows[y][x].cell_info;
        // A mark here means that the grid was lit before and stays lit, so its picture has not
        // changed.
        if ((info & grid_in_view) && !(info & grid_marked)) {
            remember_seen_grid(y, x);
            redraw_grid(y, x);
        }
        append_grid(monster_light_rows, monster_light_cols, monster_light_count, y, x);
    }
    // The old grids' marks go last, because the loop above still had to read them.
    for (int i = lit_now; i < temp_count; ++i)
        cave_rows[temp_rows[i]][temp_cols[i]].cell_info &= static_cast<uint16_t>(~grid_marked);
    temp_count = 0;
}

void clear_monster_lit_marks() {
    forget_set(monster_light_rows, monster_light_cols, &monster_light_count, grid_lit_by_monster, false);
}

void light_around_glowing_terrain() {
    // Staying off the outer edge keeps all nine grids around each position inside the level
    // without further checks.
    for (int y = 1; y < level_height - 1; ++y) {
        for (int x = 1; x < level_width - 1; ++x) {
            if (cave_rows[y][x].cell_feature != feature_glowing_terrain) continue;
            // All nine grids glow before the first is tested below, so the test does not meet a
            // half-finished patch.
            for (int n = 0; n < 9; ++n) cave_rows[y + neighbour_dy[n]][x + neighbour_dx[n]].cell_info |= grid_glowing;
            for (int n = 0; n < 9; ++n) {
                const int ny = y + neighbour_dy[n], nx = x + neighbour_dx[n];
                if (!player_notices_grid(ny, nx)) continue;
                mark_pile_seen(ny, nx);
                cave_rows[ny][nx].cell_info |= grid_memorised;
            }
        }
    }
}
