#include "world/wilderness.h"

#include <cstring>

#include "data/buildings.h"
#include "data/info_reader.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/race_choice.h"
#include "player/player_record.h"
#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_memory.h"

int32_t wilderness_width = 0;
int32_t wilderness_height = 0;
wilderness_cell** wilderness_map = nullptr;
wilderness_letter wilderness_letter_table[256];

// Row by row the features of heights 0..17.
const uint8_t terrain_height_features[terrain_type_count][terrain_height_count] = {
    {63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 84, 84, 84, 84, 84, 84},
    {83, 83, 83, 84, 84, 84, 84, 84, 84, 84, 84, 84, 84, 84, 84, 1, 88, 89},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 89, 89, 88, 88, 96, 96},
    {1, 1, 1, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 89, 96, 96},
    {1, 1, 88, 88, 89, 89, 89, 89, 89, 89, 89, 89, 89, 89, 89, 89, 96, 96},
    {1, 1, 88, 96, 96, 96, 96, 96, 96, 96, 96, 96, 96, 96, 96, 89, 89, 89},
    {1, 1, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 89, 89, 89},
    {86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 86, 85, 85, 85, 85, 97, 97},
    {88, 88, 88, 86, 86, 86, 85, 85, 85, 85, 85, 85, 85, 85, 85, 97, 97, 97},
    {1, 1, 89, 89, 88, 88, 96, 96, 97, 97, 97, 97, 97, 97, 97, 97, 97, 97},
};

namespace {

// The map's own blocks, released by the next allocation whatever
// wilderness_map points at by then.
wilderness_cell* wilderness_block = nullptr;
wilderness_cell** wilderness_rows = nullptr;
size_t block_cells = 0;
size_t row_count = 0;

// The square shown beyond the map's edge.
const wilderness_cell edge_square{};

// The surface level: 66 x 198, its inner part rows 1..64 and columns 1..196,
// roads along the middle row and column.
constexpr int surface_last_row = cave_row_count - 2;
constexpr int surface_last_column = cave_column_count - 2;
constexpr int road_row = 33;
constexpr int road_column = 99;
constexpr int open_country_height = 9; // every grid before the fill
constexpr int plasma_maximum = terrain_height_count - 1;
constexpr int surface_monsters = 8;
constexpr uint32_t day_length = 100000;

// A number of a W line into a field of its width; false when it is not one.
template <class T>
bool read_wilderness_field(const char* text, T* field) {
    int32_t value;
    return read_map_number(text, &value) && store_info_value(field, value);
}

int parse_letter_line(char* data) {
    char* fields[7];
    const int count = split_pref_fields(data, 7, fields, 0);
    if (count < 2) return info_error_too_few;
    int32_t terrain, town = 0;
    uint8_t level = 0, roads = 0;
    if (!read_map_number(fields[1], &terrain)) return info_error_syntax;
    if (count > 2 && !read_wilderness_field(fields[2], &level)) return info_error_syntax;
    if (count > 3 && !read_map_number(fields[3], &town)) return info_error_syntax;
    if (count > 4 && !read_wilderness_field(fields[4], &roads)) return info_error_syntax;
    if (terrain < 0 || terrain >= terrain_type_count) return info_error_out_of_range;
    if (town < 0 || (town != 0 && town >= town_count)) return info_error_out_of_range;
    const char* name = count > 6 ? fields[6] : count > 5 ? fields[5] : "";
    // The name becomes the town record's; it must fit that whole.
    if (std::strlen(name) >= sizeof(town_record::name)) return info_error_syntax;

    wilderness_letter& letter = wilderness_letter_table[static_cast<uint8_t>(fields[0][0])];
    letter.terrain = terrain;
    letter.town = town;
    letter.level = level;
    letter.roads = roads;
    std::strcpy(letter.name, name);
    return 0;
}

int parse_row_line(const char* data, int start_col, int col_limit, int* row, int* col) {
    *col = start_col;
    const int limit = col_limit < wilderness_width ? col_limit : wilderness_width;
    if (!wilderness_map || *row < 0 || *row >= wilderness_height) return info_error_out_of_range;
    for (const char* p = data; *p && *col < limit; ++p, ++*col) {
        if (*col < 0) return info_error_out_of_range;
        const wilderness_letter& letter = wilderness_letter_table[static_cast<uint8_t>(*p)];
        wilderness_cell& cell = wilderness_map[*row][*col];
        cell.terrain = letter.terrain;
        cell.level = letter.level;
        cell.town = letter.town;
        cell.roads = letter.roads;
        if (town_list && letter.town >= 0 && letter.town < town_count) {
            copy_text_bounded(town_list[letter.town].name, letter.name, sizeof(town_record::name));
        }
    }
    ++*row;
    return 0;
}

int parse_start_line(char* data) {
    if (player.wilderness_x != 0 || player.wilderness_y != 0) return 0;
    char* fields[3];
    if (split_pref_fields(data, 3, fields, 0) != 2) return info_error_too_few;
    int32_t x, y;
    if (!read_map_number(fields[0], &x) || !read_map_number(fields[1], &y)) return info_error_syntax;
    // The surface is built from all eight neighbours of the square.
    if (x < 1 || x > wilderness_width - 2 || y < 1 || y > wilderness_height - 2) return info_error_out_of_range;
    player.wilderness_x = x;
    player.wilderness_y = y;
    return 0;
}

int clamp_height(int value, int maximum) { return value < 0 ? 0 : value > maximum ? maximum : value; }

uint8_t& height_at(int row, int column) { return cave_rows[row][column].cell_feature; }

// A point on an edge between two corners, from them and the centre.
void plasma_edge_point(int a, int b, int centre, int column, int row, int roughness, int maximum) {
    const int t = a + b + centre;
    int h = t / 3 + (t % 3 != 0 ? 1 : 0);
    h += static_cast<int>(random_below(2 * roughness + 1)) - roughness;
    height_at(row, column) = static_cast<uint8_t>(clamp_height(h, maximum));
}

void turn_heights_into_terrain(int terrain, int row, int column) {
    uint8_t& grid = height_at(row, column);
    grid = terrain_height_features[terrain][clamp_height(grid, plasma_maximum)];
}

// One line of a neighbouring square kept while the next is built.
struct kept_edge {
    uint8_t north[cave_column_count];
    uint8_t south[cave_column_count];
    uint8_t west[cave_row_count];
    uint8_t east[cave_row_count];
    uint8_t north_west, north_east, south_west, south_east;
};

// The nearest grid to the middle of the square that a player may stand on:
// for an open-country square the data left no arrival point.
void find_arrival_grid(int* row, int* column) {
    for (int d = 0; d <= road_column; ++d) {
        for (int y = road_row - d; y <= road_row + d; ++y) {
            for (int x = road_column - d; x <= road_column + d; ++x) {
                if (y < 1 || x < 1 || y > surface_last_row || x > surface_last_column) continue;
                if (y != road_row - d && y != road_row + d && x != road_column - d && x != road_column + d) continue;
                const grid_cell& grid = cave_rows[y][x];
                if (wall_like(grid.cell_feature) || grid.cell_monster != 0) continue;
                *row = y;
                *column = x;
                return;
            }
        }
    }
    *row = road_row;
    *column = road_column;
}

}  // namespace

