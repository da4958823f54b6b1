/*
 * Builds a dungeon level in cave_rows, keeping its notes in one static record that other
 * generation code reaches through generation_state_ptr. build_dungeon_level resets the record,
 * fills the grid and runs the steps in a fixed order, because later ones use what earlier ones
 * left: room centres feed the tunnels, the tunnels collect door points, and stairs, monsters and
 * objects look for the floor opened by then. The random searches here are limited in their draws.
 * Running out fails the build only for staircases; quest monsters and scattered things are simply
 * left out.
 */
#include "world/generation/dungeon_builder.h"

#include <algorithm>
#include <utility>

#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_placement.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_placement.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/generation/rooms.h"
#include "world/generation/shaped_rooms.h"
#include "world/generation/stair_access.h"
#include "world/generation/streamers.h"
#include "world/generation/tunnels.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

generation_state* generation_state_ptr = nullptr;
tunnel_chances tunnel_parameters = {};

namespace {

generation_state the_generation_state;

constexpr int full_monster_base = 14;
constexpr int stair_draws = 10001;
constexpr int placement_draws = 5000;
constexpr int quest_monster_attempts = 5000;
constexpr int quest_monster_distance = 10;
constexpr race_flag race_friends = race_flag_named("FRIENDS");

constexpr int lake_rubble_rimmed = 3;

uint8_t feature_at(int row, int column) { return cave_rows[row][column].cell_feature; }

bool clean_floor(int row, int column) {
    const grid_cell& grid = cave_rows[row][column];
    return open_floor_feature(grid.cell_feature) && grid.cell_object == 0 && grid.cell_monster == 0;
}

// Patches at depth 1, lava pools from depth 20: dropped on open grids of a
// thousand draws until one in two says stop.
void place_patches_and_pools() {
    if (!terrain_streams) return;
    void (*place)(int column, int row) = nullptr;
    if (current_depth == 1) {
        if (random_below(2) == 0) place = scatter_feature_patch;
    } else if (current_depth >= 20) {
        place = place_lava_pool;
    }
    if (!place) return;
    for (int i = 0; i < 1000; ++i) {
        const int y = 1 + static_cast<int>(random_below(level_height - 2));
        const int x = 1 + static_cast<int>(random_below(level_width - 2));
        // A wall uses up a draw without rolling for the stop, so only a placed patch or pool can
        // end the loop early.
        if (wall_like(feature_at(y, x))) continue;
        place(x, y);
        if (random_below(2) == 0) break;
    }
}

void lay_river_if_any(const generation_state& g) {
    // The second draw gives 1 to depth and must exceed 5, so rivers start at depth 6. At depth 10
    // it passes 5 times in 10, which with the 1 in 3 makes one level in six.
    if (!(random_below(3) == 0 && static_cast<int>(random_below(current_depth)) + 1 > 5 && terrain_streams)) return;
    // At depth 10 the values 11 to 39 mean water, 29 in 40; from depth 39 on no value is high
    // enough and the river is lava.
    const bool water = static_cast<int>(random_below(40)) > current_depth;
    // Lake type 1 is lava and 2 is water, so a lake level of either type only gets a river of the
    // other liquid.
    if (g.lake_type == 0 || (g.lake_type == 1 && !water) || (g.lake_type == 2 && water)) {
        if (water) lay_river(feature_deep_water, feature_water);
        else lay_river(feature_glowing_terrain, feature_lava);
    }
}

void draw_level_border() {
    for (int x = 0; x < level_width; ++x) {
        cave_rows[0][x].cell_feature = feature_permanent;
        cave_rows[level_height - 1][x].cell_feature = feature_permanent;
    }
    for (int y = 0; y < level_height; ++y) {
        cave_rows[y][0].cell_feature = feature_permanent;
        cave_rows[y][level_width - 1].cell_feature = feature_permanent;
    }
}

// Joins each room centre to the one before it, in shuffled order.
void dig_tunnels(generation_state& g) {
    for (int i = 0; i < g.centre_count; ++i)
        std::swap(g.centres[i], g.centres[random_below(i + 1)]);
    g.door_count = 0;
    if (g.centre_count == 0) return;
    // Starting from the last centre closes the ring: A, B, C are joined as A to C, B to A and C to
    // B. A single centre is joined to itself.
    generation_point previous = g.centres[g.centre_count - 1];
    for (int i = 0; i < g.centre_count; ++i) {
        const generation_point c = g.centres[i];
        // These two lists belong to one tunnel and start afresh, while door_count keeps growing
        // over all tunnels for place_junction_doors.
        g.piercing_count = 0;
        g.tunnel_count = 0;
        // Fractal tunnels need depth 26 or more; at depth 50 half the draws exceed 25. They take
        // column before row, dig_tunnel row before column.
        if (static_cast<int>(random_below(current_depth)) + 1 > 25) {
            dig_fractal_tunnel(c.column, c.row, previous.column, previous.row, 2, 2);
        } else {
            dig_tunnel(c.row, c.column, previous.row, previous.column);
        }
        for (int t = 0; t < g.tunnel_count; ++t) {
            // Features numbered from feature_deep_water to feature_lava stay, so a tunnel through
            // a river or lake does not cut a strip of floor into it.
            uint8_t& f = cave_rows[g.tunnel_grids[t].row][g.tunnel_grids[t].column].cell_feature;
            if (f < feature_deep_water || f > feature_lava) f = feature_floor;
        }
        for (int p = 0; p < g.piercing_count; ++p) {
            const int y = g.piercings[p].row, x = g.piercings[p].column;
            cave_rows[y][x].cell_feature = feature_floor;
            if (static_cast<int>(random_below(100)) < tunnel_parameters.tunnel_pierce_door_chance)
                place_random_door(y, x);
        }
        previous = c;
    }
}

// A corridor grid between two walls beside a junction.
bool junction_door_fits(int y, int x) {
    // The border test comes first because the later ones read the grids on all four sides.
    // Features from feature_magma up count as wall here.
    if (!grid_inside_border(y, x) || feature_at(y, x) >= feature_magma || (cave_rows[y][x].cell_info & grid_in_room))
        return false;
    if (static_cast<int>(random_below(100)) >= tunnel_parameters.tunnel_junction_door_chance) return false;
    if (count_corridor_neighbours(y, x) < 2) return false;
    // The walls must face each other, above and below or left and right; a bend with one wall on
    // each axis gets no door.
    return (feature_at(y - 1, x) >= feature_magma && feature_at(y + 1, x) >= feature_magma) ||
           (feature_at(y, x - 1) >= feature_magma && feature_at(y, x + 1) >= feature_magma);
}

void place_junction_doors(const generation_state& g) {
    for (int i = 0; i < g.door_count; ++i) {
        const int y = g.doors[i].row, x = g.doors[i].column;
        const int tries[4][2] = {{y, x - 1}, {y, x + 1}, {y - 1, x}, {y + 1, x}};
        for (const auto& t : tries)
            if (junction_door_fits(t[0], t[1])) place_random_door(t[0], t[1]);
    }
}

void place_level_monsters(int k) {
    const int count = dungeon_monster_base() + 1 + static_cast<int>(random_below(8)) + k;
    for (int i = 0; i < count; ++i) spawn_distant_monster(0, true);
}

// Reads the four neighbours without a bounds test, so place_stairs checks grid_inside_border
// first.
int open_sides(int y, int x) {
    int open = 0;
    for (int d = 0; d < 4; ++d)
        if (!wall_like(feature_at(y + neighbour_dy[d], x + neighbour_dx[d]))) ++open;
    return open;
}

// A clean floor grid far enough from the player for a quest monster.
bool find_quest_monster_grid(int* row, int* column) {
    for (int i = 0; i < placement_draws; ++i) {
        const int y = static_cast<int>(random_below(level_height));
        const int x = static_cast<int>(random_below(level_width));
        if (!clean_floor(y, x) || grid_distance(y, x, player_row, player_col) < quest_monster_distance) continue;
        *row = y;
        *column = x;
        return true;
    }
    // The outputs are untouched here, so they must not be read after false.
    return false;
}

}  // namespace

