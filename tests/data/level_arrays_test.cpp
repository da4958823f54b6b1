/*
 * Checks the tables that are sized and filled after the maxima are known: towns with their stores,
 * the object, monster, pack and grid arrays, the option words, the subwindow masks and the race
 * allocation table. The tests work on the program's globals, so each fixture first saves what it
 * changes, then points the globals at small data of its own or clears them, and calls the real
 * init function. Counts and capacities have to be set before that call, because they decide the
 * sizes. The race test goes furthest, from an edit file through the parser to the finished table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/info_init.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/level_arrays.h"
#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/string_table.h"
#include "monsters/monster_record.h"
#include "objects/pack.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/saved_string_table.h"
#include "support/temp_tree.h"
#include "world/cave_grid.h"

namespace {

// ---- Towns and stores -----------------------------------------------------------

struct kind_fixture {
    // Declared first, so the old pointers and counts are taken before the constructor's body
    // replaces them. The fixture has to outlive the calls that look kinds up, as kind_info_array
    // points into `kinds`.
    saved_globals kept{kind_info_array, kind_info_count, town_count};
    std::vector<kind_info> kinds;

    // Kind index -> (tval, sval); index 0 stays empty, and so does a 0:0 entry,
    // as a record that no N: line names. The others get a name.
    explicit kind_fixture(std::vector<std::pair<int, int>> pairs) : kinds(pairs.size() + 1) {
        // Pair i becomes kind i + 1, so the first pair in a test's list is kind 1 in the sale
        // tables checked later.
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i] == std::pair<int, int>{0, 0}) continue;
            kinds[i + 1].name = 1;
            kinds[i + 1].tval = static_cast<uint8_t>(pairs[i].first);
            kinds[i + 1].sval = static_cast<uint8_t>(pairs[i].second);
        }
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
    }
};

TEST(Towns, OneTownBuildsNoStores) {
    kind_fixture fixture({{80, 35}});
    // Town 0 has no stores whatever the count, so a count of 1 leaves nothing to build beyond the
    // list itself.
    town_count = 1;
    ASSERT_EQ(init_towns_and_stores(), 0);
    ASSERT_NE(town_list, nullptr);
    EXPECT_EQ(town_list[0].stores, nullptr);
    // With an unsigned count, a loop or size worked out from count - 1 would become huge at 0. The
    // call must succeed and leave no list.
    town_count = 0;
    ASSERT_EQ(init_towns_and_stores(), 0); // no towns at all does not wrap
    EXPECT_EQ(town_list, nullptr);
}

TEST(Towns, StoresRoomsAndSaleTablesFromTheSaleRows) {
    // Kinds 1 and 3 both match 80:35 (the first wins); 39:1 exists once; 9:5
    // and 9:0 for the last store; 30:2 for store 1. Kinds 8 and 9 are unused
    // records, as the table has room past the last N: line.
    kind_fixture fixture({{80, 35}, {39, 1}, {80, 35}, {9, 5}, {9, 0}, {30, 2}, {90, 0}, {0, 0}, {0, 0}});
    town_count = 3;
    ASSERT_EQ(init_towns_and_stores(), 0);
    EXPECT_EQ(town_list[0].stores, nullptr);

    for (int t = 1; t < 3; ++t) {
        SCOPED_TRACE(t);
        const store_record* stores = town_list[t].stores;
        ASSERT_NE(stores, nullptr);
        for (int s = 0; s < stores_per_town; ++s) {
            SCOPED_TRACE(s);
            const store_record& store = stores[s];
            // The home has stock in home_town alone; in the other towns its record stays empty,
            // with capacity 0 and no stock array.
            if (s == store_home && t != home_town) {
                EXPECT_EQ(store.capacity, 0);
                EXPECT_EQ(store.stock, nullptr);
                continue;
            }
            EXPECT_EQ(store.capacity, s == store_home ? 240 : 24);
            EXPECT_NE(store.stock, nullptr);
            EXPECT_EQ(store.stock_count, 0);
            // Store 6 and the home have room for stock but no sale table, so code that picks from
            // a sale table must check its size first.
            if (s == 6 || s == store_home) {
                EXPECT_EQ(store.sale_size, 0);
                EXPECT_EQ(store.sale_table, nullptr);
            } else {
                EXPECT_EQ(store.sale_size, 24);
            }
        }
        // Store 0: four times 80:35 (kind 1), then 39:1 twice.
        const store_record& general = stores[0];
        // sale_size is the room, 24, and sale_count the part in use, here 4 + 2 = 6. Entries past
        // the count are not looked at.
        ASSERT_EQ(general.sale_count, 6);
        EXPECT_EQ(std::vector<int16_t>(general.sale_table, general.sale_table + 6),
                  (std::vector<int16_t>{1, 1, 1, 1, 2, 2}));
        // Store 8: 9:5 twice, 9:0 three times; the 0:0 pairs add nothing, not
        // even the unused records.
        const store_record& last = stores[8];
        // 9:5 is kind 4 and 9:0 is kind 5, so an sval of 0 is a real kind when the tval is set.
        // Two and three entries make 5.
        ASSERT_EQ(last.sale_count, 5);
        EXPECT_EQ(std::vector<int16_t>(last.sale_table, last.sale_table + 5),
                  (std::vector<int16_t>{4, 4, 5, 5, 5}));
        EXPECT_EQ(stores[1].sale_count, 2);
        EXPECT_EQ(stores[3].sale_count, 3);
        EXPECT_EQ(stores[2].sale_count, 0);
    }
    // Building again with no towns leaves town_list null, so the next test does not find these
    // three towns. The fixture's kinds are still in place during the call.
    town_count = 0;
    init_towns_and_stores();
}

// ---- Other arrays ---------------------------------------------------------------

// The arrays made here are released and the ones there were come back.
struct made_arrays {
    saved_globals kept{object_list_capacity, monster_list_capacity, object_list, monster_list, pack_objects,
                       cave_rows, option_words, option_masks, subwindow_allowed_masks};
    saved_string_table strings;
    saved_messages messages;
    // The pointers are cleared after `kept` has saved them, so what the destructor releases was
    // made during the test and is not one of the saved arrays.
    made_arrays() {
        object_list = nullptr;
        monster_list = nullptr;
        pack_objects = nullptr;
        for (grid_cell*& row : cave_rows) row = nullptr;
    }
    // This body runs before the members are destroyed. The capacities are therefore still those
    // the arrays were made with, and the old pointers come back after the release.
    ~made_arrays() {
        release_records(object_list, object_list_capacity);
        release_records(monster_list, monster_list_capacity);
        release_records(pack_objects, carried_slot_count);
        for (grid_cell* row : cave_rows) release_records(row, cave_column_count);
    }
};

TEST(OtherArrays, ListsInscriptionsOptionWordsAndSubwindowMasks) {
    made_arrays made;
    object_list_capacity = 128;
    monster_list_capacity = 64;
    option_words[0] = 0xFFFFFFFFu; // words take the defaults, set or clear
    ASSERT_EQ(init_other_arrays(), 0);
    ASSERT_NE(object_list, nullptr);
    ASSERT_NE(monster_list, nullptr);
    ASSERT_NE(pack_objects, nullptr);
    // The last record of each list is read to show that the whole capacity, 128 and 64, was made
    // and zeroed.
    EXPECT_EQ(object_list[127].kind, 0);
    EXPECT_EQ(monster_list[63].race, 0);
    for (grid_cell* row : cave_rows) {
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row[cave_column_count - 1].cell_feature, 0);
    }

    EXPECT_EQ(intern_string("呪われている"), 1);
    EXPECT_EQ(intern_string("並"), 3);
    EXPECT_EQ(intern_string("売出中"), 10);

    // rogue_like_commands (0.0, yes), quick_messages (0.1, yes),
    // carry_query_flag (0.3, no), depth_in_feet (0.7, no).
    EXPECT_TRUE(option_words[0] & 0x1);
    EXPECT_TRUE(option_words[0] & 0x2);
    EXPECT_FALSE(option_words[0] & 0x8);
    EXPECT_FALSE(option_words[0] & 0x80);
    // The mask marks a bit that has an option, whatever its default: 0.3 and 0.7 are off in the
    // word above but belong to the mask.
    EXPECT_TRUE(option_masks[0] & 0x88);
    EXPECT_FALSE(option_masks[0] & 0x4); // no option at 0.2
    EXPECT_TRUE(option_words[6] & (1u << 19)); // ironman_velnokar, yes

    // Bits 0-4, 6-12, 14 and 15 have contents; 5, 13 and 16-31 do not.
    for (uint32_t mask : subwindow_allowed_masks) EXPECT_EQ(mask, 0xDFDFu);
    for (uint32_t mask : subwindow_masks) EXPECT_EQ(mask, 0u);
}

TEST(OptionTable, RowsPagesAndBits) {
    int rows = 0;
    int per_page[11] = {};
    std::set<int> bits;
    // The table ends at a row without a variable, so the loop needs no count and can check
    // option_table_rows against what it found.
    for (const option_entry* row = option_table; row->variable; ++row) {
        ++rows;
        // An assertion that stops the test, because the page is used as an index into per_page on
        // the next line.
        ASSERT_LE(row->page, 10) << row->name;
        ++per_page[row->page];
        EXPECT_LT(row->word, option_word_count) << row->name;
        EXPECT_LT(row->bit, 32) << row->name;
        // Word and bit become one number, for example word 6, bit 19 is 6 * 32 + 19 = 211. A
        // second option on the same bit makes the insert fail.
        EXPECT_TRUE(bits.insert(row->word * 32 + row->bit).second) << row->name;
        // Reads the live variable, so a test that changes an option has to put it back or this one
        // fails.
        EXPECT_EQ(*row->variable, row->default_value) << row->name;
    }
    EXPECT_EQ(rows, option_table_rows);
    // The pages add up to 113 rows. A new option changes its page's number here as well as
    // option_table_rows.
    const int expected[11] = {12, 16, 16, 13, 16, 11, 8, 6, 5, 8, 2};
    for (int page = 0; page <= 10; ++page) EXPECT_EQ(per_page[page], expected[page]) << page;
    EXPECT_EQ(find_option_by_name("ironman_shops")->page, option_page_birth);
    EXPECT_EQ(find_option_by_name("cheat_peek"), nullptr); // side tables are apart
}

// ---- Race allocation -----------------------------------------------------------

// Loads a race file through the real set-up (parse, cache) and builds the table.
TEST(RaceAllocation, ChancesInLevelOrderFromARaceFile) {
    temp_tree tree;
    tree.use_folder(edit_dir, "edit");
    // The cache goes to the temporary data folder as well, so the race file is parsed afresh and
    // no cache from elsewhere is read or replaced.
    tree.use_folder(data_dir, "data");
    saved_globals kept{race_info_array, race_info_names, race_info_texts, race_info_count};
    tree.write("edit/r_info.txt", "N:0:あなた\n"
                                  "N:1:鼠\n"
                                  "W:5:1:0:1\n"
                                  "N:2:蛇\n"
                                  "W:1:3:0:1\n"
                                  "N:3:石像\n"
                                  "W:3:0:0:1\n"
                                  "N:4:蝙蝠\n"
                                  "W:1:2:0:1\n"
                                  "N:5:竜\n"
                                  "W:9:4:0:1\n"
                                  "N:6:狼\n"
                                  "W:2:1:0:1\n");
    // Races 0 to 6. The count sizes the table and has to be set before the file is read.
    race_info_count = 7;
    // The object kinds' table is built with it, and the town needs a kind.
    std::vector<kind_info> kinds(2);
    kinds[1].alloc_chance[0] = 1;
    saved_globals kinds_kept{kind_info_array, kind_info_count};
    kind_info_array = kinds.data();
    kind_info_count = 2;
    ASSERT_EQ(init_monster_race_info(), 0);
    ASSERT_EQ(init_allocation_tables(), 0);

    ASSERT_EQ(race_alloc_count, 7);
    const race_alloc_entry& empty = race_alloc_table[0];
    EXPECT_EQ(empty.race, 0);
    EXPECT_EQ(empty.base_chance, 0);

    int levels[7];
    // -1 stands for a place whose race is 0, so that it cannot be taken for level 0.
    for (int i = 1; i < 7; ++i) levels[i] = race_alloc_table[i].race ? race_alloc_table[i].level : -1;
    // Levels 1 1 2 3 5 9, the rarity-0 race's place left empty.
    std::set<int> first_two = {race_alloc_table[1].race, race_alloc_table[2].race};
    EXPECT_EQ(first_two, (std::set<int>{2, 4}));
    EXPECT_EQ(race_alloc_table[3].race, 6);
    // Race 3 has level 3 and rarity 0. It is counted when places are given out by level, so place
    // 4 is kept for it, but nothing is written there.
    EXPECT_EQ(levels[4], -1);
    EXPECT_EQ(race_alloc_table[4].base_chance, 0);
    EXPECT_EQ(race_alloc_table[5].race, 1);
    EXPECT_EQ(race_alloc_table[6].race, 5);

    int sum = 0;
    for (int i = 0; i < race_alloc_count; ++i) {
        const race_alloc_entry& e = race_alloc_table[i];
        if (e.race) {
            EXPECT_EQ(e.level, race_info_array[e.race].level);
            EXPECT_EQ(e.base_chance, 100 / race_info_array[e.race].rarity);
        }
        // The three chances start equal; until a filter or a draw changes them, each place carries
        // its base chance.
        EXPECT_EQ(e.filtered_chance, e.base_chance);
        EXPECT_EQ(e.draw_chance, e.base_chance);
        sum += e.base_chance;
    }
    // Rarity 3 gives 33: 100 + 33 + 50 + 25 + 100.
    EXPECT_EQ(sum, 308);
    for (int i = 1; i < 7; ++i) {
        if (race_alloc_table[i].race == 2) {
            EXPECT_EQ(race_alloc_table[i].base_chance, 33);
        }
    }

    // Releases what the load made while the globals still point at it; `kept` then puts the
    // earlier table back.
    release_info_tables(&race_info_header);
}

} // namespace
