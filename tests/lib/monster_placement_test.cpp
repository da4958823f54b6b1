// Placing the shipped races on small levels drawn as text: packs stay in
// their room, escorts follow their leader's filter, uniques come once, water,
// lava and the wilderness get only the races that live there, summons bring
// only what their kind names, and compaction keeps every monster with what it
// carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/targeting.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

constexpr race_flag friends = race_flag_named("FRIENDS");
constexpr race_flag escort = race_flag_named("ESCORT");
constexpr race_flag escorts = race_flag_named("ESCORTS");
constexpr race_flag pass_wall = race_flag_named("PASS_WALL");
constexpr race_flag can_swim = race_flag_named("CAN_SWIM");
constexpr race_flag im_fire = race_flag_named("IM_FIRE");

// Each test gets a fresh fixture. SetUp resets race limits, player, random numbers and monster
// list, and TearDown undoes what reaches the race and object tables, which are shared by all tests
// of the suite.
struct ShippedMonsters : ::testing::Test {
    // Runs once before the first test of the suite, so the race table is shared and a test's
    // changes to it must be put back.
    static void SetUpTestSuite() { started_lib::get(); }
    // The guards in this and the next members are built before SetUp assigns anything and
    // destroyed after TearDown, so they span everything a test does to these globals.
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth,
                        monster_making_level, level_ready, wilderness_map, wilderness_width, wilderness_height};
    saved_globals list{monster_high_water, live_monster_count, breeder_count, target_index, last_placed_monster,
                       object_list_end, object_count, shimmer_pending, monster_marks_pending};
    saved_globals choice{race_filter_hook, race_filter_hook2, escort_leader_race, summon_kind, summoner_index,
                         summon_hostile, summon_kin_symbol};
    saved_globals options{ironman_nightmare, cheat_hear, cheat_xtra};
    saved_globals randomness{random_state, lcg_mode, lcg_state};

    // Holds max_alive by race number: SetUp appends from race 0 upwards and TearDown reads back by
    // the same index, so both loops must cover the same range in the same order.
    std::vector<uint8_t> max_alive_kept;

    void SetUp() override {
        ASSERT_NE(monster_list, nullptr);
        // The limits birth gives every race.
        for (int r = 0; r < race_info_count; ++r) {
            race_info& info = race_info_array[r];
            max_alive_kept.push_back(info.max_alive);
            // The unique flag is tested first, so a race carrying both flags gets 1, not 7.
            info.max_alive = race_has(info, race_unique) ? 1 : race_has(info, race_unique_7) ? 7 : 100;
        }
        player = player_record{};
        player.level = 20;
        level_ready = 0;
        ironman_nightmare = cheat_hear = cheat_xtra = 0;
        // A fixed seed makes the draws repeat from run to run, so the minimum counts the tests ask
        // for do not hinge on luck.
        seed_random(4321);
        lcg_mode = 0;
        clear_monster_list();
    }
    void TearDown() override {
        clear_monster_list();
        // Wipes the slots that the compaction test fills by hand; the counters that go with them
        // are held by the list guard.
        std::memset(static_cast<void*>(object_list), 0, sizeof(object_record) * object_list_capacity);
        apply_race_filters(nullptr, nullptr);
        for (int r = 0; r < race_info_count; ++r) race_info_array[r].max_alive = max_alive_kept[r];
    }

    static const race_info& race(int r) { return race_info_array[r]; }
    // The number comes before the name so that a failure message tells apart races that share a
    // name.
    static std::string label(int r) {
        return "race " + std::to_string(r) + " " + info_string(race_info_names, race(r).name);
    }
    // Races that may be drawn or placed in the dungeon.
    static bool placeable(int r) {
        // A name of 0 marks a record without a name, which is skipped along with wilderness,
        // aquatic and questor races.
        const race_info& info = race(r);
        return info.name != 0 && !race_has(info, race_wild_only) && !race_has(info, race_aquatic) &&
               !race_has(info, race_questor);
    }
    // Collects used slots from 1 up to the high-water mark, passing over holes, whose race is 0.
    // The result is a copy, so a caller may remove monsters while walking through it.
    std::vector<int> live() const {
        std::vector<int> out;
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race != 0) out.push_back(i);
        return out;
    }
    // Checks the bookkeeping both ways: each monster's grid must name that monster's index, and
    // each race on the level must have an alive_now equal to the number found. Races without a
    // live monster are not looked at.
    void expect_consistent() const {
        std::map<int, int> counted;
        for (int i : live()) {
            ++counted[monster_list[i].race];
            EXPECT_EQ(cave_rows[monster_list[i].row][monster_list[i].column].cell_monster, i);
        }
        for (const auto& [r, n] : counted) EXPECT_EQ(race(r).alive_now, n) << label(r);
    }
};

