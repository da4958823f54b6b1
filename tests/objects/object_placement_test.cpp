// The makers that put things on a fixture level: drops with their breakage,
// scatter, merging, liquids and bouncing artifacts, random objects, gold and
// hidden traps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/front_end_services.h"
#include "foundation/shared_flags.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/pack.h"
#include "support/object_tables.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// The globals that SetUp and the tests overwrite are handed to the saved_globals members, so a
// test that starts writing to another global should have it added there. The object list, the
// tables and the pack live in members too, and the game's pointers lead to them only for the
// length of one test.
struct PlacementTest : ::testing::Test {
    headless_scope win{80, 24};
    saved_globals level{player,        level_height,      level_width,  player_row,   player_col,
                        level_ready,   game_under_way,    current_depth, object_making_level, coin_kind_override,
                        wizard_mode,   cheat_peek,        sound_active, pack_objects, kind_filter_hook};
    saved_globals list{object_list, object_list_capacity, object_list_end, object_count};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    object_tables tables;
    // Backing store of the object list, refilled by use_capacity. An index taken from an earlier
    // list means nothing after that call.
    std::vector<object_record> objects;
    std::array<object_record, carried_slot_count> carried{};
    int sword = 0, wand = 0, staff = 0, scroll = 0, ring = 0, arrow = 0;

    void SetUp() override {
        // The order of these calls fixes the kind numbers. The sword and the wand take the two
        // before the coins, and GoldByLevelAndOverride addresses the coins by number as kinds 3, 5
        // and 20, so a new kind belongs after the coin loop.
        sword = tables.add_kind(23, 1);
        wand = tables.add_kind(65, 1);
        // Kinds 3..20 are the coins, each worth ten more than the last.
        for (int coin = 0; coin <= 17; ++coin) tables.add_kind(100, coin, 10 * (coin + 1));
        staff = tables.add_kind(55, 1);
        scroll = tables.add_kind(70, 1);
        ring = tables.add_kind(45, 1);
        arrow = tables.add_kind(17, 1);
        // Valid indices are 0 to 2, and the tests use artifacts 1 and 2. A higher number passed to
        // fixed_artifact would index past the end.
        tables.artifacts.resize(3);
        tables.publish();
        pack_objects = carried.data();
        use_capacity(400);
        player = player_record{};
        // A fixed seed makes each run draw the same numbers, so the tests that count random
        // outcomes give the same result every time.
        seed_random(4711);
        lcg_mode = 0;
        level_ready = 1;
        game_under_way = 1;
        current_depth = object_making_level = 5;
        wizard_mode = cheat_peek = 0;
        sound_active = 1;
        clear_message_log();
        win.w->sounds.clear();
    }

    // Besides setting the size, this starts a test over with an empty list. Grids that still hold
    // indices into the old list must be redrawn or cleared along with it, as the tests that call
    // it midway do.
    void use_capacity(int capacity) {
        use_fixture_object_list(objects, capacity);
    }

    // An object of the kind that stacks with nothing.
    object_record single(int kind) {
        object_record o;
        init_object_from_kind(&o, kind);
        // Without this mark two swords on a grid could merge into one record, and the tests that
        // count records would come out short.
        o.xtra1 = 1;
        return o;
    }
    object_record fixed_artifact(int kind, int number = 1) {
        object_record o;
        init_object_from_kind(&o, kind);
        o.name1 = static_cast<uint8_t>(number);
        // Marked as already made, so that a test can tell an artifact that stays in the game
        // (still 1) from one released by a failed drop (back to 0).
        tables.artifacts[number].created = 1;
        return o;
    }

