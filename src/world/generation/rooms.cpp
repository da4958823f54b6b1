#include "world/generation/rooms.h"

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_placement.h"
#include "objects/object_placement.h"
#include "world/cave_grid.h"
#include "world/generation/basic_rooms.h"
#include "world/generation/dungeon_builder.h"
#include "world/generation/nests_and_pits.h"
#include "world/generation/shaped_rooms.h"
#include "world/generation/tunnels.h"
#include "world/generation/underground_arcade.h"
#include "world/generation/vaults.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

// Weights by depth band, minimum depth and cost, by kind.
const room_kind room_kind_table[room_kind_count] = {
    {{999, 900, 800, 700, 600}, 0, 1}, // plain room
    {{1, 10, 20, 30, 40}, 1, 1},       // overlapping rooms
    {{1, 10, 20, 30, 40}, 3, 1},       // cross room
    {{1, 10, 20, 30, 40}, 3, 1},       // inner room
    {{0, 1, 15, 20, 20}, 10, 3},       // nest
    {{0, 1, 15, 20, 20}, 10, 3},       // pit
    {{0, 1, 1, 1, 2}, 10, 3},          // small vault
    {{0, 0, 1, 1, 1}, 20, 4},          // large vault
    {{0, 100, 200, 300, 400}, 5, 1},   // fractal cave room
    {{0, 4, 8, 12, 16}, 3, 1},         // round room
    {{1, 6, 12, 18, 24}, 10, 1},       // blob room
    {{0, 15, 30, 60, 120}, 5, 1},      // lake room
    {{1, 10, 20, 30, 40}, 3, 1},       // big patterned room
    {{1, 1, 1, 1, 1}, 1, 3},           // underground arcade
};

const int room_build_order[room_kind_count] = {
    room_large_vault, room_underground_arcade, room_small_vault, room_pit, room_nest,
    room_inner, room_big_patterned, room_round, room_blob, room_overlapping,
    room_cross, room_fractal_cave, room_lake, room_plain,
};

namespace {

constexpr int stocking_draw_budget = 5000;
constexpr int object_grid_tries = 11;
constexpr int trap_grid_tries = 6;
constexpr int monster_grid_tries = 9;

// The depth band of the room weights: depth / 10, one more now and then.
int draw_depth_band() {
    return current_depth / 10 + (current_depth % 10 > static_cast<int>(random_below(10)) ? 1 : 0);
}

void remember_and_redraw(int row, int column) {
    remember_seen_grid(row, column);
    redraw_grid(row, column);
}

void set_shown_feature(int row, int column, uint8_t feature) {
    cave_rows[row][column].cell_feature = feature;
    remember_and_redraw(row, column);
}

// Whether a grid on the ring around a new room is floor; off the inner
// area it never is.
bool rim_is_floor(int row, int column) {
    return grid_inside_border(row, column) && cave_rows[row][column].cell_feature == feature_floor;
}

}  // namespace

void plan_room_kinds(int planned[room_kind_count]) {
    const generation_state& g = *generation_state_ptr;
    const int area = level_height * level_width * 100 / 13068;
    int budget = area * 40 / 100;

    int band = draw_depth_band();
    band = band >= 10 ? 10 : draw_depth_band();
    // Below the table's deepest band the rooms are those of that band.
    if (band >= room_depth_band_count) band = room_depth_band_count - 1;

    int weight[room_kind_count];
    int total = 0;
    for (int k = 0; k < room_kind_count; ++k) {
        weight[k] = current_depth < room_kind_table[k].min_depth ? 0 : room_kind_table[k].weight[band];
        if (ironman_rooms) weight[k] = k == room_large_vault ? 1 : 0;
        if (k == room_fractal_cave && (g.cave || g.empty)) weight[k] = 0;
        total += weight[k];
    }

    for (int k = 0; k < room_kind_count; ++k) planned[k] = 0;
    while (budget > 0) {
        int draw = static_cast<int>(random_below(total));
        int kind = room_plain;
        for (int k = 0; k < room_kind_count; ++k) {
            if (draw < weight[k]) {
                kind = k;
                break;
            }
            draw -= weight[k];
        }
        ++planned[kind];
        budget -= room_kind_table[kind].cost;
    }
}

