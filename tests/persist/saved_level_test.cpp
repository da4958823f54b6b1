// The level block: the four grid planes as runs of at most 255 cells, the
// bits play works out again cleared on reading, the piles and the monsters'
// loads rebuilt from the highest object down, and a level without the player
// on it left for the session to make anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/string_table.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "persist/save_stream.h"
#include "persist/saved_level.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/save_file_bytes.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

using bytes = save_bytes;

// Draws small levels, saves them with save_put_level and reads them back with save_get_level.
// written_level undoes the byte chain so that a test can look at or cut the plain bytes, and
// read_level chains them again and reads them into emptied lists and a cleared cave. The kind,
// race, artifact and ego data stay in place between the two, as the reader checks names and counts
// living monsters against them. What a test finds afterwards therefore came from the block or was
// rebuilt by the reader.
class SavedLevel : public testing::Test {
protected:
    saved_globals kept{object_list,        object_list_capacity, object_list_end,   object_count,
                       monster_list,       monster_list_capacity, monster_high_water, live_monster_count,
                       kind_info_array,    kind_info_count,       race_info_array,    race_info_count,
                       artifact_info_array, artifact_info_count,  ego_info_array,     ego_info_count,
                       level_height,       level_width,           player_row,         player_col,
                       current_depth,      generation_depth,      breeder_count,      level_ready,
                       save_stream,        load_progress_row};
    std::vector<object_record> objects;
    // SetUp points the global lists at the storage of these vectors, so they must not grow during
    // a test or the globals would dangle.
    std::vector<monster_record> monsters{16};
    std::vector<kind_info> kinds{8};
    std::vector<race_info> races{8};
    std::vector<artifact_info> artifacts{4};
    std::vector<ego_info> egos{4};

    void SetUp() override {
        use_fixture_object_list(objects, 32);
        monster_list = monsters.data();
        monster_list_capacity = 16;
        // Index 0 means no monster, so the first slot taken is 1. Objects follow the same rule,
        // and a 0 ends their chains.
        monster_high_water = 1;
        live_monster_count = 0;
        kind_info_array = kinds.data();
        kind_info_count = 8;
        race_info_array = races.data();
        race_info_count = 8;
        artifact_info_array = artifacts.data();
        artifact_info_count = 4;
        ego_info_array = egos.data();
        ego_info_count = 4;
        create_string_table();
        // Starts at 0 so that a 1 after reading can only be the reader's doing.
        level_ready = 0;
        load_progress_row = 2;
    }

    // A new object of the kind on top of the grid's pile, or carried.
    int put_object(int kind, fixture_position at, int holder = 0) {
        const int index = claim_object_slot();
        object_list[index].kind = static_cast<int16_t>(kind);
        object_list[index].number = 1;
        if (holder == 0) {
            push_on_fixture_pile(index, at);
        } else {
            object_list[index].holder = static_cast<int16_t>(holder);
            // The old head must go into the new object before the monster's head is overwritten,
            // or the rest of the load is lost. The newest object thus comes first.
            object_list[index].next_object = static_cast<uint16_t>(monster_list[holder].first_object);
            monster_list[holder].first_object = static_cast<int16_t>(index);
        }
        return index;
    }

    int put_monster(int race, fixture_position at) {
        const int index = take_monster_slot();
        monster_record& m = monster_list[index];
        m.race = static_cast<int16_t>(race);
        m.row = static_cast<uint8_t>(at.row);
        m.column = static_cast<uint8_t>(at.col);
        m.hit_points = m.max_hit_points = 20;
        // Monster and grid point at each other, so both sides are set here.
        cave_rows[at.row][at.col].cell_monster = static_cast<int16_t>(index);
        // The race's count is kept by hand here, and the array bounds the race to 0 to 7.
        ++race_info_array[race].alive_now;
        return index;
    }

    // The block's plain bytes, the chain starting at 0.
    bytes written_level() {
        const bytes file = written_to_memory([] {
            start_save_chain(0);
            save_put_level();
            return true;
        });
        bytes plain;
        uint8_t chain = 0;
        for (uint8_t b : file) {
            // A file byte is the plain byte XORed with the file byte before it, so the chain moves
            // on to b, not to the plain byte. Plain 05 03 is stored as 05 06 and comes back as 0^5
            // = 5 and 5^6 = 3.
            plain.push_back(chain ^ b);
            chain = b;
        }
        return plain;
    }

