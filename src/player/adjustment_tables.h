// The tables read by a stat's table index (stat_ind, 0..37): what each stat
// adds in the bonus calculation and the derived maxima, the blows per round,
// and the stat-indexed tables of spells and commands.
#pragma once
#include <cstdint>

constexpr int stat_index_count = 38;

// The table index of a stat value with its bonuses: 3..18 give 0..15, each
// 10 above 18 one more, 18/220 and up 37; values below 3 count as 3.
constexpr int stat_table_index(int value) {
    if (value < 3) return 0;
    if (value <= 18) return value - 3;
    if (value <= 237) return 15 + (value - 18) / 10;
    return stat_index_count - 1;
}

// One row per stat index. Each column is read with the index of the stat it
// names: the strength columns with the strength index, and so on.
struct stat_adjustment_row {
    int16_t str_weight; // the weight limit is this times 100, in tenths of a pound
    int16_t dex_armour;
    int16_t str_damage;
    int16_t dex_to_hit;
    int16_t str_hold; // heaviest weapon or bow held without strain, in pounds
    int16_t str_blow; // strength's part of the blows per round
    int16_t dex_blow; // dexterity's column of blows_table
    int16_t dex_disarm;
    int16_t int_disarm;
    int16_t int_device;
    int16_t wis_save;
    int16_t str_dig;
    uint8_t con_hit_points; // hit points per four levels, plus 128 (con_hit_point_bonus)
    uint8_t mana;           // mana per three levels past the first spell's, of the casting stat
    uint8_t study;          // spells learnable per two such levels, of the casting stat
};

namespace adjustment_detail {
constexpr uint8_t b(int hit_points) { return static_cast<uint8_t>(hit_points + 128); }
} // namespace adjustment_detail

// str weight, dex armour, str damage, dex to-hit, str hold, str blow, dex blow,
// dex disarm, int disarm, int device, wis save, str dig; con hit points, mana, study
inline constexpr stat_adjustment_row adjustment_tables[stat_index_count] = {
    {  5,  -4,  -2,  -4,   4,   3,   0,   0,   0,   0,   0,   0, adjustment_detail::b( -5),  0, 0}, // 0
    {  6,  -3,  -2,  -3,   5,   4,   0,   0,   0,   0,   0,   0, adjustment_detail::b( -3),  0, 0}, // 1
    {  7,  -2,  -1,  -2,   6,   5,   0,   0,   0,   0,   0,   1, adjustment_detail::b( -2),  0, 0}, // 2
    {  8,  -1,  -1,  -1,   7,   6,   0,   0,   0,   0,   0,   2, adjustment_detail::b( -1),  0, 0}, // 3
    {  9,   0,   0,  -1,   8,   7,   0,   0,   0,   0,   0,   3, adjustment_detail::b(  0),  0, 0}, // 4
    { 10,   0,   0,   0,  10,   8,   0,   0,   1,   1,   1,   4, adjustment_detail::b(  0),  1, 1}, // 5
    { 11,   0,   0,   0,  12,   9,   0,   0,   1,   1,   1,   4, adjustment_detail::b(  0),  1, 1}, // 6
    { 12,   0,   0,   0,  14,  10,   1,   0,   1,   1,   1,   5, adjustment_detail::b(  0),  2, 1}, // 7
    { 13,   0,   0,   0,  16,  11,   1,   0,   1,   1,   1,   5, adjustment_detail::b(  0),  3, 1}, // 8
    { 14,   0,   0,   0,  18,  12,   1,   0,   1,   1,   1,   6, adjustment_detail::b(  0),  4, 2}, // 9
    { 15,   0,   0,   0,  20,  13,   1,   1,   1,   1,   1,   6, adjustment_detail::b(  0),  5, 2}, // 10
    { 16,   0,   0,   0,  22,  14,   1,   1,   1,   1,   1,   7, adjustment_detail::b(  1),  6, 2}, // 11
    { 17,   1,   0,   1,  24,  15,   2,   1,   2,   2,   2,   7, adjustment_detail::b(  1),  7, 2}, // 12
    { 18,   1,   1,   2,  26,  16,   2,   2,   2,   2,   2,   8, adjustment_detail::b(  2),  8, 2}, // 13
    { 19,   1,   2,   3,  28,  17,   2,   2,   2,   2,   2,   8, adjustment_detail::b(  3),  9, 2}, // 14
    { 20,   2,   3,   3,  30,  20,   2,   4,   3,   3,   3,   9, adjustment_detail::b(  4), 10, 2}, // 15
    { 22,   2,   4,   3,  30,  30,   3,   4,   3,   3,   3,  10, adjustment_detail::b(  5), 10, 2}, // 16
    { 24,   2,   4,   4,  35,  40,   3,   4,   3,   4,   3,  12, adjustment_detail::b(  6), 11, 2}, // 17
    { 26,   2,   5,   4,  40,  50,   3,   4,   4,   4,   3,  15, adjustment_detail::b(  7), 11, 2}, // 18
    { 28,   2,   6,   4,  45,  60,   4,   5,   4,   5,   3,  20, adjustment_detail::b(  8), 12, 2}, // 19
    { 30,   3,   7,   5,  50,  70,   4,   5,   5,   5,   4,  25, adjustment_detail::b(  9), 12, 3}, // 20
    { 31,   3,   8,   5,  55,  80,   5,   5,   6,   6,   4,  30, adjustment_detail::b( 10), 13, 3}, // 21
    { 31,   3,   9,   6,  60,  90,   5,   6,   7,   6,   5,  35, adjustment_detail::b( 11), 13, 3}, // 22
    { 32,   4,  10,   6,  65, 100,   6,   6,   8,   7,   5,  40, adjustment_detail::b( 12), 14, 3}, // 23
    { 32,   5,  11,   7,  70, 110,   6,   7,   9,   7,   6,  45, adjustment_detail::b( 14), 14, 4}, // 24
    { 33,   6,  12,   8,  80, 120,   7,   8,  10,   8,   7,  50, adjustment_detail::b( 17), 15, 4}, // 25
    { 33,   7,  13,   9,  80, 130,   7,   8,  10,   9,   8,  55, adjustment_detail::b( 20), 16, 4}, // 26
    { 34,   8,  14,  10,  80, 140,   8,   8,  11,  10,   9,  60, adjustment_detail::b( 23), 17, 5}, // 27
    { 34,   9,  15,  11,  80, 150,   8,   8,  12,  11,  10,  65, adjustment_detail::b( 26), 18, 5}, // 28
    { 35,   9,  16,  12,  80, 160,   9,   8,  13,  12,  11,  70, adjustment_detail::b( 29), 19, 5}, // 29
    { 35,  10,  17,  13,  90, 170,   9,   9,  14,  13,  12,  75, adjustment_detail::b( 32), 20, 5}, // 30
    { 36,  11,  18,  14,  90, 180,  10,   9,  15,  14,  13,  80, adjustment_detail::b( 35), 21, 5}, // 31
    { 36,  12,  19,  15,  90, 190,  10,   9,  16,  15,  14,  85, adjustment_detail::b( 38), 22, 5}, // 32
    { 37,  13,  20,  16,  90, 200,  11,   9,  17,  16,  15,  90, adjustment_detail::b( 40), 23, 5}, // 33
    { 37,  14,  21,  17,  90, 210,  11,   9,  18,  17,  16,  95, adjustment_detail::b( 42), 24, 5}, // 34
    { 38,  15,  22,  18, 100, 220,  12,  10,  19,  18,  17, 100, adjustment_detail::b( 44), 25, 5}, // 35
    { 38,  15,  23,  19, 100, 230,  12,  10,  19,  19,  18, 100, adjustment_detail::b( 46), 26, 6}, // 36
    { 39,  16,  25,  20, 100, 240,  13,  10,  20,  20,  19, 100, adjustment_detail::b( 48), 27, 6}, // 37
};