void place_rooms() {
    int planned[room_kind_count];
    plan_room_kinds(planned);
    int built = 0, monster_rooms = 0;
    for (bool any = true; any;) {
        any = false;
        for (int kind : room_build_order) {
            if (planned[kind] <= 0) continue;
            --planned[kind];
            if (!build_room(kind)) {
                planned[kind] = 0;
                continue;
            }
            any = true;
            ++built;
            if ((kind == room_nest || kind == room_pit) && ++monster_rooms >= 2) planned[room_nest] = planned[room_pit] = 0;
            if (kind == room_underground_arcade) planned[room_underground_arcade] = 0;
        }
    }
    if (cheat_room) show_message_fmt("部屋数: %d", built);
}

bool build_room(int kind) {
    switch (kind) {
    case room_plain: return build_plain_room();
    case room_overlapping: return build_overlapping_rooms();
    case room_cross: return build_cross_room();
    case room_inner: return build_inner_room();
    case room_nest: return build_nest();
    case room_pit: return build_pit();
    case room_small_vault: return build_small_vault();
    case room_large_vault: return build_large_vault();
    case room_fractal_cave: return build_fractal_cave_room();
    case room_round: return build_round_room();
    case room_blob: return build_blob_room();
    case room_lake: return build_lake_room();
    case room_big_patterned: return build_big_patterned_room();
    case room_underground_arcade: return build_underground_arcade();
    default: return false;
    }
}

bool block_span_free(int bh, int bw, int by, int bx) {
    if (dungeon_align) {
        const int c = bx % 3;
        if (bw == 2 && c == 2) return false;
        if (bw % 3 == 0 && c != 0) return false;
        if (bw >= 4 && bw % 3 != 0 && (c == 1 || (c == 2 && bw % 3 == 2))) return false;
    }
    const generation_state& g = *generation_state_ptr;
    if (by < 0 || bx < 0 || by + bh > g.block_rows || bx + bw > g.block_columns) return false;
    for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x)
            if (g.block_used[y][x]) return false;
    return true;
}

bool find_room_space(int* centre_row, int* centre_column, int height, int width) {
    generation_state& g = *generation_state_ptr;
    const int bh = (height - 1) / room_block_size + 1, bw = (width - 1) / room_block_size + 1;
    if (bh > g.block_rows || bw > g.block_columns) return false;

    int count = 0;
    for (int by = g.block_rows - bh; by >= 0; --by)
        for (int bx = g.block_columns - bw; bx >= 0; --bx)
            if (block_span_free(bh, bw, by, bx)) ++count;
    if (count == 0) return false;

    int pick = static_cast<int>(random_below(count)) + 1;
    int by = 0, bx = 0;
    for (int y = g.block_rows - bh; y >= 0 && pick > 0; --y) {
        for (int x = g.block_columns - bw; x >= 0 && pick > 0; --x) {
            if (!block_span_free(bh, bw, y, x) || --pick > 0) continue;
            by = y;
            bx = x;
        }
    }

    const int cy = (2 * by + bh) * room_block_size / 2, cx = (2 * bx + bw) * room_block_size / 2;
    *centre_row = cy;
    *centre_column = cx;
    append_generation_point(g.centres, g.centre_count, cy, cx);
    for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) g.block_used[y][x] = 1;
    clear_rim_granite(cx - width / 2 - 1, cy - height / 2 - 1, cx + (width - 1) / 2 + 1, cy + (height - 1) / 2 + 1);
    return true;
}

void clear_rim_granite(int left, int top, int right, int bottom) {
    // Once round the ring just outside, clockwise from the top-left corner.
    int changes = 0;
    bool previous = rim_is_floor(top - 1, left - 1);
    const auto visit = [&](int row, int column) {
        const bool floor = rim_is_floor(row, column);
        if (floor != previous) ++changes;
        previous = floor;
    };
    for (int x = left; x <= right + 1; ++x) visit(top - 1, x);
    for (int y = top; y <= bottom + 1; ++y) visit(y, right + 1);
    for (int x = right; x >= left - 1; --x) visit(bottom + 1, x);
    for (int y = bottom; y >= top - 1; --y) visit(y, left - 1);
    if (changes < 3) return;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!grid_inside_border(y, x)) continue;
            grid_cell& grid = cave_rows[y][x];
            if (grid.cell_feature == feature_granite && !(grid.cell_info & grid_in_room)) grid.cell_feature = feature_floor;
        }
    }
}

