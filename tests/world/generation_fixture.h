// The state a level-generation test changes, put back after each test: the
// world's (WorldTest), the options the builders read, the builder's working
// record and the random numbers. A test draws its level as text or asks for
// a plain level of rock inside the permanent border.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/quests.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/generation/dungeon_builder.h"
#include "world/level_state.h"
#include "world_fixture.h"

struct GenerationTest : WorldTest {
    saved_globals generation{generation_state_ptr, tunnel_parameters, generation_depth, monster_making_level,
                             object_making_level, quest_list, quest_count};
    saved_globals generation_options{dungeon_align,   ironman_rooms,      ironman_downward, ironman_nightmare,
                                     ironman_empty_levels, empty_levels, small_levels,     terrain_streams,
                                     cheat_room,      cheat_hear};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    generation_state state{};
    std::vector<quest_record> quests;

    void SetUp() override {
        WorldTest::SetUp();
        generation_state_ptr = &state;
        dungeon_align = ironman_rooms = ironman_downward = ironman_nightmare = 0;
        ironman_empty_levels = empty_levels = small_levels = terrain_streams = 0;
        cheat_room = cheat_hear = 0;
        lcg_mode = 0;
        seed_random(20260101);
        quests.assign(50, quest_record{});
        quest_list = quests.data();
        quest_count = static_cast<uint16_t>(quests.size());
    }

    // A level of the size all granite inside a permanent border, with the
    // block grid of the builder.
    void make_rock_level(int height, int width) {
        std::vector<std::string> rows(height, std::string(width, '#'));
        for (std::string& row : rows) row.front() = row.back() = '%';
        rows.front() = rows.back() = std::string(width, '%');
        ASSERT_TRUE(draw_fixture_level(rows));
        state.block_rows = height / room_block_size;
        state.block_columns = width / room_block_size;
    }

    // The number of grids of the level with the feature.
    static int count_feature(int feature) {
        int n = 0;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                if (cave_rows[y][x].cell_feature == feature) ++n;
        return n;
    }

    void take_quest(int index, int type, int level, uint8_t flags = 0) {
        quests[index].status = quest_status_taken;
        quests[index].type = static_cast<int16_t>(type);
        quests[index].level = static_cast<int16_t>(level);
        quests[index].flags = flags;
    }
};