// Two rooms side by side, three walls apart; the player far off in the right one.
const std::initializer_list<std::string_view> two_rooms = {
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "%............###.............%",
    "%............###.............%",
    "%.....a......###.............%",
    "%............###.............%",
    "%............###...........@.%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
};

TEST_F(ShippedMonsters, PacksStayInTheirRoom) {
    int packs = 0;
    for (int r = 1; r < race_info_count; ++r) {
        if (!placeable(r) || !race_has(race(r), friends)) continue;
        ASSERT_TRUE(draw_fixture_level(two_rooms));
        // Matching the depth to the race's own level means it is never placed shallower than where
        // it belongs.
        current_depth = race(r).level;
        const fixture_position a = fixture_grid('a');
        // A refused placement is passed over rather than failed; the count after the loop makes
        // sure enough packs really came.
        if (!put_monster_with_company(r, true, true, false, false, a.row, a.col)) continue;
        ++packs;
        for (int i : live()) {
            const monster_record& m = monster_list[i];
            // Floor of the left room spans columns 1 to 12 and the dividing wall starts at 13.
            // This holds for wall-passers too, which are excused only from the next check.
            EXPECT_LT(m.column, 13) << label(r) << " member of race " << m.race << " left the room";
            if (!race_has(race(m.race), pass_wall)) {
                EXPECT_FALSE(wall_like(cave_rows[m.row][m.column].cell_feature)) << label(m.race);
            }
        }
        // The left room has 5 rows of 12 grids, so 60 is one monster on each floor grid.
        EXPECT_LE(live().size(), 60u) << label(r);
        expect_consistent();
        clear_monster_list();
    }
    // Without a minimum the test would pass even if no pack was ever placed.
    EXPECT_GT(packs, 20);
}

TEST_F(ShippedMonsters, EscortsFollowTheirLeadersFilter) {
    int leaders = 0, followers = 0;
    for (int r = 1; r < race_info_count; ++r) {
        if (!placeable(r) || !race_has(race(r), escort)) continue;
        ASSERT_TRUE(draw_fixture_level(two_rooms));
        current_depth = race(r).level;
        const fixture_position a = fixture_grid('a');
        race_info& leader = race_info_array[r];
        const uint8_t alive = leader.alive_now;
        leader.alive_now = 0; // a unique leader may come once here
        if (!put_monster_with_company(r, true, true, false, false, a.row, a.col)) {
            leader.alive_now = alive;
            continue;
        }
        ++leaders;
        for (int i : live()) {
            const int e = monster_list[i].race;
            // Members of the leader's own race are not escorts, and a unique leader would fail the
            // check against uniques below.
            if (e == r) continue;
            ++followers;
            const race_info& f = race(e);
            SCOPED_TRACE(label(r) + " escorted by " + label(e));
            EXPECT_EQ(f.char_, leader.char_);
            EXPECT_LE(f.level, leader.level);
            EXPECT_FALSE(race_has(f, race_unique));
            // The flag must match in both directions: a wilderness leader needs wilderness
            // escorts, and a dungeon leader must not have them.
            EXPECT_EQ(race_has(f, race_wild_only), race_has(leader, race_wild_only));
            EXPECT_EQ(race_has(f, race_friendly), race_has(leader, race_friendly));
            // Only opposite alignments clash. An evil leader may have an escort that is neither
            // good nor evil, but not a good one.
            EXPECT_FALSE(race_has(leader, race_evil) && race_has(f, race_good));
            EXPECT_FALSE(race_has(leader, race_good) && race_has(f, race_evil));
        }
        clear_monster_list();
    }
    EXPECT_GT(leaders, 20);
    EXPECT_GT(followers, 50);
}