    // Follows the chain from the grid's first object through next_object until index 0, which
    // stands for no object. It counts records, not quantities: a stack of 20 arrows counts as 1.
    int objects_at(int row, int col) const {
        int n = 0;
        for (int i = cave_rows[row][col].cell_object; i != 0; i = object_list[i].next_object) ++n;
        return n;
    }
    int objects_at(char mark) const {
        const fixture_position at = fixture_grid(mark);
        return objects_at(at.row, at.col);
    }
    // Fills the grid with count single objects.
    void pile_up(char mark, int count) {
        const fixture_position at = fixture_grid(mark);
        for (int n = 0; n < count; ++n) {
            const int index = claim_object_slot();
            // A failed ASSERT leaves only this helper, and the calling test carries on with a
            // shorter pile.
            ASSERT_NE(index, 0);
            // The assignment replaces the whole record, its link to the next object included, so
            // it has to come before the push that links the slot into the pile.
            object_list[index] = single(sword);
            push_on_fixture_pile(index, at);
        }
    }
    // Age 0 is the newest message, so counting down from the highest age returns them oldest
    // first.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (int age = message_log_count() - 1; age >= 0; --age) out.push_back(message_text_by_age(age));
        return out;
    }
    // Puts a bar after each message, the last one too. Two messages "a" and "b" give "a|b|" and an
    // empty log gives "", so one comparison checks the texts, their number and their order.
    std::string said() const {
        std::string all;
        for (const std::string& m : messages()) all += m + "|";
        return all;
    }
};

// The closing bar is the one said() appends, which lets this be compared with a whole log or
// joined to further messages.
constexpr const char* gone = "kindは消えた。|";

// Nothing breaks that is an artifact or dropped with chance -1 or 0; anything
// else breaks at a chance of 100 with its word.
TEST_F(PlacementTest, BreakageSparesArtifacts) {
    ASSERT_TRUE(draw_fixture_level({"%%%%%", "%.a.%", "%%%%%"}));
    const fixture_position a = fixture_grid('a');
    struct row {
        const char* what;
        object_record object;
        int chance;
        bool lands;
    } rows[] = {
        {"plain, 100", single(sword), 100, false},
        {"plain, -1", single(sword), -1, true},
        {"plain, 0", single(sword), 0, true},
        {"fixed artifact, 100", fixed_artifact(sword), 100, true},
        {"random artifact, 100", [&] {
             object_record o = single(sword);
             o.random_name = 1;
             return o;
         }(), 100, true},
    };
    for (row& r : rows) {
        clear_message_log();
        // Index 0 means that the object did not reach the floor; otherwise it is the object's slot
        // in the list.
        const int16_t index = drop_object_near_grid(&r.object, r.chance, a.row, a.col);
        EXPECT_EQ(index != 0, r.lands) << r.what;
        EXPECT_EQ(said(), r.lands ? "" : gone) << r.what;
    }
    // In wizard mode the loss is followed by a second message that names breakage as the cause.
    // Chance 100 makes the break certain, so the log can be compared exactly.
    wizard_mode = 1;
    clear_message_log();
    object_record plain = single(sword);
    drop_object_near_grid(&plain, 100, a.row, a.col);
    EXPECT_EQ(said(), std::string(gone) + "(破損)|");
}

