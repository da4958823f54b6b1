// What a monster test changes, put back after each test: the level and the
// player, the monster and object lists, small race tables with their
// allocation table, the filters and summon state, the options placement
// reads, the random numbers and the message log. Races are made from their
// flag names, as the race file writes them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/level_arrays.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "game/targeting.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/summoning.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/headless_term.h"
#include "support/race_flag_names.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

// One race of a test table.
struct test_race {
    std::string_view name;
    int level = 1;
    char symbol = 'p';
    std::initializer_list<std::string_view> flags = {};
    int rarity = 1;
    int dice = 1, sides = 1;
    int speed = 110;
    int sleep = 0;
};

struct MonsterTest : ::testing::Test {
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth, generation_depth,
                        monster_making_level, object_making_level, level_ready, game_under_way, wilderness_map,
                        wilderness_width, wilderness_height};
    saved_globals lists{monster_list, monster_list_capacity, monster_high_water, live_monster_count, breeder_count,
                        target_index, last_placed_monster, acting_monster, monster_marks_pending, shimmer_pending,
                        object_list, object_list_capacity, object_list_end, object_count};
    saved_globals tables{race_info_array, race_info_count, race_info_names, race_alloc_table, race_alloc_count,
                         quest_list, quest_count};
    saved_globals choice{race_filter_hook, race_filter_hook2, escort_leader_race, summon_kind, summoner_index,
                         summon_hostile, summon_kin_symbol};
    saved_globals options{ironman_nightmare, ironman_velnokar, cheat_hear, cheat_xtra};
    // Effects on the player reach what the player carries.
    saved_globals carried_state{pack_objects, pack_count, equipment_count};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    saved_globals messages{message_on_top_line, message_column, message_log_offsets, message_log_text,
                           message_log_oldest, message_log_next, message_log_head, message_log_limit};
    headless_scope main_window{80, 24};

    std::vector<race_info> races = std::vector<race_info>(1);
    std::vector<char> names = std::vector<char>(1, '\0');
    std::vector<race_alloc_entry> alloc;
    std::vector<monster_record> monsters;
    std::vector<object_record> objects;
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);

    void SetUp() override {
        pack_objects = carried.data();
        pack_count = equipment_count = 0;
        player = player_record{};
        player.skip_more_prompts = 1;
        player.level = 10;
        current_depth = 10;
        monster_making_level = 10;
        level_ready = 1;
        game_under_way = 1;
        ironman_nightmare = ironman_velnokar = cheat_hear = cheat_xtra = 0;
        acting_monster = 0;
        monster_marks_pending = shimmer_pending = 0;
        wilderness_map = nullptr;
        wilderness_width = wilderness_height = 0;
        quest_list = nullptr;
        quest_count = 0;
        race_filter_hook = race_filter_hook2 = nullptr;
        seed_random(20240612);
        lcg_mode = 0;
        use_lists(64, 64);
        publish();
        clear_message_log();
        message_on_top_line = 0;
        message_column = 0;
    }

    // Fresh, empty monster and object lists of these capacities.
    void use_lists(int monster_capacity, int object_capacity) {
        monsters.assign(monster_capacity, monster_record{});
        monster_list = monsters.data();
        monster_list_capacity = static_cast<uint16_t>(monster_capacity);
        monster_high_water = 1;
        live_monster_count = breeder_count = target_index = 0;
        last_placed_monster = 0;
        objects.assign(object_capacity, object_record{});
        object_list = objects.data();
        object_list_capacity = static_cast<uint16_t>(object_capacity);
        object_list_end = 1;
        object_count = 0;
    }

    // A race of the table; its index. Races are meant to be added in order of
    // level, as the allocation table holds them.
    int add_race(const test_race& spec) {
        race_info race{};
        race.name = add_name(spec.name);
        race.level = static_cast<uint8_t>(spec.level);
        race.char_ = spec.symbol;
        race.rarity = static_cast<uint8_t>(spec.rarity);
        race.hit_dice = static_cast<uint8_t>(spec.dice);
        race.hit_sides = static_cast<uint8_t>(spec.sides);
        race.speed = static_cast<uint8_t>(spec.speed);
        race.sleep = static_cast<int16_t>(spec.sleep);
        for (std::string_view flag : spec.flags) EXPECT_TRUE(set_race_flag(race, flag)) << flag;
        race.max_alive = race_has_named(race, "UNIQUE") ? 1 : race_has_named(race, "UNIQUE_7") ? 7 : 100;
        races.push_back(race);
        publish();
        return static_cast<int>(races.size()) - 1;
    }

    static bool race_has_named(race_info race, std::string_view flag) {
        race_info bare{};
        set_race_flag(bare, flag);
        return (race.flags1 & bare.flags1) || (race.flags2 & bare.flags2) || (race.flags3 & bare.flags3) ||
               (race.flags4 & bare.flags4) || (race.flags5 & bare.flags5) || (race.flags6 & bare.flags6) ||
               (race.flags7 & bare.flags7) || (race.flags8 & bare.flags8);
    }

    uint32_t add_name(std::string_view text) {
        const uint32_t offset = static_cast<uint32_t>(names.size());
        names.insert(names.end(), text.begin(), text.end());
        names.push_back('\0');
        race_info_names = names.data();
        return offset;
    }

    // The tables behind the globals; the allocation table in level order, as
    // start-up builds it, with every filter cleared.
    void publish() {
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
        race_info_names = names.data();
        std::vector<int> order;
        for (int r = 1; r < int(races.size()); ++r) order.push_back(r);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return races[a].level < races[b].level; });
        alloc.assign(races.size(), race_alloc_entry{});
        for (size_t i = 0; i < order.size(); ++i) {
            const race_info& race = races[order[i]];
            if (race.rarity == 0) continue;
            race_alloc_entry& entry = alloc[i + 1];
            entry.race = static_cast<int16_t>(order[i]);
            entry.level = race.level;
            entry.base_chance = static_cast<uint8_t>(100 / race.rarity);
            entry.filtered_chance = entry.base_chance;
        }
        race_alloc_table = alloc.data();
        race_alloc_count = static_cast<int16_t>(alloc.size());
    }

    // The monster on the grid drawn with mark, or null.
    monster_record* monster_on(char mark) {
        const fixture_position at = fixture_grid(mark);
        return monster_at_grid(at.row, at.col);
    }

    // A monster of the race placed awake at the grid drawn with mark; its index.
    int place(char mark, int race) {
        const fixture_position at = fixture_grid(mark);
        EXPECT_TRUE(put_monster_at(at.row, at.col, race, false, false, false)) << "race " << race << " at " << mark;
        return last_placed_monster;
    }

    // A new object carried by the monster, first of its load, tagged by pval.
    int give(int monster, int tag) {
        const int index = claim_object_slot();
        EXPECT_NE(index, 0);
        object_record& o = object_list[index];
        o.kind = 1;
        o.pval = static_cast<int16_t>(tag);
        o.holder = static_cast<int16_t>(monster);
        o.next_object = static_cast<uint16_t>(monster_list[monster].first_object);
        monster_list[monster].first_object = static_cast<int16_t>(index);
        return index;
    }

    // Live monsters on the level, by index.
    std::vector<int> live_indices() const {
        std::vector<int> out;
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race != 0) out.push_back(i);
        return out;
    }

    // Every live monster stands on a grid that names it, and nothing else
    // names a monster; the races' live counts match.
    void expect_list_consistent() const {
        std::vector<int> counted(races.size(), 0);
        for (int i = 1; i < monster_high_water; ++i) {
            const monster_record& m = monster_list[i];
            if (m.race == 0) continue;
            ++counted[m.race];
            EXPECT_EQ(cave_rows[m.row][m.column].cell_monster, i) << "monster " << i;
        }
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) {
                const int index = cave_rows[y][x].cell_monster;
                if (index == 0) continue;
                ASSERT_LT(index, monster_high_water);
                EXPECT_NE(monster_list[index].race, 0) << "grid " << y << "," << x;
            }
        for (size_t r = 1; r < races.size(); ++r) EXPECT_EQ(races[r].alive_now, counted[r]) << "race " << r;
    }

    static std::vector<std::string> logged() {
        std::vector<std::string> out;
        for (int k = message_log_count() - 1; k >= 0; --k) out.push_back(message_text_by_age(k));
        return out;
    }
};
