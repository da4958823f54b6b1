/*
 * Builds four kinds of simple room: a plain rectangle, overlapping rectangles, a cross, and a
 * large room with a second one inside. Each builder first asks for a free footprint, outer walls
 * included, and returns false with nothing drawn when there is none. It then rolls the lighting
 * once, marks the room area, draws walls, lays floor, and adds inner walls, doors and contents
 * last. A later write replaces an earlier feature, so the order of these steps shapes the result.
 */
#include "world/generation/basic_rooms.h"

#include "foundation/random.h"
#include "objects/object_placement.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/generation/rooms.h"
#include "world/generation/tunnels.h"
#include "world/level_state.h"

namespace {

// Shallow rooms are mostly lit.
bool room_is_lit() { return current_depth <= static_cast<int>(random_below(25)) + 1; }

// Replaces the terrain only; the grid's info bits stay. There is no bounds check, so callers must
// keep to the footprint they were given.
void set_feature(int row, int column, uint8_t feature) { cave_rows[row][column].cell_feature = feature; }

void put_object_at(int row, int column) { put_random_object_at(row, column, false, false); }

// A rectangle of floor with its outer wall, all of it room.
void open_walled_room(int top, int left, int bottom, int right, bool lit) {
    // The four bounds passed in are those of the floor. Marking and wall lie one grid further out,
    // which is why the caller reserves h + 2 by w + 2.
    mark_room_area(top - 1, left - 1, bottom + 1, right + 1, lit);
    draw_rect_outline(top - 1, left - 1, bottom + 1, right + 1, feature_outer_wall);
    fill_rect(top, left, bottom, right, feature_floor);
}

// The rolls are chained, each made only when those before it failed. No decoration is picked with
// chance 19/20 * 39/40 * 39/40 * 49/50 * 49/50, so about 87 rooms in 100 stay bare.
void decorate_plain_room(int cy, int cx, int top, int left, int bottom, int right) {
    if (random_below(20) == 0) {
        // Pillars.
        for (int y = top; y <= bottom; y += 2)
            for (int x = left; x <= right; x += 2) set_feature(y, x, feature_inner_wall);
    } else if (random_below(40) == 0) {
        // Needs at least six rows and six columns, so that the inset pillars stand at least two
        // grids apart; a smaller room stays bare.
        if (top + 4 < bottom && left + 4 < right) {
            set_feature(top + 1, left + 1, feature_inner_wall);
            set_feature(top + 1, right - 1, feature_inner_wall);
            set_feature(bottom - 1, left + 1, feature_inner_wall);
            set_feature(bottom - 1, right - 1, feature_inner_wall);
        }
    } else if (random_below(40) == 0) {
        set_feature(top, left, feature_inner_wall);
        set_feature(top, right, feature_inner_wall);
        set_feature(bottom, left, feature_inner_wall);
        set_feature(bottom, right, feature_inner_wall);
    } else if (random_below(50) == 0) {
        // Ragged edges.
        for (int x = left + 2; x <= right - 2; x += 2) {
            // Starting two grids in keeps the corners and the grids beside them open; a side of
            // three or four grids gets no teeth.
            set_feature(top, x, feature_inner_wall);
            set_feature(bottom, x, feature_inner_wall);
        }
        for (int y = top + 2; y <= bottom - 2; y += 2) {
            set_feature(y, left, feature_inner_wall);
            set_feature(y, right, feature_inner_wall);
        }
    } else if (random_below(50) == 0) {
        // Divided in two, with a door in the middle.
        if (random_below(2) == 0) {
            for (int x = left; x <= right; ++x) set_feature(cy, x, feature_inner_wall);
            // The outer wall where the divider meets it becomes solid, so that no tunnel breaks in
            // at the end of the divider.
            set_feature(cy, left - 1, feature_solid_wall);
            set_feature(cy, right + 1, feature_solid_wall);
        } else {
            for (int y = top; y <= bottom; ++y) set_feature(y, cx, feature_inner_wall);
            set_feature(top - 1, cx, feature_solid_wall);
            set_feature(bottom + 1, cx, feature_solid_wall);
        }
        // The centre lies on the divider whichever way it runs. The door must follow the wall,
        // which would otherwise overwrite it.
        place_random_door(cy, cx);
    }
}

}  // namespace