// Drops spread over the floor in sight within distance² 10, the emptiest
// grids first, never past a wall or onto the border.
TEST_F(PlacementTest, DropsScatterOverTheFloorInSight) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%",
        "%...........%",
        "%...........%",
        "%.....#.....%",
        "%.....#.....%",
        "%...a.#.....%",
        "%.....#.....%",
        "%.....#.....%",
        "%...........%",
        "%...........%",
        "%%%%%%%%%%%%%",
    }));
    const fixture_position a = fixture_grid('a');
    // Sixty drops are enough to reach all 29 starred grids. By the cost rule described below,
    // those grids take 48 objects before a cost above 15 comes up, and the farthest ones, at
    // distance squared 10, get their first object at 5 + 10 = 15.
    for (int n = 0; n < 60; ++n) {
        object_record o = single(sword);
        ASSERT_NE(drop_object_near_grid(&o, 0, a.row, a.col), 0);
    }
    // Draws a star wherever at least one object lies and the original map elsewhere, with the mark
    // 'a' turned back into floor, so that the reach can be compared as a picture.
    const std::string picture = fixture_picture([&](int y, int x) {
        if (objects_at(y, x)) return '*';
        return fixture_rows()[y][x] == 'a' ? '.' : fixture_rows()[y][x];
    });
    EXPECT_EQ(picture, fixture_text({
                           "%%%%%%%%%%%%%",
                           "%...........%",
                           "%..***......%",
                           "%.****#.....%",
                           "%*****#.....%",
                           "%*****#.....%",
                           "%*****#.....%",
                           "%.****#.....%",
                           "%..***......%",
                           "%...........%",
                           "%%%%%%%%%%%%%",
                       }))
        << "every grid within reach and in sight";
    // The emptiest and nearest grids first: a grid's cost is five for each
    // object on it and its distance squared, and no grid took its last object
    // at a cost above what any grid would now ask for its next one.
    int dearest_taken = 0, cheapest_next = 1 << 30;
    for (int y = 1; y < level_height - 1; ++y) {
        for (int x = 1; x < level_width - 1; ++x) {
            // Empty grids must stay out of the minimum because they are out of reach or sight. The
            // one at row 2, column 2 has distance squared 13 and would ask 5 + 13 = 18, less than
            // the 19 that the last of the 60 drops cost.
            if (!objects_at(y, x)) continue;
            const int d = (y - a.row) * (y - a.row) + (x - a.col) * (x - a.col), n = objects_at(y, x);
            dearest_taken = std::max(dearest_taken, 5 * n + d);
            cheapest_next = std::min(cheapest_next, 5 * (n + 1) + d);
        }
    }
    // Equality is allowed since grids can tie: two objects on a grid at distance squared 9 cost
    // 19, and so do three at distance squared 4.
    EXPECT_LE(dearest_taken, cheapest_next);
    // The third object on the starting grid costs 5 * 3 + 0 = 15, which the 60 drops go beyond.
    EXPECT_GE(objects_at(a.row, a.col), 3);
}

// A grid whose stack takes the object counts one object less, so the drop
// merges there; a grid of 99 objects takes no more.
TEST_F(PlacementTest, StacksAbsorbDropsAndFullGridsAreSkipped) {
    ASSERT_TRUE(draw_fixture_level({"%%%%%%", "%%ab%%", "%%%%%%"}));
    const fixture_position a = fixture_grid('a');
    object_record arrows;
    init_object_from_kind(&arrows, arrow);
    arrows.number = 10;
    const int16_t first = drop_object_near_grid(&arrows, 0, a.row, a.col);
    ASSERT_NE(first, 0);
    EXPECT_EQ(objects_at('a'), 1);
    // The same record is dropped twice. The second drop returns the slot of the first and raises
    // its number from 10 to 20 instead of using a new slot.
    EXPECT_EQ(drop_object_near_grid(&arrows, 0, a.row, a.col), first) << "merged into the stack";
    EXPECT_EQ(object_list[first].number, 20);
    EXPECT_EQ(objects_at('a'), 1);

    object_record other = single(sword);
    // A second object on a would cost 5 * 2 + 0 = 10, while the empty b one step away costs 5 * 1
    // + 1 = 6, so the sword goes to b.
    drop_object_near_grid(&other, 0, a.row, a.col);
    EXPECT_EQ(objects_at('a'), 1) << "a grid one step off beats a second object here";
    EXPECT_EQ(objects_at('b'), 1);

    use_capacity(400);
    ASSERT_TRUE(draw_fixture_level({"%%%%%", "%%a.%", "%%%%%"}));
    pile_up('a', 99);
    object_record more = single(sword);
    drop_object_near_grid(&more, 0, a.row, a.col);
    EXPECT_EQ(objects_at('a'), 99);
    EXPECT_EQ(objects_at(a.row, a.col + 1), 1);
}