void mark_room_area(int top, int left, int bottom, int right, bool lit) {
    const uint16_t bits = lit ? grid_in_room | grid_glowing : grid_in_room;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) cave_rows[y][x].cell_info |= bits;
}

void fill_rect(int top, int left, int bottom, int right, uint8_t feature) {
    const bool specks = feature == feature_floor && current_depth > 19;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            uint8_t f = feature;
            if (specks && random_below(7) == 0) f = random_below(7) != 0 ? feature_lava : feature_glowing_terrain;
            cave_rows[y][x].cell_feature = f;
        }
    }
}

void draw_rect_outline(int top, int left, int bottom, int right, uint8_t feature) {
    for (int y = top; y <= bottom; ++y) {
        set_shown_feature(y, left, feature);
        set_shown_feature(y, right, feature);
    }
    for (int x = left; x <= right; ++x) {
        set_shown_feature(top, x, feature);
        set_shown_feature(bottom, x, feature);
    }
}

void draw_plus(int top, int left, int bottom, int right, uint8_t feature) {
    const int mid_column = (left + right) / 2, mid_row = (top + bottom) / 2;
    for (int y = top; y <= bottom; ++y) set_shown_feature(y, mid_column, feature);
    for (int x = left; x <= right; ++x) set_shown_feature(mid_row, x, feature);
}

void place_secret_door_at(int row, int column) { set_shown_feature(row, column, feature_secret_door); }

void place_door_in_side(int top, int left, int bottom, int right, bool secret) {
    int row, column;
    switch (random_below(4)) {
    case 0:
        row = top;
        column = (left + right) / 2;
        break;
    case 1:
        row = (top + bottom) / 2;
        column = left;
        break;
    case 2:
        row = bottom;
        column = (left + right) / 2;
        break;
    default:
        row = (top + bottom) / 2;
        column = right;
        break;
    }
    if (secret) place_secret_door_at(row, column);
    else place_closed_door_at(row, column);
}

void vault_objects(int row, int column, int count) {
    int budget = stocking_draw_budget;
    for (int n = 0; n < count; ++n) {
        for (int k = 0; k < object_grid_tries; ++k) {
            int y, x;
            bool spent = false;
            do {
                y = row - 2 + static_cast<int>(random_below(5));
                x = column - 3 + static_cast<int>(random_below(7));
                spent = --budget <= 0;
            } while (!spent && !grid_inside_border(y, x));
            if (spent) {
                if (cheat_room) show_message("警告！宝庫にアイテムを置けません！");
                if (!grid_inside_border(y, x)) return;
            }
            const grid_cell& grid = cave_rows[y][x];
            const bool taken = open_floor_feature(grid.cell_feature) && grid.cell_object == 0;
            if (taken) {
                if (random_below(100) < 75) put_random_object_at(y, x, false, false);
                else put_gold_at(y, x);
            }
            if (spent) return;
            if (taken) break;
        }
    }
}

void vault_traps(int row, int column, int row_spread, int column_spread, int count) {
    for (int n = 0; n < count; ++n) {
        int unsuitable = 0, draws = 0;
        for (; draws < stocking_draw_budget && unsuitable < trap_grid_tries; ++draws) {
            const int y = row - row_spread + static_cast<int>(random_below(2 * row_spread + 1));
            const int x = column - column_spread + static_cast<int>(random_below(2 * column_spread + 1));
            if (!grid_inside_border(y, x)) continue;
            const grid_cell& grid = cave_rows[y][x];
            if (open_floor_feature(grid.cell_feature) && grid.cell_object == 0 && grid.cell_monster == 0) {
                set_shown_feature(y, x, feature_hidden_trap);
                break;
            }
            ++unsuitable;
        }
        if (draws >= stocking_draw_budget && cheat_room) show_message("警告！宝庫に罠を置けません！");
    }
}

void vault_monsters(int row, int column, int count) {
    for (int n = 0; n < count; ++n) {
        for (int k = 0; k < monster_grid_tries; ++k) {
            int y = row, x = column;
            if (!pick_random_nearby_grid(&y, &x, row, column, 1)) continue;
            const grid_cell& grid = cave_rows[y][x];
            if (wall_like(grid.cell_feature) || grid.cell_monster != 0 || (y == player_row && x == player_col)) continue;
            monster_making_level = static_cast<int16_t>(generation_depth + 2);
            put_random_monster_at(y, x, true);
            monster_making_level = generation_depth;
            break;
        }
    }
}
