/*
 * Answers small player commands with a line of text or a borrowed screen. The level feeling,
 * version and note commands end in a message, and a note may also go to the play record. The time
 * command shows the clock first, then has pick_time_of_day_line choose a remark from a text file,
 * and stops after the clock if that file cannot be opened.
 */
#include "screens/information_commands.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/paths.h"
#include "data/quests.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "foundation/random.h"
#include "persist/play_record.h"
#include "player/player_record.h"
#include "player/side_panel.h"
#include "screens/knowledge_lists.h"
#include "foundation/options.h"
#include "world/level_state.h"

namespace {

// Indexed by player.level_feeling. Entry 0 also stands in for a value past the end of the table.
constexpr const char* level_feeling_texts[] = {
    "この階の雰囲気を感じとれなかった...",
    "この階には何か特別なものがあるような気がする。",
    "恐ろしい死の幻が目に浮かび、気絶しそうになった！",
    "この階はとても危険なようだ。",
    "とても悪い予感がする...",
    "悪い予感がする...",
    "何か緊張する。",
    "多少は運が向いてきたか...",
    "この場所は好きになれない。",
    "この階はそれなりに安全なようだ。",
    "なんて退屈なところだ...",
};
constexpr int level_feeling_text_count = sizeof level_feeling_texts / sizeof level_feeling_texts[0];

constexpr int note_length_max = 60;

} // namespace

void level_feeling_command() {
    const int quest = player.current_quest_index;
    // Random quests fail this test and go on to the depth test, so they give an ordinary level
    // feeling.
    if (quest != 0 && quest_list && quest > 0 && quest < quest_count && quest_list[quest].type != quest_type_random) {
        show_message("典型的なクエストのダンジョンのようだ。");
    } else if (current_depth == 0) {
        show_message(player.current_town_index ? "典型的な町のようだ。" : "典型的な荒野のようだ。");
    } else {
        const int feeling = player.level_feeling < level_feeling_text_count ? player.level_feeling : 0;
        show_message(level_feeling_texts[feeling]);
    }
}

void show_version_command() { show_message_fmt("%s %d.%d.%d", "Quorvelinth", 1, 0, 1); }

void write_note_command() {
    show_message(nullptr);
    char note[note_length_max + 1] = "";
    // The prompt clears the top line when it is done.
    if (!prompt_text("メモ: ", note, note_length_max) || !note[0] || note[0] == ' ') return;
    if (take_notes) log_play_event(note, ' ');
    show_message_fmt("メモ: %s", note);
}

void show_quest_recall_screen() {
    show_message(nullptr);
    push_screen();
    show_quest_list();
    show_message(nullptr);
    pop_screen();
}

bool pick_time_of_day_line(FILE* stream, int clock, char* chosen, int size) {
    // Until an "S:" line is read, every clock value fits. "S:1300" sets 1300 to 1359; an "E:" line
    // must follow its "S:", which would otherwise overwrite the end.
    int start = -9999, end = 9999, counted = 0;
    char line[1024];
    while (read_text_line(stream, line, sizeof line) != text_line_end) {
        if (!line[0] || line[0] == '#' || line[1] != ':') continue;
        switch (line[0]) {
        case 'S':
            start = std::atoi(line + 2);
            end = start + 59;
            break;
        case 'E': end = std::atoi(line + 2); break;
        case 'D':
            if (start > clock || clock > end) break;
            // The k-th fitting line wins with chance 1/k: each is as likely.
            if (random_below(++counted) == 0) copy_text_bounded(chosen, line + 2, size);
            break;
        default: break;
        }
    }
    return counted > 0;
}

void tell_time_of_day() {
    int day = 0, hour = 0, minute = 0;
    turn_to_day_and_time(&day, &hour, &minute);
    // Hours 0 and 12 both show as 12; hour 13 shows as 1 with PM.
    const int twelve_hour = hour % 12 == 0 ? 12 : hour % 12;
    show_message_fmt("%d 日目,時刻は%d:%02d %sです。", day, twelve_hour, minute, hour >= 12 ? "PM" : "AM");

    const bool odd = random_below(10) == 0 || player.timed_image > 0;
    char path[1024];
    if (!file_dir || join_path(path, sizeof path, file_dir, odd ? "timefun_j.txt" : "timenorm_j.txt") != 0) return;
    FILE* stream = open_file_stream(path);
    if (!stream) return;
    // This text stays when no line of the file fits the clock.
    char chosen[1024] = "変な時刻だ。";
    // Five past two in the afternoon is passed as 1405.
    pick_time_of_day_line(stream, hour * 100 + minute, chosen, sizeof chosen);
    close_stream(stream);
    show_message(chosen);
}
