/*
 * Ties dungeon levels to quests by scanning the quest list for taken quests of a given level, and
 * moves quests on to their closing states. Index 0 stands for no quest, and a missing list is
 * treated as having none.
 */
#include "town/quest_levels.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/race_flags.h"
#include "player/player_record.h"

int level_quest_index(int level) {
    // The current quest wins whatever level was asked about, and is returned without a range
    // check.
    if (player.current_quest_index != 0) return player.current_quest_index;
    if (!quest_list) return 0;
    for (int i = 0; i < quest_count; ++i) {
        const quest_record& q = quest_list[i];
        if (q.status == quest_status_taken && q.type == quest_type_kill && !(q.flags & quest_flag_not_the_levels_own) &&
            q.level == level)
            return i;
    }
    return level_random_quest_index(level);
}

int level_random_quest_index(int level) {
    if (!quest_list) return 0;
    // The second bound keeps the scan inside a quest list shorter than the random quest range.
    for (int i = first_random_quest; i <= last_random_quest && i < quest_count; ++i) {
        const quest_record& q = quest_list[i];
        if (q.type == quest_type_random && q.status == quest_status_taken && q.level == level) return i;
    }
    return 0;
}

bool on_fixed_quest_level() {
    const int q = player.current_quest_index;
    if (q == 0) return false;
    // An index the quest list does not hold is no random quest either.
    if (!quest_list || q < 0 || q >= quest_count) return true;
    return quest_list[q].type != quest_type_random;
}

void close_finished_random_quests() {
    if (!quest_list) return;
    for (int i = first_random_quest; i <= last_random_quest && i < quest_count; ++i) {
        quest_record& q = quest_list[i];
        // Moving the status on below means a second call passes these quests over, so the
        // guardian's flag is cleared once per failure.
        if (q.status != quest_status_failed) continue;
        // The guardian of a given-up level is an ordinary unique again.
        if (race_info_array && q.race > 0 && q.race < race_info_count)
            set_race_flag(race_info_array[q.race], race_questor, false);
        q.status = quest_status_failed_reported;
    }
}

void announce_level_quest(int q) {
    if (q <= 0 || !quest_list || q >= quest_count) return;
    static constexpr const char* lead_ins[] = {
        "床にメッセージが刻まれている:", "壁にメッセージが刻まれている:", "メッセージを見つけた:",
        "何かが階段の上に書いてある:", "巻物を見つけた。メッセージが書いてある:",
    };
    const quest_record& quest = quest_list[q];
    show_message(lead_ins[random_below(5)]);
    show_message(nullptr);
    // A race outside the table gives an empty name, so the warning is still shown.
    const char* name =
        race_info_array && quest.race > 0 && quest.race < race_info_count
            ? info_string(race_info_names, race_info_array[quest.race].name)
            : "";
    // A count of exactly 1 gets the wording without a number; any other count is printed with the
    // name.
    if (quest.wanted_count == 1) show_message_fmt("注意せよ！この階は%sによって守られている！", name);
    else show_message_fmt("注意しろ！この階は%d体の%sによって守られている！", static_cast<int>(quest.wanted_count), name);
}

void complete_quest(quest_record& quest) {
    // The status is set before the messages, and the level is narrowed to one byte for the record.
    quest.status = quest_status_completed;
    quest.completion_level = static_cast<uint8_t>(player.level);
    show_message("クエストを達成した！");
    play_sound(sound_level);
    show_message(nullptr);
}
