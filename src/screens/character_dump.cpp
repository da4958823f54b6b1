/*
 * Writes a text report of the character to a file, section by section in a fixed order.
 * write_character_dump asks about the message log, opens the file and passes the stream to the
 * section writers, which append to it. The sheet pages are not formatted here: they are drawn on
 * the current terminal and read back cell by cell. The other sections draw on the player record,
 * the options, the pack, the home's stock and the message log. Success is reported after the file
 * has closed without an error.
 */
#include "screens/character_dump.h"

#include <cstdio>
#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/term.h"
#include "monsters/race_flags.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/character_sheet.h"
#include "screens/knowledge_lists.h"
#include "screens/player_files.h"
#include "screens/spoilers.h"
#include "town/stores.h"

namespace {

constexpr const char* dump_failed = "キャラクタ情報のファイルへの書き出しに失敗しました！";
constexpr int sheet_columns = 79;
constexpr int last_messages_of_the_dead = 31;
constexpr int equipment_slot_count = carried_slot_count - equipment_first_slot;
constexpr int home_page_size = 12;

// Rows first..last of the sheet page as drawn, trailing blanks removed; on
// the ability page a cell of a tile is a blank.
void write_sheet_rows(FILE* out, int page, int first, int last) {
    // The page must be drawn before its cells can be read, so this replaces what the terminal
    // showed. Without a current terminal, width and height are 0 and no row is written.
    draw_character_sheet(page);
    const int width = current_term ? current_term->width : 0;
    const int height = current_term ? current_term->height : 0;
    for (int y = first; y <= last && y < height; ++y) {
        char line[sheet_columns + 1];
        int n = 0;
        for (int x = 0; x < sheet_columns && x < width; ++x) {
            uint8_t a = 0;
            char c = ' ';
            term_read_cell(x, y, &a, &c);
            // A zero character would end the string early in fprintf, so it becomes a blank too.
            if ((page == 2 && (a & attr_tile)) || c == 0) c = ' ';
            line[n++] = c;
        }
        while (n > 0 && line[n - 1] == ' ') --n;
        line[n] = '\0';
        std::fprintf(out, "%s\n", line);
    }
}

void write_quest_section(FILE* out) {
    std::fputs("\n  [クエスト情報]\n\n", out);
    // At max_depth 0 the return place is left out; depth 10 prints as 500 feet. The finished
    // quests follow either way.
    if (player.max_depth > 0) {
        std::fputs("《帰還場所》\n", out);
        std::fprintf(out, "  %d 階 (%d フィート)\n", player.max_depth, player.max_depth * 50);
    }
    write_finished_quests(out);
}

void write_last_messages(FILE* out) {
    std::fputs("\n  [死ぬ直前のメッセージ]\n\n", out);
    int n = message_log_count();
    if (n > last_messages_of_the_dead) n = last_messages_of_the_dead;
    // Higher ages are older messages, so counting down prints them in the order they appeared;
    // with 31 or more logged these are ages 30 to 0.
    for (int k = n - 1; k >= 0; --k) std::fprintf(out, "> %s\n", message_text_by_age(k));
    std::fputs("\n", out);
}

// A unique race counts as one kill when its max_alive is 0, whatever its kill counter says; other
// races add kills_this_life. Entry 0 is skipped.
long count_kills() {
    long kills = 0;
    for (int r = 1; r < race_info_count && race_info_array; ++r) {
        const race_info& race = race_info_array[r];
        if (race_has(race, race_unique)) {
            if (race.max_alive == 0) ++kills;
        } else if (race.kills_this_life > 0) {
            kills += race.kills_this_life;
        }
    }
    return kills;
}

void write_settings_section(FILE* out) {
    std::fputs("\n\n  [その他の情報]\n", out);
    // The entries begin with a line break instead of ending with one, so an added entry must do
    // the same. The kill line at the end closes the section.
    std::fputs(preserve_mode ? "\n 保存モード:         ON" : "\n 保存モード:         OFF", out);
    // ironman_autoscum is tested first, so it hides the state of auto_scum.
    std::fputs(ironman_autoscum ? "\n 自動選り好み  :     ALWAYS"
               : auto_scum      ? "\n 自動選り好み  :     ON"
                                : "\n 自動選り好み  :     OFF",
               out);
    // From here to the death option, a setting that is off leaves no line, except that the random
    // quest count is printed regardless.
    if (ironman_shops) std::fputs("\n 店なし:             ON", out);
    if (ironman_downward) std::fputs("\n 階段を上がれない:   ON", out);
    if (ironman_nightmare) std::fputs("\n 悪夢モード:         ON", out);
    std::fprintf(out, "\n ランダムクエスト数: %d", count_random_quests());
    if (not_scoring_flags) std::fputs("\n 何か不正なことをしてしまってます。", out);
    if (simple_monsters()) std::fputs("\n 敵は愚かな行動を取ります。", out);
    if (munchkin_death) std::fputs("\n あなたは死を回避するインチキな力を持っています。", out);
    const long kills = count_kills();
    if (kills < 1) std::fputs("\n\n まだ敵を倒していません。\n", out);
    else std::fprintf(out, "\n\n %ld 体の敵を倒しています。\n", kills);
}

// One object's line, with its abilities when asked for.
void write_object_line(FILE* out, char letter, const object_record* object) {
    // This text stays when the object is null or its kind is 0, so an empty equipment slot still
    // gets a line.
    char name[256] = "(なし)";
    if (object && object->kind) describe_object(name, object, 0);
    std::fprintf(out, "%c%s %s\n", letter, ")", name);
    if (dump_abilities && object && object->kind && (object_is_artifact(*object) || object->ego_name))
        write_artifact_properties(out, object);
}

void write_objects_sections(FILE* out) {
    // With nothing equipped the section is left out. Otherwise empty slots are listed too, which
    // ties each letter to its slot.
    if (equipment_count) {
        std::fputs("  [ キャラクタの装備 ]\n\n", out);
        for (int i = 0; i < equipment_slot_count; ++i)
            write_object_line(out, static_cast<char>('a' + i), &pack_objects[equipment_first_slot + i]);
        std::fputs("\n\n", out);
    }

    std::fputs("  [ キャラクタの持ち物 ]\n\n", out);
    // Stops at the first empty slot, so it relies on the pack being filled without gaps.
    for (int i = 0; i < pack_slot_count && pack_objects[i].kind; ++i)
        write_object_line(out, static_cast<char>('a' + i), &pack_objects[i]);
    std::fputs("\n\n", out);

    const store_record* home = store_of(home_town, store_home);
    if (home && home->stock && home->stock_count > 0) {
        std::fputs("  [ 我が家のアイテム ]\n", out);
        // Taking the smaller number keeps the loop within the home's capacity.
        const int count = home->stock_count < home->capacity ? home->stock_count : home->capacity;
        for (int j = 0; j < count; ++j) {
            // Letters restart with each page: the 13th item, j = 12, opens page 2 as 'a'.
            if (j % home_page_size == 0) std::fprintf(out, "\n ( %d ページ )\n", j / home_page_size + 1);
            write_object_line(out, static_cast<char>('a' + j % home_page_size), &home->stock[j]);
        }
        std::fputs("\n\n", out);
    }
}

void write_message_log(FILE* out, int n) {
    std::fprintf(out, "  [メッセージ ログ(直前の %d 行)]\n\n", n);
    for (int k = n - 1; k >= 0; --k) std::fprintf(out, "%s\n", message_text_by_age(k));
    std::fputs("\n\n", out);
}

} // namespace

