/*
 * Brings a session to its end, by death, retirement or quitting. The two commands set flags and
 * leave the work to finish_game, which branches on dead_flag: a death is saved, noted, shown on
 * the tombstone, followed by the last looks at the character and entered in the scores, while a
 * living character is saved and shown a rank preview. The text in died_from is shared state: it is
 * shown to the player and also compared to tell giving up and retirement from being killed. ESC in
 * the last looks skips the rest of them, but the score is still recorded.
 */
#include "persist/game_end.h"

#include <cstring>
#include <ctime>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/towns.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "objects/item_tester.h"
#include "objects/object_listings.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "persist/character_name.h"
#include "persist/character_save.h"
#include "persist/play_record.h"
#include "persist/score_file.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/side_panel.h"
#include "screens/character_dump.h"
#include "screens/character_sheet.h"
#include "world/level_state.h"

namespace {

// This text and the next are markers as well as words: they are stored in died_from and
// draw_tombstone compares against them, so setter and test must share the constant.
constexpr const char* cause_given_up = "途中終了";
constexpr const char* cause_retired = "ripe";
constexpr uint8_t key_esc = 27;

bool cause_is(const char* cause) { return std::strcmp(died_from, cause) == 0; }

// The player chose to quit although the save failed: the end of the game
// then writes nothing more.
bool quitting_unsaved = false;

int terminal_rows() { return current_term ? current_term->height : 24; }

// The tombstone's lines stand centred in 31 columns from column 11; a text
// too long for the field is cut at a character boundary.
void draw_centred_on_stone(int row, const char* text) {
    constexpr int field = 31;
    char cut[field + 1];
    copy_text_bounded(cut, text, sizeof cut);
    const int n = static_cast<int>(std::strlen(cut));
    // The three parts add up to 31 columns, so the blanks also wipe the picture beneath. A text of
    // 8 bytes gets 11 blanks before and 12 after; one of 31 gets none.
    const int before = 15 - n / 2 < 0 ? 0 : 15 - n / 2;
    const int after = field - before - n < 0 ? 0 : field - before - n;
    char line[field + 1];
    std::memset(line, ' ', before);
    std::memcpy(line + before, cut, n);
    std::memset(line + before + n, ' ', after);
    line[before + n + after] = '\0';
    term_put_string_at(11, row, -1, colour_white, line);
}

const char* tombstone_title() {
    if (winner_flag || player.level > 50) return "偉大なる者";
    if (player.class_ >= player_class_count) return "";
    // Five levels share a title: 1 to 5 give step 0, 6 to 10 step 1, and 50 gives 49 / 5 = 9. The
    // clamp on the next line keeps odd levels inside the table.
    int step = (player.level - 1) / 5;
    step = step < 0 ? 0 : step >= class_title_count ? class_title_count - 1 : step;
    return class_titles[player.class_][step];
}

// Makes one object known as everything is known after a death.
void make_fully_known(object_record* object) {
    // Kind 0 marks an empty slot, so callers may pass whole arrays without checking each entry.
    if (!object->kind) return;
    // Awareness belongs to the kind, so this affects the naming of other objects of the same kind
    // too.
    if (object->kind > 0 && object->kind < kind_info_count) kind_info_array[object->kind].aware = 1;
    object->ident = static_cast<uint8_t>((object->ident & ~(ident_sensed | ident_empty)) | ident_known | ident_full);
    object->feeling = feeling_none;
}

// Null stands for a town number out of range, a town without stores or a home without stock space,
// so callers need one test before using the stock.
store_record* home_of(int town) {
    if (!town_list || town <= 0 || town >= town_count || !town_list[town].stores) return nullptr;
    store_record* home = &town_list[town].stores[store_home];
    return home->stock && home->capacity > 0 ? home : nullptr;
}

// One screen of the last looks: the top line, then a key; false for ESC.
bool wait_past_page(const char* top_line) {
    draw_line(top_line, 0, 0);
    return wait_key() != key_esc;
}

// The pages of a home's objects, 12 a page; false for ESC.
bool show_home_pages(const store_record& home) {
    constexpr int per_page = 12;
    // The smaller of count and capacity, so that a count too large cannot lead past the stock
    // array.
    int count = home.stock_count < home.capacity ? home.stock_count : home.capacity;
    // With 25 objects the pages hold 12, 12 and 1; the letters start again at 'a' on each page.
    for (int first = 0, page = 1; first < count; first += per_page, page++) {
        term_clear_screen();
        for (int k = 0; k < per_page && first + k < count; k++) {
            const object_record& object = home.stock[first + k];
            char label[8], name[256];
            format_into(label, sizeof label, "%c) ", 'a' + k);
            draw_text(label, 2 + k, 4);
            describe_object(name, &object, 0);
            draw_text_attr(tval_attr[object.tval % tval_attr_count], name, 2 + k, 7);
        }
        char top[96];
        format_into(top, sizeof top, "我が家に置いてあったアイテム ( %d ページ): -続く-", page);
        if (!wait_past_page(top)) return false;
    }
    return true;
}

// The dump offer: a file name per dump until an empty one; false for ESC.
bool offer_character_dumps() {
    for (;;) {
        constexpr int name_max = 60;
        char name[name_max + 1] = "";
        term_erase_cells(0, 23, 255);
        term_put_string_at(0, 23, -1, colour_white, "ファイルネーム: ");
        // ESC and an empty name differ: ESC ends the last looks altogether, while Enter on an
        // empty line goes on to the character sheet.
        if (!edit_line(name, name_max)) return false;
        if (!name[0]) return true;
        if (!is_safe_file_name(name)) {
            show_message("そのファイル名には '/', '\\', ':' や \"..\" は使えません。");
            show_message(nullptr);
            continue;
        }
        // The screen is put back after the dump, so the next file name is asked for over the same
        // picture.
        push_screen();
        write_character_dump(name);
        pop_screen();
    }
}

} // namespace

