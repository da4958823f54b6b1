// What the shipped data makes today, held by digests of the whole state:
// dungeon levels from depth 1 to 99, the surface squares around every town
// and in open country by day and by night (their rings show the
// neighbours' edges), and one save loaded again and again in one process.
// Making any of these faster must leave every digest as it is. Each case
// starts from the world as a new process has it, so that the tests before
// it in this program change nothing.
//
// When the data or the rules change on purpose, the failure messages list
// the new digests in the tables' own form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/info_init.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "effects/spell_study.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "lib/state_digest.h"
#include "monsters/monster_list.h"
#include "monsters/race_choice.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "persist/save_blocks.h"
#include "player/birth.h"
#include "player/player_record.h"
#include "support/save_file_bytes.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

std::string hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, v);
    return text;
}

struct KeptResults : ::testing::Test {
    static void SetUpTestSuite() {
        started_lib::get();
        if (!vault_info_array) {
            ASSERT_EQ(init_vault_info(), 0);
        }
    }
    saved_globals level{player,           level_height,         level_width,         player_row,
                        player_col,       current_depth,        generation_depth,    monster_making_level,
                        object_making_level, level_ready,       game_turn,           level_start_turn,
                        panel_top_row,    panel_left_column,    map_file_mode};
    saved_globals options{auto_scum, ironman_autoscum, cheat_room, cheat_hear, cheat_peek, cheat_xtra,
                          view_perma_grids, dead_flag};
    saved_globals randomness{random_state, lcg_mode, lcg_state, race_filter_hook, race_filter_hook2,
                             kind_filter_hook};
    // What a load brings back besides.
    saved_globals character{player_hp_table, spell_learn_order, spells_learned, spells_worked, spells_forgotten,
                            save_count, earlier_character_count, save_carried_value, flavour_seed};
    std::vector<std::pair<uint8_t, uint8_t>> kinds_kept;
    std::vector<store_record> stores_kept;
    std::vector<std::vector<object_record>> stock_kept;
    std::vector<race_info> races_kept;
    std::vector<uint8_t> artifacts_kept;
    std::vector<quest_record> quests_kept;
    std::vector<wilderness_cell> squares_kept;

    void SetUp() override {
        ASSERT_NE(quest_list, nullptr);
        ASSERT_NE(wilderness_map, nullptr);
        ASSERT_EQ(started_lib::get().race_flags1.size(), race_info_count);
        races_kept.assign(race_info_array, race_info_array + race_info_count);
        for (int a = 0; a < artifact_info_count; ++a) artifacts_kept.push_back(artifact_info_array[a].created);
        quests_kept.assign(quest_list, quest_list + quest_count);
        for (int y = 0; y < wilderness_height; ++y)
            squares_kept.insert(squares_kept.end(), wilderness_map[y], wilderness_map[y] + wilderness_width);
        for (int k = 0; k < kind_info_count; ++k) kinds_kept.emplace_back(kind_info_array[k].aware, kind_info_array[k].tried);
        for_each_store([&](store_record& store) {
            stores_kept.push_back(store);
            stock_kept.emplace_back(store.stock, store.stock + store.capacity);
        });
        auto_scum = ironman_autoscum = cheat_room = cheat_hear = cheat_peek = cheat_xtra = 0;
        dead_flag = 0;
        started_lib::get().take_messages();
    }
    void TearDown() override {
        clear_level_objects();
        clear_monster_list();
        std::copy(races_kept.begin(), races_kept.end(), race_info_array);
        for (int a = 0; a < artifact_info_count; ++a) artifact_info_array[a].created = artifacts_kept[a];
        std::copy(quests_kept.begin(), quests_kept.end(), quest_list);
        for (int y = 0, i = 0; y < wilderness_height; ++y)
            for (int x = 0; x < wilderness_width; ++x) wilderness_map[y][x] = squares_kept[i++];
        for (int k = 0; k < kind_info_count; ++k) {
            kind_info_array[k].aware = kinds_kept[k].first;
            kind_info_array[k].tried = kinds_kept[k].second;
        }
        size_t i = 0;
        for_each_store([&](store_record& store) {
            store = stores_kept[i];
            std::copy(stock_kept[i].begin(), stock_kept[i].end(), store.stock);
            ++i;
        });
        apply_race_filters(nullptr, nullptr);
        kind_filter_hook = nullptr;
        apply_kind_filter_to_alloc();
        started_lib::get().take_messages();
    }

