/*
 * Exercises the placing of monsters on a small drawn level: the single placement and its refusals,
 * then groups, escorts, random picks, hordes and distant spawns built on top of it. Tests add
 * races to the table, place them on marked grids, and read the outcome from monster_list, the cave
 * grids, the per-race counts and the message log. last_placed_monster links a placement to its
 * record. Where dice are involved a test repeats the placement, often clearing the list first, and
 * checks ranges or sets instead of single values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "monster_fixture.h"
#include "player/pending_work.h"
#include "world/line_of_sight.h"

namespace {

// A lit room with a closed-off corner room, a pillar of granite, stairs,
// a rune and water. Marks: a..h floor grids; '<' and '>' stairs.
struct PlacementTest : MonsterTest {
    // A failed assertion here ends the set-up, and gtest then skips the test body, so no test runs
    // on a level that was not drawn.
    void SetUp() override {
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%%%%%",
            "%a.......#........b%",
            "%.................c%",
            "%...<......>.......%",
            "%.........@........%",
            "%d.......e.........%",
            "%%%%%%%%%%%%%%%%%%%%",
        }));
    }

    // Changes the terrain alone. A monster standing on the grid stays there, so tests that reuse a
    // grid clear the list first.
    void set_feature(char mark, int feature) {
        const fixture_position at = fixture_grid(mark);
        cave_rows[at.row][at.col].cell_feature = static_cast<uint8_t>(feature);
    }
    // The two trailing false arguments ask for neither a friend nor a pet, so whatever status
    // shows up afterwards comes from the race's own flags.
    bool put(char mark, int race, bool asleep = false) {
        const fixture_position at = fixture_grid(mark);
        return put_monster_at(at.row, at.col, race, asleep, false, false);
    }
};

TEST_F(PlacementTest, ANewMonsterGetsItsStartingValues) {
    const int race = add_race({.name = "walker", .level = 3, .dice = 4, .sides = 6, .speed = 110, .sleep = 10});
    for (int i = 0; i < 40; ++i) {
        // Starting from an empty list in each round is what lets the index and alive_now both be 1
        // every time.
        clear_monster_list();
        ASSERT_TRUE(put('a', race, true));
        const int index = last_placed_monster;
        ASSERT_EQ(index, 1);
        const monster_record& m = monster_list[index];
        EXPECT_EQ(monster_on('a'), &m);
        EXPECT_EQ(m.race, race);
        EXPECT_GE(m.max_hit_points, 4);
        // Four dice of six sides give 4 to 24.
        EXPECT_LE(m.max_hit_points, 24);
        EXPECT_EQ(m.hit_points, m.max_hit_points);
        // An ordinary race's speed may differ by one from the 110 in the table. The unique in the
        // next test shows the exception.
        EXPECT_GE(m.speed, 109);
        EXPECT_LE(m.speed, 111);
        EXPECT_GE(m.energy, 0);
        EXPECT_LT(m.energy, 100);
        // Alertness 10: asleep for 21 .. 120.
        EXPECT_GE(m.sleep, 21);
        // The bounds fit twice the alertness plus a roll of up to ten times it: 20 + 1 = 21 and 20
        // + 100 = 120.
        EXPECT_LE(m.sleep, 120);
        EXPECT_EQ(m.status, 0u);
        EXPECT_EQ(m.distance, 10); // refreshed: 3 rows and 9 columns from the player
        EXPECT_EQ(races[race].alive_now, 1);
    }
    EXPECT_TRUE(put('b', race, false));
    // The race's own alertness of 10 does not matter when the caller asks for a monster that is
    // awake.
    EXPECT_EQ(monster_list[last_placed_monster].sleep, 0);
}

TEST_F(PlacementTest, RaceFlagsShapeTheNewMonster) {
    const int unique = add_race({.name = "chief", .flags = {"UNIQUE", "FORCE_MAXHP"}, .dice = 5, .sides = 8,
                                 .speed = 120});
    const int breeder = add_race({.name = "breeder", .flags = {"MULTIPLY", "ATTR_MULTI", "FRIENDLY"}});
    const int hushed = add_race({.name = "hushed", .flags = {"FORCE_SLEEP", "SELF_LITE_1"}});
    ASSERT_TRUE(put('a', unique));
    const monster_record& chief = monster_list[last_placed_monster];
    // FORCE_MAXHP takes the highest roll of the dice, 5 x 8 = 40.
    EXPECT_EQ(chief.max_hit_points, 40);
    EXPECT_EQ(chief.speed, 120); // uniques keep their speed exactly
    ASSERT_TRUE(put('b', breeder));
    // The friendly status comes from the FRIENDLY flag, as put() asked for none. The two counters
    // below answer to MULTIPLY and ATTR_MULTI.
    EXPECT_EQ(monster_list[last_placed_monster].status, status_friendly);
    EXPECT_EQ(breeder_count, 1);
    EXPECT_EQ(shimmer_pending, 1);
    // Cleared first, so that the light update found below can only have come from placing the
    // hushed monster.
    player.update_flags = 0;
    ASSERT_TRUE(put('c', hushed));
    EXPECT_EQ(monster_list[last_placed_monster].state & state_hold_spells, state_hold_spells);
    EXPECT_EQ(monster_marks_pending, 1);
    EXPECT_TRUE(player.update_flags & update_monster_light);

    // A monster born below the one acting is skipped by the runner once.
    acting_monster = 9;
    // Only a few monsters are on the list, so the new index is below 9 and counts as born behind
    // the acting monster.
    ASSERT_TRUE(put('d', hushed));
    EXPECT_TRUE(monster_list[last_placed_monster].state & state_born_this_pass);
    // Back to 0, so that no monster is taken to be acting any longer.
    acting_monster = 0;
}

TEST_F(PlacementTest, FriendsAndPetsByRequest) {
    const int race = add_race({.name = "plain"});
    const fixture_position a = fixture_grid('a'), b = fixture_grid('b');
    ASSERT_TRUE(put_monster_at(a.row, a.col, race, false, true, false));
    EXPECT_EQ(monster_list[last_placed_monster].status, status_friendly);
    // With both requested the pet wins, and the friendly bit is not set beside it.
    ASSERT_TRUE(put_monster_at(b.row, b.col, race, false, true, true));
    EXPECT_EQ(monster_list[last_placed_monster].status, status_pet);
}

TEST_F(PlacementTest, APetCountsTowardsAKillQuestOfItsRace) {
    const int target = add_race({.name = "target"});
    const int other = add_race({.name = "other"});
    // Zeroed, so entries 0 and 1 describe no taken quest and entry 2 alone can match. Its level
    // has to equal the current depth and its race the target.
    quest_record quests[3] = {};
    quests[2].status = quest_status_taken;
    quests[2].type = 1;
    quests[2].level = static_cast<int16_t>(current_depth);
    quests[2].race = static_cast<int16_t>(target);
    quests[2].wanted_count = 5;
    quest_list = quests;
    quest_count = 3;
    const fixture_position a = fixture_grid('a'), b = fixture_grid('b'), c = fixture_grid('c');
    ASSERT_TRUE(put_monster_at(a.row, a.col, target, false, false, true));
    ASSERT_TRUE(put_monster_at(b.row, b.col, other, false, false, true));
    ASSERT_TRUE(put_monster_at(c.row, c.col, target, false, false, false));
    // Of three placements one counts: the pet of another race and the hostile target leave the
    // number alone.
    EXPECT_EQ(quests[2].current_count, 1);
}

TEST_F(PlacementTest, GridsAndRacesThatRefuseAMonster) {
    const int plain = add_race({.name = "plain"});
    const int ghost = add_race({.name = "ghost", .flags = {"PASS_WALL"}});
    const int fish = add_race({.name = "fish", .flags = {"AQUATIC"}});
    const int unique = add_race({.name = "unique", .flags = {"UNIQUE"}});
    const int forced = add_race({.name = "forced", .level = 30, .flags = {"FORCE_DEPTH"}});
    const int unnamed = add_race({.name = "unnamed"});
    // A zero name offset marks the race as unnamed, which is enough to have it refused.
    races[unnamed].name = 0;
    // Set by hand with no such monster on the list. The row "unique at its limit" needs this count
    // to outlast the clearing done before each row.
    races[unique].alive_now = 1;

    const fixture_position pillar = fixture_grid('#');
    EXPECT_FALSE(put_monster_at(pillar.row, pillar.col, plain, false, false, false));
    // PASS_WALL admits the ghost to the same granite that refused the walker, but the outer wall
    // below refuses it too.
    EXPECT_TRUE(put_monster_at(pillar.row, pillar.col, ghost, false, false, false));
    EXPECT_FALSE(put_monster_at(0, 5, ghost, false, false, false));      // the outer wall
    EXPECT_FALSE(put_monster_at(1, 0, plain, false, false, false));      // outside the inner area
    EXPECT_FALSE(put_monster_at(player_row, player_col, plain, false, false, false));
    EXPECT_TRUE(put('<', plain));                                          // open stairs are fine
    EXPECT_FALSE(put('<', plain));                                         // but now occupied

    // Each row puts one feature under grid e and tries one race there. The race past the table has
    // to be refused before the table is read at that index, and the plain floor row shows that the
    // grid itself does accept a monster.
    const struct {
        const char* what;
        int feature;
        int race;
        bool placed;
    } cases[] = {
        {"protection rune", 3, plain, false},
        {"explosive rune", 64, plain, false},
        {"sigil", 70, plain, false},
        {"broken sigil", 73, plain, false},
        {"barrier", 91, plain, false},
        {"permanent wall for a ghost", 62, ghost, false},
        {"chasm", 87, plain, false},
        {"trees", 96, plain, true},
        {"deep water, walker", 83, plain, false},
        {"deep water, fish", 83, fish, true},
        {"dry floor, fish", 1, fish, false},
        {"race 0", 1, 0, false},
        {"race past the table", 1, 999, false},
        {"unnamed race", 1, unnamed, false},
        {"unique at its limit", 1, unique, false},
        {"forced deeper than here", 1, forced, false},
        {"plain floor", 1, plain, true},
    };
    for (const auto& c : cases) {
        // Clears the monster of the row before, or an occupied grid would explain the refusal.
        clear_monster_list();
        set_feature('e', c.feature);
        EXPECT_EQ(put('e', c.race), c.placed) << c.what;
        // The return value and the grid have to agree: a refused call must leave no monster
        // behind.
        EXPECT_EQ(monster_on('e') != nullptr, c.placed) << c.what;
    }
    // Under nightmare mode a race forced deeper comes anyway, unless it is a
    // quest monster.
    ironman_nightmare = 1;
    clear_monster_list();
    set_feature('e', 1);
    EXPECT_TRUE(put('e', forced));
    clear_monster_list();
    // The race, the grid and the mode are those of the successful call above, so the refusal is
    // due to this flag alone.
    set_race_flag(races[forced], "QUESTOR");
    EXPECT_FALSE(put('e', forced));
}

TEST_F(PlacementTest, AUniqueAppearsOnce) {
    const int unique = add_race({.name = "unique", .flags = {"UNIQUE"}});
    EXPECT_TRUE(put('a', unique));
    EXPECT_FALSE(put('b', unique));
    // This relies on the refused call above leaving last_placed_monster at the monster on a. A
    // full list behaves differently and sets it to 0.
    remove_monster_by_index(last_placed_monster);
    EXPECT_TRUE(put('b', unique));
}

TEST_F(PlacementTest, NightmareMonstersWakeStrongerAndLater) {
    const int race = add_race({.name = "sleeper", .dice = 10, .sides = 10, .sleep = 50});
    const int huge = add_race({.name = "huge", .flags = {"FORCE_MAXHP"}, .dice = 200, .sides = 100});
    ironman_nightmare = 1;
    int lowest_energy = 100;
    for (int i = 0; i < 60; ++i) {
        clear_monster_list();
        ASSERT_TRUE(put('a', race, true));
        const monster_record& m = monster_list[last_placed_monster];
        // Awake although sleep was asked for and the race has an alertness of 50.
        EXPECT_EQ(m.sleep, 0);
        // Ten dice of ten sides give at least 10, doubled to 20. The doubling also makes the total
        // even.
        EXPECT_GE(m.max_hit_points, 20);
        EXPECT_EQ(m.max_hit_points % 2, 0);
        EXPECT_GT(m.energy, -100);
        EXPECT_LT(m.energy, 100);
        // Tracks the minimum over the rounds, because a single monster may well start with
        // positive energy. The check after the loop needs just one below zero.
        lowest_energy = std::min<int>(lowest_energy, m.energy);
    }
    EXPECT_LT(lowest_energy, 0);
    ASSERT_TRUE(put('b', huge));
    // The full dice give 200 x 100 = 20000, doubled 40000, which is past a signed 16-bit field, so
    // the value is held at 30000.
    EXPECT_EQ(monster_list[last_placed_monster].max_hit_points, 30000);
}

TEST_F(PlacementTest, HitPointsOfHugeDiceStayWithinTheField) {
    const int rolled = add_race({.name = "rolled", .dice = 255, .sides = 255});
    const int fixed = add_race({.name = "fixed", .flags = {"FORCE_MAXHP"}, .dice = 255, .sides = 255});
    const int none = add_race({.name = "none", .dice = 0, .sides = 0});
    // About 32640 on average: kept in the field, not wrapped.
    ASSERT_TRUE(put('a', rolled));
    // A total above 32767 wrapped into 16 bits would come out negative and fail this lower bound.
    EXPECT_GT(monster_list[last_placed_monster].max_hit_points, 20000);
    EXPECT_LE(monster_list[last_placed_monster].max_hit_points, 30000);
    ASSERT_TRUE(put('b', fixed));
    // 255 x 255 = 65025 is held at the same limit of 30000.
    EXPECT_EQ(monster_list[last_placed_monster].max_hit_points, 30000);
    ASSERT_TRUE(put('c', none));
    // Dice of 0 x 0 would give no hit points at all, so the result is raised to 1.
    EXPECT_EQ(monster_list[last_placed_monster].max_hit_points, 1);
}

TEST_F(PlacementTest, CheatNotesOnUniquesAndDeepMonsters) {
    const int unique = add_race({.name = "ボス", .flags = {"UNIQUE"}});
    const int deep = add_race({.name = "深き者", .level = 40});
    const int deep_unique = add_race({.name = "深き王", .level = 40, .flags = {"UNIQUE"}});
    const int plain = add_race({.name = "ただの者"});
    cheat_hear = 1;
    put('a', unique);
    put('b', deep);
    put('c', deep_unique);
    put('d', plain);
    // The log follows the order of placement. The deep unique gets one combined message instead of
    // two, and the plain monster gets none.
    EXPECT_EQ(logged(), (std::vector<std::string>{"ユニーク・モンスター (ボス)。", "深層のモンスター (深き者)。",
                                                  "深層のユニーク・モンスター (深き王)。"}));
}

TEST_F(PlacementTest, AFullListPlacesNothing) {
    // Index 0 holds no monster, so a list of three slots has room for two.
    use_lists(3, 8);
    const int race = add_race({.name = "plain"});
    EXPECT_TRUE(put('a', race));
    EXPECT_TRUE(put('b', race));
    EXPECT_FALSE(put('c', race));
    // 0 tells callers that nothing was placed. The failed attempt must not raise alive_now either,
    // which stays at 2.
    EXPECT_EQ(last_placed_monster, 0);
    EXPECT_EQ(monster_on('c'), nullptr);
    EXPECT_EQ(races[race].alive_now, 2);
    EXPECT_EQ(logged(), std::vector<std::string>{"モンスターが多すぎる！"});
}

TEST_F(PlacementTest, FreeGridsNearAPointAreTheNearestOnes) {
    const fixture_position e = fixture_grid('e');
    std::set<std::pair<int, int>> chosen;
    int y = -1, x = -1;
    // The point itself is free and nearest.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(find_free_grid_near(&y, &x, e.row, e.col, 1));
        EXPECT_EQ(y, e.row);
        EXPECT_EQ(x, e.col);
    }
    // Taken, its free neighbours share the choice (not the wall below nor the
    // player's grid).
    const int race = add_race({.name = "plain"});
    ASSERT_TRUE(put('e', race));
    // Many draws, so that all four candidates turn up. Equality with the expected set then also
    // shows that no other grid was picked.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(find_free_grid_near(&y, &x, e.row, e.col, 1));
        chosen.insert({y, x});
    }
    EXPECT_EQ(chosen, (std::set<std::pair<int, int>>{
                          {e.row - 1, e.col - 1}, {e.row - 1, e.col}, {e.row, e.col - 1}, {e.row, e.col + 1}}));
    // Runes and sigils are never chosen; nothing free fails.
    for (int dy = -1; dy <= 0; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dy || dx) cave_rows[e.row + dy][e.col + dx].cell_feature = dx < 0 ? 3 : 70;
    // e is occupied, the row below is wall, and the other five grids within distance 1 now carry
    // feature 3 in the left column and 70 elsewhere, so no candidate is left.
    EXPECT_FALSE(find_free_grid_near(&y, &x, e.row, e.col, 1));
}

TEST_F(PlacementTest, AGroupGrowsInsideItsRoom) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%%%%",
        "%......##......%",
        "%.a....##......%",
        "%......##...@..%",
        "%%%%%%%%%%%%%%%%",
    }));
    const int pack = add_race({.name = "pack", .level = 1, .flags = {"FRIENDS"}});
    // The race's level of 1 is far below this depth, and that gap is what enlarges the group.
    current_depth = 30; // shallow races come in large packs
    for (int round = 0; round < 10; ++round) {
        clear_monster_list();
        const fixture_position a = fixture_grid('a');
        // The third argument asks for company. The call after the loop passes false there and gets
        // the leader alone with the same race and grid.
        ASSERT_TRUE(put_monster_with_company(pack, false, true, false, false, a.row, a.col));
        const std::vector<int> members = live_indices();
        EXPECT_GE(members.size(), 2u);
        EXPECT_LE(members.size(), 32u);
        // The left room spans columns 1 to 6 and the dividing wall starts at 7, so a larger column
        // would mean that the group had crossed the wall.
        for (int i : members) EXPECT_LT(monster_list[i].column, 7) << "outside the room";
        expect_list_consistent();
    }
    // Without the group flag the leader comes alone.
    clear_monster_list();
    const fixture_position a = fixture_grid('a');
    ASSERT_TRUE(put_monster_with_company(pack, false, false, false, false, a.row, a.col));
    EXPECT_EQ(live_indices().size(), 1u);
}

TEST_F(PlacementTest, GroupsOfDeepRacesAreSmall) {
    const int pack = add_race({.name = "pack", .level = 40, .flags = {"FRIENDS"}});
    current_depth = 5;
    // 1 + 0..12, less 1..35: at most 12, and mostly the leader alone.
    int alone = 0;
    for (int round = 0; round < 40; ++round) {
        clear_monster_list();
        const fixture_position a = fixture_grid('a');
        // The leader has to stand first: place_monster_group adds companions around a monster
        // already there, and the leader counts towards the size.
        ASSERT_TRUE(put_monster_at(a.row, a.col, pack, false, false, false));
        place_monster_group(a.row, a.col, pack, false, false, false);
        EXPECT_LE(live_indices().size(), 12u);
        alone += live_indices().size() == 1;
    }
    // The group passes one only when the first number beats the second by two or more. With even
    // rolls that is 66 of 13 x 35 = 455 pairs, so about 34 of 40 rounds leave the leader alone.
    EXPECT_GT(alone, 25);
}

TEST_F(PlacementTest, EscortsFollowTheirLeadersFilter) {
    // The races below the guard each break a single rule for escorts of this leader: opposed
    // alignment, uniqueness, a level above 20, another symbol, FRIENDLY and WILD_ONLY. The guard
    // has no alignment and still passes.
    const int leader =
        add_race({.name = "warlord", .level = 20, .symbol = 'o', .flags = {"UNIQUE", "EVIL", "ESCORT"}, .sleep = 5});
    const int soldier = add_race({.name = "soldier", .level = 10, .symbol = 'o', .flags = {"EVIL"}, .sleep = 5});
    const int guard = add_race({.name = "guard", .level = 15, .symbol = 'o', .sleep = 5});
    add_race({.name = "paladin", .level = 10, .symbol = 'o', .flags = {"GOOD"}});
    add_race({.name = "rival", .level = 10, .symbol = 'o', .flags = {"UNIQUE"}});
    add_race({.name = "giant", .level = 30, .symbol = 'o'});
    add_race({.name = "wolf", .level = 5, .symbol = 'C'});
    add_race({.name = "friend", .level = 5, .symbol = 'o', .flags = {"FRIENDLY"}});
    add_race({.name = "townsman", .level = 5, .symbol = 'o', .flags = {"WILD_ONLY"}});
    current_depth = 30;
    // race_filter_escort takes only a candidate and reads the leader from this global, so it must
    // be set before the filter is called directly.
    escort_leader_race = static_cast<int16_t>(leader);
    std::set<int> admitted;
    // The scan also offers the leader's own race, which is turned down.
    for (int r = 0; r < int(races.size()); ++r)
        if (race_filter_escort(r)) admitted.insert(r);
    EXPECT_EQ(admitted, (std::set<int>{soldier, guard}));

    const fixture_position e = fixture_grid('e');
    ASSERT_TRUE(put_monster_with_company(leader, true, true, false, false, e.row, e.col));
    std::set<int> came;
    for (int i : live_indices()) came.insert(monster_list[i].race);
    // More than one race means that at least one escort race joined the leader.
    EXPECT_GT(came.size(), 1u);
    for (int r : came) EXPECT_TRUE(r == leader || admitted.count(r)) << "race " << r;
    for (int i : live_indices()) {
        // Soldier and guard were given an alertness of 5 because a sleep counter above 0 is
        // expected of them.
        EXPECT_GT(monster_list[i].sleep, 0) << "escorts are asleep like their leader";
        EXPECT_LE(grid_distance(e.row, e.col, monster_list[i].row, monster_list[i].column), 2);
    }
    expect_list_consistent();
}

TEST_F(PlacementTest, RandomMonstersSuitTheirGrid) {
    const int walker = add_race({.name = "walker", .level = 5});
    const int fish = add_race({.name = "fish", .level = 5, .flags = {"AQUATIC"}});
    set_feature('e', 83);
    for (int i = 0; i < 20; ++i) {
        clear_monster_list();
        // Must succeed in all 20 rounds although the walker has the same level, so over deep water
        // the draw is narrowed to races that can live there.
        ASSERT_TRUE(put_random_monster_at(fixture_grid('e').row, fixture_grid('e').col, false));
        EXPECT_EQ(monster_on('e')->race, fish);
    }
    // On dry floor a fish may be drawn, and then nothing is placed.
    int placed = 0;
    for (int i = 0; i < 40; ++i) {
        clear_monster_list();
        if (!put_random_monster_at(fixture_grid('a').row, fixture_grid('a').col, false)) continue;
        ++placed;
        EXPECT_EQ(monster_on('a')->race, walker);
    }
    EXPECT_GT(placed, 0);
    // Nothing for the level: no monster.
    monster_making_level = 0;
    // Both races are of level 5, so at level 0 there is nothing to draw.
    EXPECT_FALSE(put_random_monster_at(fixture_grid('a').row, fixture_grid('a').col, false));
}

TEST_F(PlacementTest, AHordeIsALeaderAndItsKin) {
    // Shares the kobolds' symbol, but being unique it may neither lead a horde nor join one. The
    // checks below would catch it in either role.
    add_race({.name = "king", .level = 5, .symbol = 'k', .flags = {"UNIQUE"}, .rarity = 1});
    const int kobold = add_race({.name = "kobold", .level = 5, .symbol = 'k'});
    const int chieftain = add_race({.name = "chieftain", .level = 8, .symbol = 'k'});
    const int other = add_race({.name = "rat", .level = 5, .symbol = 'r'});
    // High enough to let in the chieftain of level 8 as well.
    monster_making_level = 8;
    for (int round = 0; round < 5; ++round) {
        clear_monster_list();
        const fixture_position e = fixture_grid('e');
        ASSERT_TRUE(put_monster_horde(e.row, e.col));
        const monster_record* leader = monster_on('e');
        ASSERT_NE(leader, nullptr);
        // The leader is drawn at random, so a rat is as valid as a kobold. The kin are then judged
        // by the symbol of whichever came.
        EXPECT_TRUE(leader->race == kobold || leader->race == chieftain || leader->race == other);
        EXPECT_EQ(leader->sleep, 0);
        const char symbol = races[leader->race].char_;
        // The global keeps the leader's symbol after the call, as the filter by which the
        // companions were chosen.
        EXPECT_EQ(summon_kin_symbol, symbol);
        for (int i : live_indices()) {
            const race_info& race = races[monster_list[i].race];
            EXPECT_EQ(race.char_, symbol);
            EXPECT_EQ(race_has_named(race, "UNIQUE"), false);
        }
        expect_list_consistent();
    }
}

TEST_F(PlacementTest, DistantMonstersKeepAwayFromThePlayer) {
    add_race({.name = "walker", .level = 5});
    // About 28 grids lie far enough; half of them fill up.
    for (int i = 0; i < 14; ++i) {
        ASSERT_TRUE(spawn_distant_monster(6, true));
        const monster_record& m = monster_list[last_placed_monster];
        // The distance must be strictly greater than the 6 asked for.
        EXPECT_GT(grid_distance(m.row, m.column, player_row, player_col), 6);
    }
    expect_list_consistent();
    // A small level has no grid far enough.
    cheat_xtra = 1;
    // Emptied so that the comparison below sees the warning and nothing from the spawns above.
    clear_message_log();
    // The level is 20 columns wide, so no grid can lie more than 40 away.
    EXPECT_FALSE(spawn_distant_monster(40, true));
    EXPECT_EQ(logged(), std::vector<std::string>{"警告！新たなモンスターを配置できません。小さい階ですか？"});
}

}  // namespace
