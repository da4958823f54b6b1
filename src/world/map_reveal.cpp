/*
 * Reveals parts of the level by setting marks on grids, objects and monsters, then queues one
 * redraw that shows them all. Both reveals walk the grids inside the border, pick the mappable
 * ones and let each of these memorise its neighbours. The outermost rows and columns are left out
 * of the walk because the neighbour step reads one grid further without a bounds check.
 */
#include "world/map_reveal.h"

#include <algorithm>

#include "data/maxima.h"
#include "effects/detection.h"
#include "foundation/options.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

// Grids the reveals examine.
constexpr bool mappable(uint8_t f) {
    // Codes from feature_secret_door to just below feature_explosive_rune, rubble aside, are
    // refused here. They can be memorised only as neighbours of an accepted grid, so solid
    // stretches away from open ground stay unknown.
    return f < feature_secret_door || f == feature_rubble ||
           (f >= feature_explosive_rune && f <= feature_last_revealed && f != feature_floor_like_unrevealed);
}

// The neighbours a reveal memorises with a mappable grid: walls, doors,
// rubble and the special features around open ground.
void memorise_interesting_neighbours(int y, int x) {
    // The grid must not lie on the border: from row 1 this reaches row 0, which is how the border
    // itself gets memorised.
    for (int n = 0; n < 8; ++n) {
        grid_cell& grid = cave_rows[y + neighbour_dy[n]][x + neighbour_dx[n]];
        const uint8_t f = grid.cell_feature;
        if (f >= feature_secret_door && f != feature_floor_like_a && f != feature_floor_like_b &&
            f != feature_floor_like_unrevealed)
            grid.cell_info |= grid_memorised;
    }
}

void request_map_redraw() {
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
}

}  // namespace

void reveal_map_around_player(int radius) {
    // Only the border's inner side is examined; a distance is never below
    // the larger axis difference, so the box holds every grid in range.
    const int top = std::max(1, player_row - radius), bottom = std::min(level_height - 2, player_row + radius);
    // A player in column 10 with radius 30 gives columns 1 to 40 on a wide level.
    const int left = std::max(1, player_col - radius), right = std::min(level_width - 2, player_col + radius);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            grid_cell& grid = cave_rows[y][x];
            if (!mappable(grid.cell_feature)) continue;
            // Tests the centre grid only, so neighbours one step beyond the radius can be
            // memorised too.
            if (grid_distance(player_row, player_col, y, x) > radius) continue;
            // Plain floor stays forgotten.
            if (!floor_like(grid.cell_feature)) grid.cell_info |= grid_memorised;
            memorise_interesting_neighbours(y, x);
        }
    }
    request_map_redraw();
}

void reveal_whole_level(int, bool show_monsters) {
    // Without an object list the bound is 0 and the loop does not run; slot 0 is skipped in either
    // case.
    const int objects = object_list ? std::min<int>(object_list_end, object_list_capacity) : 0;
    for (int i = 1; i < objects; ++i) {
        object_record& object = object_list[i];
        // Slots of kind 0 and objects with a holder keep their marks as they were.
        if (object.kind != 0 && object.holder == 0) object.marks |= mark_seen;
    }

    // Floor is memorised only with view_perma_grids on and view_torch_grids off; otherwise it just
    // glows and shows while in view.
    const bool remember_ground = view_perma_grids && !view_torch_grids;
    for (int y = 1; y < level_height - 1; ++y) {
        for (int x = 1; x < level_width - 1; ++x) {
            grid_cell& grid = cave_rows[y][x];
            const uint8_t f = grid.cell_feature;
            if (!mappable(f)) continue;
            grid.cell_info |= grid_glowing;
            if (!floor_like(f) || remember_ground) grid.cell_info |= grid_memorised;
            memorise_interesting_neighbours(y, x);
        }
    }

    sense_traps_nearby(30, true);
    sense_doors_nearby(30);
    sense_stairs_nearby(30);

    if (show_monsters && monster_list) {
        const int last = std::min<int>(monster_high_water, monster_list_capacity);
        for (int i = 1; i < last; ++i) {
            monster_record& monster = monster_list[i];
            // Race 0 marks a slot with no monster in it.
            if (monster.race == 0) continue;
            // The detection bits are in place before the view is refreshed, so that the refresh
            // works on the new state.
            monster.state |= state_detect_keep | state_detected;
            monster_marks_pending = 1;
            refresh_monster_view(i, false);
        }
    }

    player.update_flags |= update_monsters;
    request_map_redraw();
}
