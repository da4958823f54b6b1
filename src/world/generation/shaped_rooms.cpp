/*
 * Carves caves, lakes and shaped rooms into the cave grid. The height-map builders draw a new
 * granularity and roughness for each try and stop at the first fill that succeeds. The room
 * builders ask find_room_space for a centre first and change the grid only once they have one. The
 * round and blob rooms draw bare floor and granite, then leave it to flood_room_marks to find the
 * walls, so the flood must come after the drawing.
 */
#include "world/generation/shaped_rooms.h"

#include <cstdlib>
#include <initializer_list>

#include "foundation/message.h"
#include "foundation/random.h"
#include "objects/object_placement.h"
#include "world/cave_grid.h"
#include "world/generation/height_map.h"
#include "world/generation/rooms.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

constexpr uint8_t feature_permanent_inner = 62; // marked as a room's wall like granite

// The product of a roll of 1 to 8 and one of 1 to 4 runs from 1 to 32 and leans towards the low
// end; 5 and 3 give 15.
int draw_roughness() {
    const int a = static_cast<int>(random_below(8)) + 1;
    return a * (static_cast<int>(random_below(4)) + 1);
}

// The space of a room whose height map never filled: a plain walled room.
void plain_room_in_region(bool lit) {
    const region_bounds_record r = region_bounds;
    // Walls with floor between them need three rows and three columns: top 10 and bottom 12 leave
    // only row 11 as floor. A smaller region is left untouched.
    if (r.bottom - r.top < 2 || r.right - r.left < 2) return;
    mark_room_area(r.top, r.left, r.bottom, r.right, lit);
    draw_rect_outline(r.top, r.left, r.bottom, r.right, feature_outer_wall);
    fill_rect(r.top + 1, r.left + 1, r.bottom - 1, r.right - 1, feature_floor);
}

// Tests the 5 x 5 block around the grid, so that a 3 x 3 chamber put there has a walkway on all
// sides.
bool centre_is_open(int row, int column) {
    for (int y = row - 2; y <= row + 2; ++y)
        for (int x = column - 2; x <= column + 2; ++x)
            if (cave_rows[y][x].cell_feature != feature_floor) return false;
    return true;
}

// The blob's shape at offsets a, b (both >= 0): its distance-like value.
int blob_value(int a, int b, int A, int B, int C, int D) {
    // These two tests also catch a == 0 and b == 0, so the last formula never divides by zero
    // while C is at least 1. With a = 1, b = 4, A = 8, B = 4 the value is 4 + 8 / 4 = 6.
    if (b >= 2 * a) return b + a * A / B;
    if (a >= 2 * b) return a + b * A / B;
    return D * (a * a / (C * b) + b * b / (C * a)) + (a + b) * 128 / 181;
}

}  // namespace

void make_cave_level() {
    const int xh = (level_width - 1) / 2, yh = (level_height - 1) / 2;
    // A roll of 1 to 50 against the depth: at depth 10 the cave is lit 41 times in 50, deeper than
    // 50 never.
    const bool lit = static_cast<int>(random_below(50)) + 1 >= current_depth;
    for (int t = 0; t < height_map_tries; ++t) {
        const int granularity = 5 + static_cast<int>(random_below(4));
        const int roughness = draw_roughness();
        make_height_map(yh + 1, xh + 1, 2 * xh, 2 * yh, granularity, roughness, xh);
        if (fill_cave_region(yh + 1, xh + 1, 2 * xh, 2 * yh, xh, lit, false)) return;
    }
}

void make_lake_level(int kind) {
    if (kind < lake_lava || kind >= lake_kind_count) {
        show_message_fmt("不正な湖タイプ (%d)", kind);
        return;
    }
    const int xh = (level_width - 1) / 2, c = xh * 6 / 4, yh = (level_height - 1) / 2;
    for (int t = 0; t < height_map_tries; ++t) {
        const int granularity = 5 + static_cast<int>(random_below(3));
        const int roughness = draw_roughness();
        make_height_map(yh + 1, xh + 1, 2 * xh, 2 * yh, granularity, roughness, c);
        // The sum of two rolls favours middling values. With c = 147 it gives -5 to 139, so c1,
        // the halfway value and c stay in rising order.
        const int c1 = static_cast<int>(random_below(c / 2)) + static_cast<int>(random_below(c / 2)) - 5;
        if (fill_lake_region(yh + 1, xh + 1, 2 * xh, 2 * yh, c1, (c1 + c) / 2, c, kind)) return;
    }
}

