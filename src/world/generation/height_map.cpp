/*
 * Shapes irregular caves and lakes by writing a random height map straight into the feature bytes
 * of a region and then turning heights into terrain. make_height_map sets region_bounds and the
 * heights; fill_cave_region or fill_lake_region then sets fill_parameters, floods outward from a
 * start grid through classify_height, and tidies the region. The steps share these globals and the
 * grid itself, so a fill must directly follow the map it belongs to. During this work
 * grid_in_vault only means that the flood has reached a grid, and the fills clear it again.
 */
#include "world/generation/height_map.h"

#include <algorithm>

#include "foundation/random.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/grid_lists.h"
#include "world/level_state.h"

region_bounds_record region_bounds = {};
fill_parameters_record fill_parameters = {};

// Indexed by lake kind, so the order of the rows matters; row 0 only holds the place of no lake.
const lake_kind lake_kind_table[lake_kind_count] = {
    {0, 0, 0},
    {feature_glowing_terrain, feature_lava, feature_floor}, // lava
    {feature_deep_water, feature_water, feature_floor},     // water
    {feature_floor, feature_floor, feature_rubble},         // floor rimmed with rubble
    {feature_rubble, feature_floor, feature_rubble},        // rubble field
    {feature_floor_like_b, feature_trees, feature_floor_like_b},       // the ground of lake rooms
};

namespace {

// Marks a grid without a height yet. Sizes are capped at 254, so the starting corner height cannot
// be mistaken for it.
constexpr uint8_t height_unset = 255;
// Fractions let a side be halved evenly: 10 grids are 2560 units, then 1280, then 640, which is
// two and a half grids.
constexpr int unit = 256; // height-map steps are counted in 1/256 of a grid
constexpr int fewest_filled = 10;

// The cutoff the rim is kept above.
int rim_cutoff = 0;

// Height and feature share one byte, so features in the region mean nothing until a fill has
// replaced the heights.
uint8_t& height_at(int row, int column) { return cave_rows[row][column].cell_feature; }

bool on_region_rim(int row, int column) {
    return row == region_bounds.top || row == region_bounds.bottom || column == region_bounds.left ||
           column == region_bounds.right;
}

// Right shifts that keep the sign, as the displacement needs.
int shift_right(int value, int bits) { return value >> bits; }

// The grid at (i, j) steps from the region's top left.
uint8_t& height_at_units(int i, int j) { return height_at(region_bounds.top + j / unit, region_bounds.left + i / unit); }

void store_height(int i, int j, int value) {
    const int row = region_bounds.top + j / unit, column = region_bounds.left + i / unit;
    // Keeps the rim on the wall side of the cutoff, so a cave cannot run out of its region: with a
    // cutoff of 10, a 7 is stored as 11.
    if (on_region_rim(row, column) && value <= rim_cutoff) value = rim_cutoff + 1;
    height_at(row, column) = static_cast<uint8_t>(value); // heights are bytes
}

// A displacement of up to half a step either way.
int displacement(int step) { return static_cast<int>(random_below(step / unit)) + 1 - step / (2 * unit); }

// Used when a fill gives up: raw heights left behind would be read as features, so the whole
// region goes back to granite.
void wipe_region(uint16_t bits) {
    for (int y = region_bounds.top; y <= region_bounds.bottom; ++y) {
        for (int x = region_bounds.left; x <= region_bounds.right; ++x) {
            cave_rows[y][x].cell_feature = feature_granite;
            cave_rows[y][x].cell_info &= static_cast<uint16_t>(~bits);
        }
    }
}

}  // namespace