bool build_plain_room() {
    // Floor height comes out as 3..8 and width as 3..23, with middling sizes the likeliest.
    const int h = static_cast<int>(random_below(4) + random_below(3)) + 3;
    const int w = static_cast<int>(random_below(11) + random_below(11)) + 3;
    int cy, cx;
    if (!find_room_space(&cy, &cx, h + 2, w + 2)) return false;
    // Depth 1 and above is always lit and anything below 25 never; at depth 10 the roll must be 9
    // or more, 16 chances in 25.
    const bool lit = room_is_lit();
    // An even size has its extra grid above or left of the centre: h = 4 gives rows cy - 2 to cy +
    // 1.
    const int top = cy - h / 2, left = cx - w / 2, bottom = cy + (h - 1) / 2, right = cx + (w - 1) / 2;
    open_walled_room(top, left, bottom, right, lit);
    decorate_plain_room(cy, cx, top, left, bottom, right);
    return true;
}

bool build_overlapping_rooms() {
    int cy, cx;
    if (!find_room_space(&cy, &cx, 11, 25)) return false;
    const bool lit = room_is_lit();
    struct rect {
        int top, left, bottom, right;
    } parts[4];
    // Two to four rectangles, the most that parts can hold.
    const int count = 2 + static_cast<int>(random_below(3));
    for (int i = 0; i < count; ++i) {
        rect& r = parts[i];
        // Every rectangle contains (cy, cx), so they always overlap there. The furthest walls, at
        // cy - 5 and cx - 12, just stay inside the 11 by 25 footprint.
        r.top = cy - static_cast<int>(random_below(5));
        r.bottom = cy + static_cast<int>(random_below(4));
        r.left = cx - static_cast<int>(random_below(12));
        r.right = cx + static_cast<int>(random_below(11));
        mark_room_area(r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, lit);
        draw_rect_outline(r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, feature_outer_wall);
    }
    // Floor only once every outline is drawn, so that the shapes merge.
    for (int i = 0; i < count; ++i) fill_rect(parts[i].top, parts[i].left, parts[i].bottom, parts[i].right, feature_floor);
    return true;
}

bool build_cross_room() {
    int cy, cx;
    if (!find_room_space(&cy, &cx, 11, 25)) return false;
    const bool lit = room_is_lit();
    const int a = static_cast<int>(random_below(2)), b = static_cast<int>(random_below(9));
    // With a = 1 and b = 8 the walls reach cy - 5 and cx - 12, the edge of the footprint.
    const int t1 = cy - 3 - a, b1 = cy + 3 + a, l1 = cx - 1, r1 = cx + 1; // the tall arm
    const int t2 = cy - 1, b2 = cy + 1, l2 = cx - 3 - b, r2 = cx + 3 + b; // the wide arm
    mark_room_area(t1 - 1, l1 - 1, b1 + 1, r1 + 1, lit);
    mark_room_area(t2 - 1, l2 - 1, b2 + 1, r2 + 1, lit);
    draw_rect_outline(t1 - 1, l1 - 1, b1 + 1, r1 + 1, feature_outer_wall);
    draw_rect_outline(t2 - 1, l2 - 1, b2 + 1, r2 + 1, feature_outer_wall);
    // Both floors follow both outlines; otherwise the second outline would leave walls across the
    // first arm.
    fill_rect(t1, l1, b1, r1, feature_floor);
    fill_rect(t2, l2, b2, r2, feature_floor);
    switch (random_below(4)) {
    case 2:
        // Both arms are three grids wide, so this block fills the whole crossing. The arms then
        // touch only diagonally, as (cy - 2, cx - 1) and (cy - 1, cx - 2) do.
        fill_rect(cy - 1, cx - 1, cy + 1, cx + 1, feature_inner_wall);
        break;
    case 3:
        // The ring encloses the single grid (cy, cx), where the object goes.
        draw_rect_outline(cy - 1, cx - 1, cy + 1, cx + 1, feature_inner_wall);
        place_door_in_side(cy - 1, cx - 1, cy + 1, cx + 1, true);
        put_object_at(cy, cx);
        vault_monsters(cy, cx, 3 + static_cast<int>(random_below(2)));
        vault_traps(cy, cx, 4, 4, 2 + static_cast<int>(random_below(3)));
        break;
    default: break;
    }
    return true;
}

