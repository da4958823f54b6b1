#include "world/wilderness.h"

#include <array>
#include <cstring>
#include <vector>

#include "data/buildings.h"
#include "data/info_reader.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/race_choice.h"
#include "player/player_record.h"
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

// The heights the fill makes: a centre from its four corners, a point on an
// edge from the edge's two corners and the centre, each moved by the draw
// (-roughness .. roughness) and kept within 0..maximum.
int centre_height(int h1, int h2, int h3, int h4, int displacement, int maximum) {
    const int s = h1 + h2 + h3 + h4;
    return clamp_height(s / 4 + (s % 4 >= 2 ? 1 : 0) + displacement, maximum);
}

int edge_height(int a, int b, int centre, int displacement, int maximum) {
    const int t = a + b + centre;
    return clamp_height(t / 3 + (t % 3 != 0 ? 1 : 0) + displacement, maximum);
}

// The order of the fill, in one place for every way of running it: each
// rectangle's centre, then its top, right, bottom and left edge points, then
// its quarters. Fill::at gives a grid's height as it stands, and centre and
// edge make a point; each point takes one draw, in this order. The stop
// looks at the columns only: a strip whose rows have closed up is still
// divided along its columns.
template <class Fill>
void walk_plasma(Fill& fill, int x1, int y1, int x2, int y2) {
    while (x2 != x1 + 1 && x2 > x1) {
        const int xm = x1 + (x2 - x1) / 2, ym = y1 + (y2 - y1) / 2;
        const auto top_left = fill.at(y1, x1), top_right = fill.at(y1, x2);
        const auto bottom_left = fill.at(y2, x1), bottom_right = fill.at(y2, x2);
        const auto centre = fill.centre(ym, xm, top_left, top_right, bottom_left, bottom_right);
        fill.edge(y1, xm, top_left, top_right, centre);
        fill.edge(ym, x2, top_right, bottom_right, centre);
        fill.edge(y2, xm, bottom_left, bottom_right, centre);
        fill.edge(ym, x1, top_left, bottom_left, centre);
        walk_plasma(fill, x1, y1, xm, ym);
        walk_plasma(fill, xm, y1, x2, ym);
        walk_plasma(fill, x1, ym, xm, y2);
        x1 = xm;
        y1 = ym;
    }
}

// The fill on heights kept in rows of bytes; Draw gives each point's
// displacement, in order.
template <class Heights, class Draw>
struct height_fill {
    Heights heights; // (row, column) -> uint8_t&
    Draw draw;
    int maximum;

    int at(int row, int column) { return heights(row, column); }
    int centre(int row, int column, int h1, int h2, int h3, int h4) {
        return heights(row, column) = static_cast<uint8_t>(centre_height(h1, h2, h3, h4, draw(), maximum));
    }
    void edge(int row, int column, int a, int b, int centre) {
        heights(row, column) = static_cast<uint8_t>(edge_height(a, b, centre, draw(), maximum));
    }
};

template <class Heights, class Draw>
void fill_heights(Heights heights, Draw draw, int x1, int y1, int x2, int y2, int maximum) {
    height_fill<Heights, Draw> fill{heights, draw, maximum};
    walk_plasma(fill, x1, y1, x2, y2);
}

// An open-country square's heights while it is made, laid out as the
// level's grids: made aside, they go into the grids' features at once.
uint8_t square_heights[cave_row_count][cave_column_count];
constexpr int plasma_roughness = 1;

// The four corner heights of a square, drawn first, in this order.
constexpr int corner_rows[4] = {1, surface_last_row, 1, surface_last_row};
constexpr int corner_columns[4] = {1, 1, surface_last_column, surface_last_column};

// Heights to features by the terrain's table.
uint8_t terrain_feature(int terrain, int height) {
    return terrain_height_features[terrain][clamp_height(height, plasma_maximum)];
}

// The quick generator from the seed through the four corner heights; the
// normal mode and the quick state are left as they were. The quick state
// after the corners.
uint32_t draw_corner_heights(int32_t seed, uint8_t corners[4]) {
    const uint8_t mode_before = lcg_mode;
    const uint32_t state_before = lcg_state;
    lcg_mode = 1;
    lcg_state = static_cast<uint32_t>(seed);
    for (int k = 0; k < 4; ++k) corners[k] = static_cast<uint8_t>(random_below(terrain_height_count));
    const uint32_t after = lcg_state;
    lcg_mode = mode_before;
    lcg_state = state_before;
    return after;
}

