// The state a world test changes, put back after each test: the player,
// the level's lists, the options the grid code reads, and small monster and
// race tables a test may fill.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/projection_path.h"
#include "foundation/keys.h"
#include "foundation/options.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/saved_globals.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

struct WorldTest : ::testing::Test {
    saved_globals level{
        player, game_turn, current_depth, level_height, level_width, player_row, player_col,
        monster_high_water, object_list_end};
    saved_globals options{
        view_reduce_view, view_perma_grids, view_torch_grids, flow_by_sound, ironman_velnokar, flush_disturb,
        discard_pending_keys, monster_marks_pending};
    saved_globals activity{
        command_repeat, resting_count, running_count, travel_steps_left, flow_generation, projection_range};
    saved_globals tables{
        monster_list, monster_list_capacity, race_info_array, race_info_count, object_list,
        object_list_capacity};

    std::vector<monster_record> monsters;
    std::vector<race_info> races;
    std::vector<object_record> objects;

    void SetUp() override {
        player = player_record{};
        game_turn = 0;
        current_depth = 1;
        view_reduce_view = 0;
        view_perma_grids = 1;
        view_torch_grids = 0;
    }

    // Race 1 with the given light flags (flags7), race 2 without any.
    void make_races(uint32_t race1_flags7) {
        races.assign(3, race_info{});
        races[1].flags7 = race1_flags7;
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
    }

    // A monster of the race at the grid; its index.
    int put_monster(fixture_position at, int race, int16_t sleep = 0) {
        if (monsters.empty()) {
            monsters.assign(16, monster_record{});
            monster_list = monsters.data();
            monster_list_capacity = static_cast<uint16_t>(monsters.size());
            monster_high_water = 1;
        }
        const int index = monster_high_water++;
        monster_record& m = monsters[index];
        m.race = static_cast<int16_t>(race);
        m.row = static_cast<uint8_t>(at.row);
        m.column = static_cast<uint8_t>(at.col);
        m.sleep = sleep;
        cave_rows[at.row][at.col].cell_monster = static_cast<int16_t>(index);
        refresh_monster_view(index, true);
        return index;
    }

    // An object lying on the grid, on top of its pile; its index.
    int put_object(fixture_position at, uint8_t artifact = 0) {
        if (objects.empty()) {
            objects.assign(16, object_record{});
            object_list = objects.data();
            object_list_capacity = static_cast<uint16_t>(objects.size());
            object_list_end = 1;
        }
        const int index = object_list_end++;
        object_record& o = objects[index];
        o.kind = 1;
        o.name1 = artifact;
        push_on_fixture_pile(index, at);
        return index;
    }
};
