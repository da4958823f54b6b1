/*
 * Joins two points of a level by a random walk or by midpoint subdivision, and sets single doors.
 * Both diggers queue rock grids, piercings and door grids in the shared generation state. Rock
 * stays as it is meanwhile, but the walls around a breach are hardened at once, so later tunnels
 * meet what earlier ones did. Subdivision ends in lines that go grid by grid through tunnel_step
 * and bend around solid walls by recursion. Mind the argument order: the walk, the steps and the
 * doors take the row first, the line and subdivision functions the column first.
 */
#include "world/generation/tunnels.h"

#include <cstdlib>

#include "foundation/options.h"
#include "foundation/random.h"
#include "world/cave_grid.h"
#include "world/generation/dungeon_builder.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr uint8_t feature_castle_wall = 62;
constexpr int tunnel_step_limit = 2000;
constexpr int reroute_depth_limit = 50;
// Each reroute draws two lines that may meet solid walls again, so its work
// can double at every depth: one piece of tunnel gets this many steps.
constexpr int reroute_step_budget = 500;
int reroute_steps_left = 0;
constexpr int jitter_tries = 50;

uint8_t& feature_at(int row, int column) { return cave_rows[row][column].cell_feature; }

int sign(int v) { return (v > 0) - (v < 0); }

// Towards the end along one axis only.
void aim_at(int row, int column, int end_row, int end_column, int* dy, int* dx) {
    *dy = sign(end_row - row);
    *dx = sign(end_column - column);
    // Tunnels move along one axis at a time, so a diagonal aim loses one part by an even draw.
    // From row 10, column 10 towards row 4, column 30 the aim is (-1, 1), which becomes either up
    // (-1, 0) or right (0, 1).
    if (*dy != 0 && *dx != 0) {
        if (random_below(100) >= 50) *dx = 0;
        else *dy = 0;
    }
}

// Aims again, now and then in a random direction.
void aim_again(int row, int column, int end_row, int end_column, int* dy, int* dx) {
    aim_at(row, column, end_row, end_column, dy, dx);
    if (static_cast<int>(random_below(100)) < tunnel_parameters.tunnel_random_chance) {
        const int d = static_cast<int>(random_below(4));
        *dy = neighbour_dy[d];
        *dx = neighbour_dx[d];
    }
}

// Outer walls around a grid a tunnel broke through become solid, so that no
// second tunnel enters the room beside it.
void harden_outer_walls_around(int row, int column) {
    // Both callers have already found the centre inside the border, so the square needs no bounds
    // check. The centre is hardened too if it is still an outer wall.
    for (int y = row - 1; y <= row + 1; ++y)
        for (int x = column - 1; x <= column + 1; ++x)
            if (feature_at(y, x) == feature_outer_wall) feature_at(y, x) = feature_solid_wall;
}

// A random offset of -1..1 on each axis that keeps the point inside the
// inner area, else no offset.
void draw_offset(int row, int column, int* oy, int* ox) {
    *oy = static_cast<int>(random_below(3)) - 1;
    *ox = static_cast<int>(random_below(3)) - 1;
    if (!grid_inside_border(row + *oy, column + *ox)) *oy = *ox = 0;
}

// Searches beside a solid wall for a grid that is not one; when there is
// none the wall becomes an outer wall. True when one was found (its offset
// in *oy, *ox).
bool find_offset_off_solid_wall(int row, int column, int* oy, int* ox) {
    *oy = *ox = 0;
    // The first pass tests the wall itself, with offset 0, so a solid wall always goes on to draw
    // one. A draw of (0, 0) merely uses up a try.
    for (int t = 0; t < jitter_tries; ++t) {
        if (feature_at(row + *oy, column + *ox) != feature_solid_wall) return true;
        draw_offset(row, column, oy, ox);
    }
    // As an outer wall the grid can be pierced by the next line that crosses it, so a point
    // enclosed in solid wall does not block the tunnel for good.
    feature_at(row, column) = feature_outer_wall;
    *oy = *ox = 0;
    return false;
}

void draw_straight_line(int x1, int y1, int x2, int y2, int depth, bool* ok) {
    const int d = grid_distance(y1, x1, y2, x2);
    if (d == 0) return;
    for (int i = 0; i <= d; ++i) {
        // The counter is shared by the whole recursion. Once it is negative, each pending line
        // gives up at its next grid, which unwinds all the levels quickly.
        if (--reroute_steps_left < 0) {
            *ok = false;
            return;
        }
        // Interpolates from the start each time, so rounding does not add up: from column 10 to 14
        // with d = 4, step 1 gives 11 and step 3 gives 13.
        int y = y1 + i * (y2 - y1) / d;
        int x = x1 + i * (x2 - x1) / d;
        // On false, y and x hold the point beside the wall. Two shorter lines then tie that point
        // to the steps before and after this one, while the main line keeps its course because
        // only these local copies moved.
        if (tunnel_step(&y, &x, true)) continue;
        if (depth > reroute_depth_limit) {
            *ok = false;
            return;
        }
        draw_straight_line(x, y, x1 + (i - 1) * (x2 - x1) / d, y1 + (i - 1) * (y2 - y1) / d, depth + 1, ok);
        draw_straight_line(x, y, x1 + (i + 1) * (x2 - x1) / d, y1 + (i + 1) * (y2 - y1) / d, depth + 1, ok);
    }
}

}  // namespace