// A whole square's heights into square_heights from the quick state after
// its corners, drawing as random_below does.
void fill_square_heights(uint32_t state, const uint8_t corners[4]) {
    std::memset(square_heights, open_country_height, sizeof square_heights);
    for (int k = 0; k < 4; ++k) square_heights[corner_rows[k]][corner_columns[k]] = corners[k];
    constexpr uint32_t sides = 2 * plasma_roughness + 1;
    constexpr uint32_t divisor = quick_divisor(sides);
    fill_heights([](int row, int column) -> uint8_t& { return square_heights[row][column]; },
                 [&state] { return static_cast<int>(quick_draw(&state, sides, divisor)) - plasma_roughness; }, 1, 1,
                 surface_last_column, surface_last_row, plasma_maximum);
}

// The four sides of a square, as its neighbours' rings show them.
enum square_side { side_top, side_bottom, side_left, side_right };
constexpr int side_count = 4;

int side_length(int side) { return side == side_top || side == side_bottom ? surface_last_column : surface_last_row; }

// The grid of a side's i-th point (i from 0).
void side_grid(int side, int i, int* row, int* column) {
    switch (side) {
    case side_top: *row = 1, *column = 1 + i; break;
    case side_bottom: *row = surface_last_row, *column = 1 + i; break;
    case side_left: *row = 1 + i, *column = 1; break;
    default: *row = 1 + i, *column = surface_last_column; break;
    }
}

// Which point of the side a grid inside the square is, or -1.
int side_index(int side, int row, int column) {
    switch (side) {
    case side_top: return row == 1 ? column - 1 : -1;
    case side_bottom: return row == surface_last_row ? column - 1 : -1;
    case side_left: return column == 1 ? row - 1 : -1;
    default: return column == surface_last_column ? row - 1 : -1;
    }
}

// A side of open country needs only the points of the fill that lead to it:
// the fill is the same walk for every seed, so those points, and how many
// draws lie between them, are worked out once from a recording of the walk.
// Its heights then come from jumps of the quick generator, unless some draw
// of the fill steps twice (about one square in 4000), which moves every
// later draw; such a square is filled whole.
struct side_step {
    quick_jump jump;   // from the last draw taken to this point's
    uint16_t from[4];  // slots of its heights: 0 the start height, 1..4 the corners, then the steps'
    bool centre;
};

struct side_program {
    std::vector<side_step> steps;
    std::vector<uint16_t> line; // the slot of each point of the side
    bool usable = true;         // false had its slots not fitted 16 bits
};

struct fill_plan {
    uint32_t draws = 0; // all the draws of a whole fill
    side_program sides[side_count];
};

// The walk recorded: for each rectangle, what its four corners held when it
// was reached (a point, or a start height as -1 - slot). Its five points
// follow from it: the centre is point 5 i, then the top, right, bottom and
// left edge points.
struct fill_recorder {
    std::vector<std::array<int32_t, 4>> rectangles;
    std::vector<int32_t> last; // per grid: the last point made there, or its start height

    int32_t at(int row, int column) { return last[row * cave_column_count + column]; }
    int32_t centre(int row, int column, int32_t h1, int32_t h2, int32_t h3, int32_t h4) {
        rectangles.push_back({h1, h2, h3, h4});
        return last[row * cave_column_count + column] = 5 * (static_cast<int32_t>(rectangles.size()) - 1);
    }
    int edges_made = 0;
    void edge(int row, int column, int32_t, int32_t, int32_t centre) {
        // The four edge points follow their centre in order.
        last[row * cave_column_count + column] = centre + 1 + edges_made++ % 4;
    }
};

constexpr int start_slots = 5;

// The sources of point k (0 the centre, then top, right, bottom, left) of
// a rectangle with corners c (top left, top right, bottom left, bottom
// right) and centre point m: as the walk hands them to the heights.
int point_sources(int k, const std::array<int32_t, 4>& c, int32_t m, int32_t* out) {
    switch (k) {
    case 0: out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = c[3]; return 4;
    case 1: out[0] = c[0], out[1] = c[1], out[2] = m; return 3;
    case 2: out[0] = c[1], out[1] = c[3], out[2] = m; return 3;
    case 3: out[0] = c[2], out[1] = c[3], out[2] = m; return 3;
    default: out[0] = c[0], out[1] = c[2], out[2] = m; return 3;
    }
}