int allocate_wilderness_map() {
    release_records(wilderness_block, block_cells);
    release_records(wilderness_rows, row_count);
    const size_t width = wilderness_width > 0 ? static_cast<size_t>(wilderness_width) : 0;
    const size_t height = wilderness_height > 0 ? static_cast<size_t>(wilderness_height) : 0;
    if (width != 0 && height > SIZE_MAX / width) out_of_memory();
    block_cells = width * height;
    row_count = height;
    wilderness_block = allocate_records<wilderness_cell>(block_cells);
    wilderness_rows = allocate_records<wilderness_cell*>(row_count);
    for (size_t y = 0; y < height; ++y) wilderness_rows[y] = wilderness_block + y * width;
    wilderness_map = wilderness_rows;
    wilderness_line_hook = parse_wilderness_line;
    return 0;
}

int parse_wilderness_line(char* line, int start_col, int col_limit, int* row, int* col) {
    const char kind = line[0] && line[1] ? line[2] : '\0';
    char* data = kind && line[3] ? line + 4 : line + std::strlen(line);
    switch (kind) {
    case 'F': return parse_letter_line(data);
    case 'D': return parse_row_line(data, start_col, col_limit, row, col);
    case 'P': return parse_start_line(data);
    default: return info_error_undefined;
    }
}

const wilderness_cell& wilderness_square(int y, int x) {
    if (!wilderness_map || y < 0 || x < 0 || y >= wilderness_height || x >= wilderness_width) return edge_square;
    return wilderness_map[y][x];
}

void plasma_point(int h1, int h2, int h3, int h4, int column, int row, int roughness, int maximum) {
    const int s = h1 + h2 + h3 + h4;
    int h = s / 4 + (s % 4 >= 2 ? 1 : 0);
    h += static_cast<int>(random_below(2 * roughness + 1)) - roughness;
    height_at(row, column) = static_cast<uint8_t>(clamp_height(h, maximum));
}

