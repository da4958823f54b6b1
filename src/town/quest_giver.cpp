/*
 * Reads the quest number from the grid the player stands on and acts on that quest's status. At a
 * giver the status moves from 0 to taken, and from completed or failed to its reported form, with
 * the quest text drawn from the map file. At an entrance the level being left is settled first,
 * then the player is pointed at the new quest and marked as leaving.
 */
#include "town/quest_giver.h"

#include <cstring>

#include "data/map_file.h"
#include "data/quests.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "game/game_state.h"
#include "game/world_tick.h"
#include "player/player_record.h"
#include "town/building_screen.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// The quest number a grid names, 0 when it names none the quest list holds.
int quest_of_grid(const grid_cell& grid) {
    const int q = grid.cell_special;
    return quest_list && q > 0 && q < quest_count ? q : 0;
}

}  // namespace

void show_quest_info(int q) {
    if (!quest_list || q <= 0 || q >= quest_count) return;
    // Every text line is drawn below, filled or not, so lines left from an earlier quest have to
    // be blanked first.
    std::memset(quest_text_lines, 0, sizeof quest_text_lines);
    quest_text_line_count = 0;
    // The quest to read is handed over through the player's current quest, so that and the file
    // mode are kept here and put back once the file is processed.
    const int16_t kept_quest = player.current_quest_index;
    const uint32_t kept_mode = map_file_mode;
    player.current_quest_index = static_cast<int16_t>(q);
    // Texts and definition only: the quest's map must not touch the town.
    map_file_mode = map_mode_quest_texts | map_mode_quest_records | map_mode_no_map;
    process_map_file("q_info.txt", 0, 0, 0, 0);
    map_file_mode = kept_mode;
    player.current_quest_index = kept_quest;

    const quest_record& quest = quest_list[q];
    char line[100];
    format_into(line, sizeof line, "クエスト情報 (危険度: %d 階相当)", static_cast<int>(quest.level));
    draw_line(line, 5, 0);
    draw_line(quest.name, 7, 0);
    for (int i = 0; i < quest_text_line_max; ++i) draw_line_attr(colour_yellow, quest_text_lines[i], 8 + i, 0);
}

void castle_quest_action() {
    erase_rows(7, 18);
    const int q = quest_of_grid(cave_rows[player_row][player_col]);
    if (q == 0) {
        draw_line("今のところクエストはありません。", 8, 0);
        return;
    }
    quest_record& quest = quest_list[q];
    switch (quest.status) {
    // The quest is taken only on a yes. A refusal leaves the status at 0, so it is offered again
    // next time.
    case 0:
        show_quest_info(q);
        if (ask_yes_no("このクエストの依頼を受けますか？")) {
            show_message("クエストの依頼を受けました。");
            building_quest_accepted = true;
            quest.status = quest_status_taken;
        } else {
            erase_rows(5, 17);
        }
        break;
    case quest_status_taken:
        draw_line("あなたは現在のクエストを終了させていません！", 8, 0);
        draw_line("CTRL-Qを使えばクエストの状態がチェックできます。", 9, 0);
        draw_line("クエストを終わらせたら戻って来て下さい。", 12, 0);
        break;
    case quest_status_completed:
        // The status changes before the text is read here, but after it in the failed case, so the
        // two texts are read under the reported and the still failed status.
        quest.status = quest_status_reported;
        show_quest_info(q);
        building_quest_accepted = true;
        break;
    case quest_status_failed:
        show_quest_info(q);
        building_quest_accepted = true;
        quest.status = quest_status_failed_reported;
        break;
    default: break;
    }
}

void query_quest_entrance() {
    const grid_cell& grid = cave_rows[player_row][player_col];
    const int q = quest_of_grid(grid);
    if (grid.cell_feature != feature_quest_entrance || q == 0) {
        show_message("ここにはクエストの入口はない。");
        return;
    }
    show_message("ここにはクエストへの入口があります。");
    if (!ask_yes_no("クエストに入りますか？")) return;
    player.surface_row = 0;
    player.surface_col = 0;
    // Must run while the current quest is still the old one; it is overwritten a few lines below.
    fail_level_quest_on_leave();
    const int left = leaving_quest_number;
    const bool left_random = quest_list && left > 0 && left < quest_count && quest_list[left].type == quest_type_random;
    player.current_quest_index = static_cast<int16_t>(q);
    // Coming from a random quest keeps the present depth; otherwise the depth is set to 1.
    if (!left_random) current_depth = 1;
    player.leaving = 1;
}
