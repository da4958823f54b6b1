#include "effects/spell_study.h"

uint32_t spells_learned[2];
uint32_t spells_worked[2];
uint32_t spells_forgotten[2];

const char* const realm_spell_names[realm_spell_name_count] = {
    // Life
    "邪悪存在感知", "軽傷の治癒", "祝福", "光の召喚",
    "罠 & 隠し扉感知", "空腹充足", "聖なる光球", "耐熱耐寒",
    "致命傷の治癒", "解呪", "全復活", "周辺感知",
    "邪悪退散", "体力回復", "武器祝福", "スターバースト",
    // Sorcery
    "マジック・ミサイル", "ショートテレポート", "モンスター感知", "テレポート",
    "魔力炸裂", "魔法の地図", "テレポート・アウェイ", "岩砕き",
    "火炎の武器", "帰還", "鑑定", "衰弱の矢",
    "精神感知", "スピード", "全感知", "地獄の劫火",
};