// True tells the caller to go on to its next grid, even where nothing was done: outside the
// border, on floor, or at a wall it may not pierce. False means the caller must connect the point,
// possibly moved, to its neighbours itself.
bool tunnel_step(int* row, int* column, bool may_pierce) {
    if (!grid_inside_border(*row, *column)) return true;
    generation_state& g = *generation_state_ptr;
    switch (feature_at(*row, *column)) {
    case feature_granite:
        append_generation_point(g.tunnel_grids, g.tunnel_count, *row, *column);
        return true;
    case feature_outer_wall:
        if (may_pierce) {
            append_generation_point(g.piercings, g.piercing_count, *row, *column);
            harden_outer_walls_around(*row, *column);
            // The breach is open floor straight away here, whereas dig_tunnel only queues it and
            // leaves it hardened until the builder gets to it.
            feature_at(*row, *column) = feature_floor;
        }
        return true;
    case feature_solid_wall: {
        if (!may_pierce) return true;
        int oy, ox;
        find_offset_off_solid_wall(*row, *column, &oy, &ox);
        *row += oy;
        *column += ox;
        return false;
    }
    default:
        return true;
    }
}

void dig_tunnel(int start_row, int start_column, int end_row, int end_column) {
    generation_state& g = *generation_state_ptr;
    int row = start_row, column = start_column;
    int dy, dx;
    aim_at(row, column, end_row, end_column, &dy, &dx);
    // Set while the walk crosses open grids and cleared when it digs rock, so a run of corridor
    // grids gets one door candidate, at its first grid.
    bool door_flag = false;
    for (int steps = 0; (row != end_row || column != end_column) && steps < tunnel_step_limit; ++steps) {
        if (static_cast<int>(random_below(100)) < tunnel_parameters.tunnel_change_chance)
            aim_again(row, column, end_row, end_column, &dy, &dx);
        while (!grid_inside_border(row + dy, column + dx)) aim_again(row, column, end_row, end_column, &dy, &dx);

        const int ny = row + dy, nx = column + dx;
        const grid_cell& next = cave_rows[ny][nx];
        const uint8_t f = next.cell_feature;
        // The walk stays put but the step still counts. Only a later change of direction frees it,
        // and the step limit ends a walk that never gets free.
        if (f == feature_permanent || f == feature_castle_wall || f == feature_solid_wall) continue;
        if (f == feature_outer_wall) {
            // An outer wall is pierced only if the grid straight behind it is no wall of these
            // kinds. This keeps the walk from entering at a corner or running along inside the
            // wall.
            const uint8_t beyond = feature_at(ny + dy, nx + dx);
            if (beyond == feature_permanent || beyond == feature_castle_wall || beyond == feature_outer_wall ||
                beyond == feature_solid_wall)
                continue;
            append_generation_point(g.piercings, g.piercing_count, ny, nx);
            row = ny;
            column = nx;
            harden_outer_walls_around(row, column);
            continue;
        }
        // Room grids are crossed without being recorded, so the tunnel leaves the room's interior
        // unchanged.
        if (next.cell_info & grid_in_room) {
            row = ny;
            column = nx;
            continue;
        }
        // The walls that must stand were turned away above, so whatever else is numbered from
        // granite up, veins included, is queued for digging.
        if (f >= feature_granite) {
            append_generation_point(g.tunnel_grids, g.tunnel_count, ny, nx);
            door_flag = false;
            row = ny;
            column = nx;
            continue;
        }
        // An existing corridor, door or open grid.
        if (!door_flag) {
            append_generation_point(g.doors, g.door_count, ny, nx);
            door_flag = true;
        }
        // Stopping needs a distance of more than 10 along one axis: from column 20 the walk may
        // end at column 31 of the same row, but not at column 30. A short tunnel therefore never
        // ends at the first corridor beside its start.
        if (static_cast<int>(random_below(100)) >= tunnel_parameters.tunnel_continue_chance &&
            (std::abs(ny - start_row) > 10 || std::abs(nx - start_column) > 10))
            return;
        row = ny;
        column = nx;
    }
}

