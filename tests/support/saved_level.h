// The level in memory put back when the scope ends: the monster and object
// lists and the race table (where they point, their sizes and what they
// hold), the cave grid's cells, the level's size, depth and panel, the view,
// light and flow lists, the player's record and grid, the turn, the random
// state and the message line. For a benchmark or a test that sets up a level
// of its own, with lists in memory of its own, over whatever the program held
// before: nothing points into its memory after it returns.
//
//   saved_level kept;
//   monster_list = monsters.data(); // the program's own list returns at the end
#pragma once
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "game/targeting.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

struct saved_level {
    saved_globals lists{monster_list,       monster_list_capacity, monster_high_water, live_monster_count,
                        breeder_count,      last_placed_monster,   acting_monster,     monster_marks_pending,
                        shimmer_pending,    target_index,          object_list,        object_list_capacity,
                        object_list_end,    object_count,          race_info_array,    race_info_count,
                        race_info_names};
    saved_globals level{level_height,       level_width,      current_depth,      generation_depth,
                        monster_making_level, object_making_level, level_ready,   panel_top_row,
                        panel_left_column,  panel_bottom_row, panel_right_column, panel_row_shift,
                        panel_column_shift, player,           player_row,         player_col,
                        game_turn,          game_under_way,   playing_flag,       dead_flag,
                        flow_generation};
    saved_globals grid_lists{view_rows,         view_cols,         view_count,
                             player_light_rows, player_light_cols, player_light_count,
                             monster_light_rows, monster_light_cols, monster_light_count,
                             temp_rows,         temp_cols,         temp_count};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    saved_messages messages;
    saved_globals contents; // last kept, first put back: into the lists kept above

    saved_level() {
        contents.keep_records(monster_list, monster_list_capacity);
        contents.keep_records(object_list, object_list_capacity);
        contents.keep_records(race_info_array, race_info_count);
        for (grid_cell* row : cave_rows) contents.keep_records(row, cave_column_count);
    }
};
