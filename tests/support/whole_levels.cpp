/*
 * Builds a level as rows of characters from a fixed seed, hands them to draw_fixture_level, and
 * picks a repeatable walk over what was laid. The rooms kind skips the drawing and starts a
 * crowded level instead. walk_over reads the cave and the level's size, so a level has to be laid
 * before it is called.
 */
#include "support/whole_levels.h"

#include <string>

#include "support/crowded_level.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// A small generator of the tests' own, so that the maps and walks stay
// what they are whatever the game's random numbers do.
struct walk_random {
    uint32_t state;
    int below(int n) {
        // The product wraps at 32 bits and the upper half is used, as the low bits repeat quickly.
        // From state 1 the upper half is 16838, so below(100) gives 38; n must be above 0.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
    }
};

}  // namespace

bool lay_whole_level(map_kind kind) {
    if (kind == map_kind::rooms) {
        // Kept, so that the monster lists it leaves set stay valid.
        static crowded_level rooms(0);
        crowd_options none;
        none.monsters = 0;
        rooms.start(none);
        return true;
    }
    const int height = kind == map_kind::small_caves ? 44 : kind == map_kind::no_border ? 21 : 66;
    const int width = kind == map_kind::small_caves ? 132 : kind == map_kind::no_border ? 57 : 198;
    std::vector<std::string> rows(height, std::string(width, '.'));
    // Each kind gets its own seed, the same on every run.
    walk_random r{static_cast<uint32_t>(kind) * 7919u + 1u};
    if (kind == map_kind::caves || kind == map_kind::small_caves || kind == map_kind::no_border) {
        // Each pass reads rows and writes next, so a changed grid does not sway its neighbours
        // within the pass.
        std::vector<std::string> next = rows;
        for (auto& row : rows)
            for (char& c : row) c = r.below(100) < 40 ? '#' : '.';
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    int walls = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int ny = y + dy, nx = x + dx;
                            // Grids outside count as wall, tested before the index is used. A
                            // corner has five of them and so always turns to rock.
                            walls += ny < 0 || nx < 0 || ny >= height || nx >= width || rows[ny][nx] == '#';
                        }
                    next[y][x] = walls >= 5 ? '#' : '.';
                }
            }
            rows = next;
        }
    }
    if (kind == map_kind::pillars) {
        // Pillars of granite mostly, some of rubble, veins, doors, trees
        // (wall-like but no bar to the flow) and water.
        const char pillars[] = "####:$+s'^<";
        // The count leaves out the string's closing NUL.
        for (auto& row : rows)
            for (char& c : row)
                if (r.below(9) == 0) c = pillars[r.below(sizeof pillars - 1)];
    }
    if (kind != map_kind::no_border) {
        for (int y = 0; y < height; ++y) rows[y][0] = rows[y][width - 1] = '%';
        for (int x = 0; x < width; ++x) rows[0][x] = rows[height - 1][x] = '%';
    }
    // Lights floor only: for open, columns 0 to 98 of 198.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '.' && (kind == map_kind::open ? x < width / 2 : r.below(5) == 0)) rows[y][x] = ',';
    if (!draw_fixture_level(rows)) return false;
    if (kind == map_kind::pillars) {
        walk_random t{31};
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                if (cave_rows[y][x].cell_feature == feature_floor && t.below(40) == 0)
                    cave_rows[y][x].cell_feature = t.below(2) ? feature_trees : feature_water;
    }
    return true;
}

std::vector<fixture_position> walk_over(int steps, uint32_t seed) {
    walk_random r{seed};
    std::vector<fixture_position> walk;
    // The bounds test comes first, so a step off the edge never indexes the cave.
    auto open = [](int y, int x) {
        return grid_in_level(y, x) && !wall_like(cave_rows[y][x].cell_feature) &&
               !blocks_flow(cave_rows[y][x].cell_feature);
    };
    // The search runs right from the middle and wraps within that row, which must hold an open
    // grid for it to end.
    fixture_position at{level_height / 2, level_width / 2};
    while (!open(at.row, at.col)) at.col = (at.col + 1) % level_width;
    for (int i = 0; i < steps; ++i) {
        // Recorded before moving, so a refused step or jump repeats the same grid.
        walk.push_back(at);
        // Mostly a step to an open neighbour; now and then a jump elsewhere.
        if (r.below(8) == 0) {
            fixture_position to{r.below(level_height), r.below(level_width)};
            if (open(to.row, to.col)) at = to;
            continue;
        }
        const int dy = r.below(3) - 1, dx = r.below(3) - 1;
        if (open(at.row + dy, at.col + dx)) at = {at.row + dy, at.col + dx};
    }
    // Adds one entry beyond steps when an open grid lies in the first two rows or columns;
    // otherwise the walk has exactly steps.
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            if (open(y, x) && (y <= 1 || x <= 1)) {
                walk.push_back({y, x});
                return walk;
            }
    return walk;
}
