// The hit-point table that birth and the debug command roll: cumulative, each
// level adding one roll of the hit die, and level 50's total within five
// percent of what it should be.
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/debug_commands.h"
#include "support/saved_globals.h"

namespace {

struct HitDiceTable : ::testing::Test {
    saved_globals kept{player, player_hp_table, random_state, lcg_mode, game_under_way};
    void SetUp() override {
        player = player_record{};
        lcg_mode = 0;
        game_under_way = 0;
    }
};

TEST_F(HitDiceTable, EveryLevelAddsOneRollAndLevelFiftyLandsNearItsMean) {
    struct bounds {
        int hit_die, low, high;
    };
    // (54h + 52) x 95 / 200 .. x 105 / 200: for hit die 10, 281..310 around 296.
    for (const bounds b : {bounds{10, 281, 310}, bounds{7, 204, 225}, bounds{23, 614, 679}, bounds{1, 50, 55}}) {
        SCOPED_TRACE(b.hit_die);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            seed_random(seed);
            player.hit_die = static_cast<uint8_t>(b.hit_die);
            const int last = roll_hit_dice_table(false);
            ASSERT_EQ(last, player_hp_table[49]);
            ASSERT_GE(last, b.low);
            ASSERT_LE(last, b.high);
            ASSERT_GE(player_hp_table[0], b.hit_die + 3);
            ASSERT_LE(player_hp_table[0], b.hit_die * 4);
            for (int i = 1; i < player_hp_table_size; ++i) {
                const int step = player_hp_table[i] - player_hp_table[i - 1];
                ASSERT_GE(step, 1);
                ASSERT_LE(step, b.hit_die);
            }
        }
    }
}

// Only a damaged save could give a hit die of 0, whose table can never land
// within its bounds: the rolling still ends.
TEST_F(HitDiceTable, AHitDieOfZeroStillEnds) {
    seed_random(3);
    player.hit_die = 0;
    EXPECT_EQ(roll_hit_dice_table(false), 3 + 49);
}

TEST_F(HitDiceTable, WithRedrawTheHitPointsAreWorkedOutAndShown) {
    seed_random(5);
    player.hit_die = 12;
    roll_hit_dice_table(false);
    EXPECT_EQ(player.update_flags | player.redraw_flags | player.window_flags, 0u);
    roll_hit_dice_table(true);
    EXPECT_FALSE(player.update_flags & update_hit_points) << "carried out at once";
    EXPECT_TRUE(player.redraw_flags & redraw_hit_points) << "waits while no game is under way";
}

} // namespace
