// The rolls of a new character that need no screen: base stats, age, height
// and weight, the background charts and the story rolled from them, gold, and
// the scan that tells a pair's first byte from its second.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "foundation/random.h"
#include "player/birth_rolls.h"
#include "player/history_charts.h"
#include "player/history_editor.h"
#include "player/player_tables.h"
#include "player_fixture.h"

namespace {

struct BirthRolls : PlayerTest {
    void SetUp() override {
        PlayerTest::SetUp();
        // A fixed seed gives each test the same draws on every run, so a failure can be repeated.
        // It comes after the base SetUp so that nothing done there uses up draws from this
        // sequence.
        seed_draws(1234);
    }
};

TEST_F(BirthRolls, BaseStatsLieWithinEightToSeventeenAndTotalSeventyThreeToEightySix) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        roll_base_stats();
        int total = 0;
        for (int s = 0; s < stat_count; ++s) {
            ASSERT_GE(player.stat_max[s], 8);
            ASSERT_LE(player.stat_max[s], 17);
            ASSERT_EQ(player.stat_cur[s], player.stat_max[s]);
            total += player.stat_max[s];
            seen.insert(player.stat_max[s]);
        }
        // The total is a separate rule: six stats of 8 to 17 could by themselves add up to
        // anything from 48 to 102.
        ASSERT_GE(total, 73);
        ASSERT_LE(total, 86);
    }
    EXPECT_EQ(seen.size(), 10u) << "every value 8..17 comes up";
}

TEST_F(BirthRolls, GoldFallsWithTheStatsAndIsNeverBelowAHundred) {
    // With 17s at class 1 the sum is 6 + 301 - 540 = -233, and even 99 more leaves it under the
    // floor of 100. Stats of 8 take nothing off, so class 50 gives 300 + 301 = 601 and up; stats
    // of 3 add 50 each, giving 901 and up.
    struct gold_case {
        int stat, social, low, high;
    };
    // All six 17 at the top class: 6 x 100 + 301 - 6 x 90 + 0..99.
    for (const gold_case c : {gold_case{17, 100, 361, 460}, gold_case{17, 1, 100, 100}, gold_case{8, 50, 601, 700},
                              gold_case{3, 50, 901, 1000}, gold_case{118, 100, 100, 100}}) {
        SCOPED_TRACE(c.stat);
        for (int i = 0; i < 300; ++i) {
            // The inputs are set again before each roll, so all 300 rolls start from the same
            // stats and class.
            for (int16_t& v : player.stat_max) v = static_cast<int16_t>(c.stat);
            player.social_class = static_cast<int16_t>(c.social);
            roll_starting_gold();
            ASSERT_GE(player.gold, c.low);
            ASSERT_LE(player.gold, c.high);
        }
    }
}

TEST_F(BirthRolls, AgeHeightAndWeightFollowTheRaceAndSex) {
    for (int race = 0; race < player_race_count; ++race) {
        const player_race_info& r = player_race_table[race];
        for (int sex = 0; sex < player_sex_count; ++sex) {
            // The trace packs both loop counters into one number: race 12 with sex 1 shows as 121.
            SCOPED_TRACE(race * 10 + sex);
            player.race = static_cast<uint8_t>(race);
            player.sex = static_cast<uint8_t>(sex);
            const int base_height = sex ? r.male_height : r.female_height;
            for (int i = 0; i < 200; ++i) {
                roll_age_height_weight(true);
                // The lowest age is one above the base, not the base itself, as if a die of
                // age_spread sides were added.
                ASSERT_GE(player.age, r.base_age + 1);
                ASSERT_LE(player.age, r.base_age + r.age_spread);
                ASSERT_GT(player.height, base_height / 2);
                ASSERT_LT(player.height, base_height * 2);
                ASSERT_GT(player.weight, 0);
            }
            // Without the flag the age stays.
            player.age = 7;
            roll_age_height_weight(false);
            EXPECT_EQ(player.age, 7);
        }
    }
}