bool build_fractal_cave_room() {
    const int a = static_cast<int>(random_below(15)), b = static_cast<int>(random_below(22));
    int cy, cx;
    if (!find_room_space(&cy, &cx, 2 * a + 9, 2 * b + 9)) return false;
    const bool lit = static_cast<int>(random_below(25)) + 1 >= current_depth;
    const int y_size = 2 * a + 8, x_size = 2 * b + 8;
    for (int t = 0; t < height_map_tries; ++t) {
        const int granularity = 1 << random_below(4);
        const int roughness = draw_roughness();
        // Four rolls plus 4 bunch the cutoff around its middle: a 20 by 40 cave gets 4 to 30. Both
        // sizes are at least 8, so no roll has an empty range.
        int cutoff = static_cast<int>(random_below(y_size / 4));
        cutoff += static_cast<int>(random_below(y_size / 4));
        cutoff += static_cast<int>(random_below(x_size / 4));
        cutoff += static_cast<int>(random_below(x_size / 4)) + 4;
        make_height_map(cy, cx, x_size, y_size, granularity, roughness, cutoff);
        if (fill_cave_region(cy, cx, x_size, y_size, cutoff, lit, true)) return true;
    }
    // The space is already claimed, so a plain room takes the cave's place and the build still
    // counts as done.
    plain_room_in_region(lit);
    return true;
}

bool build_lake_room() {
    const int xh = static_cast<int>(random_below(22)) + 3, yh = static_cast<int>(random_below(15)) + 3;
    int cy, cx;
    if (!find_room_space(&cy, &cx, 2 * yh + 1, 2 * xh + 1)) return false;
    static constexpr int kinds[4] = {lake_water, lake_lava, lake_rubble_field, lake_room_ground};
    const int kind = kinds[random_below(4)];
    bool filled = false;
    for (int t = 0; t < height_map_tries && !filled; ++t) {
        const int granularity = 1 << random_below(4);
        const int roughness = draw_roughness();
        make_height_map(cy, cx, 2 * xh, 2 * yh, granularity, roughness, 2 * xh);
        const int c1 = static_cast<int>(random_below(xh));
        filled = fill_lake_region(cy, cx, 2 * xh, 2 * yh, c1, (2 * xh + c1) / 2, 2 * xh, kind);
    }
    const int top = cy - yh + 1, left = cx - xh + 1, bottom = cy + yh - 1, right = cx + xh - 1;
    if (!filled) fill_rect(top, left, bottom, right, feature_floor);
    mark_room_area(top, left, bottom, right, false);
    // Drawn after the fill, so the rim is floor whatever the lake put there.
    draw_rect_outline(top, left, bottom, right, feature_floor);
    return true;
}

bool build_round_room() {
    const int r = static_cast<int>(random_below(9));
    int cy, cx;
    if (!find_room_space(&cy, &cx, 2 * r + 1, 2 * r + 1)) return false;
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const int d = grid_distance(cy, cx, y, x);
            if (d <= r - 1) cave_rows[y][x].cell_feature = feature_floor;
            else if (d <= r + 1) cave_rows[y][x].cell_feature = feature_granite;
        }
    }
    const bool lit = static_cast<int>(random_below(current_depth)) + 1 <= 15;
    flood_room_marks(cx, cy, lit, cx - r, cy - r, cx + r, cy + r);
    return true;
}