void plasma_fill(int x1, int y1, int x2, int y2, int maximum, int roughness) {
    // The stop looks at the columns only: a strip whose rows have closed up
    // is still divided along its columns.
    while (x2 != x1 + 1 && x2 > x1) {
        const int xm = x1 + (x2 - x1) / 2, ym = y1 + (y2 - y1) / 2;
        const int top_left = height_at(y1, x1), top_right = height_at(y1, x2);
        const int bottom_left = height_at(y2, x1), bottom_right = height_at(y2, x2);
        plasma_point(top_left, top_right, bottom_left, bottom_right, xm, ym, roughness, maximum);
        const int centre = height_at(ym, xm);
        plasma_edge_point(top_left, top_right, centre, xm, y1, roughness, maximum);
        plasma_edge_point(top_right, bottom_right, centre, x2, ym, roughness, maximum);
        plasma_edge_point(bottom_left, bottom_right, centre, xm, y2, roughness, maximum);
        plasma_edge_point(top_left, bottom_left, centre, x1, ym, roughness, maximum);
        plasma_fill(x1, y1, xm, ym, maximum, roughness);
        plasma_fill(xm, y1, x2, ym, maximum, roughness);
        plasma_fill(x1, ym, xm, y2, maximum, roughness);
        x1 = xm;
        y1 = ym;
    }
}

void wilderness_block_terrain(int terrain, int32_t seed, bool corners_only) {
    if (terrain < 0 || terrain >= terrain_type_count) terrain = 0;
    if (terrain == 0) {
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) cave_rows[y][x].cell_feature = feature_permanent;
        return;
    }
    const uint8_t mode_before = lcg_mode;
    const uint32_t state_before = lcg_state;
    lcg_mode = 1;
    lcg_state = static_cast<uint32_t>(seed);
    if (!corners_only) {
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) height_at(y, x) = open_country_height;
    }
    height_at(1, 1) = static_cast<uint8_t>(random_below(terrain_height_count));
    height_at(surface_last_row, 1) = static_cast<uint8_t>(random_below(terrain_height_count));
    height_at(1, surface_last_column) = static_cast<uint8_t>(random_below(terrain_height_count));
    height_at(surface_last_row, surface_last_column) = static_cast<uint8_t>(random_below(terrain_height_count));
    if (!corners_only) plasma_fill(1, 1, surface_last_column, surface_last_row, plasma_maximum, 1);
    lcg_mode = mode_before;
    lcg_state = state_before;

    if (corners_only) {
        // The other grids hold no heights; only the corners are shown.
        turn_heights_into_terrain(terrain, 1, 1);
        turn_heights_into_terrain(terrain, surface_last_row, 1);
        turn_heights_into_terrain(terrain, 1, surface_last_column);
        turn_heights_into_terrain(terrain, surface_last_row, surface_last_column);
        return;
    }
    for (int y = 1; y <= surface_last_row; ++y)
        for (int x = 1; x <= surface_last_column; ++x) turn_heights_into_terrain(terrain, y, x);
}

void build_wilderness_square(int row, int column, bool neighbour, bool terrain_only) {
    const wilderness_cell& square = wilderness_square(row, column);
    player.current_town_index = static_cast<int16_t>(square.town);
    generation_depth = monster_making_level = object_making_level = square.level;
    current_depth = 0;

    if (square.town != 0) {
        reset_buildings();
        map_file_mode = neighbour || terrain_only ? map_mode_player | map_mode_features_only : map_mode_player;
        process_map_file("t_info.txt", 0, 0, cave_row_count, cave_column_count);
    } else {
        wilderness_block_terrain(square.terrain, square.seed, terrain_only);
    }
    if (terrain_only) return;

    if (square.roads & road_north)
        for (int y = 1; y < road_row; ++y) cave_rows[y][road_column].cell_feature = feature_floor;
    if (square.roads & road_south)
        for (int y = road_row; y <= surface_last_row; ++y) cave_rows[y][road_column].cell_feature = feature_floor;
    if (square.roads & road_east)
        for (int x = road_column; x <= surface_last_column; ++x) cave_rows[road_row][x].cell_feature = feature_floor;
    if (square.roads & road_west)
        for (int x = 1; x < road_column; ++x) cave_rows[road_row][x].cell_feature = feature_floor;
}