int write_character_dump(const char* name) {
    // Stays 0, which leaves the log section out, when dump_messages is off, the answer is no or
    // the log is empty.
    int log_lines = 0;
    if (dump_messages) {
        const int n = message_log_count();
        char question[80];
        format_into(question, sizeof question, "メッセージログ(%d 行)も出力しますか？", n);
        if (ask_yes_no(question)) log_lines = n;
    }
    char path[1024];
    // The file is opened only if a path could be built. Either failure ends in the same message
    // and -1, before a sheet page is drawn.
    FILE* out = player_output_path(name, path, sizeof path) ? open_player_output_file(path) : nullptr;
    if (!out) {
        show_message(dump_failed);
        show_message(nullptr);
        return -1;
    }

    std::fprintf(out, "  [%s %d.%d.%d キャラクタ情報]\n\n", "Quorvelinth", 1, 0, 1);
    write_sheet_rows(out, 0, 1, 21);
    write_sheet_rows(out, 1, 10, 18);
    write_sheet_rows(out, 2, 0, 22);
    write_quest_section(out);
    // A winner's dump omits the last messages even when the character is dead.
    if (dead_flag && !winner_flag) write_last_messages(out);
    write_settings_section(out);
    if (player.mutations) {
        std::fputs("\n\n  [突然変異]\n\n", out);
        write_mutation_list(out);
    }
    std::fputs("\n\n", out);
    write_objects_sections(out);
    if (log_lines) write_message_log(out, log_lines);

    // Buffered text may reach the disk only on closing, so a full disk can first show here. The
    // result is then -1, although a partial file may remain.
    if (std::fclose(out) != 0) {
        show_message(dump_failed);
        show_message(nullptr);
        return -1;
    }
    show_message("キャラクタ情報のファイルへの書き出しに成功しました。");
    show_message(nullptr);
    return 0;
}
