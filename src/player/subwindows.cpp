#include "player/subwindows.h"

#include "foundation/term.h"
#include "player/pending_work.h"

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

static_assert(subwindow_term_count == window_term_count, "one mask per terminal");

uint32_t shown_window_contents() {
    uint32_t shown = 0;
    for (int i = 0; i < window_term_count; ++i)
        if (window_terms[i]) shown |= subwindow_masks[i];
    return shown;
}

void refresh_windows_showing(uint32_t bit, void (*draw)()) {
    term_record* const previous = current_term;
    for (int i = 0; i < window_term_count; ++i) {
        // A hook may close a window while another is drawn: look again each time.
        term_record* t = window_terms[i];
        if (!t || !(subwindow_masks[i] & bit)) continue;
        if (t != previous) term_make_current(t);
        if (draw) draw();
        term_refresh();
        if (t != previous) term_make_current(previous);
    }
}

void refresh_pack_windows() { refresh_windows_showing(window_pack, nullptr); }
void refresh_equipment_windows() { refresh_windows_showing(window_equipment, nullptr); }
void refresh_spell_windows() { refresh_windows_showing(window_spell_list, nullptr); }
void refresh_character_windows(int page) {
    refresh_windows_showing(page == 0 ? window_character : window_character_abilities, nullptr);
}
void refresh_message_windows() { refresh_windows_showing(window_messages, nullptr); }
void refresh_overhead_windows() { refresh_windows_showing(window_overhead, nullptr); }
void refresh_dungeon_windows() { refresh_windows_showing(window_dungeon, nullptr); }
void refresh_monster_recall_windows() { refresh_windows_showing(window_monster_recall, nullptr); }
void refresh_object_recall_windows() { refresh_windows_showing(window_object_recall, nullptr); }
void refresh_floor_item_windows() { refresh_windows_showing(window_floor_items, nullptr); }
