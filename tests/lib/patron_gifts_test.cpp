// The patrons' gifts made of the shipped kinds: each lands at the player's
// feet as the object its reward names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "lib/started_lib.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/patron_rewards.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/patron_draws.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "world/level_state.h"

namespace {

// Puts the player in a small walled room, triggers one chosen patron reward at a time and checks
// what then lies on the floor. SetUp builds the level and player state in the global variables,
// and the test redraws the room and renews the object list for each round before it arranges a
// code and calls patron_reward. floor_objects then reads the result back from the global object
// list, and TearDown puts back the artifact table.
struct PatronGifts : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{player,        patron_reward_guard, random_state,        lcg_mode,    level_height,
                       level_width,   player_row,          player_col,          level_ready, current_depth,
                       object_making_level, pack_objects,  take_notes,          cheat_peek};
    saved_globals list{object_list, object_list_capacity, object_list_end, object_count};
    saved_messages messages;
    std::vector<object_record> objects;
    std::array<object_record, carried_slot_count> carried{};
    std::vector<artifact_info> shipped_artifacts;

    void SetUp() override {
        ASSERT_NE(kind_info_array, nullptr);
        shipped_artifacts.assign(artifact_info_array, artifact_info_array + artifact_info_count);
        pack_objects = carried.data();
        // The @ stands at row 2, column 3 counting from 0, so a change to this map must also
        // change the two assignments below.
        draw_fixture_level({"#######", "#.....#", "#..@..#", "#.....#", "#######"});
        player_row = 2;
        player_col = 3;
        level_ready = 1;
        current_depth = object_making_level = 20;
        cheat_peek = 0;
        // The reset wipes the whole record, so the levels and skip_more_prompts have to be set
        // after it.
        player = player_record{};
        player.level = player.max_level = 20;
        player.skip_more_prompts = 1;
    }
    void TearDown() override {
        // The artifact table is shared by the whole process, so changes made during a test would
        // reach later ones. If SetUp stops at its assertion, the copy is still empty and nothing
        // is written.
        std::copy(shipped_artifacts.begin(), shipped_artifacts.end(), artifact_info_array);
    }
    // The objects lying on the level.
    std::vector<object_record> floor_objects() const {
        std::vector<object_record> out;
        // Entry 0 is passed over, as are entries without a kind or with a holder.
        for (int i = 1; i < object_list_end; ++i)
            if (object_list[i].kind && !object_list[i].holder) out.push_back(object_list[i]);
        return out;
    }
};

TEST_F(PatronGifts, EachGiftLandsAtThePlayersFeet) {
    struct gift_case {
        int code;
        size_t least, most; // objects dropped
        std::function<bool(const object_record&)> is_the_gift;
    };
    // Codes 6 and 7 accept any object, so only number and distance are checked; 14 accepts two
    // different kinds.
    const gift_case cases[] = {
        {6, 1, 1, [](const object_record&) { return true; }},
        {7, 2, 3, [](const object_record&) { return true; }},
        {10, 1, 1, [](const object_record& o) { return o.tval == 75 && o.sval == 37; }},
        {12, 1, 1, [](const object_record& o) { return o.tval == 75 && o.sval == 60; }},
        {14, 1, 1, [](const object_record& o) { return (o.tval == 36 && o.sval == 2) || o.tval == 35; }},
        {18, 1, 1, [](const object_record& o) { return o.tval == 40 && o.sval == 2 && o.random_name != 0; }},
    };
    for (const gift_case& c : cases) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " round " << round);
            draw_fixture_level({"#######", "#.....#", "#..@..#", "#.....#", "#######"});
            // Without a renewed list, floor_objects would also count gifts from earlier rounds.
            use_fixture_object_list(objects, 64);
            // The second argument runs 1, 1001, 2001, 3001, 4001 over the five rounds.
            ASSERT_TRUE(arrange_patron_code(c.code, 1 + 1000 * round));
            patron_reward();
            const auto dropped = floor_objects();
            EXPECT_GE(dropped.size(), c.least);
            EXPECT_LE(dropped.size(), c.most);
            for (const object_record& o : dropped) {
                EXPECT_TRUE(c.is_the_gift(o)) << "tval " << int(o.tval) << " sval " << int(o.sval);
                // Row and column differences are added: an object at row 3, column 5 gives 1 + 2 =
                // 3.
                EXPECT_LE(std::abs(o.row - player_row) + std::abs(o.column - player_col), 4);
            }
        }
    }
}

} // namespace
