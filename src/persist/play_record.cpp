/*
 * Turns game events into Shift_JIS text and adds it to the character's diary file. The two log
 * functions pick a template by kind, fill it in a fixed stack buffer and hand the result to
 * append_play_record. That function asks play_record_path for the file, then opens, writes and
 * closes it within the one call, so no descriptor or text is kept between events. The log
 * functions drop its result, so a diary that cannot be written does not interrupt the game.
 */
#include "persist/play_record.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"
#include "persist/character_name.h"
#include "persist/save_state.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/side_panel.h"
#include "world/level_state.h"

namespace {

constexpr int record_name_limit = 40;
constexpr int event_line_size = 255;   // 254 bytes and the terminator
constexpr int session_block_size = 1024;
constexpr const char* rule_of_equals = "================================================";

// Where the event happened: the surface, a quest level or the depth.
void event_place(char* out, int size) {
    // The order of the tests decides: depth 0 is the surface even with a quest index set, and a
    // quest hides its depth. Depth 5 gives 250 ft when depth_in_feet is on.
    if (current_depth == 0)
        format_into(out, size, "    地上");
    else if (player.current_quest_index)
        format_into(out, size, "クエスト");
    else if (depth_in_feet)
        format_into(out, size, " %4d ft", current_depth * 50);
    else
        format_into(out, size, "  %3d 階", static_cast<int>(current_depth));
}

// "race の class", with the realms in parentheses.
void race_and_class_text(char* out, int size) {
    // An index past its table gives an empty name instead of a read beyond the end.
    const char* race = player.race < player_race_count ? player_race_table[player.race].name : "";
    const char* class_ = player.class_ < player_class_count ? player_class_table[player.class_].name : "";
    format_into(out, size, "%sの%s", race, class_);
    if (player.realm1 > 0 && player.realm1 < realm_count) {
        append_text_bounded(out, "(", size);
        append_text_bounded(out, realm_names[player.realm1], size);
        // The second realm is looked at only inside the first one's branch, so the parentheses
        // never open on an ampersand.
        if (player.realm2 > 0 && player.realm2 < realm_count) {
            append_text_bounded(out, " & ", size);
            append_text_bounded(out, realm_names[player.realm2], size);
        }
        append_text_bounded(out, ")", size);
    }
}

} // namespace

void play_record_date(char* out, int size) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime returns 0 when the text does not fit and leaves the buffer undefined, hence the
    // empty string. The size is tested first because a negative one would become huge as size_t.
    if (size <= 0 || std::strftime(out, static_cast<size_t>(size), "%Y年%m月%d日 %H:%M:%S", &local) == 0) {
        if (size > 0) out[0] = '\0';
    }
}

void play_record_path(char* path, int size) {
    char stem[record_name_limit + 1];
    copy_text_bounded(stem, savefile_name, sizeof stem);
    // The longest name takes 11 + 40 + 4 bytes and the terminator, 56 of these 72.
    char name[record_name_limit + 32];
    format_into(name, sizeof name, "playrecord-%s.txt", stem);
    if (!is_safe_file_name(name) || join_path(path, size, user_dir, name) != 0) path[0] = '\0';
}

int append_play_record(const char* text) {
    char path[1024];
    play_record_path(path, sizeof path);
    if (!path[0]) return 0;
    const int fd = open_file_fd(path, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) return 0;
    const bool written = write_fd_block(fd, text, std::strlen(text)) == 0;
    // close_fd stands on the left of the && so that the descriptor is closed even after a failed
    // write.
    return close_fd(fd) == 0 && written;
}

void log_play_event(const char* text, char kind) {
    if (!text) text = "";
    int day = 0, hour = 0, minute = 0;
    turn_to_day_and_time(&day, &hour, &minute);
    char time_text[16], place[32], line[event_line_size];
    format_into(time_text, sizeof time_text, "%02d:%02d", hour, minute);
    event_place(place, sizeof place);
    // Case matters: 'D' starts a day and 'd' is the death. The day heading and the notes leave out
    // time and place.
    switch (kind) {
    case 'A': format_into(line, sizeof line, "%s %s : %s を発見。\n", time_text, place, text); break;
    case 'D': format_into(line, sizeof line, "%d 日目\n", day); break;
    case 'L': format_into(line, sizeof line, "%s %s : レベル %s に上がった。\n", time_text, place, text); break;
    case 'Q': format_into(line, sizeof line, "%s %s : クエスト%sを達成。\n", time_text, place, text); break;
    case 'U': format_into(line, sizeof line, "%s %s : %s を撃破。\n", time_text, place, text); break;
    case 'W': format_into(line, sizeof line, "      [ メモ ] : %s によりスコアが残せなくなった。\n", text); break;
    case 'd': format_into(line, sizeof line, "%s %s : %s に殺された。\n", time_text, place, text); break;
    case 'r': format_into(line, sizeof line, "%s %s : パトロンの報酬で、%s\n", time_text, place, text); break;
    default: format_into(line, sizeof line, "      [ メモ ] : %s\n", text); break;
    }
    append_play_record(line);
}

void log_session_event(int kind) {
    char date[64], block[session_block_size];
    play_record_date(date, sizeof date);
    switch (kind) {
    case 1: {
        char race_class[160];
        race_and_class_text(race_class, sizeof race_class);
        // The block ends with the heading of day 1, so a birth needs no separate 'D' event.
        format_into(block, sizeof block, "\n%s\n%s %s\n%sに生まれる\n%s\n\n1 日目\n", rule_of_equals, race_class,
                    player_name, date, rule_of_equals);
        break;
    }
    case 2:
        format_into(block, sizeof block, "%s は冥王『ゴルザス』を倒した。\n%s偉大なる%sに栄光あれ！ (%s 達成)\n%s\n",
                    player_name, "", player_name, date, rule_of_equals);
        break;
    case 3: format_into(block, sizeof block, "\nSession end: %s\n", date); break;
    case 4: format_into(block, sizeof block, "%s\n%sNew session start: %s\n\n", rule_of_equals, "", date); break;
    case 5: format_into(block, sizeof block, "\nSession aborted: %s\n", date); break;
    // An unknown kind writes nothing here, while log_play_event turns one into a note.
    default: return;
    }
    append_play_record(block);
}
