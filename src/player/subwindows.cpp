/*
 * Redraws window contents into whichever terminals show them. Each public refresher pairs one
 * content bit with a drawing routine and hands both to a common loop, which makes every matching
 * terminal current in turn, so the drawing routines need no terminal argument and simply draw into
 * the current one. Character pages also bring the play time up to date before drawing.
 */
#include "player/subwindows.h"

#include <ctime>

#include "effects/spell_lists.h"
#include "foundation/colour_codes.h"
#include "foundation/message.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "monsters/race_lore.h"
#include "objects/kind_recall.h"
#include "objects/object_listings.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/character_sheet.h"
#include "world/map_drawing.h"
#include "world/reduced_map.h"

uint32_t subwindow_masks[subwindow_term_count];
uint32_t subwindow_allowed_masks[subwindow_term_count];
int32_t floor_window_row;
int32_t floor_window_col;

// Position is the bit number: entry 0 names bit 0, entry 6 names bit 6. Bits 5 and 13 have no
// content, and the entries from 16 up are null because the initialiser stops there.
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

// Loops here use one index for both the masks and the terminals, so the two counts must agree.
static_assert(subwindow_term_count == window_term_count, "one mask per terminal");

uint32_t shown_window_contents() {
    uint32_t shown = 0;
    // A mask kept for a terminal that does not exist adds nothing.
    for (int i = 0; i < window_term_count; ++i)
        if (window_terms[i]) shown |= subwindow_masks[i];
    return shown;
}

void refresh_windows_showing(uint32_t bit, void (*draw)()) {
    // Remembered so that drawing code elsewhere still finds its own terminal current after the
    // loop.
    term_record* const previous = current_term;
    for (int i = 0; i < window_term_count; ++i) {
        // A hook may close a window while another is drawn: look again each time.
        term_record* t = window_terms[i];
        if (!t || !(subwindow_masks[i] & bit)) continue;
        if (t != previous) term_make_current(t);
        // With no drawing routine the terminal is only refreshed, which brings out what was
        // already drawn into it.
        if (draw) draw();
        term_refresh();
        if (t != previous) term_make_current(previous);
    }
}

void bring_play_time_up_to_date() {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // With the mark at 100 and the clock at 160, 60 seconds are added. If the clock was set back
    // to 90, nothing is added or taken away, but the mark still moves to 90 so that counting goes
    // on from there.
    if (play_time_mark < now) play_time_seconds += static_cast<uint32_t>(now - play_time_mark);
    play_time_mark = now;
}

namespace {

void draw_character_page_0() {
    bring_play_time_up_to_date();
    draw_character_sheet(0);
}

void draw_character_page_2() {
    bring_play_time_up_to_date();
    draw_character_sheet(2);
}

void draw_messages() {
    const int height = current_term->height;
    for (int k = 0; k < height; ++k) {
        // Age 0 is the newest message: in a terminal 24 rows high it lands on row 23 and age 23 on
        // row 0.
        const int row = height - 1 - k;
        const uint8_t colour = k < player.messages_since_command ? colour_white : colour_slate;
        // Erased first, so that a short message leaves no tail of a longer one behind it.
        term_erase_cells(0, row, 255);
        draw_text_attr(colour, message_text_by_age(k), row, 0);
    }
}

void draw_whole_level() {
    // The reduced map reports a position through these; it is not needed here.
    int row, column;
    draw_reduced_map(&row, &column);
}

void draw_tracked_race() {
    // With nothing tracked the window keeps its earlier contents.
    if (player.recall_tracked_race) show_tracked_race_lore(player.recall_tracked_race);
}

void draw_tracked_kind() {
    if (player.recall_tracked_kind) show_kind_in_subwindow(player.recall_tracked_kind);
}

void draw_floor_items() {
    // Clears the whole window first, as the new list may be shorter than the last one.
    erase_rows_from(0);
    list_floor_menu(floor_window_row, floor_window_col);
}

} // namespace

void refresh_pack_windows() { refresh_windows_showing(window_pack, list_pack_contents); }
void refresh_equipment_windows() { refresh_windows_showing(window_equipment, list_equipment_contents); }
void refresh_spell_windows() { refresh_windows_showing(window_spell_list, draw_spell_list_window); }
void refresh_character_windows(int page) {
    if (page == 0) refresh_windows_showing(window_character, draw_character_page_0);
    else refresh_windows_showing(window_character_abilities, draw_character_page_2);
}
void refresh_message_windows() { refresh_windows_showing(window_messages, draw_messages); }
void refresh_overhead_windows() { refresh_windows_showing(window_overhead, draw_whole_level); }
void refresh_dungeon_windows() { refresh_windows_showing(window_dungeon, draw_overhead_subwindow); }
void refresh_monster_recall_windows() { refresh_windows_showing(window_monster_recall, draw_tracked_race); }
void refresh_object_recall_windows() { refresh_windows_showing(window_object_recall, draw_tracked_kind); }
void refresh_floor_item_windows() { refresh_windows_showing(window_floor_items, draw_floor_items); }
