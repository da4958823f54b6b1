#include "world/generation/new_level.h"

#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/level_feeling.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/generation/dungeon_builder.h"
#include "world/generation/stair_access.h"
#include "world/level_state.h"
#include "world/light_areas.h"
#include "world/wilderness.h"

int32_t level_start_turn = 0;

const int16_t arena_opponents[arena_opponent_count] = {
    30,  43,  102, 118, 126, 149, 173, 183, 188, 191, 216, 230, 238, 244, 255,
    262, 293, 297, 321, 349, 372, 401, 415, 454, 464, 485, 538, 631, 641, 0,
};

namespace {

constexpr int dungeon_height = 44, dungeon_width = 132;
constexpr uint8_t arena_wall = feature_permanent_first;
constexpr uint8_t arena_exit = feature_building_first + 2;
constexpr int arena_start_row = 29, arena_start_column = 99;

bool is_day() { return game_turn % 100000 < 50000; }

bool any_cheat_option() { return cheat_room || cheat_hear || cheat_peek || cheat_xtra; }

// With auto-scumming, a level whose feeling promises too little.
bool level_is_boring(int depth, int feeling) {
    return (depth >= 5 && feeling > 9) || (depth >= 15 && feeling > 8) || (depth >= 40 && feeling > 7) ||
           (depth >= 70 && feeling > 6);
}

// What every try starts from: empty lists, a wiped grid, no panel.
void start_try() {
    object_list_end = 1;
    monster_high_water = 1;
    clear_cave_grids();
    panel_top_row = panel_left_column = panel_bottom_row = panel_right_column = -1;
    generation_depth = monster_making_level = object_making_level = current_depth;
}

void set_arena_wall(int row, int column, uint8_t feature) {
    grid_cell& grid = cave_rows[row][column];
    grid.cell_feature = feature;
    grid.cell_info |= grid_memorised | grid_glowing;
}

}  // namespace

void build_arena_walls() {
    for (int x = 67; x <= 131; ++x) {
        for (int y = 23; y <= 28; ++y) set_arena_wall(y, x, arena_wall);
        for (int y = 38; y <= 43; ++y) set_arena_wall(y, x, arena_wall);
    }
    for (int y = 23; y <= 43; ++y) {
        for (int x = 67; x <= 84; ++x) set_arena_wall(y, x, arena_wall);
        for (int x = 114; x <= 131; ++x) set_arena_wall(y, x, arena_wall);
    }
    set_arena_wall(29, 85, arena_wall);
    set_arena_wall(37, 85, arena_wall);
    set_arena_wall(29, 113, arena_wall);
    set_arena_wall(37, 113, arena_wall);
    set_arena_wall(28, 99, arena_exit);
    if (cave_rows[arena_start_row][arena_start_column].cell_monster == 0) {
        player_row = arena_start_row;
        player_col = arena_start_column;
    }
}

void build_arena_level() {
    // The arena is entered from the surface, but a game loaded inside it has
    // no level yet whose size it could keep.
    level_height = panel_top_row = cave_row_count;
    level_width = panel_left_column = cave_column_count;
    const bool day = is_day();
    for (int y = 0; y < cave_row_count; ++y) {
        for (int x = 0; x < cave_column_count; ++x) {
            grid_cell& grid = cave_rows[y][x];
            grid.cell_feature = feature_permanent;
            grid.cell_info |= grid_memorised | grid_glowing;
        }
    }
    for (int y = 23; y <= 42; ++y) {
        for (int x = 67; x <= 130; ++x) {
            grid_cell& grid = cave_rows[y][x];
            grid.cell_feature = feature_floor;
            grid.cell_info &= static_cast<uint16_t>(~(grid_memorised | grid_glowing));
            if (day) grid.cell_info |= view_perma_grids ? grid_glowing | grid_memorised : grid_glowing;
        }
    }
    build_arena_walls();
    // An arena progress past the list, or a race the race file lacks, brings no
    // one; without an opponent the gate opens, or the player could never leave.
    const int progress = player.arena_progress;
    const int race = progress >= 0 && progress < arena_opponent_count ? arena_opponents[progress] : 0;
    if (race <= 0 || race >= race_info_count || !put_monster_at(player_row + 5, player_col, race, false, false, false))
        player.arena_fight_done = 1;
}

bool build_quest_level() {
    for (int y = 0; y < cave_row_count; ++y)
        for (int x = 0; x < cave_column_count; ++x) cave_rows[y][x].cell_feature = feature_permanent;
    const int quest = player.current_quest_index;
    if (!quest_list || quest < 0 || quest >= quest_count) return false;
    generation_depth = current_depth = object_making_level = monster_making_level = quest_list[quest].level;
    apply_race_filters(pick_wilderness_race_filter(), nullptr);
    map_file_mode = map_mode_quest_records | map_mode_player;
    if (process_map_file("q_info.txt", 0, 0, cave_row_count, cave_column_count) != 0) return false;
    return grid_inside_border(player_row, player_col);
}