const fill_plan& plan_of_the_fill() {
    static fill_plan plan;
    static bool planned = false;
    if (planned) return plan;
    planned = true;
    fill_recorder walk;
    walk.rectangles.reserve(1 << 14);
    walk.last.assign(cave_row_count * cave_column_count, -1); // slot 0: the start height
    for (int k = 0; k < 4; ++k) walk.last[corner_rows[k] * cave_column_count + corner_columns[k]] = -2 - k;
    walk_plasma(walk, 1, 1, surface_last_column, surface_last_row);
    const int32_t points = 5 * static_cast<int32_t>(walk.rectangles.size());
    plan.draws = static_cast<uint32_t>(points);

    // Back from the sides' grids: bit s of needed[p] when point p leads to
    // side s. A point is read only by later ones, so one pass back will do.
    std::vector<uint8_t> needed(points, 0);
    std::vector<int32_t> ends[side_count];
    for (int side = 0; side < side_count; ++side) {
        for (int i = 0; i < side_length(side); ++i) {
            int row, column;
            side_grid(side, i, &row, &column);
            ends[side].push_back(walk.at(row, column));
            if (ends[side].back() >= 0) needed[ends[side].back()] |= static_cast<uint8_t>(1 << side);
        }
    }
    for (int32_t r = static_cast<int32_t>(walk.rectangles.size()) - 1; r >= 0; --r) {
        const int32_t m = 5 * r;
        for (int k = 1; k <= 4; ++k) needed[m] |= needed[m + k];
        for (int k = 0; k <= 4; ++k) {
            if (!needed[m + k]) continue;
            int32_t from[4];
            const int n = point_sources(k, walk.rectangles[r], m, from);
            for (int j = 0; j < n; ++j)
                if (from[j] >= 0) needed[from[j]] |= needed[m + k];
        }
    }

    std::vector<uint16_t> slot(points, 0);
    for (int side = 0; side < side_count; ++side) {
        side_program& program = plan.sides[side];
        const auto slot_of = [&](int32_t source) {
            return static_cast<uint16_t>(source < 0 ? -1 - source : slot[source]);
        };
        uint32_t last_draw = 0; // the draws are counted from 1 after the corners
        for (int32_t p = 0; p < points; ++p) {
            if (!(needed[p] & (1 << side))) continue;
            side_step step{quick_jump_of(static_cast<uint32_t>(p) + 1 - last_draw), {0, 0, 0, 0}, p % 5 == 0};
            int32_t from[4];
            const int n = point_sources(p % 5, walk.rectangles[p / 5], p - p % 5, from);
            for (int j = 0; j < n; ++j) step.from[j] = slot_of(from[j]);
            last_draw = static_cast<uint32_t>(p) + 1;
            if (start_slots + program.steps.size() >= UINT16_MAX) program.usable = false;
            slot[p] = static_cast<uint16_t>(start_slots + program.steps.size());
            program.steps.push_back(step);
        }
        for (int32_t end : ends[side]) program.line.push_back(slot_of(end));
    }
    return plan;
}

// Whether some draw of a whole fill from the quick state steps twice.
bool fill_draws_again(uint32_t state, uint32_t draws) {
    constexpr uint64_t floor = quick_redraw_floor(2 * plasma_roughness + 1);
    for (uint64_t redrawn = floor; redrawn <= UINT32_MAX; ++redrawn) {
        const uint32_t steps = quick_steps_between(state, static_cast<uint32_t>(redrawn));
        if (steps >= 1 && steps <= draws) return true;
    }
    return false;
}

// The heights of a side of the open-country square from the seed, as its
// whole fill makes them.
void side_heights(int32_t seed, int side, uint8_t* out) {
    uint8_t corners[4];
    const uint32_t after_corners = draw_corner_heights(seed, corners);
    const fill_plan& plan = plan_of_the_fill();
    const side_program& program = plan.sides[side];
    if (!program.usable || fill_draws_again(after_corners, plan.draws)) {
        fill_square_heights(after_corners, corners);
        for (int i = 0; i < side_length(side); ++i) {
            int row, column;
            side_grid(side, i, &row, &column);
            out[i] = square_heights[row][column];
        }
        return;
    }
    static std::vector<uint8_t> slots;
    slots.resize(start_slots + program.steps.size());
    slots[0] = open_country_height;
    for (int k = 0; k < 4; ++k) slots[1 + k] = corners[k];
    constexpr uint32_t divisor = quick_divisor(2 * plasma_roughness + 1);
    uint32_t state = after_corners;
    for (size_t i = 0; i < program.steps.size(); ++i) {
        const side_step& step = program.steps[i];
        state = step.jump.multiplier * state + step.jump.increment;
        const int displacement = static_cast<int>((state >> 4) / divisor) - plasma_roughness;
        const uint16_t* f = step.from;
        slots[start_slots + i] = static_cast<uint8_t>(
            step.centre ? centre_height(slots[f[0]], slots[f[1]], slots[f[2]], slots[f[3]], displacement, plasma_maximum)
                        : edge_height(slots[f[0]], slots[f[1]], slots[f[2]], displacement, plasma_maximum));
    }
    for (int i = 0; i < side_length(side); ++i) out[i] = slots[program.line[i]];
}

