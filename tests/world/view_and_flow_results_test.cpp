#include <gtest/gtest.h>

#include "foundation/random.h"
#include "support/fingerprint.h"
#include "support/whole_levels.h"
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
        ASSERT_TRUE(lay_whole_level(c.kind)) << c.what;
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
        EXPECT_EQ(fingerprint_text(f.h), fingerprint_text(c.view)) << c.what;
        EXPECT_EQ(temp_count, 0) << c.what;
    }
}

// The same on the surface, where the option shortens the view.
TEST_F(ViewAndFlowResults, TheShortenedSurfaceViewStaysAsItWas) {
    ASSERT_TRUE(lay_whole_level(map_kind::open));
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
    EXPECT_EQ(fingerprint_text(f.h), fingerprint_text(0xadcdf44e38e76a19ull));
}

// Each step a fill: every grid's cost and stamp, and the fill's number (the
// pillar walk goes past fill 255 and its renumbering).
TEST_F(ViewAndFlowResults, TheFlowOfEveryStepStaysAsItWas) {
    flow_by_sound = 1;
    for (const map_case& c : map_cases) {
        ASSERT_TRUE(lay_whole_level(c.kind)) << c.what;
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
        EXPECT_EQ(fingerprint_text(f.h), fingerprint_text(c.flow)) << c.what;
        EXPECT_EQ(temp_count, 0) << c.what;
    }
}

}  // namespace