void build_fallback_level() {
    const bool dungeon = current_depth > 0 && !player.in_arena && player.current_quest_index == 0;
    level_height = panel_top_row = dungeon ? dungeon_height : cave_row_count;
    level_width = panel_left_column = dungeon ? dungeon_width : cave_column_count;
    const int cy = level_height / 2, cx = level_width / 2;
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            grid_cell& grid = cave_rows[y][x];
            grid.cell_feature = grid_inside_border(y, x) ? feature_granite : feature_permanent;
            if (y < cy - 5 || y > cy + 5 || x < cx - 21 || x > cx + 21) continue;
            const bool inside = y > cy - 5 && y < cy + 5 && x > cx - 21 && x < cx + 21;
            grid.cell_feature = inside ? feature_floor : feature_outer_wall;
            grid.cell_info |= grid_in_room | grid_glowing;
        }
    }
    if (level_allows_down_stairs()) cave_rows[cy][cx + 10].cell_feature = feature_down_stairs;
    if (level_allows_up_stairs()) cave_rows[cy][cx - 10].cell_feature = feature_up_stairs;
    player_row = static_cast<int16_t>(cy);
    player_col = static_cast<int16_t>(cx);
}

void generate_new_level() {
    level_ready = 0;
    player.traps_detected_here = 0;
    for (int tries = 0;; ++tries) {
        start_try();
        if (tries >= generation_try_limit) {
            build_fallback_level();
            if (any_cheat_option()) show_message_fmt("%d回生成に失敗したので、単純な階を作った。", tries);
            break;
        }
        const char* reason = nullptr;
        bool ok = true;
        if (player.in_arena) {
            build_arena_level();
        } else if (player.current_quest_index != 0) {
            // A quest map that cannot be read fails the same way every time.
            if (!build_quest_level()) {
                clear_level_objects();
                clear_monster_list();
                start_try();
                build_fallback_level();
                if (any_cheat_option()) show_message("クエストの地図を作れないので、単純な階を作った。");
                break;
            }
        } else if (current_depth == 0) {
            build_surface_level();
        } else {
            level_height = panel_top_row = dungeon_height;
            level_width = panel_left_column = dungeon_width;
            if (!build_dungeon_level()) {
                ok = false;
                reason = "プレイヤーを配置できない";
            }
        }
        const int feeling = compute_level_danger_feeling();

        bool accepted = false;
        if (object_list_end >= object_list_capacity) {
            reason = "アイテムが多すぎる";
        } else if (monster_high_water >= monster_list_capacity) {
            reason = "モンスターが多すぎる";
        } else if ((auto_scum || ironman_autoscum) && tries < boring_level_try_limit &&
                   player.current_quest_index == 0 && level_is_boring(current_depth, feeling)) {
            if (any_cheat_option()) reason = "退屈な階";
        } else {
            accepted = ok;
        }
        if (accepted) break;
        if (reason) show_message_fmt("生成やり直し(%s)", reason);
        clear_level_objects();
        clear_monster_list();
    }
    mark_undetected_traps();
    level_ready = 1;
    level_start_turn = player.feeling_turn = static_cast<int32_t>(game_turn);
    player.level_feeling = 0;
    light_around_glowing_terrain();
}

void mark_undetected_traps() {
    if (current_depth <= 0) return;
    for (int y = 1; y < level_height - 1; ++y)
        for (int x = 1; x < level_width - 1; ++x) cave_rows[y][x].cell_info |= grid_trap_undetected;
}

bool place_player_randomly() {
    // The last of 5000 draws never counts.
    for (int i = 0; i < 4999; ++i) {
        const int y = 1 + static_cast<int>(random_below(level_height - 2));
        const int x = 1 + static_cast<int>(random_below(level_width - 2));
        const grid_cell& grid = cave_rows[y][x];
        if (!open_floor_feature(grid.cell_feature) || grid.cell_object != 0 || grid.cell_monster != 0 ||
            (grid.cell_info & grid_in_vault))
            continue;
        player_row = static_cast<int16_t>(y);
        player_col = static_cast<int16_t>(x);
        return true;
    }
    return false;
}

void place_random_stair_at(int row, int column) {
    grid_cell& grid = cave_rows[row][column];
    if (!open_floor_feature(grid.cell_feature) || grid.cell_object != 0) return;
    const bool up = level_allows_up_stairs(), down = level_allows_down_stairs();
    if (up && down) grid.cell_feature = random_below(100) >= 50 ? feature_up_stairs : feature_down_stairs;
    else if (up) grid.cell_feature = feature_up_stairs;
    else if (down) grid.cell_feature = feature_down_stairs;
}
