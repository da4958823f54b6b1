#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "support/crowded_level.h"
#include "world/field_of_view.h"
#include "world/grid_lists.h"
#include "world/light_areas.h"
#include "world/noise_flow.h"
#include "world_fixture.h"

// The view, the light, what the player remembers and the noise flow on
// whole levels of several kinds, walked over by the player, held as
// fingerprints: figures taken from the game before its view and flow were
// made faster. Any grid that comes out differently changes them.
namespace {

// A small generator of the tests' own, so that the maps and walks stay
// what they are whatever the game's random numbers do.
struct walk_random {
    uint32_t state;
    int below(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
    }
};

enum class map_kind { open, pillars, caves, rooms, small_caves, no_border };

// Lays the map as a whole level in a permanent border (no_border: floor to
// the edge), the left half of the open map and every fifth grid of the
// others glowing.
void lay_map(map_kind kind) {
    if (kind == map_kind::rooms) {
        crowded_level rooms(0);
        crowd_options none;
        none.monsters = 0;
        rooms.start(none);
        return;
    }
    const int height = kind == map_kind::small_caves ? 44 : kind == map_kind::no_border ? 21 : 66;
    const int width = kind == map_kind::small_caves ? 132 : kind == map_kind::no_border ? 57 : 198;
    std::vector<std::string> rows(height, std::string(width, '.'));
    walk_random r{static_cast<uint32_t>(kind) * 7919u + 1u};
    if (kind == map_kind::caves || kind == map_kind::small_caves || kind == map_kind::no_border) {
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
        for (auto& row : rows)
            for (char& c : row)
                if (r.below(9) == 0) c = pillars[r.below(sizeof pillars - 1)];
    }
    if (kind != map_kind::no_border) {
        for (int y = 0; y < height; ++y) rows[y][0] = rows[y][width - 1] = '%';
        for (int x = 0; x < width; ++x) rows[0][x] = rows[height - 1][x] = '%';
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '.' && (kind == map_kind::open ? x < width / 2 : r.below(5) == 0)) rows[y][x] = ',';
    ASSERT_TRUE(draw_fixture_level(rows));
    if (kind == map_kind::pillars) {
        walk_random t{31};
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                if (cave_rows[y][x].cell_feature == feature_floor && t.below(40) == 0)
                    cave_rows[y][x].cell_feature = t.below(2) ? feature_trees : feature_water;
    }
}

// Grids of the level that a player may stand on, from a walk over open
// ground that starts near the middle and ends in a corner beside the border.
std::vector<fixture_position> walk_over(int steps, uint32_t seed) {
    walk_random r{seed};
    std::vector<fixture_position> walk;
    auto open = [](int y, int x) {
        return grid_in_level(y, x) && !wall_like(cave_rows[y][x].cell_feature) &&
               !blocks_flow(cave_rows[y][x].cell_feature);
    };
    fixture_position at{level_height / 2, level_width / 2};
    while (!open(at.row, at.col)) at.col = (at.col + 1) % level_width;
    for (int i = 0; i < steps; ++i) {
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
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            if (open(y, x) && (y <= 1 || x <= 1)) {
                walk.push_back({y, x});
                return walk;
            }
    return walk;
}

struct fingerprint {
    uint64_t h = 14695981039346656037ull;
    template <class T>
    void mix(T value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};

std::string hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

struct ViewAndFlowResults : WorldTest {
    saved_globals lists{view_count, player_light_count, monster_light_count, temp_count};
    // What laying the rooms (a level made for monsters) also sets.
    saved_globals crowd{live_monster_count, breeder_count, object_count, race_info_names, random_state};
};

struct map_case {
    const char* what;
    map_kind kind;
    int steps;
    uint64_t view, flow;
};

const map_case map_cases[] = {
    {"open", map_kind::open, 60, 0x375b8de7849d6dbe, 0x357ee7f16b78a092},
    {"pillars", map_kind::pillars, 300, 0x50593f81f4eeb7a1, 0x4ad4d3f8bad65040},
    {"caves", map_kind::caves, 60, 0xe1345e61349704f2, 0x12728efbf963a3e1},
    {"rooms", map_kind::rooms, 60, 0x878d322b6ab57255, 0xa99ae334ac589425},
    {"small caves", map_kind::small_caves, 60, 0xc40f404e14d3a31b, 0xa23baec3b299500e},
    {"no border", map_kind::no_border, 60, 0xe8af1578923645d7, 0x16ebfde7b7935d81},
};

// Each step: the view and a light of radius 3 (every grid's info bits, so
// what is in view, lit and remembered), and the list sizes.
TEST_F(ViewAndFlowResults, TheViewAndMemoryOfEveryStepStayAsTheyWere) {
    for (const map_case& c : map_cases) {
        lay_map(c.kind);
        player.light_radius = 3;
        fingerprint f;
        for (const fixture_position& at : walk_over(c.steps, 17)) {
            player_row = static_cast<int16_t>(at.row);
            player_col = static_cast<int16_t>(at.col);
            recompute_field_of_view();
            recompute_player_light_area();
            f.mix(view_count);
            f.mix(player_light_count);
            for (int y = 0; y < level_height; ++y)
                for (int x = 0; x < level_width; ++x) f.mix(cave_rows[y][x].cell_info);
        }
        EXPECT_EQ(hex(f.h), hex(c.view)) << c.what;
        EXPECT_EQ(temp_count, 0) << c.what;
    }
}

// The same on the surface, where the option shortens the view.
TEST_F(ViewAndFlowResults, TheShortenedSurfaceViewStaysAsItWas) {
    lay_map(map_kind::open);
    current_depth = 0;
    view_reduce_view = 1;
    fingerprint f;
    for (const fixture_position& at : walk_over(40, 5)) {
        player_row = static_cast<int16_t>(at.row);
        player_col = static_cast<int16_t>(at.col);
        recompute_field_of_view();
        f.mix(view_count);
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) f.mix(cave_rows[y][x].cell_info);
    }
    EXPECT_EQ(hex(f.h), hex(0xadcdf44e38e76a19ull));
}

// Each step a fill: every grid's cost and stamp, and the fill's number (the
// pillar walk goes past fill 255 and its renumbering).
TEST_F(ViewAndFlowResults, TheFlowOfEveryStepStaysAsItWas) {
    flow_by_sound = 1;
    for (const map_case& c : map_cases) {
        lay_map(c.kind);
        flow_generation = 0;
        fingerprint f;
        for (const fixture_position& at : walk_over(c.steps, 23)) {
            player_row = static_cast<int16_t>(at.row);
            player_col = static_cast<int16_t>(at.col);
            recompute_flow_costs();
            f.mix(flow_generation);
            for (int y = 0; y < level_height; ++y)
                for (int x = 0; x < level_width; ++x) {
                    f.mix(cave_rows[y][x].flow_cost);
                    f.mix(cave_rows[y][x].flow_stamp);
                }
        }
        EXPECT_EQ(hex(f.h), hex(c.flow)) << c.what;
        EXPECT_EQ(temp_count, 0) << c.what;
    }
}

}  // namespace