// The row of a stat index, the index held within 0..37.
constexpr const stat_adjustment_row& adjustment_row(int stat_index) {
    return adjustment_tables[stat_index < 0 ? 0 : stat_index >= stat_index_count ? stat_index_count - 1 : stat_index];
}

constexpr int con_hit_point_bonus(int con_index) { return adjustment_row(con_index).con_hit_points - 128; }

// Blows per round: row by the strength part (0..11), column by dex_blow (0..11).
constexpr int blows_table_size = 12;
inline constexpr uint8_t blows_table[blows_table_size][blows_table_size] = {
    {1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4}, // P 0
    {1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4}, // P 1
    {1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5}, // P 2
    {1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5}, // P 3
    {1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5}, // P 4
    {1, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6}, // P 5
    {2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6}, // P 6
    {2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6}, // P 7
    {2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6}, // P 8
    {2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6}, // P 9
    {2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}, // P 10
    {2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 6}, // P 11
};

// By charisma index: what charm adds to its power.
inline constexpr uint8_t stat_recovery_bonus[stat_index_count] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0
    0, 1, 1, 1, 1, 2, 2, 2, 2, 2, // 10
    3, 3, 3, 3, 3, 4, 4, 5, 6, 6, // 20
    7, 7, 8, 8, 8, 9, 9, 9,       // 30
};

// By dexterity index: the chance in 100, before the character's level is
// added, that a failed bash at a door does not throw the character off balance.
inline constexpr uint8_t dexterity_safety_table[stat_index_count] = {
    0,  1,  2,  3,  4,  5,  5,  6,  6,  7,  // 0
    7,  8,  8,  9,  9,  10, 10, 15, 15, 20, // 10
    25, 30, 35, 40, 45, 50, 60, 70, 80, 90, // 20
    100, 100, 100, 100, 100, 100, 100, 100, // 30
};

// By the casting stat's index: the lowest failure chance of a spell, and
// what the stat takes off (three points each) before that floor.
inline constexpr uint8_t spell_minimum_failure[stat_index_count] = {
    99, 99, 99, 99, 99, 50, 30, 20, 15, 12, // 0
    11, 10, 9,  8,  7,  6,  6,  5,  5,  5,  // 10
    4,  4,  4,  4,  3,  3,  2,  2,  2,  2,  // 20
    1,  1,  1,  1,  1,  0,  0,  0,          // 30
};
inline constexpr uint8_t spell_failure_adjustment[stat_index_count] = {
    0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  // 0
    1,  1,  2,  2,  2,  3,  3,  3,  3,  3,  // 10
    4,  4,  5,  6,  7,  8,  9,  10, 11, 12, // 20
    13, 14, 15, 16, 17, 18, 19, 20,         // 30
};
