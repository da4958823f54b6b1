/*
 * Checks the pass in which monsters take their turns, run_monster_turns, and the energy countdown
 * behind it, grant_monster_energy, on tiny drawn levels. A test draws its level first, since
 * monsters are placed by the marks in the drawing, then writes energy, sleep or distance straight
 * into monster_list, runs a pass and reads the same records back. A monster is due when its energy
 * is at or below the number handed to the pass, and its turn costs it about 100. sleeper and acted
 * belong together: one sets a sleep of 10000, the other asks whether it has changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_turn_fixture.h"

namespace {

struct MonsterRunnerTest : MonsterTurnTest {
    // A sleeping monster of a race with the hearing, at the grid drawn with
    // mark: its sleep falls by the distance rule whenever it acts, since the
    // player (stealth 0) always disturbs it.
    int sleeper(char mark, int hearing, int distance) {
        // A race is made anew for each sleeper, so two of them on one level can differ in hearing.
        const int race = race_of({.name = "熊"}, hearing);
        const int m = place(mark, race);
        monster_list[m].sleep = 10000;
        monster_list[m].energy = 0;
        // Written by hand, not measured on the drawing, so a monster on a level eight columns wide
        // can count as 99 or 120 grids away.
        monster_list[m].distance = static_cast<uint8_t>(distance);
        return m;
    }
    // Holds only for monsters made by sleeper, whose sleep starts at exactly 10000.
    static bool acted(int m) { return monster_list[m].sleep != 10000; }

    // Two sleepers in a corridor within hearing: monster 1 farther from the
    // player than monster 2.
    void two_sleepers(int* low, int* high) {
        // The level must be drawn before the marks are looked up, and 'a' must be placed before
        // 'b' to get the lower index. In columns 1 and 3, with the player in column 6, they really
        // are 5 and 3 grids away.
        draw_level({
            "%%%%%%%%",
            "%a.b..@%",
            "%%%%%%%%",
        });
        *low = sleeper('a', 40, 5);
        *high = sleeper('b', 40, 3);
    }
};

TEST_F(MonsterRunnerTest, DueMonstersActFromTheHighestIndexAndSpendTheirEnergy) {
    draw_level({
        "%%%%%%%%%%",
        "%.a...b.@%",
        "%%%%%%%%%%",
    });
    const int low = place('a', race_of({.name = "甲", .level = 1}));
    const int high = place('b', race_of({.name = "乙", .level = 1}));
    for (int m : {low, high}) {
        monster_list[m].energy = 0;
        // A confusion of 1 runs out in the first action, and the message about it leaves the order
        // of the acts in the log.
        monster_list[m].confused = 1;
        monster_list[m].visible = 1;
    }
    run_monster_turns(0);
    const std::vector<std::string> said = logged();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "乙は混乱から立ち直った。");
    EXPECT_EQ(said[1], "甲は混乱から立ち直った。");
    EXPECT_EQ(monster_list[low].energy, 100);
    EXPECT_EQ(monster_list[high].energy, 100);
    // Above the threshold nobody acts; the player's tie goes to the player.
    monster_list[low].energy = 5;
    // Energy 5 stays put at a threshold of 4. At a threshold of 5 it is due, and the turn makes it
    // 5 + 100 = 105.
    run_monster_turns(4);
    EXPECT_EQ(monster_list[low].energy, 5);
    run_monster_turns(5);
    EXPECT_EQ(monster_list[low].energy, 105);
    // No monster stays marked as acting once the pass is over.
    EXPECT_EQ(acting_monster, 0);
}

TEST_F(MonsterRunnerTest, EachGameTurnEnergyFallsByTheGainOfTheSpeedHasteSlownessAndNightmareGive) {
    draw_level({
        "%%%%%%%%",
        "%a.b..@%",
        "%%%%%%%%",
    });
    const int race = race_of({.name = "鼠"});
    const int m = place('a', race);
    const int gone = place('b', race);
    remove_monster_by_index(gone);
    // Nightmare mode adds 5, haste 10, slowness takes 10, each kept within
    // 0..199 in that order; then the gain of that speed.
    struct {
        // The timers matter only as running or not: 9 and 9 cancel out just as 1 and 1 do. For
        // {175, 1, 1, 1} nightmare gives 180, haste 190 and slowness 180 again, which gains 49.
        // For {5, 0, 1, 0} the speed 5 - 10 is held at 0, which still gains 1.
        int speed, fast, slow, nightmare, gain;
    } cases[] = {
        {110, 0, 0, 0, 10}, {110, 1, 0, 0, 20}, {110, 0, 1, 0, 5},  {110, 9, 9, 0, 10},  {110, 0, 0, 1, 15},
        {110, 3, 0, 1, 25}, {70, 0, 1, 0, 1},   {5, 0, 1, 0, 1},    {132, 1, 0, 0, 39},  {194, 0, 0, 1, 49},
        {255, 0, 0, 0, 49}, {255, 0, 1, 1, 49}, {96, 1, 0, 0, 7},   {105, 0, 0, 1, 10},  {100, 1, 1, 1, 6},
        {0, 0, 0, 0, 1},    {180, 0, 1, 0, 47}, {175, 1, 1, 1, 49}, {189, 0, 2, 0, 48},  {137, 0, 0, 0, 36},
    };
    for (const auto& c : cases) {
        ironman_nightmare = static_cast<uint8_t>(c.nightmare);
        monster_record& monster = monster_list[m];
        monster.speed = static_cast<uint8_t>(c.speed);
        monster.fast = static_cast<uint8_t>(c.fast);
        monster.slow = static_cast<uint8_t>(c.slow);
        monster.energy = 1000;
        // An odd value set by hand in the removed monster's record, so that a countdown that
        // failed to skip it would show.
        monster_list[gone].energy = 37;
        grant_monster_energy();
        EXPECT_EQ(1000 - monster.energy, c.gain)
            << "speed " << c.speed << " fast " << c.fast << " slow " << c.slow << " nightmare " << c.nightmare;
        EXPECT_EQ(monster_list[gone].energy, 37) << "a free record keeps its counter";
    }
    ironman_nightmare = 0;
}

TEST_F(MonsterRunnerTest, WhoActsByDistanceHearingSightAggravationFlowAndHurt) {
    draw_level({
        "%%%%%%%%",
        "%a....@%",
        "%%%%%%%%",
    });
    const fixture_position a = fixture_grid('a');
    // With a hearing of 25 and a distance of 30, plain hearing fails and the flow decides: a cost
    // of 24 is near enough, a cost of 25 is not. The first row is hurt and has the longest
    // hearing, yet at 100 grids neither helps.
    struct {
        int distance, hearing;
        bool pet, in_view, aggravates;
        int flow_cost; // on the player's fill; -1 on an older one
        bool hurt, acts;
        const char* why;
    } cases[] = {
        {100, 255, false, false, false, 0, true, false, "100 grids away never"},
        {99, 255, false, false, false, 0, false, true, "99 within hearing"},
        {25, 30, false, false, false, 0, false, true, "within hearing"},
        {25, 30, true, false, false, 0, false, false, "a pet hears 20 at most"},
        {25, 30, true, false, false, 0, true, true, "a hurt pet"},
        {21, 20, false, true, false, 0, false, false, "in view, 21 away"},
        {20, 10, false, true, false, 0, false, true, "in view, 20 away"},
        {20, 10, false, false, true, 0, false, true, "aggravated, 20 away"},
        {21, 10, false, false, true, 0, false, false, "aggravated, 21 away"},
        {30, 25, false, false, false, 24, false, true, "on the flow, nearer than its hearing"},
        {30, 25, false, false, false, 25, false, false, "on the flow at its hearing"},
        {30, 25, false, false, false, -1, false, false, "on an older fill"},
        {30, 25, true, false, false, 24, false, true, "a pet on the flow hears as far as its race"},
        {30, 25, false, false, false, 0, true, true, "hurt this game turn"},
    };
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        flow_by_sound = 1;
        const int m = sleeper('a', c.hearing, c.distance);
        if (c.pet) monster_list[m].status |= status_pet;
        grid_cell& grid = cave_rows[a.row][a.col];
        // The level is drawn once for all rows, so the bit has to be cleared as well as set, or
        // one row's view would carry over to the next.
        grid.cell_info = c.in_view ? grid.cell_info | grid_in_view : grid.cell_info & ~grid_in_view;
        cave_rows[player_row][player_col].flow_stamp = 7;
        grid.flow_stamp = c.flow_cost < 0 ? 6 : c.flow_cost > 0 ? 7 : 0;
        // The older fill gets a cost of 3, well within hearing, so that only its stamp, 6 against
        // the player's 7, can keep the monster still.
        grid.flow_cost = static_cast<uint8_t>(c.flow_cost < 0 ? 3 : c.flow_cost);
        player.aggravates = c.aggravates;
        if (c.hurt) {
            monster_list[m].hurt_by_row = 1;
            monster_list[m].hurt_by_column = 1;
        }
        run_monster_turns(0);
        // Being due costs the energy whether or not the monster goes on to act.
        EXPECT_EQ(monster_list[m].energy, 100) << c.why;
        EXPECT_EQ(acted(m), c.acts) << c.why;
        if (c.acts) {
            EXPECT_EQ(monster_list[m].hurt_by_row, 0) << c.why;
            EXPECT_EQ(monster_list[m].hurt_by_column, 0) << c.why;
        }
        remove_monster_by_index(m);
    }
}

TEST_F(MonsterRunnerTest, RandomEnergyFollowsANormalDrawAroundOneHundred) {
    draw_level({
        "%%%%%%%%",
        "%a....@%",
        "%%%%%%%%",
    });
    // At 120 grids it is too far away to act, so the pass does nothing to it but charge the
    // energy.
    const int m = sleeper('a', 0, 120);
    ironman_velnokar = 1;
    int total = 0, exact = 0;
    for (int pass = 0; pass < 400; ++pass) {
        // Back to 0 each time, so that it is due in every pass and the energy afterwards is the
        // draw itself.
        monster_list[m].energy = 0;
        run_monster_turns(0);
        total += monster_list[m].energy;
        exact += monster_list[m].energy == 100;
    }
    EXPECT_NEAR(total / 400.0, 100.0, 5.0);
    // A fixed cost would give exactly 100 in all 400 passes and still satisfy the mean.
    EXPECT_LT(exact, 100);
}

TEST_F(MonsterRunnerTest, MonstersBornDuringThePassSkipOneVisit) {
    int m, n;
    two_sleepers(&m, &n);
    monster_list[m].state |= state_born_this_pass;
    run_monster_turns(0);
    EXPECT_FALSE(monster_list[m].state & state_born_this_pass);
    // The skipped visit costs no energy, which is why the monster is still due in the second pass.
    EXPECT_EQ(monster_list[m].energy, 0);
    EXPECT_FALSE(acted(m));
    EXPECT_TRUE(acted(n));
    run_monster_turns(0);
    EXPECT_TRUE(acted(m));
}

TEST_F(MonsterRunnerTest, ThePassStopsWhenThePlayerLeavesDiesOrPlayEnds) {
    int low, high;
    two_sleepers(&low, &high);
    player.leaving = 1;
    run_monster_turns(0);
    // Leaving stops the pass before even the first monster in line has paid.
    EXPECT_EQ(monster_list[high].energy, 0);
    player.leaving = 0;
    // The two flags stop play with opposite values, dead_flag with 1 and playing_flag with 0. The
    // old value is put back because both are globals.
    for (uint8_t* stop : {&dead_flag, &playing_flag}) {
        const uint8_t kept = *stop;
        *stop = stop == &dead_flag ? 1 : 0;
        monster_list[low].energy = monster_list[high].energy = 0;
        run_monster_turns(0);
        // The highest index still gets its turn, and the pass ends before the next one.
        EXPECT_EQ(monster_list[high].energy, 100);
        EXPECT_EQ(monster_list[low].energy, 0); // still due: it acts in a later pass
        *stop = kept;
    }
}

TEST_F(MonsterRunnerTest, TheRecallWindowIsRefreshedWhenItsRaceLearnsSomething) {
    draw_level({
        "%%%%%%%%%%",
        "%........%",
        "%.a......%",
        "%.......@%",
        "%%%%%%%%%%",
    });
    const int race = race_of({.name = "茸", .flags = {"NEVER_MOVE"}});
    const int m = place('a', race);
    monster_list[m].visible = 1;
    // The window shows this race, so learning that it never moves must mark the window for
    // redrawing.
    player.recall_tracked_race = static_cast<int16_t>(race);
    player.window_flags = 0;
    monster_list[m].energy = 0;
    run_monster_turns(0);
    EXPECT_TRUE(races[race].known_flags[0] & race_flag_named("NEVER_MOVE").mask);
    EXPECT_TRUE(player.window_flags & window_monster_recall);
    // Nothing new the second time.
    player.window_flags = 0;
    // The first turn used up its energy, so it has to be made due again or the pass would prove
    // nothing.
    monster_list[m].energy = 0;
    run_monster_turns(0);
    EXPECT_FALSE(player.window_flags & window_monster_recall);
    // Another race's lore is not what the window shows.
    races[race].known_flags[0] = 0;
    player.recall_tracked_race = 0;
    // The known flags were wiped above, so there is something new to learn again and only the
    // tracked race differs from the first pass.
    monster_list[m].energy = 0;
    run_monster_turns(0);
    EXPECT_FALSE(player.window_flags & window_monster_recall);
}

}  // namespace
