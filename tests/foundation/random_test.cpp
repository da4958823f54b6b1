#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "foundation/random.h"
#include "foundation/weighted_draw.h"
#include "support/saved_globals.h"

namespace {

// Taken before any test draws: the state the program starts with.
const uint32_t start_words[4] = {random_state[0], random_state[1], random_state[2], random_state[3]};
const uint8_t start_lcg_mode = lcg_mode;

// Each test starts from the published defaults in normal mode and puts the
// shared generator back afterwards.
class Random : public ::testing::Test {
protected:
    void SetUp() override {
        random_state[0] = 123456789;
        random_state[1] = 362436069;
        random_state[2] = 521288629;
        random_state[3] = 88675123;
        lcg_mode = 0;
        lcg_state = 0;
    }
    static bool state_is(const uint32_t (&words)[4]) {
        return std::memcmp(random_state, words, sizeof words) == 0;
    }
    saved_globals kept{random_state, lcg_mode, lcg_state};
};

TEST_F(Random, StartsWithPublishedDefaultsInQuickMode) {
    EXPECT_EQ(start_words[0], 123456789u);
    EXPECT_EQ(start_words[1], 362436069u);
    EXPECT_EQ(start_words[2], 521288629u);
    EXPECT_EQ(start_words[3], 88675123u);
    EXPECT_EQ(start_lcg_mode, 1);
    EXPECT_EQ(sizeof random_state, 63 * sizeof(uint32_t));
}

TEST_F(Random, DefaultStateGivesPublishedSequence) {
    const uint32_t expected[] = {3701687786u, 458299110u, 2500872618u, 3633119408u, 516391518u};
    for (uint32_t e : expected) EXPECT_EQ(random_draw_normal(), e);

    SetUp();
    EXPECT_EQ(random_below(100), 86u);
}

TEST_F(Random, SeedingSetsAllFourWordsAndRepeats) {
    seed_random(0);
    const uint32_t seeded_zero[4] = {1u, 1812433255u, 1900727105u, 1208447044u};
    EXPECT_TRUE(state_is(seeded_zero));

    struct seed_case {
        uint32_t seed;
        uint32_t below_1000[6];
    };
    const seed_case cases[] = {
        {0, {309, 859, 978, 59, 596, 926}},
        {42, {531, 986, 949, 944, 863, 463}},
        {20261221, {549, 363, 847, 640, 518, 385}},
    };
    for (const seed_case& c : cases) {
        for (int round = 0; round < 2; round++) {
            seed_random(c.seed);
            for (uint32_t e : c.below_1000) EXPECT_EQ(random_below(1000), e) << "seed " << c.seed;
        }
    }
    // Seeding does not leave quick mode on its own.
    lcg_mode = 1;
    seed_random(5);
    EXPECT_EQ(lcg_mode, 1);
}

TEST_F(Random, BoundsBelowTwoDrawNothingInEitherMode) {
    const uint32_t defaults[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    for (uint8_t mode : {0, 1}) {
        lcg_mode = mode;
        lcg_state = 99;
        EXPECT_EQ(random_below(0u), 0u);
        EXPECT_EQ(random_below(1u), 0u);
        // A negative signed bound is below 2, not a huge unsigned one.
        EXPECT_EQ(random_below(-5), 0u);
        EXPECT_EQ(random_below(int16_t{-1}), 0u);
        EXPECT_TRUE(state_is(defaults));
        EXPECT_EQ(lcg_state, 99u);
    }
    // A positive signed bound draws as the unsigned one does.
    lcg_mode = 0;
    EXPECT_EQ(random_below(100), 86u);
}

TEST_F(Random, QuickModeSequencesAndLeavesNormalStateAlone) {
    const uint32_t defaults[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    lcg_mode = 1;
    lcg_state = 0;
    EXPECT_EQ(random_below(10), 0u);
    EXPECT_EQ(lcg_state, 12345u);

    struct quick_case {
        uint32_t seed;
        uint32_t n;
        uint32_t draws[8];
        uint32_t final_state;
    };
    const quick_case cases[] = {
        {0, 10, {0, 8, 6, 8, 0, 7, 2, 8}, 3441282840u},
        {777, 6, {3, 3, 3, 1, 1, 4, 1, 4}, 3045591617u},
    };
    for (const quick_case& c : cases) {
        lcg_state = c.seed;
        for (uint32_t e : c.draws) EXPECT_EQ(random_below(c.n), e) << "seed " << c.seed;
        EXPECT_EQ(lcg_state, c.final_state);
    }
    EXPECT_TRUE(state_is(defaults));
}

TEST_F(Random, QuickModeBoundsAboveTwoToThe28thStayBelowBound) {
    // 2^28 / n is 0 here; the draw must neither divide by it nor exceed n.
    lcg_mode = 1;
    for (uint32_t n : {(1u << 28) + 1, 0x80000000u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 100; i++) EXPECT_LT(random_below(n), n);
    }
}

TEST_F(Random, RollDiceEdges) {
    const uint32_t defaults[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    struct dice_case {
        int count;
        int sides;
        int16_t sum;
    };
    // No draws for these.
    const dice_case fixed[] = {
        {3, 1, 3}, {0, 6, 0}, {-2, 6, 0}, {4, 0, 4}, {2, -3, 2}, {0, 0, 0},
    };
    for (const dice_case& c : fixed) {
        EXPECT_EQ(roll_dice(c.count, c.sides), c.sum) << c.count << "d" << c.sides;
        EXPECT_TRUE(state_is(defaults));
    }

    // 3d6 stays in 3..18 and reaches both ends, in both modes.
    for (uint8_t mode : {0, 1}) {
        lcg_mode = mode;
        lcg_state = 1;
        bool seen_low = false;
        bool seen_high = false;
        for (int i = 0; i < 5000; i++) {
            int16_t r = roll_dice(3, 6);
            ASSERT_GE(r, 3);
            ASSERT_LE(r, 18);
            seen_low |= r == 3;
            seen_high |= r == 18;
        }
        EXPECT_TRUE(seen_low && seen_high) << "mode " << int(mode);
    }
}

TEST_F(Random, RollDiceKeepsSixteenBits) {
    // 70000 one-sided dice: the sum wraps as a 16-bit value would.
    EXPECT_EQ(roll_dice(70000, 1), static_cast<int16_t>(70000 - 65536));
}

TEST_F(Random, NormalTableFollowsTheRule) {
    for (int i = 0; i < 256; i++) {
        double p = std::erf((i + 0.5) / 64.0 / std::sqrt(2.0));
        EXPECT_NEAR(normal_table[i], 32768.0 * p, 2.0) << "entry " << i;
        if (i > 0) {
            EXPECT_LE(normal_table[i - 1], normal_table[i]) << "entry " << i;
        }
    }
    const uint16_t first[] = {206, 613, 1022, 1430, 1838, 2245, 2652, 3058, 3463, 3867};
    for (int i = 0; i < 10; i++) EXPECT_NEAR(normal_table[i], first[i], 2) << "entry " << i;
    EXPECT_NEAR(normal_table[64], 22493, 2);
    const uint16_t last[] = {32765, 32766, 32766, 32766, 32766, 32767};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(normal_table[250 + i], last[i], 2) << "entry " << 250 + i;
    // Every draw of 0..32767 must find an entry, so the last one is 32767.
    EXPECT_EQ(normal_table[255], 32767);
}

TEST_F(Random, RandomNormalEdges) {
    for (int i = 0; i < 1000; i++) ASSERT_EQ(random_normal(100, 0), 100);

    // Deviation 64 gives the table index itself, with either sign.
    int inside_one = 0;
    bool negative = false;
    bool positive = false;
    const int draws = 20000;
    for (int i = 0; i < draws; i++) {
        int16_t r = random_normal(0, 64);
        ASSERT_GE(r, -255);
        ASSERT_LE(r, 255);
        negative |= r < 0;
        positive |= r > 0;
        if (r >= -64 && r <= 64) inside_one++;
    }
    EXPECT_TRUE(negative && positive);
    // About 68% lie within one deviation.
    EXPECT_NEAR(static_cast<double>(inside_one) / draws, 0.68, 0.03);

    // The quick mode reaches the same spread.
    lcg_mode = 1;
    lcg_state = 3;
    for (int i = 0; i < 2000; i++) {
        int16_t r = random_normal(10, 64);
        ASSERT_GE(r, 10 - 255);
        ASSERT_LE(r, 10 + 255);
    }
}

// The draw by running totals halves where the plain draw walks: for every
// table (zero chances among them, at the ends, one candidate), every draw
// and either mode, the same index and the same numbers drawn.
TEST_F(Random, DrawsByRunningTotalsPickWhatTheWalkPicks) {
    struct entry {
        uint8_t draw_chance;
    };
    const std::vector<std::vector<uint8_t>> tables = {
        {5}, {0, 7}, {7, 0}, {1, 1}, {0, 0, 3, 0, 0}, {100, 0, 0, 0, 1}, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
    };
    for (uint8_t mode : {0, 1}) {
        for (const std::vector<uint8_t>& chances : tables) {
            std::vector<entry> entries;
            std::vector<int32_t> totals;
            int32_t total = 0;
            for (uint8_t c : chances) {
                entries.push_back({c});
                totals.push_back(total += c);
            }
            const int n = static_cast<int>(chances.size());
            lcg_mode = mode;
            lcg_state = 99;
            seed_random(7);
            for (int i = 0; i < 500; ++i) {
                uint32_t words[63];
                std::memcpy(words, random_state, sizeof words);
                const uint32_t quick = lcg_state;
                const int walked = draw_weighted_entry(entries.data(), n, total);
                uint32_t after[63];
                std::memcpy(after, random_state, sizeof after);
                const uint32_t quick_after = lcg_state;
                std::memcpy(random_state, words, sizeof words);
                lcg_state = quick;
                ASSERT_EQ(draw_by_running_totals(totals.data(), n, total), walked) << "draw " << i;
                ASSERT_EQ(std::memcmp(random_state, after, sizeof after), 0);
                ASSERT_EQ(lcg_state, quick_after);
            }
        }
    }
}

// Jumps of the quick generator land where as many steps do, and the steps
// between two states are those the stepping counts; a draw of 0..n-1 steps
// again exactly from its floor state up.
TEST_F(Random, QuickJumpsAndStepCountsAgreeWithStepping) {
    for (uint32_t start : {0u, 1u, 12345u, 0xFFFFFFF0u, 0x9E3779B9u}) {
        uint32_t s = start;
        for (uint32_t k = 0; k <= 3000; ++k) {
            const quick_jump jump = quick_jump_of(k);
            ASSERT_EQ(jump.multiplier * start + jump.increment, s) << "start " << start << ", " << k << " steps";
            ASSERT_EQ(quick_steps_between(start, s), k) << "start " << start;
            s = quick_step(s);
        }
    }
    // Far jumps: 2^32 - 1 steps back from the next state is the state.
    const quick_jump round = quick_jump_of(UINT32_MAX);
    EXPECT_EQ(round.multiplier * quick_step(777u) + round.increment, 777u);
    EXPECT_EQ(quick_steps_between(quick_step(777u), 777u), UINT32_MAX);

    for (uint32_t n : {3u, 18u, 100u, 1000000u}) {
        const uint64_t floor = quick_redraw_floor(n);
        const uint32_t d = quick_divisor(n);
        for (uint64_t state : {floor - 1, floor, uint64_t{UINT32_MAX}}) {
            if (state > UINT32_MAX) continue;
            EXPECT_EQ((static_cast<uint32_t>(state) >> 4) / d >= n, state >= floor) << "n " << n << ", state " << state;
        }
    }
    EXPECT_EQ(quick_redraw_floor(3), 0xFFFFFFF0u);
    EXPECT_EQ(quick_redraw_floor(1u << 29), uint64_t{1} << 32);
}

// The index is the first table entry not below the draw, for every draw the
// generator can make: a whole sequence replayed against a plain search.
TEST_F(Random, RandomNormalTakesTheFirstEntryNotBelowTheDraw) {
    for (uint8_t mode : {0, 1}) {
        lcg_mode = mode;
        lcg_state = 77;
        for (int i = 0; i < 40000; i++) {
            uint32_t before[63];
            std::memcpy(before, random_state, sizeof before);
            const uint32_t lcg_before = lcg_state;
            const int16_t value = random_normal(1000, 64);

            std::memcpy(random_state, before, sizeof before);
            lcg_state = lcg_before;
            const uint32_t r = random_below(32768u);
            int index = 0;
            while (normal_table[index] < r) ++index;
            const bool below = random_below(100u) < 50;
            ASSERT_EQ(value, below ? 1000 - index : 1000 + index) << "draw " << r << " in mode " << int(mode);
        }
    }
}

}  // namespace