// The grids a square's roads make floor.
template <class Grid>
void visit_road_grids(int32_t roads, Grid grid) {
    if (roads & road_north)
        for (int y = 1; y < road_row; ++y) grid(y, road_column);
    if (roads & road_south)
        for (int y = road_row; y <= surface_last_row; ++y) grid(y, road_column);
    if (roads & road_east)
        for (int x = road_column; x <= surface_last_column; ++x) grid(road_row, x);
    if (roads & road_west)
        for (int x = 1; x < road_column; ++x) grid(road_row, x);
}

// One side of a neighbouring square, as building that square would leave
// it: a town through its map, open country from its seed alone.
void neighbour_side(int row, int column, int side, uint8_t* out) {
    const wilderness_cell& square = wilderness_square(row, column);
    const int length = side_length(side);
    if (square.town != 0) {
        build_wilderness_square(row, column, true, false);
        for (int i = 0; i < length; ++i) {
            int y, x;
            side_grid(side, i, &y, &x);
            out[i] = cave_rows[y][x].cell_feature;
        }
        return;
    }
    const int terrain = square.terrain < 0 || square.terrain >= terrain_type_count ? 0 : square.terrain;
    if (terrain == 0) {
        std::memset(out, feature_permanent, length);
    } else {
        side_heights(square.seed, side, out);
        for (int i = 0; i < length; ++i) out[i] = terrain_feature(terrain, out[i]);
    }
    visit_road_grids(square.roads, [&](int y, int x) {
        const int i = side_index(side, y, x);
        if (i >= 0) out[i] = feature_floor;
    });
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

void draw_wilderness_seeds() {
    for (int y = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x)
            wilderness_map[y][x].seed = static_cast<int32_t>(random_below(wilderness_seed_range));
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
    const int displacement = static_cast<int>(random_below(2 * roughness + 1)) - roughness;
    height_at(row, column) = static_cast<uint8_t>(centre_height(h1, h2, h3, h4, displacement, maximum));
}

void plasma_fill(int x1, int y1, int x2, int y2, int maximum, int roughness) {
    fill_heights(height_at, [roughness] { return static_cast<int>(random_below(2 * roughness + 1)) - roughness; }, x1,
                 y1, x2, y2, maximum);
}

void wilderness_block_terrain(int terrain, int32_t seed, bool corners_only) {
    if (terrain < 0 || terrain >= terrain_type_count) terrain = 0;
    if (terrain == 0) {
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) cave_rows[y][x].cell_feature = feature_permanent;
        return;
    }
    uint8_t corners[4];
    const uint32_t after_corners = draw_corner_heights(seed, corners);
    if (corners_only) {
        // The other grids hold no heights; only the corners are shown.
        for (int k = 0; k < 4; ++k) height_at(corner_rows[k], corner_columns[k]) = terrain_feature(terrain, corners[k]);
        return;
    }
    // The outer ring keeps the height every grid starts with.
    fill_square_heights(after_corners, corners);
    for (int y = 0; y < cave_row_count; ++y) {
        grid_cell* row = cave_rows[y];
        const bool inside_rows = y >= 1 && y <= surface_last_row;
        for (int x = 0; x < cave_column_count; ++x) {
            const uint8_t h = square_heights[y][x];
            row[x].cell_feature = inside_rows && x >= 1 && x <= surface_last_column ? terrain_feature(terrain, h) : h;
        }
    }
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
    visit_road_grids(square.roads, [](int y, int x) { cave_rows[y][x].cell_feature = feature_floor; });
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
    // The side of each neighbour that faces this square.
    neighbour_side(y - 1, x, side_bottom, edge.north + 1);
    neighbour_side(y + 1, x, side_top, edge.south + 1);
    neighbour_side(y, x - 1, side_right, edge.west + 1);
    neighbour_side(y, x + 1, side_left, edge.east + 1);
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
