// The object tools of the debug command on the shipped data: the details
// screen, the rarity graph on a small allocation table, the editor's reroll
// and roll statistics, and the terrain change that finds no grid to change.
#include <gtest/gtest.h>

#include <string>

#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/command_dispatch.h"
#include "lib/debug_fixture.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "screens/debug_level.h"
#include "screens/debug_objects.h"

namespace {

constexpr int knight_sword = 122;

struct DebugObjects : ShippedDebugTest {
    saved_globals alloc{kind_alloc_table, kind_alloc_count};
    std::vector<kind_alloc_entry> entries;

    void use_alloc(std::initializer_list<kind_alloc_entry> list) {
        entries.assign(list);
        kind_alloc_table = entries.data();
        kind_alloc_count = static_cast<int32_t>(entries.size());
    }
    void edit(const std::string& keys) {
        init_object_from_kind(&pack_objects[0], knight_sword);
        pack_count = 1;
        not_scoring_flags = 0x0008;
        command_code = 1;
        headless_type(main_window, "o" + keys);
        dispatch_command();
    }
};

TEST_F(DebugObjects, TheDetailsScreenShowsTheRecordAndItsFlags) {
    object_record o;
    init_object_from_kind(&o, knight_sword);
    o.to_h = 3;
    o.extra_flags[2] = 1u << 31;
    show_object_details(&o);
    term_refresh();
    const std::string row4 = headless_row(main_window, 4);
    EXPECT_EQ(row4.substr(13), "kind = 122    level = " + std::to_string(kind_info_array[knight_sword].level) +
                                   std::string(4 - std::to_string(kind_info_array[knight_sword].level).size(), ' ') +
                                   "  tval = 23     sval = 14");
    EXPECT_EQ(headless_row(main_window, 6).substr(13, 37), "pval = 0      toac = 0      tohit = 3");
    EXPECT_EQ(headless_row(main_window, 10).substr(13, 32), "+------------FLAGS1------------+");
    EXPECT_EQ(headless_row(main_window, 19).substr(45, 32), std::string(31, '-') + "*");
    EXPECT_EQ(headless_cell_at(main_window, 76, 19).attr, 6) << "a set flag in blue";
}

// A kind made only from level 100 shows no stars in the early bands; the
// common kind of the table fills every band, at most ten stars.
TEST_F(DebugObjects, TheRarityGraphOfADeepKind) {
    const kind_info& deep = kind_info_array[110];
    const kind_info& common = kind_info_array[109];
    use_alloc({{109, 0, 100, 100, 0}, {110, 100, 10, 10, 0}});
    int stars[22], grade = 0, level = 0;
    rarity_graph_stars(deep.tval, deep.sval, stars, &grade, &level);
    for (int b = 0; b < 10; ++b) EXPECT_EQ(stars[b], 0) << b;
    EXPECT_GT(stars[21], 0);
    EXPECT_EQ(level, deep.level);
    rarity_graph_stars(common.tval, common.sval, stars, &grade, &level);
    EXPECT_EQ(grade, 0);
    int most = 0;
    for (int b = 0; b < 22; ++b) {
        EXPECT_GT(stars[b], 0) << b;
        most = std::max(most, stars[b]);
    }
    EXPECT_EQ(most, 10);
    // A kind not in the table at all: no stars, very rare.
    rarity_graph_stars(23, 14, stars, &grade, &level);
    EXPECT_EQ(grade, 3);
    for (int b = 0; b < 22; ++b) EXPECT_EQ(stars[b], 0);

    draw_rarity_graph(common.tval, common.sval);
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 1).substr(0, 12), "+--common--+");
    // The band of the kind's own level stands out in red, the others in the
    // label's colour.
    const int own_band = common.level / 5;
    EXPECT_EQ(headless_cell_at(main_window, 1, 2 + own_band).attr, 4);
    EXPECT_EQ(headless_cell_at(main_window, 1, 2 + (own_band + 1) % 22).attr, 1);
    EXPECT_EQ(headless_row(main_window, 2).substr(0, 1), "0");
    EXPECT_EQ(headless_row(main_window, 5).substr(0, 1), "1");
}

TEST_F(DebugObjects, ARerollToExcellentIsKeptWhenAccepted) {
    edit("are" "a" "a");
    const object_record& o = pack_objects[0];
    EXPECT_EQ(o.kind, knight_sword);
    EXPECT_TRUE(o.name2 != 0 || o.random_name != 0);
    EXPECT_TRUE(said("Changes accepted."));
}

TEST_F(DebugObjects, RollStatisticsCountTheRolls) {
    edit("asn50\r\x1b\x1b");
    EXPECT_TRUE(said("Creating a lot of normal items. Base level = 10."));
    EXPECT_TRUE(said_part("Rolls: 50  Correct: "));
    EXPECT_TRUE(said("Changes ignored."));
}

// Every grid already has the feature: the square grows to the whole level
// and gives up, changing nothing.
TEST_F(DebugObjects, ATerrainChangeWithNothingToChangeEnds) {
    room({"#####", "#.@.#", "#####"});
    change_nearby_feature(feature_floor);
    EXPECT_EQ(cave_rows[1][1].cell_feature, feature_floor);
    change_nearby_feature(feature_rubble);
    EXPECT_EQ(cave_rows[1][1].cell_feature + cave_rows[1][3].cell_feature, feature_floor + feature_rubble);
}

} // namespace