TEST_F(ShippedMonsters, UniquesComeOnce) {
    ASSERT_TRUE(draw_fixture_level(two_rooms));
    current_depth = 39;
    int uniques = 0;
    for (int r = 1; r < race_info_count; ++r) {
        if (!placeable(r) || !race_has(race(r), race_unique)) continue;
        ++uniques;
        // Depth is at least 39 and follows deeper races down: a level 50 unique is placed at depth
        // 50, a level 10 one at 39.
        current_depth = std::max<int16_t>(39, race(r).level);
        EXPECT_TRUE(put_monster_at(2, 2, r, false, false, false)) << label(r);
        // The second grid is another free floor grid, so a refusal here cannot come from the first
        // one being occupied.
        EXPECT_FALSE(put_monster_at(2, 4, r, false, false, false)) << label(r);
        EXPECT_EQ(race(r).alive_now, 1) << label(r);
        clear_monster_list();
    }
    EXPECT_GT(uniques, 20);
    // Drawn at random on a crowded level, no unique comes twice.
    current_depth = 39;
    monster_making_level = 30;
    // Results are ignored because attempts may fail as the level fills; what counts is who stands
    // there afterwards.
    for (int i = 0; i < 200; ++i) spawn_distant_monster(0, true);
    std::map<int, int> seen;
    for (int i : live())
        if (race_has(race(monster_list[i].race), race_unique)) ++seen[monster_list[i].race];
    for (const auto& [r, n] : seen) EXPECT_EQ(n, 1) << label(r);
    expect_consistent();
}

TEST_F(ShippedMonsters, WaterAndLavaTakeOnlyWhoLivesThere) {
    ASSERT_TRUE(draw_fixture_level(two_rooms));
    // The left room a lake, the right one a lava field.
    for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= 12; ++x) cave_rows[y][x].cell_feature = 83;
        // Columns 16 to 20 get one feature and 21 to 26 the other. Columns 27 and 28, where the
        // player stands, stay floor.
        for (int x = 16; x <= 26; ++x) cave_rows[y][x].cell_feature = x < 21 ? 85 : 86;
    }
    int swimmers = 0, fireproof = 0;
    // The level is not cleared between depths, so the monsters of all four are judged together
    // below.
    for (int depth : {5, 15, 25, 35}) {
        current_depth = monster_making_level = static_cast<int16_t>(depth);
        for (int i = 0; i < 60; ++i) {
            const int y = 1 + static_cast<int>(random_below(5));
            put_random_monster_at(y, 1 + static_cast<int>(random_below(12)), false);
            // random_below(11) gives 0 to 10, hence columns 16 to 26, exactly the ones turned to
            // lava.
            put_random_monster_at(y, 16 + static_cast<int>(random_below(11)), false);
        }
    }
    for (int i : live()) {
        const monster_record& m = monster_list[i];
        const race_info& r = race(m.race);
        SCOPED_TRACE(label(m.race));
        if (m.column <= 12) {
            ++swimmers;
            EXPECT_TRUE(race_has(r, race_aquatic) || race_has(r, can_swim) || race_has(r, race_can_fly));
        } else {
            ++fireproof;
            EXPECT_TRUE(race_has(r, im_fire) || race_has(r, race_can_fly));
            // An aquatic race is accepted over lava only if it can also fly, even when it is
            // immune to fire.
            EXPECT_FALSE(race_has(r, race_aquatic) && !race_has(r, race_can_fly));
        }
    }
    EXPECT_GT(swimmers, 0);
    EXPECT_GT(fireproof, 0);
    expect_consistent();
}

