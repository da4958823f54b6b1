// The stat tables of the bonus calculation: per stat index 0..37 (the
// player's stat_ind), what a stat adds to weight limits, armour, damage,
// to-hit, holding weapons, blows, disarming, devices, saves and digging.
#pragma once
#include <cstdint>

constexpr int stat_index_count = 38;

struct stat_adjustment_row {
    int16_t str_weight; // the weight limit is this times 100, in tenths of a pound
    int16_t dex_armour;
    int16_t str_damage;
    int16_t dex_to_hit;
    int16_t str_hold; // heaviest weapon or bow held without strain, in pounds
    int16_t str_blow;
    int16_t dex_blow;
    int16_t dex_disarm;
    int16_t int_disarm;
    int16_t int_device;
    int16_t wis_save;
    int16_t str_dig;
};

inline constexpr stat_adjustment_row adjustment_tables[stat_index_count] = {
    {  5,  -4,  -2,  -4,   4,   3,   0,   0,   0,   0,   0,   0}, // 0
    {  6,  -3,  -2,  -3,   5,   4,   0,   0,   0,   0,   0,   0}, // 1
    {  7,  -2,  -1,  -2,   6,   5,   0,   0,   0,   0,   0,   1}, // 2
    {  8,  -1,  -1,  -1,   7,   6,   0,   0,   0,   0,   0,   2}, // 3
    {  9,   0,   0,  -1,   8,   7,   0,   0,   0,   0,   0,   3}, // 4
    { 10,   0,   0,   0,  10,   8,   0,   0,   1,   1,   1,   4}, // 5
    { 11,   0,   0,   0,  12,   9,   0,   0,   1,   1,   1,   4}, // 6
    { 12,   0,   0,   0,  14,  10,   1,   0,   1,   1,   1,   5}, // 7
    { 13,   0,   0,   0,  16,  11,   1,   0,   1,   1,   1,   5}, // 8
    { 14,   0,   0,   0,  18,  12,   1,   0,   1,   1,   1,   6}, // 9
    { 15,   0,   0,   0,  20,  13,   1,   1,   1,   1,   1,   6}, // 10
    { 16,   0,   0,   0,  22,  14,   1,   1,   1,   1,   1,   7}, // 11
    { 17,   1,   0,   1,  24,  15,   2,   1,   2,   2,   2,   7}, // 12
    { 18,   1,   1,   2,  26,  16,   2,   2,   2,   2,   2,   8}, // 13
    { 19,   1,   2,   3,  28,  17,   2,   2,   2,   2,   2,   8}, // 14
    { 20,   2,   3,   3,  30,  20,   2,   4,   3,   3,   3,   9}, // 15
    { 22,   2,   4,   3,  30,  30,   3,   4,   3,   3,   3,  10}, // 16
    { 24,   2,   4,   4,  35,  40,   3,   4,   3,   4,   3,  12}, // 17
    { 26,   2,   5,   4,  40,  50,   3,   4,   4,   4,   3,  15}, // 18
    { 28,   2,   6,   4,  45,  60,   4,   5,   4,   5,   3,  20}, // 19
    { 30,   3,   7,   5,  50,  70,   4,   5,   5,   5,   4,  25}, // 20
    { 31,   3,   8,   5,  55,  80,   5,   5,   6,   6,   4,  30}, // 21
    { 31,   3,   9,   6,  60,  90,   5,   6,   7,   6,   5,  35}, // 22
    { 32,   4,  10,   6,  65, 100,   6,   6,   8,   7,   5,  40}, // 23
    { 32,   5,  11,   7,  70, 110,   6,   7,   9,   7,   6,  45}, // 24
    { 33,   6,  12,   8,  80, 120,   7,   8,  10,   8,   7,  50}, // 25
    { 33,   7,  13,   9,  80, 130,   7,   8,  10,   9,   8,  55}, // 26
    { 34,   8,  14,  10,  80, 140,   8,   8,  11,  10,   9,  60}, // 27
    { 34,   9,  15,  11,  80, 150,   8,   8,  12,  11,  10,  65}, // 28
    { 35,   9,  16,  12,  80, 160,   9,   8,  13,  12,  11,  70}, // 29
    { 35,  10,  17,  13,  90, 170,   9,   9,  14,  13,  12,  75}, // 30
    { 36,  11,  18,  14,  90, 180,  10,   9,  15,  14,  13,  80}, // 31
    { 36,  12,  19,  15,  90, 190,  10,   9,  16,  15,  14,  85}, // 32
    { 37,  13,  20,  16,  90, 200,  11,   9,  17,  16,  15,  90}, // 33
    { 37,  14,  21,  17,  90, 210,  11,   9,  18,  17,  16,  95}, // 34
    { 38,  15,  22,  18, 100, 220,  12,  10,  19,  18,  17, 100}, // 35
    { 38,  15,  23,  19, 100, 230,  12,  10,  19,  19,  18, 100}, // 36
    { 39,  16,  25,  20, 100, 240,  13,  10,  20,  20,  19, 100}, // 37
};

// The row of a stat index, the index held within 0..37.
constexpr const stat_adjustment_row& adjustment_row(int stat_index) {
    return adjustment_tables[stat_index < 0 ? 0 : stat_index >= stat_index_count ? stat_index_count - 1 : stat_index];
}