    // Reads the plain block back into empty lists and a cleared cave.
    int read_level(const bytes& plain) {
        // This must run before the high-water mark is reset and before the record is wiped, since
        // both tell which races to set back to 0. Otherwise the reader's count would be added to
        // the old one.
        for (int i = 1; i < monster_high_water; ++i) {
            if (monster_list[i].race) race_info_array[monster_list[i].race].alive_now = 0;
            monster_list[i] = monster_record{};
        }
        for (object_record& o : objects) o = object_record{};
        object_list_end = 1;
        object_count = 0;
        monster_high_water = 1;
        live_monster_count = 0;
        clear_cave_grids();
        bytes file;
        uint8_t chain = 0;
        // The assignment's value is the new file byte, which is also the chain for the next one.
        for (uint8_t b : plain) file.push_back(chain ^= b);
        // The stream reads straight from the local vector, so it is closed before the function
        // returns.
        save_stream = fmemopen(file.data(), file.size(), "rb");
        start_save_chain(0);
        // The block stands alone here, so the offset count starts at 0 with no file header before
        // it.
        start_save_reading(0);
        const int code = save_get_level();
        std::fclose(save_stream);
        save_stream = nullptr;
        return code;
    }
};

// Bytes the block writes ahead of the first plane. The tests below find the planes by it, so it
// must follow a change in the fields there.
constexpr int header_bytes = 18;

// The runs {count, value} of a plane at offset, as many as fill cells.
std::vector<std::pair<int, int>> runs_at(const bytes& plain, size_t* offset, int value_bytes, int cells) {
    // Each run is a count byte and a value of one or two bytes, low byte first: FF 02 00 is 255
    // cells of 2. The offset is left behind the last run, so calls one after another walk from
    // plane to plane.
    std::vector<std::pair<int, int>> runs;
    for (int filled = 0; filled < cells;) {
        const int count = plain[*offset];
        const int value = value_bytes == 1 ? plain[*offset + 1] : plain[*offset + 1] | (plain[*offset + 2] << 8);
        runs.emplace_back(count, value);
        // A run of count 0 is listed and stepped over but fills nothing.
        filled += count;
        *offset += 1 + value_bytes;
    }
    return runs;
}

TEST_F(SavedLevel, EqualCellsAreRunsOf255AfterTheRunOfNothing) {
    // 10 rows of 60 make 600 equal cells, which split into 255 + 255 + 90.
    ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(10, std::string(60, ','))));
    player_row = 0;
    player_col = 0;
    const bytes plain = written_level();
    size_t at = header_bytes;
    using runs = std::vector<std::pair<int, int>>;
    // The writer starts with a run of value 0. The first cell differs, so that run is closed with
    // count 0 before the real ones.
    EXPECT_EQ(runs_at(plain, &at, 2, 600), (runs{{0, 0}, {255, grid_glowing}, {255, grid_glowing}, {90, grid_glowing}}));
    EXPECT_EQ(runs_at(plain, &at, 1, 600), (runs{{0, 0}, {255, feature_floor}, {255, feature_floor}, {90, feature_floor}}));
    // Mimic and special are 0 throughout, so they carry on the starting run and no empty one
    // precedes them.
    EXPECT_EQ(runs_at(plain, &at, 1, 600), (runs{{255, 0}, {255, 0}, {90, 0}}));
    EXPECT_EQ(runs_at(plain, &at, 2, 600), (runs{{255, 0}, {255, 0}, {90, 0}}));

    // The player stood on no grid: the level is read, but not ready.
    EXPECT_EQ(read_level(plain), 0);
    EXPECT_EQ(level_ready, 0);
    // This is the level's last cell. The next check, one row further down, shows that reading
    // stops at the level's edge.
    EXPECT_EQ(cave_rows[9][59].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[10][0].cell_feature, feature_nothing);
}