TEST_F(ShippedMonsters, TheWildernessTakesOnlyItsOwnRaces) {
    const struct {
        int terrain;
        race_flag flag;
    } cases[] = {
        {1, race_flag_named("WILD_TOWN")},  {2, race_flag_named("WILD_OCEAN")},
        {3, race_flag_named("WILD_SHORE")}, {5, race_flag_named("WILD_WASTE")},
        {6, race_flag_named("WILD_GRASS")}, {7, race_flag_named("WILD_WOOD")},
        {9, race_flag_named("WILD_VOLCANO")}, {11, race_flag_named("WILD_MOUNTAIN")},
    };
    wilderness_cell cell{};
    // A map of one cell: wilderness_map points to row, which points to cell, so writing
    // cell.terrain changes the map without setting it up again.
    wilderness_cell* row = &cell;
    wilderness_map = &row;
    wilderness_width = wilderness_height = 1;
    current_depth = 0;
    int drawn = 0;
    for (const auto& c : cases) {
        cell.terrain = c.terrain;
        // The filter is picked again after each change of terrain, so the draws below never run on
        // one picked for the previous case.
        apply_race_filters(pick_wilderness_race_filter(), nullptr);
        for (int level : {1, 10, 25}) {
            for (int i = 0; i < 40; ++i) {
                const int r = draw_race_for_level(level);
                // 0 means that no race was drawn, so there is nothing to check or count.
                if (r == 0) continue;
                ++drawn;
                EXPECT_TRUE(race_has(race(r), c.flag)) << "terrain " << c.terrain << " " << label(r);
            }
        }
    }
    // 8 terrains, 3 levels and 40 tries make 960 draws, of which more than half must yield a race.
    EXPECT_GT(drawn, 500);
    // Below the surface no race of the wilderness alone is drawn.
    current_depth = 10;
    // Picked anew because the depth has changed; the map still holds the last terrain of the
    // table.
    apply_race_filters(pick_wilderness_race_filter(), nullptr);
    for (int i = 0; i < 300; ++i) {
        const int r = draw_race_for_level(10);
        EXPECT_FALSE(r != 0 && race_has(race(r), race_wild_only)) << label(r);
    }
}

TEST_F(ShippedMonsters, SummonsBringOnlyWhatTheirKindNames) {
    constexpr race_flag demon = race_flag_named("DEMON");
    constexpr race_flag undead = race_flag_named("UNDEAD");
    constexpr race_flag dragon = race_flag_named("DRAGON");
    constexpr race_flag animal = race_flag_named("ANIMAL");
    // A zero word stands for no required flag, and the check below tests for it before calling
    // race_has.
    const race_flag none{0, 0};
    const struct {
        int kind;
        // Symbols the summoned race may have; an empty string accepts any symbol.
        const char* symbols;
        race_flag flag;
        // True allows uniques but does not demand them.
        bool uniques;
    } cases[] = {
        {summon_ant, "a", none, false},          {summon_spider, "S", none, false},
        {summon_hound, "CZ", none, false},       {summon_hydra, "M", none, false},
        {summon_angel, "A", none, false},        {summon_demon, "", demon, false},
        {summon_undead, "", undead, false},      {summon_dragon, "", dragon, false},
        {summon_greater_undead, "LVW", none, true}, {summon_greater_dragon, "D", none, true},
        {summon_greater_demon, "U", none, true}, {summon_unique, "", race_unique, true},
        {summon_animal, "", animal, false},      {summon_undead_common, "LVW", none, false},
        {summon_dragon_common, "D", none, false}, {summon_common, "", none, false},
        {summon_elemental, "E", none, true},     {summon_vortex, "v", none, false},
    };
    current_depth = 30;
    int summoned = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(draw_fixture_level(two_rooms));
        for (int i = 0; i < 30; ++i) {
            clear_monster_list();
            // Row 3, column 6 is the grid marked 'a' in the left room. A summons that brings
            // nothing is skipped and not counted.
            if (!summon_kind_near(0, 3, 6, 30, c.kind, false, false, false)) continue;
            ++summoned;
            const race_info& r = race(monster_list[last_placed_monster].race);
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " " + label(monster_list[last_placed_monster].race));
            // The list was emptied at the start of this round, so one entry means the summons came
            // without company.
            EXPECT_EQ(live().size(), 1u);
            EXPECT_TRUE(!*c.symbols || std::strchr(c.symbols, r.char_));
            EXPECT_TRUE(!c.flag.word || race_has(r, c.flag));
            EXPECT_TRUE(c.uniques || !race_has(r, race_unique));
            EXPECT_FALSE(race_has(r, race_wild_only));
        }
    }
    // 18 kinds at 30 tries each make 540 rounds, and over 200 of them must bring a monster.
    EXPECT_GT(summoned, 200);
}