int dungeon_monster_base() {
    if (level_height >= cave_row_count && level_width >= cave_column_count) return full_monster_base;
    // Scales by rows, then by columns, each division rounding down; the 1 keeps the result above
    // zero. Half the rows with all the columns gives 7 + 1 = 8.
    const int reduced = (full_monster_base * level_height / cave_row_count) * level_width / cave_column_count + 1;
    if (reduced >= full_monster_base) return full_monster_base;
    if (cheat_hear) show_message_fmt("モンスター数基本値を %d から %d に減らします", full_monster_base, reduced);
    return reduced;
}

int count_corridor_neighbours(int row, int column) {
    int count = 0;
    for (int d = 0; d < 4; ++d) {
        const grid_cell& grid = cave_rows[row + neighbour_dy[d]][column + neighbour_dx[d]];
        if (grid.cell_feature == feature_floor && !(grid.cell_info & grid_in_room)) ++count;
    }
    return count;
}

// The kinds are tried in order: destruction rules out lake and cave, a lake rules out the cave,
// and an empty level can only be destroyed. The grid must be filled and the empty flag decided
// before the call, since the flag is read here and lakes and caves are laid at once.
void choose_special_level() {
    generation_state& g = *generation_state_ptr;
    const int depth = current_depth;
    if (depth > 10 && random_below(18) == 0 && small_levels) {
        g.destroyed = 1;
        make_lake_level(lake_rubble_rimmed);
    }
    if (random_below(24) == 0 && !g.empty && !g.destroyed && terrain_streams) {
        // Depths 31 to 60 give water, and past 60 the next line replaces it with lava. At 30 or
        // less the type stays 0 and no lake is laid.
        if (depth > 30) g.lake_type = 2;
        if (depth > 60) g.lake_type = 1;
        if (g.lake_type != 0) {
            if (cheat_room) show_message("湖あり。");
            make_lake_level(g.lake_type);
        }
    }
    // The odds rise with depth, from 1 in 21 at depth 30 to 1 in 14 at depth 100.
    if (random_below(24 - depth / 10) == 0 && !g.empty && g.lake_type == 0 && !g.destroyed && depth >= 30) {
        g.cave = 1;
        if (cheat_room) show_message("洞窟あり。");
        make_cave_level();
    }
    // No blasts on a quest level; its lake stays.
    if (level_quest_index(depth) != 0) g.destroyed = 0;
}