TEST_F(PlacementTest, NoFloorNearLosesObjectsWhileArtifactsBounce) {
    // The nearest floor lies four columns from a, at distance squared 16, beyond the 10 that a
    // drop can reach. Only a bounce gets an object into the room on the right.
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%%",
        "%#######.....%",
        "%#######.....%",
        "%###a###.....%",
        "%#######.....%",
        "%%%%%%%%%%%%%%",
    }));
    const fixture_position a = fixture_grid('a');
    // The mark is drawn as floor, so it is turned into granite here; otherwise the object would
    // simply land on its starting grid.
    cave_rows[a.row][a.col].cell_feature = feature_granite;
    object_record plain = single(sword);
    // Chance -1 rules out breakage, so this loss is due to the lack of floor alone. It is still
    // announced, unlike a loss to lava or water at the same chance.
    EXPECT_EQ(drop_object_near_grid(&plain, -1, a.row, a.col), 0);
    EXPECT_EQ(said(), gone);

    object_record artifact = fixed_artifact(sword);
    const int16_t index = drop_object_near_grid(&artifact, -1, a.row, a.col);
    ASSERT_NE(index, 0);
    const object_record& landed = object_list[index];
    // The bounce may end on any floor grid, so the test checks the kind of grid and that the
    // artifact lies there alone, not a fixed position.
    EXPECT_EQ(cave_rows[landed.row][landed.column].cell_feature, feature_floor);
    EXPECT_EQ(objects_at(landed.row, landed.column), 1);
    EXPECT_EQ(tables.artifacts[1].created, 1);

    // A level without an empty floor grid: the artifact leaves the game, free
    // to be made again, instead of bouncing for ever.
    ASSERT_TRUE(draw_fixture_level({"%%%%%", "%#a#%", "%%%%%"}));
    use_capacity(400);
    cave_rows[1][2].cell_feature = feature_granite;
    clear_message_log();
    object_record lost = fixed_artifact(sword);
    EXPECT_EQ(drop_object_near_grid(&lost, -1, 1, 2), 0);
    EXPECT_EQ(said(), gone);
    EXPECT_EQ(tables.artifacts[1].created, 0);
}

// Lava burns staffs, wands and scrolls and water swallows rings, with a word
// and for lava a sound only when the drop could not break.
TEST_F(PlacementTest, LiquidsTakeWhatTheyDestroy) {
    // A single grid walled in on all sides leaves the drop no other place, so whether the object
    // survives depends on the liquid alone.
    ASSERT_TRUE(draw_fixture_level({"%%%", "%a%", "%%%"}));
    const fixture_position a = fixture_grid('a');
    const std::string burns = "%sが熔岩の中で燃えてしまった。|", sinks = "%sが消えてしまった。|";
    struct row {
        const char* what;
        int kind;
        uint8_t feature;
        int chance;
        bool random_artifact;
        bool kept;
        std::string words;
        bool sound;
    } rows[] = {
        {"wand on lava", wand, feature_lava, 0, false, false, burns, true},
        {"wand on lava, silently", wand, feature_lava, -1, false, false, "", false},
        {"staff on lava", staff, feature_lava, 0, false, false, burns, true},
        {"scroll on lava", scroll, feature_lava, 0, false, false, burns, true},
        {"ring on lava", ring, feature_lava, 0, false, true, "", false},
        {"ring in water", ring, feature_water, 0, false, false, sinks, false},
        {"ring in water, silently", ring, feature_water, -1, false, false, "", false},
        {"artifact ring in water", ring, feature_water, 0, true, true, "", false},
        {"wand in water", wand, feature_water, 0, false, true, "", false},
    };
    for (const row& r : rows) {
        // Each row needs a new list and a blank grid. An object kept by the row before, such as
        // the ring on lava, would otherwise still be linked to the grid.
        use_capacity(16);
        cave_rows[a.row][a.col] = grid_cell{};
        cave_rows[a.row][a.col].cell_feature = r.feature;
        clear_message_log();
        win.w->sounds.clear();
        object_record o = single(r.kind);
        if (r.random_artifact) o.random_name = 1;
        const int16_t index = drop_object_near_grid(&o, r.chance, a.row, a.col);
        EXPECT_EQ(index != 0, r.kept) << r.what;
        char name[object_name_size];
        // The name comes from the caller's record, which can still be described after the drop has
        // failed, and it takes the place of %s in the expected message.
        describe_object(name, &o, describe_name_only | describe_no_quantity);
        std::string words = r.words;
        // Rows that expect silence have no %s to replace, so the search result is checked before
        // it is used as a position.
        if (const size_t at = words.find("%s"); at != std::string::npos) words.replace(at, 2, name);
        EXPECT_EQ(said(), words) << r.what;
        const bool burnt = !win.w->sounds.empty() && win.w->sounds[0] == 95;
        EXPECT_EQ(burnt, r.sound) << r.what;
    }
}