bool build_blob_room() {
    const int A = static_cast<int>(random_below(32)) - 15;
    const int B = static_cast<int>(random_below(16)) + 1;
    const int C = static_cast<int>(random_below(32)) + 1;
    const int D = static_cast<int>(random_below(32)) - 15;
    const bool lit = static_cast<int>(random_below(current_depth)) + 1 <= 5;
    const int r = static_cast<int>(random_below(9));
    int cy, cx;
    if (!find_room_space(&cy, &cx, 2 * r + 5, 2 * r + 5)) return false;
    // The ring lies one grid outside the blob, so floor that reaches its edge still meets granite
    // for the flood to turn into outer wall.
    draw_rect_outline(cy - r - 1, cx - r - 1, cy + r + 1, cx + r + 1, feature_granite);
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            grid_cell& grid = cave_rows[y][x];
            // The flood stops at marked grids, so a mark left here would cut it short.
            grid.cell_info &= static_cast<uint16_t>(~grid_in_room);
            const int v = blob_value(std::abs(x - cx), std::abs(y - cy), A, B, C, D);
            const bool open = v <= r || grid_distance(cy, cx, y, x) <= 2;
            grid.cell_feature = open ? feature_floor : feature_granite;
        }
    }
    flood_room_marks(cx, cy, lit, cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2);
    if (centre_is_open(cy, cx) && random_below(2) == 0) {
        // The chamber comes first because it resets its centre to floor; the object then goes
        // inside it.
        build_inner_chamber(cx, cy);
        put_random_object_at(cy, cx, false, false);
        vault_monsters(cy, cx, 2 + static_cast<int>(random_below(3)));
        vault_traps(cy, cx, 4, 4, 2 + static_cast<int>(random_below(3)));
    }
    return true;
}

bool build_big_patterned_room() {
    int cy, cx;
    if (!find_room_space(&cy, &cx, 11, 25)) return false;
    const bool lit = static_cast<int>(random_below(25)) + 1 >= current_depth;
    mark_room_area(cy - 5, cx - 12, cy + 5, cx + 12, lit);
    draw_rect_outline(cy - 5, cx - 12, cy + 5, cx + 12, feature_outer_wall);
    fill_rect(cy - 4, cx - 11, cy + 4, cx + 11, feature_floor);
    switch (random_below(5)) {
    case 0:
        for (int y : {cy - 3, cy - 1, cy + 1, cy + 3}) draw_rect_outline(y, cx - 10, y, cx + 10, feature_inner_wall);
        break;
    case 1: {
        // s is -3 or 3, which mirrors the pattern. Both half walls reach the middle row, and each
        // leaves the other half of its column open.
        const int s = 6 * static_cast<int>(random_below(2)) - 3;
        draw_rect_outline(cy - 4, cx + s, cy, cx + s, feature_inner_wall);
        draw_rect_outline(cy, cx - s, cy + 4, cx - s, feature_inner_wall);
        break;
    }
    case 2: draw_rect_outline(cy, cx - 4, cy, cx + 4, feature_inner_wall); break;
    case 3: draw_plus(cy - 2, cx - 9, cy + 2, cx + 9, feature_inner_wall); break;
    default:
        draw_plus(cy - 4, cx - 11, cy + 4, cx + 11, feature_inner_wall);
        // Drawn over the wall cross to reopen its middle; without it the four quarters would be
        // cut off from one another.
        draw_plus(cy - 1, cx - 6, cy + 1, cx + 6, feature_floor);
        break;
    }
    return true;
}

// Recurses through floor in all eight directions. Setting the mark before visiting the neighbours
// is what ends the recursion. The bounds are tested for neighbours only, so the caller must start
// inside them.
void flood_room_marks(int column, int row, bool lit, int left, int top, int right, int bottom) {
    if (!grid_inside_border(row, column)) return;
    grid_cell& grid = cave_rows[row][column];
    if (grid.cell_info & grid_in_room) return;
    grid.cell_info |= grid_in_room;
    if (grid.cell_feature == feature_floor) {
        if (lit) grid.cell_info |= grid_glowing;
        for (int y = row - 1; y <= row + 1; ++y) {
            for (int x = column - 1; x <= column + 1; ++x) {
                if (y < top || y > bottom || x < left || x > right) continue;
                flood_room_marks(x, y, lit, left, top, right, bottom);
            }
        }
        return;
    }
    if (grid.cell_feature == feature_granite) {
        grid.cell_feature = feature_outer_wall;
    } else if (grid.cell_feature != feature_permanent_inner) {
        // Other features keep the room mark but are neither lit nor crossed.
        return;
    }
    if (lit) grid.cell_info |= grid_glowing;
}

void build_inner_chamber(int column, int row) {
    draw_rect_outline(row - 1, column - 1, row + 1, column + 1, feature_inner_wall);
    place_door_in_side(row - 1, column - 1, row + 1, column + 1, true);
    cave_rows[row][column].cell_feature = feature_floor;
}