TEST_F(BirthRolls, EveryChartRisesToAHundredAndLeadsOnToAChartThatExists) {
    std::set<int> charts;
    for (const history_chart_row& row : history_charts) charts.insert(row.chart);
    EXPECT_EQ(charts.size(), 26u);
    for (int i = 0; i < history_chart_row_count; ++i) {
        const history_chart_row& row = history_charts[i];
        SCOPED_TRACE(row.text);
        // This finds the end of a chart by looking one row ahead, so it relies on the rows of a
        // chart standing together in the table.
        const bool last_of_chart = i + 1 == history_chart_row_count || history_charts[i + 1].chart != row.chart;
        if (last_of_chart) {
            // A chart ending at 100 has a row for every percentile roll, and limits that strictly
            // rise leave no row that can never be chosen.
            EXPECT_EQ(row.roll_limit, 100);
        } else {
            EXPECT_LT(row.roll_limit, history_charts[i + 1].roll_limit);
        }
        if (i > 0 && history_charts[i - 1].chart == row.chart) {
            EXPECT_EQ(history_charts[i - 1].next_chart, row.next_chart) << "one chart goes on to one chart";
        }
        // A next_chart of 0 ends the story; any other value must name a chart in the table, or the
        // chain would lead nowhere.
        if (row.next_chart) {
            EXPECT_TRUE(charts.count(row.next_chart));
        }
        EXPECT_LE(std::strlen(row.text), 58u);
    }
    for (uint8_t start : race_history_start_chart) EXPECT_TRUE(charts.count(start));
}

TEST_F(BirthRolls, TheStoryFillsAtMostFourTerminatedLinesAndTheSocialClassStaysInItsRange) {
    for (int race = 0; race < player_race_count; ++race) {
        SCOPED_TRACE(race);
        player.race = static_cast<uint8_t>(race);
        for (int i = 0; i < 300; ++i) {
            roll_history();
            ASSERT_GE(player.social_class, 1);
            ASSERT_LE(player.social_class, 100);
            ASSERT_GT(std::strlen(player_history[0]), 0u);
            ASSERT_NE(player_history[0][0], ' ') << "leading blanks are dropped";
            // strnlen returns the full size when it finds no terminator, so a smaller result
            // proves the line ends inside its buffer.
            for (const auto& line : player_history)
                ASSERT_LT(strnlen(line, history_line_size), static_cast<size_t>(history_line_size));
        }
    }
}

TEST_F(BirthRolls, ADwarfsStoryRunsThroughItsBeard) {
    player.race = 4;
    roll_history();
    std::string story;
    // The lines are joined first because a phrase may be broken across two of them, where a search
    // line by line would miss it.
    for (const auto& line : player_history) story += line;
    EXPECT_NE(story.find("ドワーフの"), std::string::npos);
    EXPECT_NE(story.find("ほどのヒゲを持ち、"), std::string::npos);
    EXPECT_EQ(story.substr(story.size() - std::strlen("黒い肌をしています。")), "黒い肌をしています。");
}

TEST_F(BirthRolls, HitDieAndExperienceFactorComeFromRaceClassAndPatron) {
    struct factor_case {
        int race, class_, patron, hit_die, factor;
    };
    // Patron 12 takes a tenth off the experience factor: 100 becomes 90 and 240 becomes 216. The
    // hit die does not change with the patron, staying 19 and 14 in the same pairs of cases.
    for (const factor_case c : {factor_case{0, 0, 0, 19, 100}, factor_case{0, 0, 12, 19, 90},
                                factor_case{7, 5, 3, 14, 240}, factor_case{7, 5, 12, 14, 216},
                                factor_case{3, 1, 12, 7, 126}}) {
        // The patron is not part of the trace, so the two cases of race 7 and class 5 both show as
        // 750.
        SCOPED_TRACE(c.race * 100 + c.class_ * 10);
        player.race = static_cast<uint8_t>(c.race);
        player.class_ = static_cast<uint8_t>(c.class_);
        player.patron = static_cast<int16_t>(c.patron);
        set_hit_die_from_race_and_class();
        set_exp_factor_from_patron();
        EXPECT_EQ(player.hit_die, c.hit_die);
        EXPECT_EQ(player.max_hp, c.hit_die);
        EXPECT_EQ(player.exp_factor, c.factor);
    }
}

// The bytes alone cannot settle the question, since a second byte may have a lead byte's value;
// the answer depends on pairing from the start of the string. The literal is split before the b
// because a hex escape would otherwise take that letter as another digit.
TEST(DoubleByteScan, TellsAPairsFirstByteFromItsSecond) {
    // "aあ" then a pair whose second byte looks like a lead byte: 0x88 0x9F.
    const char text[] = "a\x82\xA0\x88\x9F" "b";
    struct scan_case {
        int position;
        bool starts;
    };
    // Position 4 is the telling case: 0x9F followed by b could pass for a pair, but 0x88 at
    // position 3 has already claimed it. Position 6 is the terminator.
    for (const scan_case c : {scan_case{0, false}, scan_case{1, true}, scan_case{2, false}, scan_case{3, true},
                              scan_case{4, false}, scan_case{5, false}, scan_case{6, false}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(starts_double_byte_char(text, c.position), c.starts);
    }
    EXPECT_FALSE(starts_double_byte_char("x\x82", 1)) << "a lead byte before the terminator is no pair";
}

} // namespace
