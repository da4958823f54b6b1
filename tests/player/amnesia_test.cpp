/*
 * Checks what forget_map_and_lore wipes and what it must leave alone. The fixture points the pack
 * and object globals at its own vectors and marks every cell of a tiny level as memorised and
 * trap-detected. The test then plants objects that should lose their lore beside others that
 * should keep it, makes one call, and compares objects, cells and the player's update flags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/amnesia.h"
#include "player/pending_work.h"
#include "player_fixture.h"
#include "support/fixture_level.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

struct Amnesia : PlayerTest {
    saved_globals kept{pack_objects, object_list, object_list_end, level_height, level_width};
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);
    std::vector<object_record> floor = std::vector<object_record>(4);

    void SetUp() override {
        PlayerTest::SetUp();
        pack_objects = carried.data();
        object_list = floor.data();
        object_list_end = 4;
        draw_fixture_level({"#####", "#.^.#", "#####"});
        // Both bits are set on every cell beforehand, walls included, so that a cell the call
        // skips shows up in the checks.
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised | grid_trap_detected;
    }
};

TEST_F(Amnesia, TheMapAndWhatWasLearntOfObjectsAreForgotten) {
    constexpr uint8_t learnt = ident_sensed | ident_empty | ident_known;
    carried[0] = object_record{};
    carried[0].kind = 1;
    // The curse lies outside the learnt bits, so it must be all that remains of ident afterwards.
    carried[0].ident = learnt | ident_cursed;
    carried[0].feeling = feeling_good;
    carried[30].kind = 2; // worn and fully known: kept
    carried[30].ident = learnt | ident_full;
    carried[30].feeling = feeling_excellent;
    floor[1].kind = 1;
    floor[1].marks = mark_seen | mark_handled | mark_declined;
    floor[2].kind = 1;
    floor[2].holder = 3; // carried by a monster: kept
    floor[2].marks = mark_seen;

    EXPECT_TRUE(forget_map_and_lore());
    EXPECT_EQ(carried[0].ident, ident_cursed);
    EXPECT_EQ(carried[0].feeling, feeling_none);
    EXPECT_EQ(carried[30].ident, learnt | ident_full);
    EXPECT_EQ(carried[30].feeling, feeling_excellent);
    // Seen and declined are cleared, while handled survives on the same object.
    EXPECT_EQ(floor[1].marks, mark_handled);
    EXPECT_EQ(floor[2].marks, mark_seen);

    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            SCOPED_TRACE(testing::Message() << y << "," << x);
            const uint16_t info = cave_rows[y][x].cell_info;
            EXPECT_FALSE(info & grid_memorised);
            // In this 3 by 5 level only the cells of row 1 at columns 1 to 3 are inside the edge;
            // they swap the detected bit for the undetected one.
            const bool edge = y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1;
            EXPECT_EQ((info & grid_trap_detected) != 0, edge) << "the edge only forgets";
            EXPECT_EQ((info & grid_trap_undetected) != 0, !edge);
        }
    }
    // Comparing with the whole mask requires both bits; a plain truth test would pass with either
    // one.
    EXPECT_EQ(player.notice_flags & (notice_combine | notice_reorder), notice_combine | notice_reorder);
    EXPECT_TRUE(player.update_flags & update_view);
    EXPECT_TRUE(player.redraw_flags & redraw_map_area);
}

} // namespace