void retire_or_suicide_command() {
    discard_pending_keys = 1;
    if (winner_flag) {
        if (!ask_yes_no("引退しますか? ")) return;
    } else {
        if (!ask_yes_no("本当に自殺しますか？")) return;
        // A character already marked as not scoring is spared this second confirmation; a winner
        // does not come here at all.
        if (!not_scoring_flags) {
            draw_line("確認のため '@' を押して下さい。", 0, 0);
            discard_pending_keys = 1;
            const uint8_t key = wait_key();
            term_erase_cells(0, 0, 255);
            if (key != '@') return;
        }
    }
    // Nothing is saved or drawn here. dead_flag later sends finish_game down its death branch, and
    // the cause set below gives the tombstone its wording.
    playing_flag = 0;
    dead_flag = 1;
    player.leaving = 1;
    set_died_from(cause_given_up, false);
}

void save_and_quit_command() {
    // What a failed save would have kept is lost only when the player says so;
    // otherwise the game goes on, to be saved once the save folder has room.
    if (!save_game_command(false)) {
        if (!ask_yes_no("セーブに失敗しました。セーブせずに終了しますか? ")) return;
        // Tells finish_game not to try the save again after the player has accepted its loss.
        quitting_unsaved = true;
    }
    playing_flag = 0;
    player.leaving = 1;
}

// Changes the character as well as drawing: the gold, depth, cause, experience and level set here
// go into the save, the tombstone and the score, so finish_game calls it before those.
void show_victory_crown() {
    player.gold += 10000000;
    current_depth = 0;
    set_died_from(cause_retired, false);
    // Drained experience and level are restored to their highest, so a winner is recorded at full
    // strength.
    player.exp = player.max_exp;
    player.level = player.max_level;

    struct crown_line {
        int column, row;
        const char* text;
    };
    static constexpr crown_line crown[] = {
        {34, 1, "#"},
        {32, 2, "#####"},
        {34, 3, "#"},
        {28, 4, ",,,  $$$  ,,,"},
        {24, 5, ",,=$   \"$$$$$\"   $=,,"},
        {22, 6, ",$$        $$$        $$,"},
        {22, 7, "*>         <*>         <*"},
        {22, 8, "$$         $$$         $$"},
        {22, 9, "\"$$        $$$        $$\""},
        {23, 10, "\"$$       $$$       $$\""},
        {24, 11, "*#########*#########*"},
        {24, 12, "*#########*#########*"},
        {26, 15, "Victoria Aeterna!"},
        {25, 16, "ここに勝利は成った！"},
    };
    term_clear_screen();
    const int width = current_term ? current_term->width : 80;
    // A line that would run over the edge is left out whole, not cut. On 80 columns a text of 20
    // bytes fits from column 60 but not from 61.
    auto fits = [&](int column, int row, const char* text) {
        return row < terminal_rows() && column + static_cast<int>(std::strlen(text)) <= width;
    };
    for (const crown_line& line : crown)
        if (fits(line.column, line.row, line.text)) term_put_string_at(line.column, line.row, -1, colour_white, line.text);
    char hail[96];
    const char* title = player.sex < player_sex_count ? player_sex_table[player.sex].winner_title : "";
    format_into(hail, sizeof hail, "偉大なる%s万歳！", title);
    if (fits(22, 17, hail)) term_put_string_at(22, 17, -1, colour_white, hail);
    discard_pending_keys = 1;
    prompt_any_key();
}