void build_surface_level() {
    level_height = panel_top_row = cave_row_count;
    level_width = panel_left_column = cave_column_count;
    process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width);

    const int y = player.wilderness_y, x = player.wilderness_x;
    apply_race_filters(pick_wilderness_race_filter(), nullptr);

    // A neighbouring town's map names its own arrival point; only the
    // player's square may set the remembered one.
    const int16_t arrival_row = player.surface_row, arrival_col = player.surface_col;
    kept_edge edge;
    build_wilderness_square(y - 1, x, true, false);
    for (int c = 1; c <= surface_last_column; ++c) edge.north[c] = cave_rows[surface_last_row][c].cell_feature;
    build_wilderness_square(y + 1, x, true, false);
    for (int c = 1; c <= surface_last_column; ++c) edge.south[c] = cave_rows[1][c].cell_feature;
    build_wilderness_square(y, x - 1, true, false);
    for (int r = 1; r <= surface_last_row; ++r) edge.west[r] = cave_rows[r][surface_last_column].cell_feature;
    build_wilderness_square(y, x + 1, true, false);
    for (int r = 1; r <= surface_last_row; ++r) edge.east[r] = cave_rows[r][1].cell_feature;
    build_wilderness_square(y - 1, x - 1, false, true);
    edge.north_west = cave_rows[surface_last_row][surface_last_column].cell_feature;
    build_wilderness_square(y - 1, x + 1, false, true);
    edge.north_east = cave_rows[surface_last_row][1].cell_feature;
    build_wilderness_square(y + 1, x - 1, false, true);
    edge.south_west = cave_rows[1][surface_last_column].cell_feature;
    build_wilderness_square(y + 1, x + 1, false, true);
    edge.south_east = cave_rows[1][1].cell_feature;

    player.surface_row = arrival_row;
    player.surface_col = arrival_col;
    // Up from the dungeon the town's own arrival point holds again.
    if (player.leaving_dungeon) player.surface_row = player.surface_col = 0;
    build_wilderness_square(y, x, false, false);

    const int bottom = cave_row_count - 1, right = cave_column_count - 1;
    const auto ring = [](int row, int column, uint8_t shown) {
        cave_rows[row][column].cell_feature = feature_permanent;
        cave_rows[row][column].cell_mimic = shown;
    };
    for (int c = 1; c <= surface_last_column; ++c) {
        ring(0, c, edge.north[c]);
        ring(bottom, c, edge.south[c]);
    }
    for (int r = 1; r <= surface_last_row; ++r) {
        ring(r, 0, edge.west[r]);
        ring(r, right, edge.east[r]);
    }
    ring(0, 0, edge.north_west);
    ring(0, right, edge.north_east);
    ring(bottom, 0, edge.south_west);
    ring(bottom, right, edge.south_east);

    light_surface_for_time(game_turn % day_length < day_length / 2, false);

    // A square without an arrival point (open country, or a town map that
    // names none) gets one near its middle; a monster standing on the
    // arrival point gives way to the player.
    int row = player.surface_row, column = player.surface_col;
    if (row < 1 || column < 1 || row > surface_last_row || column > surface_last_column) {
        find_arrival_grid(&row, &column);
        player.surface_row = static_cast<int16_t>(row);
        player.surface_col = static_cast<int16_t>(column);
    }
    if (cave_rows[row][column].cell_monster != 0) remove_monster_at_grid(row, column);
    player_row = static_cast<int16_t>(row);
    player_col = static_cast<int16_t>(column);

    player.leaving_dungeon = 0;
    for (int i = 0; i < surface_monsters; ++i) spawn_distant_monster(3, true);

    for (uint16_t q = 0; quest_list && q < quest_count; ++q) {
        if (quest_list[q].status == quest_status_reported) quest_list[q].status = quest_status_finished;
    }
}

void light_surface_for_time(bool day, bool remember) {
    const int bottom = cave_row_count - 1, right = cave_column_count - 1;
    for (int r = 0; r < cave_row_count; ++r) {
        for (int c = 0; c < cave_column_count; ++c) {
            grid_cell& grid = cave_rows[r][c];
            if (day) {
                grid.cell_info |= view_perma_grids ? grid_glowing | grid_memorised : grid_glowing;
            } else {
                const uint8_t f = grid.cell_feature;
                const bool on_ring = r == 0 || c == 0 || r == bottom || c == right;
                if (on_ring || f <= feature_hidden_trap || (f >= 83 && f <= 97))
                    grid.cell_info &= static_cast<uint16_t>(~(grid_glowing | grid_memorised));
                else
                    continue;
            }
            if (remember) remember_seen_grid(r, c);
        }
    }
}
