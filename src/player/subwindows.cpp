#include "player/subwindows.h"

uint32_t subwindow_masks[subwindow_term_count];
uint32_t subwindow_allowed_masks[subwindow_term_count];

const char* const subwindow_content_names[subwindow_content_count] = {
    "持ち物/装備一覧",
    "装備/持ち物一覧",
    "呪文一覧",
    "キャラクタ情報",
    "能力値/耐性情報",
    nullptr,
    "メッセージ",
    "ダンジョン全体図",
    "モンスターの思い出",
    "アイテムの詳細",
    "自分の周囲を表示",
    "記念撮影",
    "床上のアイテム",
    nullptr,
    "自動プレイのメッセージ",
    "自動プレイの状態",
};
