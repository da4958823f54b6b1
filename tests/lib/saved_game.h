// The game in memory over the started lib, put back when the scope ends: the
// level with its lists (saved_level), the rest of the character, the options
// and the records of the shipped tables (a load or a birth marks kinds,
// artifacts and quests). For a test that plays, saves or loads whole games,
// so that the tests after it find the lib as start-up left it.
#pragma once
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "effects/spell_study.h"
#include "foundation/keys.h"
#include "foundation/options.h"
#include "lib/started_lib.h"
#include "monsters/race_choice.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "support/saved_globals.h"
#include "support/saved_level.h"
#include "world/generation/new_level.h"

struct saved_game {
    const bool started = (started_lib::get(), true); // before anything is kept
    saved_level level;
    saved_globals character{player_name,      player_history,     player_race_ptr,    player_class_ptr,
                            player_sex_ptr,   player_magic_ptr,   spell_learn_order,  died_from,
                            play_time_seconds, play_time_mark,    winner_flag,        quick_start_record,
                            player_hp_table,  flavour_seed,       not_scoring_flags,  mutation_heal_percent,
                            spells_learned,   spells_worked,      spells_forgotten,   pack_count,
                            equipment_count,  level_start_turn,   race_filter_hook,   map_file_mode};
    saved_globals settings{option_words,      option_masks,       subwindow_masks,    subwindow_allowed_masks,
                           base_delay_factor, hitpoint_warning_level, mana_warning_level, autosave_l,
                           autosave_t,        autosave_interval,  wizard_mode,        discard_pending_keys};
    saved_globals records;

    saved_game() {
        for (const option_entry* row = option_table; row->variable; ++row) settings.keep(*row->variable);
        for (const option_entry* row = cheat_option_table; row->variable; ++row) settings.keep(*row->variable);
        records.keep_records(feature_info_array, feature_info_count);
        records.keep_records(kind_info_array, kind_info_count);
        records.keep_records(artifact_info_array, artifact_info_count);
        records.keep_records(ego_info_array, ego_info_count);
        records.keep_records(quest_list, quest_count);
        records.keep_records(pack_objects, carried_slot_count);
    }
};
