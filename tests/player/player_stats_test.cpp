/*
 * Checks how the six stats are raised, lowered, drained, restored, gained and printed. Values
 * above 18 are read as 18 and a part after the slash, so 68 is 18/50 and 118 is 18/100. Each test
 * writes a current and a maximum value straight into the player, calls one function and reads both
 * back; the message log and the window's sounds show what the player was told. Where chance plays
 * a part, the call is repeated from the same starting values, which must be set again each time,
 * and the range or number of results is checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/random.h"
#include "player/pending_work.h"
#include "player/player_stats.h"
#include "player/side_panel.h"
#include "player_fixture.h"

namespace {

struct Stats : PlayerTest {

    void SetUp() override {
        PlayerTest::SetUp();
        // A fixed seed gives each test the same draws on every run, whichever tests ran before, so
        // the counts and ranges below do not fail now and then.
        seed_draws(99);
    }
    // Writes both values directly, with no range check and no update flag; a caller keeps cur at
    // or below max.
    void set_stat(int stat, int cur, int max) {
        player.stat_cur[stat] = static_cast<int16_t>(cur);
        player.stat_max[stat] = static_cast<int16_t>(max);
    }
};

// Each starting value over many draws: the values it may rise to. The raise
// always lifts the maximum with it and asks for the bonuses again.
TEST_F(Stats, ARaiseStepsUpTheScale) {
    // From 18 a raise adds 14 to 39, from 68 only 8 to 21. Near the top, 115 and 116 both stop at
    // 117, and only from 117 does a raise reach 118, the highest value, where the next one is
    // refused.
    struct { int from; int low, high; } cases[] = {
        {3, 4, 5},      {16, 17, 18},   {17, 18, 28},  // 17: 18 or 18/10 and nothing between
        {18, 32, 57},   {68, 76, 89},   {115, 117, 117}, {116, 117, 117}, {117, 118, 118},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        std::set<int> seen;
        // Both ends of each range are compared exactly, so both must really be drawn. Fewer rounds
        // or another seed could miss one and fail without any change in the rule.
        for (int i = 0; i < 400; ++i) {
            set_stat(stat_str, c.from, c.from);
            // Cleared in every round so that each raise has to ask for the bonuses itself, and for
            // nothing else.
            player.update_flags = 0;
            ASSERT_TRUE(raise_stat_value(stat_str));
            seen.insert(player.stat_cur[stat_str]);
            EXPECT_EQ(player.stat_max[stat_str], player.stat_cur[stat_str]);
            EXPECT_EQ(player.update_flags, update_bonuses);
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        if (c.from == 17) {
            EXPECT_EQ(seen, (std::set<int>{18, 28}));
        }
    }
    set_stat(stat_dex, 118, 118);
    EXPECT_FALSE(raise_stat_value(stat_dex));
    EXPECT_EQ(player.stat_cur[stat_dex], 118);
    set_stat(stat_dex, 40, 90); // a drained stat rises without lowering its maximum
    raise_stat_value(stat_dex);
    EXPECT_EQ(player.stat_max[stat_dex], 90);
}

TEST_F(Stats, SeventeenBecomesEighteenThreeTimesInFour) {
    int eighteens = 0;
    for (int i = 0; i < 2000; ++i) {
        set_stat(stat_con, 17, 17);
        raise_stat_value(stat_con);
        eighteens += player.stat_cur[stat_con] == 18;
    }
    // Three in four of 2000 is 1500. The margin of 100 is about five standard deviations, so only
    // a changed chance should leave it.
    EXPECT_GT(eighteens, 1400);
    EXPECT_LT(eighteens, 1600);
}

// A loss by value and amount: the range the new current value falls in.
TEST_F(Stats, ALossLowersByTheAmountsShareAndKeepsItsFloors) {
    // Up to 18 the loss goes by points: from 10, amounts of 21, 51 and 91 take 2, 3 and 4. From 5,
    // an amount of 95 would take 4 and leave 1, but no stat falls below 3.
    struct { int cur; int amount; int low, high; } cases[] = {
        {68, 10, 63, 63},  // 18/50 by 10: the share is 1..2, so the least loss of 5
        {19, 10, 18, 18},  // 18/01: the half-amount minimum would pass 18, which holds
        {19, 25, 17, 17},  // above 20 the floor is 17
        {18, 10, 17, 17},  {10, 21, 8, 8}, {10, 51, 7, 7}, {10, 91, 6, 6},
        {5, 95, 3, 3},     {3, 10, 3, 3},
        {118, 10, 113, 113}, // a share of 2..5 and again the least loss
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " by " << c.amount);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            set_stat(stat_wis, c.cur, c.cur);
            const bool changed = lower_stat_value(stat_wis, c.amount, false);
            // The result tells whether the current value moved, so a stat already at 3 gives
            // false.
            EXPECT_EQ(changed, player.stat_cur[stat_wis] != c.cur);
            EXPECT_EQ(player.stat_max[stat_wis], c.cur); // not permanent
            seen.insert(player.stat_cur[stat_wis]);
        }
        EXPECT_GE(*seen.begin(), c.low);
        EXPECT_LE(*seen.rbegin(), c.high);
    }
}

TEST_F(Stats, APermanentLossLowersTheMaximumNeverBelowTheCurrentValue) {
    set_stat(stat_int, 50, 50);
    EXPECT_TRUE(lower_stat_value(stat_int, 10, true));
    EXPECT_EQ(player.stat_max[stat_int], player.stat_cur[stat_int]);
    EXPECT_LT(player.stat_max[stat_int], 50);

    // With a current value of 30 far below the maximum of 100, the two fall by different routes.
    // The maximum must drop each time but may not end under the current value.
    for (int i = 0; i < 200; ++i) {
        set_stat(stat_int, 30, 100);
        lower_stat_value(stat_int, 10, true);
        EXPECT_LT(player.stat_max[stat_int], 100);
        EXPECT_GE(player.stat_max[stat_int], player.stat_cur[stat_int]);
    }
    set_stat(stat_int, 3, 3);
    EXPECT_FALSE(lower_stat_value(stat_int, 50, true));
}

TEST_F(Stats, ADrainTellsWhetherTheSustainHeld) {
    // The result tells whether the player noticed anything, not whether the stat fell: a sustained
    // drain gives true with the stat still at 16. It is false only at 3, where there is nothing to
    // lose and no message. A sound of 0 means that none is expected, so only the real loss is
    // heard.
    struct { int cur; bool sustained; bool result; int16_t after; const char* message; int sound; } cases[] = {
        {16, true, true, 16, "弱くなった気がしたが、すぐに元に戻った。", 0},
        {16, false, true, 15, "ひどく弱くなった気がする。", 148},
        {3, false, false, 3, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cur);
        set_stat(stat_str, c.cur, c.cur);
        player.sustain_str = c.sustained;
        // Drops what the earlier case logged, since the log and the sounds are compared whole.
        forget_output();
        EXPECT_EQ(drain_stat_with_message(stat_str), c.result);
        EXPECT_EQ(player.stat_cur[stat_str], c.after);
        EXPECT_EQ(logged(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(main_window->sounds, c.sound ? std::vector<int>{c.sound} : std::vector<int>{});
    }
}

// Under ironman_nightmare a sustain fails now and then, and a drain may
// lower the maximum too.
TEST_F(Stats, NightmaresBreakSustainsAndDrainForGood) {
    saved_globals option{ironman_nightmare};
    ironman_nightmare = 1;
    player.sustain_chr = 1;
    int broke = 0, permanent = 0;
    // Each round makes two trials: a drain with the sustain on, counting the times it failed, then
    // one with it off, counting the times the maximum fell too. The sustain is switched on again
    // for the next round. The limits of 40 and 200 in 1300 allow a rate of roughly 3 to 15 percent
    // for either.
    for (int i = 0; i < 1300; ++i) {
        set_stat(stat_chr, 16, 16);
        drain_stat_with_message(stat_chr);
        broke += player.stat_cur[stat_chr] < 16;
        player.sustain_chr = 0;
        set_stat(stat_chr, 16, 16);
        drain_stat_with_message(stat_chr);
        permanent += player.stat_max[stat_chr] < 16;
        player.sustain_chr = 1;
    }
    EXPECT_GT(broke, 40);
    EXPECT_LT(broke, 200);
    EXPECT_GT(permanent, 40);
    EXPECT_LT(permanent, 200);
}

// Restoring, and gaining: a gain restores first, then raises; at the top it
// only tells of the restoration; nothing to do gives false.
TEST_F(Stats, RestoreAndGainTellWhatChanged) {
    set_stat(stat_dex, 10, 15);
    forget_output();
    EXPECT_TRUE(restore_stat_with_message(stat_dex));
    EXPECT_EQ(player.stat_cur[stat_dex], 15);
    EXPECT_EQ(logged(), std::vector<std::string>{"元通りに器用になった気がする。"});
    EXPECT_EQ(main_window->sounds, std::vector<int>{52});
    // The first call brought the current value up to its maximum of 15, so nothing is left to
    // restore.
    EXPECT_FALSE(restore_stat_with_message(stat_dex));

    // From 10 of 15 the stat returns to 15 and then rises to 16 or 17, and only the gain is told.
    // From 100 of 118 the restored value is already the highest, so the message is the one for
    // restoring.
    struct { int cur, max; bool result; int low, high; const char* message; } cases[] = {
        {10, 15, true, 16, 17, "ワーオ！とても健康になった！"},
        {100, 118, true, 118, 118, "元通りに健康になった気がする。"},
        {118, 118, false, 118, 118, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cur);
        set_stat(stat_con, c.cur, c.max);
        forget_output();
        EXPECT_EQ(gain_stat_with_message(stat_con), c.result);
        EXPECT_GE(player.stat_cur[stat_con], c.low);
        EXPECT_LE(player.stat_cur[stat_con], c.high);
        EXPECT_EQ(logged(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(Stats, StatsOutsideTheSixAreRefused) {
    // Valid stats are 0 to 5, so stat_count is the first index past the end and -1 the last before
    // the start.
    for (int stat : {-1, int{stat_count}, 99}) {
        EXPECT_FALSE(raise_stat_value(stat));
        EXPECT_FALSE(lower_stat_value(stat, 10, true));
        EXPECT_FALSE(drain_stat_with_message(stat));
        EXPECT_FALSE(restore_stat_with_message(stat));
        EXPECT_FALSE(gain_stat_with_message(stat));
    }
}

TEST_F(Stats, StatValuesAreSixCharactersWide) {
    // Above 18 the part after the slash is the value less 18, with at least two digits: 19 gives
    // 01 and 117 gives 99. The part 219, from 237, is the last one printed; from 238 on stars take
    // its place, which keeps the width at six.
    struct { int value; const char* text; } cases[] = {
        {3, "     3"},     {18, "    18"},     {19, " 18/01"},   {117, " 18/99"},
        {118, "18/100"},   {237, "18/219"},    {238, "18/***"},  {300, "18/***"},
    };
    for (const auto& c : cases) {
        // Six characters and the terminator need seven bytes.
        char text[8];
        format_stat_value(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

} // namespace
