#include "player/player_tables.h"

#include <initializer_list>

namespace {
constexpr uint16_t every_class = 0x3F;
constexpr uint16_t classes(std::initializer_list<int> list) {
    uint16_t mask = 0;
    for (int c : list) mask = static_cast<uint16_t>(mask | 1u << c);
    return mask;
}
} // namespace

// name, English; STR INT WIS DEX CON CHR; skills; hit die, exp %; age base, spread;
// male height, spread, weight, spread; female the same; infravision, spare;
// classes; selectable.
const player_race_info player_race_table[player_race_count] = {
    {"人間", "Human", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 10, 0, 0},
     10, 100, 16, 8, 69, 6, 160, 25, 64, 5, 135, 20, 0, 0, every_class, 1},
    {"ハーフエルフ", "Half-Elf", {-1, 1, 1, 1, -1, 1}, {2, 3, 3, 1, 6, 11, -1, 5},
     9, 110, 24, 16, 71, 5, 150, 20, 65, 4, 130, 15, 2, 0, every_class, 1},
    {"エルフ", "Elf", {-1, 2, 0, 2, -2, 2}, {5, 6, 6, 2, 8, 12, -5, 15},
     9, 120, 75, 75, 73, 4, 150, 10, 66, 4, 130, 10, 3, 0, every_class, 1},
    {"フェンレット", "Fenlet", {-2, 1, 1, 3, 2, 1}, {15, 12, 10, 4, 12, 15, -10, 20},
     7, 110, 21, 12, 36, 3, 60, 3, 33, 3, 50, 3, 4, 0, classes({1, 3}), 1},
    {"ドワーフ", "Dwarf", {2, -2, 2, -2, 2, -1}, {2, 9, 10, -1, 7, 10, 15, 0},
     11, 125, 35, 15, 48, 3, 150, 10, 46, 3, 120, 10, 5, 0, classes({0, 2, 4}), 1},
    {"ハーフオーク", "Half-Orc", {2, -1, 0, 0, 1, -2}, {-3, -3, -3, -1, 3, 7, 12, -5},
     10, 110, 11, 4, 66, 1, 150, 5, 62, 1, 120, 5, 3, 0, classes({0, 4, 5}), 1},
    {"オルヴァラン", "Orvaran", {1, 2, 2, 2, 3, 2}, {4, 5, 5, 1, 8, 13, 15, 10},
     11, 180, 50, 50, 76, 5, 175, 25, 70, 5, 150, 20, 0, 0, every_class, 1},
    {"ハイエルフ", "High-Elf", {1, 3, 0, 3, 1, 3}, {4, 13, 12, 3, 10, 14, 10, 25},
     10, 200, 100, 30, 82, 10, 190, 20, 76, 10, 170, 15, 4, 0, every_class, 1},
    {"野蛮人", "Barbarian", {3, -2, -1, 1, 2, -2}, {-2, -8, 2, -1, 1, 7, 12, 10},
     12, 120, 14, 12, 72, 10, 150, 35, 66, 10, 135, 30, 0, 0, classes({0, 3}), 1},
};

// name, English; stat adjustments; base skills; gains per ten levels; hit die,
// exp %; pet upkeep divisor, max blows, min weapon weight, blow multiplier;
// the four further values.
const player_class_info player_class_table[player_class_count] = {
    {"戦士", "Warrior", {4, -2, -2, 2, 2, -1}, {25, 18, 28, 1, 14, 2, 70, 55},
     {12, 7, 10, 0, 0, 0, 150, 150}, 9, 0, 20, 6, 70, 50, {64, 1, 1, 0}},
    {"メイジ", "Mage", {-4, 3, 0, 1, -2, 1}, {30, 36, 38, 2, 16, 20, 34, 20},
     {7, 13, 11, 0, 0, 0, 30, 35}, 0, 30, 15, 2, 100, 20, {2, 0, 64, 0}},
    {"プリースト", "Priest", {-1, -3, 3, -1, 0, 2}, {25, 24, 40, 2, 16, 8, 48, 35},
     {7, 10, 12, 0, 0, 0, 65, 55}, 2, 20, 20, 5, 100, 30, {64, 0, 32, 0}},
    {"アーチャー", "Archer", {1, -1, -1, 2, 1, 0}, {38, 20, 35, 4, 24, 16, 56, 82},
     {12, 8, 10, 0, 0, 0, 90, 180}, 4, 10, 40, 2, 70, 20, {32, 1, 1, 0}},
    {"パラディン", "Paladin", {2, -2, 1, 0, 2, 2}, {20, 20, 34, 1, 12, 2, 68, 40},
     {7, 8, 11, 0, 0, 0, 105, 90}, 6, 35, 20, 5, 70, 45, {8, 1, 2, 0}},
    {"魔法戦士", "Warrior-Mage", {1, 2, 0, 1, 0, 1}, {30, 30, 36, 2, 18, 16, 65, 45},
     {7, 10, 10, 0, 0, 0, 100, 135}, 4, 40, 20, 5, 70, 40, {8, 0, 4, 0}},
};

const player_sex_info player_sex_table[player_sex_count] = {
    {"女性", "Female", "クイーン"},
    {"男性", "Male", "キング"},
};

const char* const realm_names[realm_count] = {
    "魔法なし", "生命", "仙術", "無双", "呪術", "不明",
};

// Warrior none, Mage realm 2, Priest realm 1, Archer none, Paladin 1, Warrior-Mage 2.
const uint8_t class_realm_masks[player_class_count] = {0, 2, 1, 0, 1, 2};
const uint8_t class_second_realm_masks[player_class_count] = {0, 0, 0, 0, 0, 0};