TEST_F(PlacementTest, DropsAtThePlayersFeetAreFelt) {
    ASSERT_TRUE(draw_fixture_level({"%%%", "%@%", "%%%"}));
    object_record artifact = fixed_artifact(sword);
    // An artifact cannot break, so chance 50 passes for an ordinary drop without making the
    // outcome random.
    drop_object_near_grid(&artifact, 50, player_row, player_col);
    EXPECT_EQ(said(), "何かが足下に転がってきた。|");
    EXPECT_EQ(win.w->sounds, std::vector<int>{4}) << "the drop sound";
    clear_message_log();
    object_record placed = single(sword);
    drop_object_near_grid(&placed, 0, player_row, player_col);
    EXPECT_EQ(said(), "") << "a placed object (chance 0) is not felt";
}

TEST_F(PlacementTest, FullObjectListLosesTheDropAndReleasesItsArtifact) {
    ASSERT_TRUE(draw_fixture_level({"%%%%", "%a.%", "%%%%"}));
    // Slot 0 stands for no object, so a capacity of 3 leaves slots 1 and 2, and the pile takes
    // both. The second floor grid shows that space on the floor is not what is lacking.
    use_capacity(3);
    pile_up('a', 2);
    clear_message_log();
    object_record artifact = fixed_artifact(sword, 2);
    EXPECT_EQ(drop_object_near_grid(&artifact, -1, 1, 1), 0);
    // Two messages are expected in this order: first that the list is full, then that the object
    // is gone.
    EXPECT_EQ(said(), "アイテムが多すぎる！|" + std::string(gone));
    EXPECT_EQ(tables.artifacts[2].created, 0);
}

// Gold at the object level: at level 0 coin kinds 0 or 1, one time in 20 one
// step up; an override is capped at 17; a coin kind outside the table makes
// nothing.
TEST_F(PlacementTest, GoldByLevelAndOverride) {
    tables.kinds[3].cost = 0;  // worth nothing: the draws of its cost give 0
    // Coin kind n is object kind 3 + n, so level 0 yields kinds 3 and 4, and the occasional step
    // up adds kind 5.
    object_making_level = 0;
    std::map<int, int> seen;
    constexpr int trials = 8000;
    for (int i = 0; i < trials; ++i) {
        object_record o{};
        ASSERT_TRUE(create_gold_object(&o));
        ++seen[o.kind];
        const int c = tables.kinds[o.kind].cost;
        // With cost c the gold lies between c + 9 and 9 * c + 16. Kind 4 costs 20, giving 29 to
        // 196; kind 3, set to cost 0 above, gives 9 to 16.
        ASSERT_GE(o.pval, c + 9);
        ASSERT_LE(o.pval, (c ? 9 * c : 0) + 16);
    }
    // The size is checked before seen[5] is read, because operator[] would insert a missing key
    // and make up the count.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 3);
    // 8000 / 40 gives 200 expected, and the margin of five standard deviations plus 1 is about 72.
    EXPECT_NEAR(seen[5], trials / 40.0, 5 * std::sqrt(trials / 40.0) + 1) << "half of the 1 in 20";
    // The override is a coin kind, not an object kind: 20 is capped at 17, and 3 + 17 happens to
    // be object kind 20 again.
    coin_kind_override = 20;
    object_record o{};
    ASSERT_TRUE(create_gold_object(&o));
    EXPECT_EQ(o.kind, 20);

    // The override is still in force, so the next draw chooses this very kind and finds that it is
    // no longer gold. The failure must leave the caller's object as it was.
    tables.kinds[20].tval = 23;  // a table whose last coin kind is missing
    object_record untouched = single(sword);
    EXPECT_FALSE(create_gold_object(&untouched));
    EXPECT_EQ(untouched.kind, sword);
}