TEST_F(ShippedMonsters, CompactionKeepsEveryMonsterWithWhatItCarries) {
    ASSERT_TRUE(draw_fixture_level(two_rooms));
    current_depth = monster_making_level = 20;
    for (int i = 0; i < 80; ++i) spawn_distant_monster(0, true);
    ASSERT_GT(live().size(), 30u);
    // Every monster carries two objects tagged with its grid.
    for (int i : live()) {
        // Row 3, column 6 gives 306. Columns stay below 100, so no two grids share a tag, and it
        // still identifies the monster after its index changes.
        const int tag = monster_list[i].row * 100 + monster_list[i].column;
        for (int n = 0; n < 2; ++n) {
            const int o = claim_object_slot();
            ASSERT_NE(o, 0);
            object_list[o].kind = 1;
            object_list[o].pval = static_cast<int16_t>(tag);
            object_list[o].holder = static_cast<int16_t>(i);
            // Each object is linked in at the head, so the second points to the first. The link
            // must be set before first_object is overwritten, or the older object is lost from the
            // chain.
            object_list[o].next_object = static_cast<uint16_t>(monster_list[i].first_object);
            monster_list[i].first_object = static_cast<int16_t>(o);
        }
    }
    const std::vector<int> before = live();
    // Removes the entries at 0, 3, 6 and so on, leaving holes throughout the list: of 31 monsters
    // 11 go and 20 stay.
    for (size_t k = 0; k < before.size(); k += 3) remove_monster_by_index(before[k]);
    const size_t left = live().size();
    shrink_monster_list(0);
    EXPECT_EQ(live().size(), left);
    // Slots are used from 1, so 20 survivors without gaps put the high-water mark at 21.
    EXPECT_EQ(monster_high_water, static_cast<int>(left) + 1);
    for (int i : live()) {
        const int tag = monster_list[i].row * 100 + monster_list[i].column;
        int carried = 0;
        // Stopping at three ends the walk even if the chain loops, and still lets one object too
        // many show up in the count.
        for (int o = monster_list[i].first_object; o != 0 && carried < 3; o = object_list[o].next_object) {
            // The holder must name the monster's index after the move, while the tag on the next
            // line proves it is still the same monster.
            EXPECT_EQ(object_list[o].holder, i);
            EXPECT_EQ(object_list[o].pval, tag);
            ++carried;
        }
        EXPECT_EQ(carried, 2);
    }
    // Two objects per survivor and no more: those of the removed monsters must have left the count
    // as well.
    EXPECT_EQ(object_count, static_cast<int>(left) * 2);
    expect_consistent();
}

}  // namespace
