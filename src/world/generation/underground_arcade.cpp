/*
 * Plans a group of shops on a small private grid, finds room for it on the level and then draws
 * it. The plan is a list of rectangles relative to the arcade's corner, kept parallel to a list of
 * store numbers, so shop n gets store n. Floor goes down before walls, and walls before entrances,
 * since each layer overwrites the one below. Each store is reset as its entrance is placed.
 */
#include "world/generation/underground_arcade.h"

#include <algorithm>

#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "town/stores.h"
#include "world/cave_grid.h"
#include "world/generation/rooms.h"
#include "world/level_state.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// Every store but the home.
constexpr int arcade_store_list[] = {0, 1, 2, 3, 4, 5, 6, 8};
constexpr int arcade_store_max = sizeof arcade_store_list / sizeof arcade_store_list[0];
constexpr int layout_tries = 10000;
// These match the largest size build_underground_arcade draws, 11 to 14 by 33 to 44, and fix the
// size of the table of used grids.
constexpr int arcade_height_max = 14, arcade_width_max = 44;

bool level_shows_feature(uint8_t feature) {
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            if (cave_rows[y][x].cell_feature == feature) return true;
    return false;
}

}  // namespace

bool place_arcade_shops(int width, int height, int count, arcade_shop* shops) {
    // Below 5 the draws of r0 and c0 would have no range left, and above the maxima the table
    // would overflow.
    if (width < 5 || height < 5 || width > arcade_width_max || height > arcade_height_max) return false;
    bool used[arcade_height_max][arcade_width_max] = {};
    int budget = layout_tries;
    for (int n = 0; n < count; ++n) {
        arcade_shop s;
        for (;;) {
            // The budget covers all the shops together, so a crowded start can use up the tries of
            // later ones. On failure the array may be partly filled.
            if (budget-- <= 0) return false;
            const int r0 = static_cast<int>(random_below(height - 4)), c0 = static_cast<int>(random_below(width - 4));
            // With height 14 and r0 = 5, top falls in 4 to 6 and bottom in 8 to 10. The limits
            // leave a shop at least 3 grids each way and a free rim of one grid around the area,
            // which keeps the grown marks below inside the table.
            s.top = std::max(1, r0 - static_cast<int>(random_below(height * 3 / 14)) + 1);
            s.bottom = std::min(height - 2, r0 + static_cast<int>(random_below(height * 3 / 14)) + 3);
            s.left = std::max(1, c0 - static_cast<int>(random_below(width * 5 / 44)) + 1);
            s.right = std::min(width - 2, c0 + static_cast<int>(random_below(width * 5 / 44)) + 3);
            bool free = true;
            for (int y = s.top; y <= s.bottom && free; ++y)
                for (int x = s.left; x <= s.right && free; ++x) free = !used[y][x];
            if (free) break;
        }
        shops[n] = s;
        // Grown by one, so that no two shops touch.
        for (int y = s.top - 1; y <= s.bottom + 1; ++y)
            for (int x = s.left - 1; x <= s.right + 1; ++x) used[y][x] = true;
    }
    return true;
}

void draw_arcade_shops(int top, int left, const arcade_shop* shops, const int* stores, int count) {
    // All the streets come first: they reach two grids out from a shop, while neighbours may be
    // one grid apart, so drawing shop by shop would lay floor over finished walls.
    for (int n = 0; n < count; ++n) {
        const arcade_shop& s = shops[n];
        mark_room_area(top + s.top - 2, left + s.left - 2, top + s.bottom + 2, left + s.right + 2, false);
        fill_rect(top + s.top - 2, left + s.left - 2, top + s.bottom + 2, left + s.right + 2, feature_floor);
    }
    for (int n = 0; n < count; ++n) {
        const arcade_shop& s = shops[n];
        fill_rect(top + s.top, left + s.left, top + s.bottom, left + s.right, feature_permanent);
        int row, column;
        // The entrance goes on a random side, at any grid of it including the corners, and
        // replaces a piece of the permanent wall just drawn.
        switch (random_below(4)) {
        case 0:
            row = s.bottom;
            column = s.left + static_cast<int>(random_below(s.right - s.left + 1));
            break;
        case 1:
            row = s.top;
            column = s.left + static_cast<int>(random_below(s.right - s.left + 1));
            break;
        case 2:
            row = s.top + static_cast<int>(random_below(s.bottom - s.top + 1));
            column = s.right;
            break;
        default:
            row = s.top + static_cast<int>(random_below(s.bottom - s.top + 1));
            column = s.left;
            break;
        }
        row += top;
        column += left;
        cave_rows[row][column].cell_feature = static_cast<uint8_t>(feature_shop_first + stores[n]);
        remember_seen_grid(row, column);
        redraw_grid(row, column);
        // With no towns there is no last town, and nothing to reset.
        if (town_count > 0) reset_store(town_count - 1, stores[n]);
    }
}

bool build_underground_arcade() {
    const int height = 11 + static_cast<int>(random_below(4)), width = 33 + static_cast<int>(random_below(12));
    int stores[arcade_store_max];
    int count = arcade_store_max;
    std::copy(arcade_store_list, arcade_store_list + count, stores);
    // Store 6 opens only once on a level.
    if (level_shows_feature(feature_shop_first + 6)) {
        for (int i = 0; i < count; ++i) {
            if (stores[i] != 6) continue;
            // The last store fills the gap: with 6 removed, 8 takes its place and count drops from
            // 8 to 7. Order does not matter, as the shops lie at random.
            stores[i] = stores[--count];
            break;
        }
    }
    arcade_shop shops[arcade_store_max];
    // The layout is settled before any space is asked for, so a failed one leaves the level alone.
    if (!place_arcade_shops(width, height, count, shops)) return false;
    int cy, cx;
    // The streets run one grid beyond the planned area on each side, hence the larger space.
    if (!find_room_space(&cy, &cx, height + 4, width + 4)) return false;
    const int top = cy - height / 2, left = cx - width / 2;
    // The open square is the middle third: with height 12 and width 36, rows 4 to 8 and columns 12
    // to 24. It must precede the shops, which may stand on it.
    mark_room_area(top + height / 3, left + width / 3, top + 2 * height / 3, left + 2 * width / 3, false);
    fill_rect(top + height / 3, left + width / 3, top + 2 * height / 3, left + 2 * width / 3, feature_floor);
    draw_arcade_shops(top, left, shops, stores, count);
    if (cheat_room) show_message("地下街");
    return true;
}