bool place_stairs(int feature, int count) {
    const int depth = current_depth;
    int shafts = 0;
    if (feature == feature_up_stairs) {
        // Stairs the level does not allow count as success, or such a level could never be built.
        if (!level_allows_up_stairs()) return true;
        // Half of 2 to count + 1, rounded down: a count of 4 gives 1 or 2 shafts, a count of 1 or
        // 2 gives one.
        if (depth > 1) shafts = (static_cast<int>(random_below(count)) + 2) / 2;
    } else {
        if (!level_allows_down_stairs()) return true;
        if (depth < deepest_dungeon_level - 1 && level_quest_index(depth + 1) == 0)
            shafts = (static_cast<int>(random_below(count)) + 2) / 2;
    }
    // Serves both directions only while the down shaft is numbered as far from the down stairs as
    // the up shaft is from the up stairs.
    const uint8_t shaft = static_cast<uint8_t>(feature + (feature_up_shaft - feature_up_stairs));

    bool placed_any = false;
    // Open sides asked for, from 3 down to 0. It drops after every pass, found or not, so there
    // are at most four passes and four staircases, and false means that all four found nothing.
    int requirement = 3;
    for (int placed = 0; placed < count;) {
        bool found = false;
        for (int i = 0; i < stair_draws && !found; ++i) {
            const int y = static_cast<int>(random_below(level_height));
            const int x = static_cast<int>(random_below(level_width));
            const grid_cell& grid = cave_rows[y][x];
            if (grid.cell_feature != feature_floor || grid.cell_object != 0 || grid.cell_monster != 0) continue;
            if (!grid_inside_border(y, x) || open_sides(y, x) < requirement) continue;
            cave_rows[y][x].cell_feature = placed < shafts ? shaft : static_cast<uint8_t>(feature);
            found = true;
        }
        if (found) {
            placed_any = true;
            ++placed;
        }
        if (requirement == 0) return placed_any;
        --requirement;
    }
    return true;
}