bool build_inner_room() {
    int cy, cx;
    if (!find_room_space(&cy, &cx, 11, 25)) return false;
    const bool lit = room_is_lit();
    mark_room_area(cy - 5, cx - 12, cy + 5, cx + 12, lit);
    draw_rect_outline(cy - 5, cx - 12, cy + 5, cx + 12, feature_outer_wall);
    fill_rect(cy - 4, cx - 11, cy + 4, cx + 11, feature_floor);
    // Leaves a corridor one grid wide all round, and an inner room of 5 by 19 grids that the cases
    // below fill.
    draw_rect_outline(cy - 3, cx - 10, cy + 3, cx + 10, feature_inner_wall);
    const auto door_in_feature_inner_wall = [&] { place_door_in_side(cy - 3, cx - 10, cy + 3, cx + 10, true); };

    switch (random_below(5)) {
    case 0:
        door_in_feature_inner_wall();
        vault_monsters(cy, cx, 1);
        break;
    case 1:
        door_in_feature_inner_wall();
        draw_rect_outline(cy - 1, cx - 1, cy + 1, cx + 1, feature_inner_wall);
        place_door_in_side(cy - 1, cx - 1, cy + 1, cx + 1, false);
        vault_monsters(cy, cx, 2 + static_cast<int>(random_below(3)));
        if (random_below(100) < 80) put_object_at(cy, cx);
        else place_random_stair_at(cy, cx);
        vault_traps(cy, cx, 4, 10, 3 + static_cast<int>(random_below(4)));
        break;
    case 2:
        door_in_feature_inner_wall();
        fill_rect(cy - 1, cx - 1, cy + 1, cx + 1, feature_inner_wall);
        if (random_below(2) == 0) {
            const int t = 1 + static_cast<int>(random_below(2));
            // The side pillars are three grids wide: t = 1 puts the left one on columns cx - 7 to
            // cx - 5, t = 2 one further out. Rows cy - 2 and cy + 2 stay open to walk round them.
            fill_rect(cy - 1, cx - t - 6, cy + 1, cx - t - 4, feature_inner_wall);
            fill_rect(cy - 1, cx + t + 4, cy + 1, cx + t + 6, feature_inner_wall);
        }
        if (random_below(3) == 0) {
            // A small vault either side of the middle pillar.
            draw_rect_outline(cy - 1, cx - 5, cy + 1, cx + 5, feature_inner_wall);
            // Each vault is three grids on row cy, here cx - 4 to cx - 2. The door goes above or
            // below the middle one, the roll of 0 or 1 giving row cy - 1 or cy + 1.
            place_secret_door_at(cy - 1 + 2 * static_cast<int>(random_below(2)), cx - 3);
            place_secret_door_at(cy - 1 + 2 * static_cast<int>(random_below(2)), cx + 3);
            vault_monsters(cy, cx - 2, 1 + static_cast<int>(random_below(2)));
            vault_monsters(cy, cx + 2, 1 + static_cast<int>(random_below(2)));
            if (random_below(3) == 0) put_object_at(cy, cx - 2);
            if (random_below(3) == 0) put_object_at(cy, cx + 2);
        }
        break;
    case 3:
        door_in_feature_inner_wall();
        // A checkerboard: grids with an odd coordinate sum become wall, so the open ones join only
        // diagonally.
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 9; x <= cx + 9; ++x)
                if ((x + y) & 1) set_feature(y, x, feature_inner_wall);
        vault_monsters(cy, cx - 5, 1 + static_cast<int>(random_below(3)));
        vault_monsters(cy, cx + 5, 1 + static_cast<int>(random_below(3)));
        vault_traps(cy, cx - 3, 2, 8, 1 + static_cast<int>(random_below(3)));
        vault_traps(cy, cx + 3, 2, 8, 1 + static_cast<int>(random_below(3)));
        vault_objects(cy, cx, 3);
        break;
    default:
        // Four cells divided by a plus, each with a secret door.
        draw_plus(cy - 2, cx - 9, cy + 2, cx + 9, feature_inner_wall);
        if (random_below(100) < 50) {
            // One offset serves all four doors, mirrored about the centre to give each cell its
            // own: p = 4 puts them at columns cx - 4 and cx + 4 of both long walls. This case
            // skips the shared door for that reason.
            const int p = 1 + static_cast<int>(random_below(10));
            place_secret_door_at(cy - 3, cx - p);
            place_secret_door_at(cy - 3, cx + p);
            place_secret_door_at(cy + 3, cx - p);
            place_secret_door_at(cy + 3, cx + p);
        } else {
            const int q = 1 + static_cast<int>(random_below(3));
            place_secret_door_at(cy + q, cx - 10);
            place_secret_door_at(cy - q, cx - 10);
            place_secret_door_at(cy + q, cx + 10);
            place_secret_door_at(cy - q, cx + 10);
        }
        vault_objects(cy, cx, 3 + static_cast<int>(random_below(2)));
        // One call for each cell, on the rows either side of the plus's middle bar.
        vault_monsters(cy + 1, cx - 4, 1 + static_cast<int>(random_below(4)));
        vault_monsters(cy + 1, cx + 4, 1 + static_cast<int>(random_below(4)));
        vault_monsters(cy - 1, cx - 4, 1 + static_cast<int>(random_below(4)));
        vault_monsters(cy - 1, cx + 4, 1 + static_cast<int>(random_below(4)));
        break;
    }
    return true;
}
