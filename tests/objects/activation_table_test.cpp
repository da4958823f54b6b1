/*
 * Pins down the constant table of activations: its length and end mark, the order of its rows,
 * lookup by code, and the recharge figures and text each row carries. A row's position and its
 * code are separate numbers, so code lookup goes through find_activation_row, while walks over the
 * table stop at the row whose name is null.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "objects/activation_table.h"

TEST(ActivationTable, EndsAfterItsRowsWithANamelessRow) {
    int rows = 0;
    while (activation_table[rows].name != nullptr) rows++;
    EXPECT_EQ(rows, activation_row_count);
    EXPECT_EQ(activation_table[activation_row_count].description, nullptr);
}

// The table keeps the game's order, in which two pairs of codes stand swapped.
TEST(ActivationTable, KeepsTheGamesOrder) {
    // Codes do not rise steadily with position: row 15 has code 18 and row 16 has code 17, so a
    // code cannot be turned into an index by subtraction.
    struct { int index; const char* name; int code; } cases[] = {
        {0, "SUNLIGHT", 1},        {8, "BA_POIS", 10},      {15, "BA_FIRE_300", 18},
        {16, "BA_COLD_300", 17},   {35, "CURE_700", 43},    {36, "REST_ALL", 42},
        {74, "DETECT_MONSTERS", 92},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(activation_table[c.index].name, c.name) << c.index;
        EXPECT_EQ(activation_table[c.index].code, c.code) << c.name;
    }
}

TEST(ActivationTable, FindsRowsByCodeAndNothingForGaps) {
    struct { int code; const char* name; } cases[] = {
        {1, "SUNLIGHT"}, {17, "BA_COLD_300"}, {42, "REST_ALL"}, {92, "DETECT_MONSTERS"},
        {0, nullptr}, {9, nullptr}, {27, nullptr}, {45, nullptr}, {93, nullptr}, {-1, nullptr},
        {255, nullptr},
    };
    for (const auto& c : cases) {
        const activation_row* row = find_activation_row(c.code);
        // A null name in the case marks a code that no row has, for which the lookup must return
        // null.
        if (c.name == nullptr) {
            EXPECT_EQ(row, nullptr) << c.code;
        } else {
            ASSERT_NE(row, nullptr) << c.code;
            EXPECT_STREQ(row->name, c.name);
        }
    }
}

// A random activation must never land on these.
TEST(ActivationTable, OnlyThreeRowsAreNeverChosen) {
    std::set<std::string> never;
    for (const activation_row* row = activation_table; row->name != nullptr; row++)
        if (row->chance == 0) never.insert(row->name);
    EXPECT_EQ(never, (std::set<std::string>{"AGGRAVATE", "BIZARRE", "BRAND_FIRE_BOLTS"}));
}

TEST(ActivationTable, RechargeBaseAndDice) {
    // A row with dice recharges in base plus a roll: code 51 takes 100 plus 1 to 200 turns. Zero
    // dice mean a fixed time, as with code 63.
    struct { int code; int base; int dice; } cases[] = {
        {50, 30, 30}, {51, 100, 200}, {63, 100, 0}, {70, 10, 10}, {30, 0, 0}, {90, 999, 0},
    };
    for (const auto& c : cases) {
        const activation_row* row = find_activation_row(c.code);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->recharge_base, c.base) << row->name;
        EXPECT_EQ(row->recharge_dice, c.dice) << row->name;
    }
}

TEST(ActivationTable, DescriptionsAreShiftJis) {
    const activation_row* row = find_activation_row(1);
    ASSERT_NE(row, nullptr);
    // "太陽光線" is four double-byte characters.
    EXPECT_EQ(std::string(row->description).size(), 8u);
    // The first byte of 太 in Shift-JIS. In UTF-8 the text would be twelve bytes long and begin
    // differently.
    EXPECT_EQ(static_cast<unsigned char>(row->description[0]), 0x91);
}
