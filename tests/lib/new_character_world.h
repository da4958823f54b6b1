// What birth sets up in the shipped world before the first level: every
// race's limit of live monsters and the quest records read from the quest
// file, with the two fixed quests a character always takes.
#pragma once
#include "data/info_init.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "monsters/race_flags.h"
#include "player/player_record.h"

inline void set_race_limits_as_birth_does() {
    for (int r = 0; r < race_info_count; ++r) {
        race_info& info = race_info_array[r];
        info.max_alive = race_has(info, race_unique) ? 1 : race_has(info, race_unique_7) ? 7 : 100;
    }
}

// Leaves the player's current quest 0.
inline void read_quests_as_birth_does() {
    for (int q = 1; q < quest_count; ++q) {
        player.current_quest_index = static_cast<int16_t>(q);
        map_file_mode = map_mode_quest_records;
        process_map_file("q_info.txt", 0, 0, 0, 0);
    }
    player.current_quest_index = 0;
    quest_list[1].status = quest_list[2].status = quest_status_taken;
}

// The shipped lib started once, with the race limits and quests of a new
// character of level 20 and the vault templates the session reads before the
// first level; for the benchmarks that build levels.
inline void start_like_a_new_character() {
    static bool started = false;
    if (started) return;
    started = true;
    started_lib::get();
    if (!vault_info_array) init_vault_info();
    set_race_limits_as_birth_does();
    player = player_record{};
    player.level = 20;
    read_quests_as_birth_does();
    lcg_mode = 0;
}