void make_height_map(int centre_row, int centre_column, int x_size, int y_size, int granularity, int roughness,
                     int cutoff) {
    int xh = std::clamp(x_size, 4, 254) / 2, yh = std::clamp(y_size, 4, 254) / 2;
    // The region never leaves the level.
    centre_row = std::clamp(centre_row, 0, level_height - 1);
    centre_column = std::clamp(centre_column, 0, level_width - 1);
    // Both sides shrink together to keep the centre in the middle: a half width of 10 around
    // column 5 becomes 5, giving columns 0 to 10.
    xh = std::min({xh, centre_column, level_width - 1 - centre_column});
    yh = std::min({yh, centre_row, level_height - 1 - centre_row});
    region_bounds = {centre_column - xh, centre_column + xh, centre_row - yh, centre_row + yh};
    rim_cutoff = cutoff;

    for (int y = region_bounds.top; y <= region_bounds.bottom; ++y) {
        for (int x = region_bounds.left; x <= region_bounds.right; ++x) {
            height_at(y, x) = height_unset;
            cave_rows[y][x].cell_info &= static_cast<uint16_t>(~grid_in_vault);
        }
    }
    // The corners start at the length of the longer side and the centre at 0, so heights tend to
    // rise outward and the low ground gathers around the centre.
    const int maximum = std::max(2 * xh, 2 * yh);
    height_at(region_bounds.top, region_bounds.left) = static_cast<uint8_t>(maximum);
    height_at(region_bounds.top, region_bounds.right) = static_cast<uint8_t>(maximum);
    height_at(region_bounds.bottom, region_bounds.left) = static_cast<uint8_t>(maximum);
    height_at(region_bounds.bottom, region_bounds.right) = static_cast<uint8_t>(maximum);
    height_at(centre_row, centre_column) = 0;

    const int width = 2 * xh * unit, height = 2 * yh * unit;
    int xs = width, ys = height;
    while (xs > unit || ys > unit) {
        const int xhs = xs / 2, yhs = ys / 2;
        // Coarse steps get a plain random height, fine ones the average of their neighbours plus a
        // displacement. With granularity 2, a step of 10 grids gives 5 and is random, while one of
        // 5 grids gives 2 and is smooth.
        const bool smooth = granularity >= xs / (2 * unit);
        const auto rough = [&] { return static_cast<int>(random_below(maximum)) + 1; };

        for (int i = xhs; i <= width - xhs; i += xs) {
            for (int j = 0; j <= height; j += ys) {
                // Fractional positions can fall on the same grid, and the first height stays. This
                // also protects the 0 at the centre, which the first round comes to again.
                if (height_at_units(i, j) != height_unset) continue;
                const int value = smooth ? shift_right(displacement(xs) * roughness, 4) +
                                               (height_at_units(i - xhs, j) + height_at_units(i + xhs, j)) / 2
                                         : rough();
                store_height(i, j, value);
            }
        }
        for (int j = yhs; j <= height - yhs; j += ys) {
            for (int i = 0; i <= width; i += xs) {
                if (height_at_units(i, j) != height_unset) continue;
                const int value = smooth ? shift_right(displacement(ys) * roughness, 4) +
                                               (height_at_units(i, j - yhs) + height_at_units(i, j + yhs)) / 2
                                         : rough();
                store_height(i, j, value);
            }
        }
        // Box middles come last and average the four diagonal corners, after both kinds of edge
        // midpoints are set.
        for (int i = xhs; i <= width - xhs; i += xs) {
            for (int j = yhs; j <= height - yhs; j += ys) {
                if (height_at_units(i, j) != height_unset) continue;
                const int sum = height_at_units(i - xhs, j - yhs) + height_at_units(i + xhs, j - yhs) +
                                height_at_units(i - xhs, j + yhs) + height_at_units(i + xhs, j + yhs);
                // The shift comes before roughness and rounds down, so small displacements fade:
                // 11 gives 242 >> 8 = 0, 12 gives 1 and -1 gives -1.
                const int value = smooth ? shift_right(displacement(xs) * 22, 8) * roughness + sum / 4 : rough();
                store_height(i, j, value);
            }
        }
        xs = xhs;
        ys = yhs;
    }
}

// Turns one height into a feature and returns true when the flood should go on from it. The
// reached mark is tested first because the byte holds a feature after the first visit and must not
// be read as a height again. Walls are marked as well but stop the flood.
bool classify_height(int row, int column) {
    grid_cell& grid = cave_rows[row][column];
    if (grid.cell_info & grid_in_vault) return false;
    grid.cell_info |= grid_in_vault;
    const int h = grid.cell_feature;
    const fill_parameters_record& p = fill_parameters;
    if (h > p.cutoff3) {
        grid.cell_feature = feature_outer_wall;
        return false;
    }
    if (h > p.cutoff2) {
        grid.cell_feature = p.edge;
    } else if (h > p.cutoff1) {
        grid.cell_feature = random_below(100) < 75 ? p.shallow : p.deep;
    } else {
        grid.cell_feature = random_below(100) < 75 ? p.deep : p.shallow;
    }
    return true;
}

// Classifies the neighbours of each queued grid, not the grid itself. The start is therefore only
// filled when a filled neighbour looks back at it, and if no neighbour is low enough, filled stays
// 0.
void flood_height_region(int start_row, int start_column) {
    fill_parameters.filled = 0;
    if (!grid_in_level(start_row, start_column)) return;
    // A ring queue on the temporary list, empty again at the end.
    int head = 1, tail = 0;
    temp_rows[0] = static_cast<int16_t>(start_row);
    temp_cols[0] = static_cast<int16_t>(start_column);
    while (tail != head) {
        const int y = temp_rows[tail], x = temp_cols[tail];
        if (++tail == temp_capacity) tail = 0;
        for (int d = 0; d < 8; ++d) {
            const int ny = y + neighbour_dy[d], nx = x + neighbour_dx[d];
            if (!grid_in_level(ny, nx)) return;
            const bool inside = nx > region_bounds.left && nx < region_bounds.right && ny > region_bounds.top &&
                                ny < region_bounds.bottom;
            // Rim grids are marked but keep their height and are never followed; the fills decide
            // what they become.
            if (!inside) {
                cave_rows[ny][nx].cell_info |= grid_in_vault;
                continue;
            }
            if (!classify_height(ny, nx)) continue;
            ++fill_parameters.filled;
            // One slot always stays free, because head equal to tail stands for an empty queue.
            const int next = head + 1 == temp_capacity ? 0 : head + 1;
            if (next == tail) continue; // full: the grid is filled but not followed
            temp_rows[head] = static_cast<int16_t>(ny);
            temp_cols[head] = static_cast<int16_t>(nx);
            head = next;
        }
    }
}

