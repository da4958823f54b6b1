/*
 * Compares the integer logarithm table and the correction table built from it with floating-point
 * results, allowing a difference of one. The builder reads the global gamma_setting and overwrites
 * the global gamma_table, so each test sets the value before building and leaves 256, the neutral
 * setting, behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/gamma.h"

TEST(Gamma, LogTableFollowsTheNaturalLogarithm) {
    // Zero has no logarithm, so entry 0 is simply 0 and the loop below starts at 1.
    EXPECT_EQ(gamma_log_table[0], 0);
    EXPECT_EQ(gamma_log_table[1], -1420);
    EXPECT_EQ(gamma_log_table[2], -1242);
    EXPECT_EQ(gamma_log_table[128], -178);
    EXPECT_EQ(gamma_log_table[255], -1);
    for (int i = 1; i < 256; i++) {
        EXPECT_NEAR(gamma_log_table[i], 256.0 * std::log(i / 256.0), 1.0) << i;
    }
}

TEST(Gamma, NoCorrectionAt256) {
    gamma_setting = 256;
    make_gamma_table();
    for (int i = 0; i < 256; i++) ASSERT_EQ(gamma_table[i], i);
}

// The series computes 256 x (i / 256) ^ (gamma / 256), truncating.
TEST(Gamma, MatchesThePowerWithinOne) {
    for (int gamma : {128, 200, 400}) {
        gamma_setting = gamma;
        make_gamma_table();
        EXPECT_EQ(gamma_table[0], 0);
        EXPECT_EQ(gamma_table[255], 255);
        for (int i = 1; i < 255; i++) {
            // For example, gamma 128 is a square root: entry 64 gives 256 x 0.5 = 128.
            double exact = std::floor(256.0 * std::pow(i / 256.0, gamma / 256.0));
            ASSERT_NEAR(gamma_table[i], exact, 1.0) << "gamma " << gamma << " entry " << i;
        }
    }
    gamma_setting = 256;
}

// The setting comes from the settings file.
TEST(Gamma, OutlandishSettingsStayInRange) {
    gamma_setting = 1024;
    make_gamma_table();
    uint8_t at_most[256];
    // The next build overwrites the table, so the result for 1024 is copied for comparison with
    // the huge setting.
    std::copy(gamma_table, gamma_table + 256, at_most);
    gamma_setting = 2000000000;
    make_gamma_table();
    EXPECT_TRUE(std::equal(gamma_table, gamma_table + 256, at_most));
    gamma_setting = 0;
    make_gamma_table();
    // A setting of 0 gives the uncorrected table, not the constant one the power formula would
    // suggest.
    for (int i = 0; i < 256; i++) ASSERT_EQ(gamma_table[i], i);
    gamma_setting = 256;
}