void draw_tombstone() {
    const std::time_t now = std::time(nullptr);
    term_clear_screen();

    char path[1024];
    join_path(path, sizeof path, file_dir, "dead_j.txt");
    if (std::FILE* picture = open_file_stream(path)) {
        char line[1024];
        int row = 0;
        // Reading stops at the last terminal row, however long the picture file is. Without the
        // file the texts below are drawn on a blank screen.
        while (row < terminal_rows() && read_text_line(picture, line, sizeof line) != text_line_end)
            term_put_string_at(0, row++, -1, colour_white, line);
        close_stream(picture);
    }

    char text[96];
    // The texts go over the picture, so they must be drawn after it.
    draw_centred_on_stone(6, player_name);
    draw_centred_on_stone(8, tombstone_title());
    draw_centred_on_stone(10, player.class_ < player_class_count ? player_class_table[player.class_].name : "");
    format_into(text, sizeof text, "レベル: %d", static_cast<int>(player.level));
    draw_centred_on_stone(11, text);
    format_into(text, sizeof text, "経験値: %ld", static_cast<long>(player.exp));
    draw_centred_on_stone(12, text);
    format_into(text, sizeof text, "所持金: %ld", static_cast<long>(player.gold));
    draw_centred_on_stone(13, text);
    const bool given_up = cause_is(cause_given_up), retired = cause_is(cause_retired);
    draw_centred_on_stone(14, given_up ? "<自殺>" : retired ? "引退後に天寿を全う" : died_from);
    // Rows 14 and 15 read as one sentence: the killer's name, then a phrase that begins with the
    // particle for "by". Giving up has its own wording without the particle, and a retired winner
    // gets no place of death.
    if (!retired) {
        if (current_depth == 0)
            format_into(text, sizeof text, "%s", given_up ? "町で死んだ" : "に町で殺された");
        else
            format_into(text, sizeof text, given_up ? "地下 %d 階で死んだ" : "に地下 %d 階で殺された",
                        static_cast<int>(current_depth));
        draw_centred_on_stone(15, text);
    }
    char when[32];
    if (!ctime_r(&now, when)) when[0] = '\0';
    // Takes the first 24 characters of the time text, which leaves off the newline that ctime_r
    // puts at its end.
    format_into(text, sizeof text, "%-.24s", when);
    draw_centred_on_stone(17, text);

    play_music(music_death);
    show_message_fmt("さようなら、%s!", player_name);
}

// Everything carried or stored at home is made known first, so that the dumps and lists that
// follow can name it in full. Then come the dumps, the sheet, equipment, pack and homes, and ESC
// at any of these returns at once.
void after_death_screens() {
    if (pack_objects)
        for (int slot = 0; slot < carried_slot_count; slot++) make_fully_known(&pack_objects[slot]);
    for (int town = 1; town < town_count; town++) {
        store_record* home = home_of(town);
        if (!home) continue;
        for (int i = 0; i < home->stock_count && i < home->capacity; i++) make_fully_known(&home->stock[i]);
    }
    // The bonuses are worked out again after the objects became known and before a dump or the
    // sheet is made.
    player.update_flags |= update_bonuses;
    apply_pending_screen_work();

    discard_pending_keys = 1;
    show_message(nullptr);
    draw_line("キャラクターの記録をファイルに書き出すことができます。", 21, 0);
    draw_line("リターンキーでキャラクターを見ます。ESCで中断します。", 22, 0);
    if (!offer_character_dumps()) return;

    draw_character_sheet(0);
    draw_line("何かキーを押すとさらに情報が続きます (ESCで中断): ", 23, 0);
    if (wait_key() == key_esc) return;

    if (equipment_count) {
        term_clear_screen();
        item_tester_accept_all = 1;
        list_equipment_menu();
        if (!wait_past_page("装備していたアイテム: -続く-")) return;
    }
    if (pack_count) {
        term_clear_screen();
        item_tester_accept_all = 1;
        list_pack_menu();
        if (!wait_past_page("持っていたアイテム: -続く-")) return;
    }
    for (int town = 1; town < town_count; town++) {
        const store_record* home = home_of(town);
        if (home && home->stock_count > 0 && !show_home_pages(*home)) return;
    }
}

void finish_game() {
    apply_pending_screen_work();
    show_message(nullptr);
    discard_pending_keys = 1;
    screen_borrowed = 1;
    open_score_file(true);

    if (dead_flag) {
        if (winner_flag) {
            if (take_notes) log_session_event(2);
            show_victory_crown();
        }
        // The question is put only when munchkin_death is set; otherwise the death is saved
        // without asking.
        if (!munchkin_death || ask_yes_no("死んだデータをセーブしますか？ ")) {
            // Calls save_character directly because save_game_command would replace died_from,
            // which the note and the tombstone still need. It also comes before
            // after_death_screens, so the objects made known there are not yet known in this save.
            // A failure is reported and the ending goes on.
            if (!save_character()) {
                show_message("セーブ失敗！");
                show_message(nullptr);
            }
        }
        if (take_notes) log_play_event(died_from, 'd');
        draw_tombstone();
        after_death_screens();
        // Reached even when the player left the last looks with ESC.
        record_final_score();
    } else {
        if (!quitting_unsaved) save_game_command(false);
        // Cleared once used, so that a later game in the same run saves as usual.
        quitting_unsaved = false;
        if (take_notes) log_session_event(3);
        term_put_string_at(40, 0, -1, colour_white, "リターンキーか ESC キーを押して下さい。");
        if (wait_key() != key_esc) show_rank_preview();
    }
    // Both branches come here, which pairs the close with the open above.
    close_score_file();
}