void place_quest_monsters() {
    if (!quest_list) return;
    for (int q = 0; q < quest_count; ++q) {
        quest_record& quest = quest_list[q];
        if (quest.status != quest_status_taken || (quest.type != quest_type_kill && quest.type != quest_type_random) ||
            quest.level != current_depth || (quest.flags & quest_flag_not_the_levels_own))
            continue;
        const race_info* race = race_entry(quest.race);
        if (!race || quest.race == 0) continue;
        // A unique with no room for another living copy cannot be placed, so its quest ends here;
        // a max_alive of 0 meets this as 0 >= 0.
        if (race_has(*race, race_unique) && race->alive_now >= race->max_alive) {
            quest.status = quest_status_finished;
            continue;
        }
        const bool with_group = !race_has(*race, race_friends);
        // Only the remainder is placed: a current_count of 2 with 5 wanted gives three monsters.
        for (int n = quest.current_count; n < quest.wanted_count; ++n) {
            for (int attempt = 0; attempt < quest_monster_attempts; ++attempt) {
                int y, x;
                // Without a grid this monster is given up and the build goes on; a refused
                // placement tries again on a new grid.
                if (!find_quest_monster_grid(&y, &x)) break;
                if (put_monster_with_company(quest.race, false, with_group, false, false, y, x)) break;
            }
        }
    }
}

void place_lava_pool(int column, int row) {
    for (int y = row - 3; y <= row + 3; ++y) {
        for (int x = column - 3; x <= column + 3; ++x) {
            if (!grid_inside_border(y, x)) continue;
            const int d = grid_distance(y, x, row, column);
            uint8_t& f = cave_rows[y][x].cell_feature;
            if (d >= 4 || decoration_protected(f)) continue;
            // At the centre 76 in 100 become glowing terrain, and the other 24 still get the lava
            // roll, which takes 74 in 100. Further out only the lava roll applies, and a miss
            // keeps the old feature.
            if (d <= 1 && static_cast<int>(random_below(100)) + 1 >= 25) f = feature_glowing_terrain;
            else if (static_cast<int>(random_below(100)) + 1 < 75) f = feature_lava;
        }
    }
}

void alloc_on_level(int where, int what, int count) {
    // Shared by all the things of one call, so a crowded level ends the call early instead of
    // costing 5000 draws for each.
    int budget = placement_draws;
    for (int n = 0; n < count; ++n) {
        int y = 0, x = 0;
        bool found = false;
        while (budget > 0 && !found) {
            --budget;
            y = 1 + static_cast<int>(random_below(level_height - 2));
            x = 1 + static_cast<int>(random_below(level_width - 2));
            const bool player_grid = y == player_row && x == player_col;
            if (!clean_floor(y, x) && !player_grid) continue;
            const bool in_room = cave_rows[y][x].cell_info & grid_in_room;
            // With alloc_in_corridors the inner comparison is false, so it matches only a grid
            // whose in_room is false as well.
            found = where == alloc_anywhere || (where == alloc_in_rooms) == in_room;
        }
        // A grid found on the very last draw is dropped too, because the budget is then 0.
        if (!found || budget == 0) {
            if (cheat_room) show_message("警告！アイテムを配置できません！");
            return;
        }
        switch (what) {
        case alloc_rubble: cave_rows[y][x].cell_feature = feature_rubble; break;
        case alloc_trap: put_hidden_trap_at(y, x); break;
        case alloc_gold: put_gold_at(y, x); break;
        case alloc_object: put_random_object_at(y, x, false, false); break;
        case alloc_barrier: cave_rows[y][x].cell_feature = feature_floor_like_unrevealed; break;
        default: break;
        }
    }
}