bool fill_cave_region(int centre_row, int centre_column, int, int, int cutoff, bool lit, bool as_room) {
    // Heights up to the cutoff are floor, the rest wall.
    fill_parameters.cutoff1 = fill_parameters.cutoff2 = fill_parameters.cutoff3 = cutoff;
    fill_parameters.deep = fill_parameters.shallow = fill_parameters.edge = feature_floor;
    flood_height_region(centre_row, centre_column);
    if (fill_parameters.filled < fewest_filled) {
        wipe_region(grid_in_vault | grid_in_room);
        return false;
    }
    const uint16_t room_bits = static_cast<uint16_t>((as_room ? grid_in_room : 0) | (lit ? grid_glowing : 0));
    for (int y = region_bounds.top; y <= region_bounds.bottom; ++y) {
        for (int x = region_bounds.left; x <= region_bounds.right; ++x) {
            grid_cell& grid = cave_rows[y][x];
            // Tested before the feature, since a grid the flood missed still holds a height that
            // may equal the number of a feature.
            const bool reached = grid.cell_info & grid_in_vault;
            grid.cell_info &= static_cast<uint16_t>(~grid_in_vault);
            if (on_region_rim(y, x)) {
                if (reached && as_room) {
                    grid.cell_feature = feature_outer_wall;
                    grid.cell_info |= room_bits;
                } else {
                    grid.cell_feature = feature_granite;
                }
            } else if (reached && grid.cell_feature == feature_floor) {
                grid.cell_info |= lit ? grid_glowing : 0;
                if (as_room) grid.cell_info |= grid_in_room;
                // One floor grid in seven turns molten, and six in seven of those are lava: about
                // 12 in 100 lava and 2 in 100 glowing terrain.
                if (current_depth >= 20 && random_below(7) == 0) {
                    grid.cell_feature = random_below(7) != 0 ? feature_lava : feature_glowing_terrain;
                }
            } else if (reached && grid.cell_feature == feature_outer_wall && as_room) {
                grid.cell_info |= room_bits;
            } else {
                grid.cell_feature = feature_granite;
                grid.cell_info &= static_cast<uint16_t>(~grid_in_room);
            }
        }
    }
    return true;
}

bool fill_lake_region(int centre_row, int centre_column, int, int, int cutoff1, int cutoff2, int cutoff3, int kind) {
    if (kind < lake_lava || kind >= lake_kind_count) {
        wipe_region(grid_in_vault);
        return false;
    }
    const lake_kind& features = lake_kind_table[kind];
    // The cutoffs must not decrease from first to third, since classify_height tests the highest
    // first and a band out of order would vanish.
    fill_parameters.cutoff1 = cutoff1;
    fill_parameters.cutoff2 = cutoff2;
    fill_parameters.cutoff3 = cutoff3;
    fill_parameters.deep = features.deep;
    fill_parameters.shallow = features.shallow;
    fill_parameters.edge = features.edge;
    flood_height_region(centre_row, centre_column);
    if (fill_parameters.filled < fewest_filled) {
        wipe_region(grid_in_vault);
        return false;
    }
    for (int y = region_bounds.top; y <= region_bounds.bottom; ++y) {
        for (int x = region_bounds.left; x <= region_bounds.right; ++x) {
            grid_cell& grid = cave_rows[y][x];
            const bool reached = grid.cell_info & grid_in_vault;
            // A lake keeps no room walls: the rim, the walls the flood met and the heights it
            // missed all become granite.
            if (on_region_rim(y, x) || !reached || grid.cell_feature == feature_outer_wall) grid.cell_feature = feature_granite;
            grid.cell_info &= static_cast<uint16_t>(~(grid_in_vault | grid_in_room));
            const uint8_t f = grid.cell_feature;
            if (f == feature_glowing_terrain || f == feature_lava || f == feature_floor_like_b || f == feature_trees) {
                grid.cell_info |= grid_glowing;
            }
        }
    }
    return true;
}