// Where each maker puts something: random objects on plain floor only, gold
// and traps on lava and water as well, nothing on the border, on a pile or
// (for traps) under a monster.
TEST_F(PlacementTest, MakersChooseTheirGrids) {
    // The arrow is the one kind that random draws can yield, so its chance has to be set before
    // the allocation table is built from the kinds.
    tables.kinds[arrow].alloc_chance[0] = 1;
    build_object_alloc_table();
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%",
        "%abcdefg%",
        "%hij....%",
        "%%%%%%%%%",
    }));
    struct grid {
        char mark;
        uint8_t feature;
        bool object, gold, trap;
    } grids[] = {
        {'a', feature_floor, true, true, true},          {'b', feature_floor_like_a, true, true, true},
        {'c', feature_floor_like_b, true, true, true},   {'d', feature_water, false, true, true},
        {'e', feature_lava, false, true, true},          {'f', feature_trees, false, false, false},
        {'g', feature_granite, false, false, false},     {'h', feature_floor, false, false, false},  // a pile
        {'i', feature_floor, true, true, false},         // a monster
        {'j', feature_open_door, false, false, false},
    };
    // Brings the marked grids back to the same state for each maker. The grids are cleared before
    // the pile and the monster go in, since clearing would wipe them out again.
    auto prepare = [&] {
        use_capacity(64);
        for (const grid& g : grids) {
            const fixture_position at = fixture_grid(g.mark);
            cave_rows[at.row][at.col] = grid_cell{};
            cave_rows[at.row][at.col].cell_feature = g.feature;
        }
        pile_up('h', 1);
        const fixture_position i = fixture_grid('i');
        cave_rows[i.row][i.col].cell_monster = 1;
    };
    for (const char* maker : {"object", "gold", "trap"}) {
        prepare();
        for (const grid& g : grids) {
            const fixture_position at = fixture_grid(g.mark);
            const std::string m = maker;
            if (m == "object") put_random_object_at(at.row, at.col, false, false);
            if (m == "gold") put_gold_at(at.row, at.col);
            if (m == "trap") put_hidden_trap_at(at.row, at.col);
        }
        for (const grid& g : grids) {
            const fixture_position at = fixture_grid(g.mark);
            const grid_cell& cell = cave_rows[at.row][at.col];
            const std::string m = maker;
            const bool expected = m == "object" ? g.object : m == "gold" ? g.gold : g.trap;
            // A trap shows as a changed feature and the other makers' results as an object on the
            // grid. Grid h is left out for those because its object comes from prepare.
            const bool made = m == "trap" ? cell.cell_feature == feature_hidden_trap
                                          : cell.cell_object != 0 && g.mark != 'h';
            EXPECT_EQ(made, expected) << maker << " at " << g.mark;
        }
    }
    // The border takes nothing.
    prepare();
    // With the border grid made into floor, only its position is left as a reason to refuse it.
    cave_rows[0][1].cell_feature = feature_floor;
    put_random_object_at(0, 1, false, false);
    put_hidden_trap_at(0, 1);
    EXPECT_EQ(cave_rows[0][1].cell_object, 0);
    EXPECT_EQ(cave_rows[0][1].cell_feature, feature_floor);
}