bool build_dungeon_level() {
    generation_state& g = the_generation_state;
    // Clears the lists, flags and used blocks of the last build. The pointer must be set before
    // choose_special_level, which goes through it.
    g = generation_state{};
    generation_state_ptr = &g;
    apply_race_filters(pick_wilderness_race_filter(), nullptr);
    const int depth = current_depth;

    tunnel_parameters.tunnel_random_chance = 5 + static_cast<int>(random_below(16));
    tunnel_parameters.tunnel_change_chance = 20 + static_cast<int>(random_below(41));
    tunnel_parameters.tunnel_continue_chance = 10 + static_cast<int>(random_below(31));
    tunnel_parameters.tunnel_pierce_door_chance = 30 + static_cast<int>(random_below(41));
    tunnel_parameters.tunnel_junction_door_chance = 60 + static_cast<int>(random_below(31));
    // The caps keep block indices inside block_used: 44 rows give 4 block rows, and 66 or more
    // give 6.
    g.block_rows = std::min(level_height / room_block_size, generation_block_row_max);
    g.block_columns = std::min(level_width / room_block_size, generation_block_column_max);

    if (ironman_empty_levels || (empty_levels && random_below(24) == 0)) {
        g.empty = 1;
        if (cheat_room) show_message("アリーナレベル");
    }
    const uint8_t fill = g.empty ? feature_floor : feature_granite;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_feature = fill;

    // Has to follow the fill, which would otherwise erase the lake or cave laid here.
    choose_special_level();
    place_rooms();
    place_patches_and_pools();
    if (g.destroyed) blast_level();
    lay_river_if_any(g);
    draw_level_border();
    dig_tunnels(g);
    place_junction_doors(g);
    for (int i = 0; i < 3; ++i) lay_streamer(feature_magma, 90);
    for (int i = 0; i < 2; ++i) lay_streamer(feature_quartz, 40);

    if (!place_stairs(feature_down_stairs, 3 + static_cast<int>(random_below(2)))) return false;
    if (!place_stairs(feature_up_stairs, 1 + static_cast<int>(random_below(2)))) return false;
    place_quest_monsters();

    // Depth 5 gives 1, raised to 2; depth 18 gives 6; from depth 30 it stays at 10. Monsters,
    // traps and rubble all scale with it.
    const int k = std::clamp(depth / 3, 2, 10);
    place_level_monsters(k);
    alloc_on_level(alloc_anywhere, alloc_trap, 1 + static_cast<int>(random_below(k)));
    alloc_on_level(alloc_in_corridors, alloc_rubble, 1 + static_cast<int>(random_below(k)));
    alloc_on_level(alloc_in_rooms, alloc_object, random_normal(9, 3));
    alloc_on_level(alloc_anywhere, alloc_object, random_normal(3, 3));
    alloc_on_level(alloc_anywhere, alloc_gold, random_normal(3, 3));
    if (ironman_nightmare) alloc_on_level(alloc_anywhere, alloc_barrier, random_normal(3, 3));

    // The level stays dark only if both rolls succeed: at depth 50 that is 1 in 5 times 1 in 2, so
    // nine in ten are lit.
    if (g.empty && !(random_below(5) == 0 && static_cast<int>(random_below(100)) + 1 <= depth)) {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_glowing;
    }
    return place_player_randomly() && make_stairs_reachable();
}
