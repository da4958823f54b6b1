// The game in memory over the started lib, put back when the scope ends: the
// character, the level and its lists, the random state, the options, the
// message line and the records of the shipped tables (a load or a birth marks kinds, races,
// artifacts and quests). For a test that plays, saves or loads whole games,
// so that the tests after it find the lib as start-up left it.
#pragma once
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "effects/spell_study.h"
#include "foundation/keys.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "screens/options.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

struct saved_game {
    saved_globals character{player,          player_name,        player_history,   player_race_ptr,
                            player_class_ptr, player_sex_ptr,    player_magic_ptr, spell_learn_order,
                            died_from,       play_time_seconds,  play_time_mark,   game_turn,
                            dead_flag,       winner_flag,        quick_start_record, player_hp_table,
                            flavour_seed,    not_scoring_flags,  mutation_heal_percent, spells_learned,
                            spells_worked,   spells_forgotten,   pack_count,       equipment_count};
    saved_globals level{current_depth,   generation_depth, monster_making_level, object_making_level,
                        level_ready,     level_start_turn, level_height,         level_width,
                        player_row,      player_col,       panel_top_row,        panel_left_column,
                        race_filter_hook, map_file_mode,   random_state,         lcg_mode};
    saved_globals lists{object_list_end,    object_count,  monster_high_water,
                        live_monster_count, breeder_count, last_placed_monster};
    saved_globals settings{option_words,       option_masks,     subwindow_masks, subwindow_allowed_masks,
                           base_delay_factor,  hitpoint_warning_level, mana_warning_level,
                           autosave_l,         autosave_t,       autosave_interval, wizard_mode,
                           discard_pending_keys};
    saved_messages messages;
    saved_globals records;

    saved_game() {
        started_lib::get();
        for (const option_entry* row = option_table; row->variable; ++row) settings.keep(*row->variable);
        for (const option_entry* row = cheat_option_table; row->variable; ++row) settings.keep(*row->variable);
        records.keep_records(feature_info_array, feature_info_count);
        records.keep_records(kind_info_array, kind_info_count);
        records.keep_records(artifact_info_array, artifact_info_count);
        records.keep_records(ego_info_array, ego_info_count);
        records.keep_records(race_info_array, race_info_count);
        records.keep_records(quest_list, quest_count);
        records.keep_records(pack_objects, carried_slot_count);
        records.keep_records(object_list, object_list_capacity);
        records.keep_records(monster_list, monster_list_capacity);
        for (grid_cell* row : cave_rows) records.keep_records(row, cave_column_count);
    }
};