TEST_F(SavedLevel, ReadingRebuildsPilesLoadsAndTheGridsOfMonsters) {
    ASSERT_TRUE(draw_fixture_level({
        "#########",
        "#a..@..b#",
        "#.,,,,,.#",
        "#########",
    }));
    const fixture_position a = fixture_grid('a'), b = fixture_grid('b');
    // Two of these bits are dropped on reading and the memorised one stays. The grid below lies on
    // glowing floor, so it keeps its glow when the monster's light goes.
    cave_rows[1][4].cell_info |= grid_in_view | grid_lit_by_player | grid_memorised;
    cave_rows[2][3].cell_info |= grid_lit_by_monster;
    cave_rows[2][5].cell_mimic = 7;
    cave_rows[1][2].cell_special = 0x1234;
    const int carrier = put_monster(3, b);
    put_monster(5, {2, 1});
    // Piles built in the opposite order to the one reading gives.
    const int first = put_object(1, a);
    const int second = put_object(2, a);
    const int third = put_object(3, a);
    object_list[first].next_object = 0;
    object_list[third].next_object = static_cast<uint16_t>(first);
    object_list[first].next_object = static_cast<uint16_t>(second);
    object_list[second].next_object = 0;
    // By kind the pile now runs 3, 1, 2. Reading must give 3, 2, 1, so a reader that kept the
    // saved links would fail.
    cave_rows[a.row][a.col].cell_object = static_cast<int16_t>(third);
    const int carried_a = put_object(4, b, carrier);
    const int carried_b = put_object(5, b, carrier);
    object_list[carried_a].inscription = static_cast<uint16_t>(intern_string("持ち物"));
    // A name other than 0 makes artifact 2 count as present. Artifact 1 keeps its empty record, so
    // an object naming it loses the name.
    artifacts[2].name = 1;
    object_list[carried_b].name1 = 2;  // an artifact the data names
    object_list[second].name1 = 1;     // and one whose record is empty
    // All ego records are empty, so this one must be dropped as well.
    object_list[second].name2 = 3;
    breeder_count = 1;
    current_depth = 4;
    // Differs from the current depth so that swapping the two fields would show.
    generation_depth = 6;

    const bytes plain = written_level();
    ASSERT_EQ(read_level(plain), 0);
    EXPECT_EQ(level_ready, 1);
    EXPECT_EQ(player_row, 1);
    EXPECT_EQ(player_col, 4);
    EXPECT_EQ(current_depth, 4);
    EXPECT_EQ(generation_depth, 6);
    EXPECT_EQ(breeder_count, 1);
    // Lit and in-view bits are play's to work out; memory and glow stay.
    EXPECT_EQ(cave_rows[1][4].cell_info, grid_memorised);
    EXPECT_EQ(cave_rows[2][3].cell_info, grid_glowing);
    EXPECT_EQ(cave_rows[2][5].cell_mimic, 7);
    EXPECT_EQ(cave_rows[1][2].cell_special, 0x1234);

    // Every pile and load from the highest index down.
    std::vector<int> pile, load;
    // Kinds are collected rather than indexes. They were given out in the order of creation, so
    // falling kinds mean falling indexes.
    for (int o = cave_rows[a.row][a.col].cell_object; o; o = object_list[o].next_object) pile.push_back(object_list[o].kind);
    for (int o = monster_list[carrier].first_object; o; o = object_list[o].next_object) load.push_back(object_list[o].kind);
    EXPECT_EQ(pile, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(load, (std::vector<int>{5, 4}));
    // Compared as text, because the index in the string table need not be the one that was saved.
    EXPECT_STREQ(interned_string(object_list[carried_a].inscription), "持ち物");
    EXPECT_EQ(object_list[carried_b].name1, 2);
    EXPECT_EQ(object_list[second].name1, 0);
    EXPECT_EQ(object_list[second].name2, 0);

    EXPECT_EQ(cave_rows[b.row][b.col].cell_monster, carrier);
    EXPECT_EQ(cave_rows[2][1].cell_monster, 2);
    // read_level set this to 0, so the 1 is the reader's own count.
    EXPECT_EQ(races[3].alive_now, 1);
    EXPECT_EQ(races[5].alive_now, 1);
    EXPECT_EQ(live_monster_count, 2);
    EXPECT_EQ(monster_list[carrier].hit_points, 20);
}

TEST_F(SavedLevel, AFileEndingInsideAPlaneStops) {
    ASSERT_TRUE(draw_fixture_level({"#####", "#.@.#", "#####"}));
    bytes plain = written_level();
    // Leaves the header and four bytes of grid data. Bytes past the end read as 0, and a run of no
    // cells would never fill a plane, so the reader has to notice the short file to leave its
    // loop.
    plain.resize(header_bytes + 4);
    EXPECT_EQ(read_level(plain), save_error_short);
}

} // namespace
