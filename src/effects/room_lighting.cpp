#include "effects/room_lighting.h"

#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr int room_fill_reach = 18;

// The fill spreads to the orthogonal neighbours before the diagonal ones.
constexpr int fill_dy[8] = {1, -1, 0, 0, 1, -1, -1, 1};
constexpr int fill_dx[8] = {0, 0, 1, -1, 1, -1, 1, -1};
// Round the grid from the south, anticlockwise on the map.
constexpr int round_dy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int round_dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};

bool wall_at(int y, int x) { return wall_like(cave_rows[y][x].cell_feature); }

// Six walls round the grid and no two open neighbours side by side: a
// corridor, which the light does not follow. Counted over two circles, so
// that a run through the starting direction counts whole.
bool looks_like_corridor(int y, int x) {
    int walls = 0;
    for (int n = 0; n < 8; ++n) walls += wall_at(y + round_dy[n], x + round_dx[n]);
    if (walls != 6) return false;
    int run = 0, longest = 0;
    for (int step = 0; step < 16; ++step) {
        if (wall_at(y + round_dy[step % 8], x + round_dx[step % 8])) {
            if (run > longest) longest = run;
            run = 0;
        } else {
            ++run;
        }
    }
    if (run > longest) longest = run;
    return longest <= 1;
}

// Lists the room from the grid: the list grows while it is walked, and the
// fill never spreads out of a wall.
void fill_room_from(int row, int col, bool only_room) {
    add_room_grid(row, col, only_room);
    for (int i = 0; i < temp_count; ++i) {
        const int y = temp_rows[i], x = temp_cols[i];
        if (wall_at(y, x)) continue;
        for (int n = 0; n < 8; ++n) add_room_grid(y + fill_dy[n], x + fill_dx[n], only_room);
    }
}

// Calls visit(y, x) for each neighbour within the level of each listed grid,
// then empties the list. A listed grid with no listed neighbour would keep
// its mark, which the view's own rebuilds rely on being clear: every
// listed grid is unmarked at the end.
template <class Visit>
void pass_over_listed_border(Visit visit) {
    for (int i = 0; i < temp_count; ++i) {
        for (int n = 0; n < 8; ++n) {
            const int y = temp_rows[i] + round_dy[n], x = temp_cols[i] + round_dx[n];
            if (grid_in_level(y, x)) visit(y, x);
        }
    }
    for (int i = 0; i < temp_count; ++i) cave_rows[temp_rows[i]][temp_cols[i]].cell_info &= ~grid_marked;
    temp_count = 0;
}

// New light may wake the monster standing in it; a smart one always notices.
void light_falls_on_monster(int index) {
    refresh_monster_view(index, false);
    monster_record& monster = monster_list[index];
    const race_info* race = race_entry(monster.race);
    if (!race) return;
    const int chance = race_has(*race, race_flag_named("SMART"))    ? 100
                       : race_has(*race, race_flag_named("STUPID")) ? 10
                                                                    : 25;
    if (monster.sleep == 0 || static_cast<int>(random_below(100)) >= chance) return;
    monster.sleep = 0;
    if (race_has(*race, race_flag_named("HAS_LITE_1")) || race_has(*race, race_flag_named("HAS_LITE_2")))
        player.update_flags |= update_monster_light;
    if (!monster.visible) return;
    char name[monster_name_size];
    describe_monster_name(name, monster, 0);
    show_message_fmt("%^sが目を覚ました。", name);
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
}

void light_listed_grids() {
    pass_over_listed_border([](int y, int x) {
        grid_cell& grid = cave_rows[y][x];
        grid.cell_info &= ~grid_marked;
        if (grid.cell_info & grid_glowing) return;
        grid.cell_info |= grid_glowing;
        if (grid.cell_monster > 0) light_falls_on_monster(grid.cell_monster);
        remember_seen_grid(y, x);
        redraw_grid(y, x);
    });
}

void darken_listed_grids() {
    pass_over_listed_border([](int y, int x) {
        grid_cell& grid = cave_rows[y][x];
        grid.cell_info &= ~(grid_glowing | grid_marked);
        const uint8_t f = grid.cell_feature;
        if (f == feature_nothing || f == feature_floor || f == feature_hidden_trap ||
            f == feature_floor_like_unrevealed) {
            grid.cell_info &= ~grid_memorised;
            remember_seen_grid(y, x);
        }
        if (grid.cell_monster > 0) refresh_monster_view(grid.cell_monster, false);
        redraw_grid(y, x);
    });
}

}  // namespace

void add_room_grid(int row, int col, bool only_room) {
    if (!grid_inside_border(row, col)) return;
    grid_cell& grid = cave_rows[row][col];
    if (grid.cell_info & grid_marked) return;
    if (!(grid.cell_info & grid_in_room)) {
        if (only_room || wall_like(grid.cell_feature)) return;
        if (grid_distance(player_row, player_col, row, col) > room_fill_reach) return;
        if (looks_like_corridor(row, col)) return;
    }
    if (!append_grid(temp_rows, temp_cols, temp_count, row, col)) return;
    grid.cell_info |= grid_marked;
}

void light_room_at(int row, int col) {
    fill_room_from(row, col, false);
    light_listed_grids();
}

void darken_room_at(int row, int col) {
    fill_room_from(row, col, true);
    darken_listed_grids();
}

bool light_area_spell(int damage, int radius) {
    if (!player.timed_blind) show_message("白い光が辺りを覆った。");
    cast_projection(0, radius, player_row, player_col, damage, effect_type_named("GF_LITE_WEAK"),
                    projection_terrain | projection_creatures);
    light_room_at(player_row, player_col);
    return true;
}

bool darken_area_spell() {
    if (!player.timed_blind) show_message("暗闇が辺りを覆った。");
    cast_projection(0, 3, player_row, player_col, 0, effect_type_named("GF_DARK_WEAK"),
                    projection_terrain | projection_creatures);
    darken_room_at(player_row, player_col);
    return true;
}
