#include "player/player_tables.h"

const player_race_info player_race_table[player_race_count] = {
    {"人間", "Human"},
    {"ハーフエルフ", "Half-Elf"},
    {"エルフ", "Elf"},
    {"フェンレット", "Fenlet"},
    {"ドワーフ", "Dwarf"},
    {"ハーフオーク", "Half-Orc"},
    {"オルヴァラン", "Orvaran"},
    {"ハイエルフ", "High-Elf"},
    {"野蛮人", "Barbarian"},
};

const player_class_info player_class_table[player_class_count] = {
    {"戦士", "Warrior"},
    {"メイジ", "Mage"},
    {"プリースト", "Priest"},
    {"アーチャー", "Archer"},
    {"パラディン", "Paladin"},
    {"魔法戦士", "Warrior-Mage"},
};

const char* const realm_names[realm_count] = {
    "魔法なし", "生命", "仙術", "無双", "呪術", "不明",
};