TEST_F(PlacementTest, RandomObjectsOfMissilesComeInStacks) {
    tables.kinds[arrow].alloc_chance[0] = 1;
    build_object_alloc_table();
    std::set<int> sizes;
    for (int i = 0; i < 2000; ++i) {
        object_record o{};
        ASSERT_TRUE(create_random_object(&o, false, false));
        ASSERT_EQ(o.kind, arrow);
        ASSERT_GE(o.number, 6);
        ASSERT_LE(o.number, 42);
        sizes.insert(o.number);
    }
    // 6 to 42 allows 37 sizes. Asking for more than 25 shows that the size varies widely, without
    // relying on the rare extremes turning up.
    EXPECT_GT(sizes.size(), 25u);
    // No kind passes the worthy filter: a good draw makes nothing.
    tables.kinds[arrow].tval = 1;
    object_record none{};
    // The draw sets the filter while it looks for a kind, so it has to clear it on failure too, or
    // later ordinary draws would be filtered as well.
    EXPECT_FALSE(create_random_object(&none, true, false));
    EXPECT_EQ(kind_filter_hook, nullptr) << "the filter is cleared again";
}

TEST_F(PlacementTest, FineObjectsAreKnownWhenAsked) {
    tables.kinds[arrow].alloc_chance[0] = 1;
    tables.kinds[arrow].tval = 18;  // worthy
    build_object_alloc_table();
    ASSERT_TRUE(draw_fixture_level({"%%%%%%%", "%.....%", "%..a..%", "%.....%", "%%%%%%%"}));
    const fixture_position a = fixture_grid('a');
    // The last argument asks for known objects, and 3 is the number to drop.
    drop_fine_objects_near(a.row, a.col, 3, false, true);
    int known = 0;
    for (int i = 1; i < object_list_end; ++i) {
        const object_record& o = object_list[i];
        // Kind 0 marks an unused slot, and slot 0 is never an object, which is why the loop starts
        // at 1.
        if (o.kind == 0) continue;
        known += (o.ident & ident_known) != 0;
        EXPECT_EQ(o.ident & (ident_sensed | ident_empty), 0);
    }
    // One is enough because arrows that match can merge on landing, leaving fewer records than
    // drops.
    EXPECT_GE(known, 1);
    EXPECT_TRUE(tables.kinds[arrow].aware);
}

// A hidden trap turns into any of the 17 trap kinds, but never into a trap
// door on the deepest level, in the arena or on a quest level.
TEST_F(PlacementTest, HiddenTrapsRevealTheirKind) {
    ASSERT_TRUE(draw_fixture_level({"%%%", "%a%", "%%%"}));
    const fixture_position a = fixture_grid('a');
    auto kinds_seen = [&] {
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            // Revealing replaces the feature, so the hidden trap has to be put back before each
            // draw.
            cave_rows[a.row][a.col].cell_feature = feature_hidden_trap;
            reveal_trap_kind_at(a.row, a.col);
            seen.insert(cave_rows[a.row][a.col].cell_feature);
        }
        return seen;
    };
    const std::set<int> all(trap_kind_list, trap_kind_list + trap_kind_count);
    std::set<int> no_door = all;
    // Feature 16 is the trap door. It is the one kind that the three restricted cases below must
    // not produce.
    no_door.erase(16);
    EXPECT_EQ(kinds_seen(), all);
    current_depth = 39;
    EXPECT_EQ(kinds_seen(), no_door) << "deepest level";
    // Each restriction is lifted before the next is set, so that every case tests one reason
    // alone.
    current_depth = 5;
    player.in_arena = 1;
    EXPECT_EQ(kinds_seen(), no_door) << "arena";
    player.in_arena = 0;
    player.current_quest_index = 3;
    EXPECT_EQ(kinds_seen(), no_door) << "quest level";

    cave_rows[a.row][a.col].cell_feature = feature_floor;
    reveal_trap_kind_at(a.row, a.col);
    EXPECT_EQ(cave_rows[a.row][a.col].cell_feature, feature_floor) << "only hidden traps";
}

}  // namespace
