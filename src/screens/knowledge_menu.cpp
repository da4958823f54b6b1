/*
 * Runs the two-page knowledge menu: a loop draws the current page, reads a key, and flips the
 * page, leaves, or passes the key on to the screen or browser it stands for. Entries are found by
 * key alone, so those of one page can also be opened from the other. The browsers report changes
 * through one shared flag, which decides whether the terminals are redrawn at the end.
 */
#include "screens/knowledge_menu.h"

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "player/mutations.h"
#include "screens/knowledge_browsers.h"
#include "screens/knowledge_lists.h"
#include "screens/redraw_command.h"

namespace {

// The second page has fewer entries; its remaining slots are null pointers, and the drawing loop
// stops at the first of them.
constexpr const char* page_entries[2][9] = {
    {
        "(1) 既知の 伝説のアイテム       の一覧",
        "(2) 既知の アイテム             の一覧",
        "(3) 既知の モンスター           の一覧",
        "(4) 既知の ユニーク・モンスター の一覧",
        "(5) 倒した敵の数                の一覧",
        "(6) 現在のペット                の一覧",
        "(7) 我が家のアイテム            の一覧",
        "(8) *鑑定*済み装備の耐性        の一覧",
        "(9) 現在の地形の設定            の一覧",
    },
    {
        "(a) 突然変異                    の一覧",
        "(b) 実行中のクエスト            の一覧",
        "(c) 現在の自動拾い/破壊設定     の一覧",
        "(d) プレイ記録                  を表示",
    },
};

void draw_knowledge_menu(int page) {
    term_clear_screen();
    char heading[32];
    format_into(heading, sizeof heading, "%d/2 ページ", page + 1);
    term_put_string_at(65, 2, -1, colour_white, heading);
    term_put_string_at(0, 3, -1, colour_white, "現在の知識を確認する");
    for (int i = 0; i < 9 && page_entries[page][i]; ++i)
        term_put_string_at(5, 6 + i, -1, colour_white, page_entries[page][i]);
    term_put_string_at(8, 16, -1, colour_white, "-続く-");
    term_put_string_at(0, 20, -1, colour_white, "コマンド:");
    term_put_string_at(1, 21, -1, colour_white, "ESC) 抜ける");
    term_put_string_at(30, 21, -1, colour_white, "SPACE) 次ページ");
}

// Opens the entry of the key; false for a key that is no entry.
bool open_knowledge_entry(int key, bool* changed) {
    switch (key) {
    case '1': show_known_artifacts(); break;
    case '2': browse_object_kinds(changed, false, -1); break;
    case '3': browse_monster_races(changed, false, -1); break;
    case '4': show_known_uniques(); break;
    case '5': show_kill_counts(); break;
    case '6': show_pets(); break;
    case '7': show_home_stock(); break;
    case '8': show_equipment_resistances(); break;
    // The light level lives just for this call; the menu reads nothing back from it.
    case '9': {
        int light_level = 0;
        browse_features(changed, false, -1, &light_level);
        break;
    }
    case 'a': show_mutation_list(); break;
    case 'b': show_quest_list(); break;
    case 'c': show_pickup_rules(); break;
    case 'd': show_play_record(); break;
    default: return false;
    }
    return true;
}

} // namespace

void show_knowledge_menu() {
    show_message(nullptr);
    push_screen();
    // Shared by the browsers and not reset by the menu between visits.
    bool changed = false;
    int page = 0;
    for (;;) {
        draw_knowledge_menu(page);
        const int key = wait_key();
        if (key == key_escape) break;
        // With two pages, 1 - page swaps 0 and 1, so space and '-' do the same.
        if (key == ' ' || key == '-') page = 1 - page;
        else if (!open_knowledge_entry(key, &changed)) error_bell();
        show_message(nullptr);
    }
    show_message(nullptr);
    pop_screen();
    // Done after pop_screen, so the redraw works on the restored screen and not on the menu.
    if (changed) redraw_all_terms();
}
