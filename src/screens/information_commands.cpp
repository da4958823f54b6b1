#include "screens/information_commands.h"

#include "data/quests.h"
#include "foundation/message.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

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

} // namespace

void level_feeling_command() {
    const int quest = player.current_quest_index;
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