    template <class Visit>
    static void for_each_store(Visit visit) {
        for (int t = 1; t < town_count; ++t)
            for (int st = 0; st < stores_per_town && town_list[t].stores; ++st) visit(town_list[t].stores[st]);
    }

    // The world as a new process holds it before the first level of a new
    // character of level 20: an empty cave, no race marked by a quest, none
    // alive, no artifact made, the quests as birth reads them, no filter
    // applied.
    static void start_afresh() {
        clear_level_objects();
        clear_monster_list();
        // Special values outlive a level; a new process has none.
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) cave_rows[y][x] = grid_cell{};
        // Reading the quests marks the fixed quests' races; read once.
        static std::vector<uint32_t> flags;
        static std::vector<quest_record> quests;
        if (flags.empty()) {
            for (int r = 0; r < race_info_count; ++r) race_info_array[r].flags1 = started_lib::get().race_flags1[r];
            read_quests_as_birth_does();
            for (int r = 0; r < race_info_count; ++r) flags.push_back(race_info_array[r].flags1);
            quests.assign(quest_list, quest_list + quest_count);
        }
        for (int r = 0; r < race_info_count; ++r) {
            race_info_array[r].flags1 = flags[r];
            race_info_array[r].alive_now = 0;
        }
        std::copy(quests.begin(), quests.end(), quest_list);
        set_race_limits_as_birth_does();
        for (int a = 0; a < artifact_info_count; ++a) artifact_info_array[a].created = 0;
        player = player_record{};
        player.level = 20;
        apply_race_filters(nullptr, nullptr);
        // What a draw leaves of each chance is its own scratch, as start-up sets it.
        for (int i = 0; i < race_alloc_count; ++i) race_alloc_table[i].draw_chance = race_alloc_table[i].base_chance;
        kind_filter_hook = nullptr;
        apply_kind_filter_to_alloc();
        lcg_mode = 0;
        lcg_state = 0;
        game_turn = 1000;
        level_ready = 0;
    }

    // Wilderness seeds as a loaded game has them.
    static void seed_the_wilderness() {
        seed_random(2024);
        for (int y = 0; y < wilderness_height; ++y)
            for (int x = 0; x < wilderness_width; ++x)
                wilderness_map[y][x].seed = static_cast<int32_t>(random_below(1u << 28));
    }
};

struct dungeon_case {
    uint32_t seed;
    int depth;
    uint64_t digest;
};

// Depths 1..9 plan no nest or pit, and the deeper seeds were picked among
// those whose levels plan none either, so that the nest and pit rooms may
// change without touching these.
const dungeon_case dungeon_cases[] = {
    {1, 1, 0x2947341fae1435e9},
    {2, 2, 0xfb1c5175d1e1deaf},
    {3, 3, 0xeca873c8e9555bb2},
    {4, 5, 0xf3421b7de4e4c829},
    {5, 7, 0x181efb4b830c6628},
    {6, 9, 0x1a32115f26e1de30},
    {7, 12, 0x428fa16d6e5f3a0b},
    {8, 16, 0x80399d8ef3bea23e},
    {9, 20, 0xf271cbf6da0fcb15},
    {10, 25, 0xb71a6b42496d55d4},
    {11, 31, 0x37e11c5bbf2bd7d1},
    {112, 39, 0x589f6b5350896ef2},
    {213, 45, 0x5f4d31b8bc36ff7f},
    {14, 52, 0x48d257cffc19a4de},
    {15, 60, 0x9a4b8a4580ac267e},
    {16, 68, 0x025b60183d9a1035},
    {17, 77, 0x568ad817088a69c2},
    {18, 88, 0x48feb1aaf9957631},
    {19, 99, 0xcd79eb40bcc6729a},
};

TEST_F(KeptResults, DungeonLevelsOfEveryDepthComeOutAsBefore) {
    std::string table;
    bool all_same = true;
    for (const dungeon_case& c : dungeon_cases) {
        start_afresh();
        seed_random(c.seed);
        current_depth = static_cast<int16_t>(c.depth);
        generate_new_level();
        const uint64_t d = digest_of_whole_state();
        if (d != c.digest) all_same = false;
        EXPECT_EQ(hex(d), hex(c.digest)) << "seed " << c.seed << ", depth " << c.depth;
        table += "{" + std::to_string(c.seed) + ", " + std::to_string(c.depth) + ", " + hex(d) + "}, ";
    }
    if (!all_same) ADD_FAILURE() << "now: " << table;
}

