/*
 * Picks one piece of music for the player's place by testing cases from the most particular to the
 * most general, so the first match wins.
 */
#include "player/place_music.h"

#include "data/quests.h"
#include "foundation/sound_requests.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

bool on_taken_quest_level(int quest) {
    if (!quest_list || quest >= quest_count) return false;
    return quest_list[quest].status == quest_status_taken && quest_list[quest].level == current_depth;
}

} // namespace

void choose_place_music() {
    // Quest 2 wins over quest 1. Depth 20 gets the abyss music and 19 the dungeon's; a negative
    // depth requests nothing.
    if (on_taken_quest_level(2)) play_music(music_gorzath);
    else if (on_taken_quest_level(1)) play_music(music_zairos);
    else if (player.current_quest_index != 0) play_music(music_quest);
    else if (current_depth >= 20) play_music(music_abyss);
    else if (current_depth >= 1) play_music(music_dungeon);
    else if (current_depth == 0) play_music(music_town);
}