void draw_tunnel_line(int x1, int y1, int x2, int y2, int style, int depth, bool* ok) {
    // Only a call at depth 0 refills the budget. Passing a greater depth would go on with whatever
    // the previous piece left over.
    if (depth == 0) reroute_steps_left = reroute_step_budget;
    if (style == 1) {
        draw_straight_line(x1, y1, x2, y2, depth, ok);
        return;
    }
    // Along the columns on the first row, then along the rows on the last
    // column, each leg in increasing order.
    const int xa = x1 < x2 ? x1 : x2, xb = x1 < x2 ? x2 : x1;
    // From column 5, row 3 to column 9, row 8 this covers columns 5 to 9 of row 3, then rows 3 to
    // 8 of column 9. Both legs step on the corner.
    for (int x = xa; x <= xb; ++x) {
        int y = y1, mx = x;
        if (tunnel_step(&y, &mx, true)) continue;
        draw_straight_line(mx, y, x - 1, y1, depth + 1, ok);
        draw_straight_line(mx, y, x + 1, y1, depth + 1, ok);
    }
    const int ya = y1 < y2 ? y1 : y2, yb = y1 < y2 ? y2 : y1;
    for (int y = ya; y <= yb; ++y) {
        int my = y, x = x2;
        if (tunnel_step(&my, &x, true)) continue;
        draw_straight_line(x, my, x2, y - 1, depth + 1, ok);
        draw_straight_line(x, my, x2, y + 1, depth + 1, ok);
    }
}

bool dig_fractal_tunnel(int x1, int y1, int x2, int y2, int style, int cutoff) {
    // Short enough to draw. The ok flag is dropped, so a line that ran out of rerouting still
    // counts as dug.
    if (grid_distance(y1, x1, y2, x2) <= cutoff) {
        bool ok = true;
        draw_tunnel_line(x1, y1, x2, y2, style, 0, &ok);
        return true;
    }
    // The midpoint, pushed across the line by up to half the other span.
    const int hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
    const int ax = std::abs(hx), ay = std::abs(hy);
    // For a level line from column 10 to 50 on row 20, ax is 20 and ay is 0: the column stays 30,
    // while the row moves by -10 to 10, to between 10 and 30. The bend shrinks with the pieces.
    int xm = x1 + hx + (2 * static_cast<int>(random_below(ay + 2)) - ay - 1) / 2;
    int ym = y1 + hy + (2 * static_cast<int>(random_below(ax + 2)) - ax - 1) / 2;
    if (!grid_inside_border(ym, xm)) {
        xm = (x1 + x2) / 2;
        ym = (y1 + y2) / 2;
    }
    // Both halves meet at this point, so it is moved off the solid wall before either is dug. If
    // no free neighbour turns up, the wall has become an outer one that the steps can pierce.
    if (feature_at(ym, xm) == feature_solid_wall) {
        int oy, ox;
        find_offset_off_solid_wall(ym, xm, &oy, &ox);
        ym += oy;
        xm += ox;
    }

    bool result;
    if (feature_at(ym, xm) == feature_floor) {
        if (!dig_fractal_tunnel(x1, y1, xm, ym, style, cutoff)) return false;
        // Floor inside a room is simply crossed. Floor elsewhere ends the tunnel with a door
        // candidate 95 times in 100, and the false passes up through the callers, which then skip
        // their remaining halves.
        if ((cave_rows[ym][xm].cell_info & grid_in_room) || static_cast<int>(random_below(100)) + 1 >= 96) {
            result = dig_fractal_tunnel(xm, ym, x2, y2, style, cutoff);
        } else {
            generation_state& g = *generation_state_ptr;
            append_generation_point(g.doors, g.door_count, ym, xm);
            result = false;
        }
    } else {
        if (!dig_fractal_tunnel(x1, y1, xm, ym, style, cutoff)) return false;
        result = dig_fractal_tunnel(xm, ym, x2, y2, style, cutoff);
    }
    tunnel_step(&ym, &xm, true);
    return result;
}

void place_closed_door_at(int row, int column) {
    uint8_t& f = feature_at(row, column);
    if (ironman_nightmare && random_below(666) == 0) {
        f = feature_floor_like_unrevealed;
    } else {
        // Of 400 values, 300 give a plain door, 99 one of seven locked doors and only 399 one of
        // eight jammed doors.
        const int r = static_cast<int>(random_below(400));
        if (r < 300) f = feature_closed_door;
        else if (r == 399) f = static_cast<uint8_t>(feature_jammed_door_first + random_below(8));
        else f = static_cast<uint8_t>(feature_locked_door_first + random_below(7));
    }
    remember_seen_grid(row, column);
    redraw_grid(row, column);
}

// Out of 1000: 300 open, 100 broken, 200 secret and 400 closed. The closed case returns early
// because place_closed_door_at makes its own nightmare roll and updates the map itself.
void place_random_door(int row, int column) {
    // -1: the barrier of nightmare mode.
    const int r = ironman_nightmare && random_below(666) == 0 ? -1 : static_cast<int>(random_below(1000));
    if (r >= 600) {
        place_closed_door_at(row, column);
        return;
    }
    feature_at(row, column) = r < 0     ? feature_floor_like_unrevealed
                              : r < 300 ? feature_open_door
                              : r < 400 ? feature_broken_door
                                        : feature_secret_door;
    remember_seen_grid(row, column);
    redraw_grid(row, column);
}