struct surface_case {
    int y, x; // the middle square of nine
    uint64_t digest;
};

// Every town of the map, and stretches of grassland, mountains, waste and
// volcano: the square and
// its eight neighbours, each by day and by night.
const surface_case surface_cases[] = {
    {16, 20, 0xb0c043fe15c5923e},
    {7, 12, 0x18d1c1012cfa6c79},
    {7, 44, 0x051a350312e9b0ee},
    {3, 30, 0x6cd64896d34a3473},
    {25, 12, 0x2bfeec18a36e4b0f},
    {24, 44, 0x9dfb3d8d377139c9},
    {16, 6, 0x0bfb42f2173a3b5d},
    {10, 58, 0x179e5f14c2aa7e63},
    {12, 35, 0x90670729f1418ba7},
    {15, 60, 0x6f8b1b2091218c10},
};

TEST_F(KeptResults, SurfaceSquaresAroundEveryTownAndInOpenCountryComeOutAsBefore) {
    std::string table;
    bool all_same = true;
    uint32_t seed = 1;
    for (const surface_case& c : surface_cases) {
        state_digest d;
        for (int y = c.y - 1; y <= c.y + 1; ++y)
            for (int x = c.x - 1; x <= c.x + 1; ++x)
                for (uint32_t turn : {10000u, 60000u}) {
                    start_afresh();
                    seed_the_wilderness();
                    player.wilderness_y = y;
                    player.wilderness_x = x;
                    game_turn = turn;
                    seed_random(seed++);
                    current_depth = 0;
                    generate_new_level();
                    d.whole_state();
                }
        if (d.value != c.digest) all_same = false;
        EXPECT_EQ(hex(d.value), hex(c.digest)) << "around " << c.y << "," << c.x;
        table += "{" + std::to_string(c.y) + ", " + std::to_string(c.x) + ", " + hex(d.value) + "}, ";
    }
    if (!all_same) ADD_FAILURE() << "now: " << table;
}

// A new character that took two of the random quests, saved on its first
// level; the three quests it left are saved without a race, so every load
// draws theirs, and marks them, in the race table that the next load sees.
const uint64_t load_digests[] = {0x23c8cc1aa9f9c44b, 0x960ab2c2f53c0436, 0x916670c91d267e5b, 0x2e8579cbb26865cd,
                                 0x2102f62e7756890c};
const int16_t load_quest_races[][5] = {
    {110, 137, 199, 249, 277}, {110, 137, 194, 235, 343}, {110, 137, 186, 228, 323},
    {110, 137, 179, 242, 286}, {110, 137, 206, 221, 307},
};

TEST_F(KeptResults, OneSaveLoadedAgainAndAgainComesBackAsBefore) {
    start_afresh();
    seed_random(31);
    set_up_new_quests(2);
    current_depth = 1;
    generate_new_level();
    const save_bytes file = write_save_to_memory();
    ASSERT_FALSE(file.empty());

    start_afresh();
    std::string digests, races;
    bool all_same = true;
    for (size_t load = 0; load < std::size(load_digests); ++load) {
        clear_level_objects();
        clear_monster_list();
        ASSERT_EQ(read_save_from_memory(file), 0);
        const uint64_t d = digest_of_whole_state();
        std::vector<int16_t> quest_races, kept(load_quest_races[load], load_quest_races[load] + 5);
        for (int q = 40; q <= 44; ++q) quest_races.push_back(quest_list[q].race);
        if (d != load_digests[load] || quest_races != kept) all_same = false;
        EXPECT_EQ(hex(d), hex(load_digests[load])) << "load " << load + 1;
        EXPECT_EQ(quest_races, kept) << "load " << load + 1;
        digests += hex(d) + ", ";
        races += "{";
        for (int16_t r : quest_races) races += std::to_string(r) + ", ";
        races += "}, ";
    }
    if (!all_same) ADD_FAILURE() << "now: " << digests << "\n" << races;
}

}  // namespace
