// The aimed effects: where each one's projection goes and what it reaches,
// the target, the effects around the player, and wild magic.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/aimed_effects.h"
#include "effects/wild_magic.h"
#include "effects_fixture.h"
#include "foundation/shared_flags.h"
#include "game/targeting.h"
#include "monsters/monster_list.h"
#include "monsters/monster_visibility.h"

namespace {

int gf(const char* name) { return effect_type_by_name(name); }

}  // namespace

// The player stands at row 2, column 2, with marks a and b at columns 5 and 8, a wall at 12 and a
// trap at 13, all on one line. Direction 6 is east, so a projection cast that way meets them in
// that order.
struct AimedTest : EffectTest {
    int first = 0, second = 0;

    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%",
            "%..............%",
            "%.@..a..b...#^.%",
            "%..............%",
            "%%%%%%%%%%%%%%%%",
        }));
        watch_whole_level();
    }

    // Two seen monsters of the race in a line east of the player.
    void line_up(std::initializer_list<std::string_view> flags = {}) {
        // Clearing both marks first lets a test call this repeatedly and get two fresh monsters,
        // whatever the last effect did to the old ones.
        for (char mark : {'a', 'b'}) {
            const fixture_position at = fixture_grid(mark);
            remove_monster_at_grid(at.row, at.col);
        }
        const int race = add_effect_race("岩鬼", 5, flags);
        // With 5000 hit points the monsters outlast the 100-point hits of the ball tests, so
        // damage can be read as a plain difference.
        first = place_monster('a', race, 5000);
        second = place_monster('b', race, 5000);
        // Aiming at a target needs a seen monster, so the view is refreshed after placing.
        refresh_monster_view(first, true);
        refresh_monster_view(second, true);
    }
};

TEST_F(AimedTest, EachFixedEffectReachesItsMonsters) {
    // A bolt stops at the first monster and counts 1; a beam passes through and counts 2. The two
    // bolt_or_beam_by_chance cases fix the choice with chances 0 and 100, so no luck is involved.
    const struct {
        const char* name;
        std::function<bool(int)> cast;
        std::initializer_list<std::string_view> flags;
        int reached; // monsters the handler affected, at least
    } cases[] = {
        {"weak light beam", [](int d) { return cast_weak_light_beam(d); }, {"HURT_LITE"}, 2},
        {"life drain bolt", [](int d) { return cast_life_drain_bolt(d, 50); }, {}, 1},
        {"wall melt beam", [](int d) { return cast_wall_melt_beam(d); }, {"HURT_ROCK"}, 2},
        {"heal bolt", [](int d) { return cast_monster_heal_bolt(d); }, {}, 1},
        {"haste bolt", [](int d) { return cast_monster_haste_bolt(d); }, {}, 1},
        {"slow bolt", [](int d) { return cast_monster_slow_bolt(d); }, {}, 1},
        {"sleep bolt", [](int d) { return cast_monster_sleep_bolt(d); }, {}, 1},
        {"confuse bolt", [](int d) { return cast_monster_confuse_bolt(d); }, {}, 1},
        {"send away beam", [](int d) { return cast_send_away_beam(d); }, {}, 2},
        {"charm bolt", [](int d) { return cast_charm_bolt(d, 100); }, {}, 1},
        {"missile bolt", [](int d) { return bolt_or_beam_by_chance(0, d, 10); }, {}, 1},
        {"missile beam", [](int d) { return bolt_or_beam_by_chance(100, d, 10); }, {}, 2},
        {"fire bolt", [](int d) { return fire_aimed_effect(gf("GF_FIRE"), d, 10, 0x848); }, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New monsters for each case keep sleep, charm, damage or a changed position from carrying
        // over, and give the race the flags this case asks for.
        line_up(c.flags);
        // The counter is a global that runs on between casts, so it is zeroed just before the one
        // being measured.
        monsters_hit_count = 0;
        c.cast(6);
        // Those sent away may land further along the beam and be met again.
        if (std::string(c.name) == "send away beam") EXPECT_GE(monsters_hit_count, c.reached);
        else EXPECT_EQ(monsters_hit_count, c.reached);
    }
}

// The order of the two casts matters: the trap at column 13 lies behind the wall at 12, so the
// second reaches it only because the first has melted the wall.
TEST_F(AimedTest, BeamsAndBreakersChangeTheTerrainBeyond) {
    // Unnoticed: the wall was not remembered before it melted.
    EXPECT_FALSE(cast_wall_melt_beam(6));
    EXPECT_EQ(cave_rows[2][12].cell_feature, feature_floor) << "the wall in the beam's way";
    // The trap breaker touches no monster and goes on to the trap.
    line_up();
    monsters_hit_count = 0;
    cast_trap_door_breaker(6);
    EXPECT_EQ(monsters_hit_count, 0);
    EXPECT_EQ(cave_rows[2][13].cell_feature, feature_floor);
}

TEST_F(AimedTest, ABallStopsAtTheFirstMonsterUnlessAimedAtTheTarget) {
    line_up();
    // Radius 0 confines the damage to the grid where the ball ends: 5000 - 100 = 4900 for the
    // first monster and nothing for the second.
    cast_ball_at(gf("GF_MISSILE"), 6, 100, 0, 0x78);
    EXPECT_EQ(monster_list[first].hit_points, 4900);
    EXPECT_EQ(monster_list[second].hit_points, 5000);

    // At a monster target the ball passes the first one by.
    target_index = static_cast<int16_t>(second);
    // Direction 5 means the current target. Without a usable one the ball would stay on the
    // player's grid, as the next test shows, so this is settled before the cast.
    ASSERT_TRUE(monster_is_targetable(second));
    cast_ball_at(gf("GF_MISSILE"), 5, 100, 0, 0x78);
    EXPECT_EQ(monster_list[first].hit_points, 4900);
    EXPECT_EQ(monster_list[second].hit_points, 4900);

    // A chosen grid; a bolt aimed there stops at the first monster on its way.
    target_index = -1;
    target_row = 2;
    target_column = 8;
    fire_aimed_effect(gf("GF_MISSILE"), 5, 100, 0x848);
    EXPECT_EQ(monster_list[first].hit_points, 4800);
}

TEST_F(AimedTest, WithoutATargetDirectionFiveStaysOnThePlayersGrid) {
    line_up();
    const int beside = place_monster(fixture_position{2, 3}, monster_list[first].race, 5000);
    target_index = 0;
    // The ball bursts at column 2 with radius 1. The monster at column 3 takes 50 of the 100,
    // leaving 4950, while the one at column 5 is out of reach.
    cast_ball_at(gf("GF_MISSILE"), 5, 100, 1, 0x78);
    EXPECT_EQ(monster_list[beside].hit_points, 4950) << "half, one grid from the centre on the player";
    EXPECT_EQ(monster_list[first].hit_points, 5000);
}

TEST_F(AimedTest, TheEffectsAroundThePlayer) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%",
        "%+...%",
        "%.@a.%",
        "%.+..%",
        "%%%%%%",
    }));
    watch_whole_level();
    const int m = place_monster('a', add_effect_race("岩鬼"), 100);
    smash_doors_around();
    // The doors are checked before any trap is made, because the floor they leave lies beside the
    // player, where traps may then be laid.
    EXPECT_EQ(cave_rows[1][1].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[3][2].cell_feature, feature_floor);
    sleep_monsters_around();
    EXPECT_GT(monster_list[m].sleep, 0);
    make_traps_around();
    EXPECT_EQ(cave_rows[1][2].cell_feature, feature_hidden_trap);
    EXPECT_EQ(cave_rows[2][3].cell_feature, feature_floor) << "not under a monster";
}

TEST_F(AimedTest, TheChaosVolleyEndsWhateverItDraws) {
    line_up();
    int hurt = 0;
    // Reseeding in each round ties its draws to the seed, and forty rounds give the volley many
    // different outcomes.
    for (int seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        command_direction = seed % 2 ? 6 : 0; // the aimed shot is cancelled half the time
        // Restoring the hit points keeps harm to the player from adding up over the rounds.
        player.hp = player.max_hp;
        const int before = monster_list[first].hit_points;
        chaos_volley();
        // A race of 0 marks an emptied slot, whose hit points mean nothing, so it is tested first.
        // Once either monster is gone, both are placed again.
        if (monster_list[first].race && monster_list[first].hit_points < before) ++hurt;
        if (!monster_list[first].race || !monster_list[second].race) line_up();
    }
    // A single draw may leave the monster unhurt, so the test asks only that some round hurt it.
    EXPECT_GT(hurt, 0);
}

struct CurseTest : EffectTest {
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%",
            "%..........%",
            "%....@.....%",
            "%..........%",
            "%%%%%%%%%%%%",
        }));
        add_effect_race("呼ばれ鬼");
        // No saving skill is left to the player, so that effects are not hidden behind a
        // successful save.
        player.skill_save = 0;
    }
};

TEST_F(CurseTest, AfterASummonsTheQuakeBlastAndTwistGiveWayToTheSurge) {
    for (int seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        clear_message_log();
        // The count goes in by pointer and may be changed by the call, so it is set back to 1, a
        // summons already made, for every seed.
        int summoned = 1;
        random_curse_effects(false, &summoned);
        for (const char* text : {"地面が揺れた...", "純粋な魔力の次元への扉が開いた！", "周囲の空間が歪んだ！"})
            ASSERT_FALSE(said(text)) << seed;
        // Paralysis from this round would otherwise still hold in the next.
        player.timed_paralyzed = 0;
    }
}

TEST_F(CurseTest, TheParalysisFlagGoesInAndComesOut) {
    int paralysed_runs = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        clear_message_log();
        player.timed_paralyzed = 0;
        int summoned = 0;
        // Entering with the flag true must return true for every seed, while the timer stays at 0.
        EXPECT_TRUE(random_curse_effects(true, &summoned)) << seed;
        EXPECT_EQ(player.timed_paralyzed, 0) << "already paralysed: never again";

        // The same seed is played again with the flag false, so the two runs differ in what the
        // caller passes in and not in their random start.
        seed_random(seed);
        clear_message_log();
        summoned = 0;
        const bool paralysed = random_curse_effects(false, &summoned);
        // The returned flag, the message and the timer are three signs of one event and must
        // agree.
        EXPECT_EQ(paralysed, said("彫像になった気分だ！")) << seed;
        EXPECT_EQ(paralysed, player.timed_paralyzed > 0) << seed;
        paralysed_runs += paralysed;
        // Curses can lower the stats, so all are put back before the next seed.
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 15;
    }
    // Without at least one paralysis among the seeds, the agreement above would have been checked
    // only for its absence.
    EXPECT_GT(paralysed_runs, 0);
}

TEST_F(CurseTest, TheSurgeAndTheSummonsEndOnALevelWithoutRoom) {
    // The only floor is under the player, so a summons finds no free grid. The calls must give up
    // and return 0 rather than search on for room.
    ASSERT_TRUE(draw_fixture_level({"###", "#@#", "###"}));
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        surge_of_energy();
        EXPECT_EQ(summon_by_depth_table(), 0);
        EXPECT_EQ(summon_strong_group(-1, player_row, player_col), 0);
    }
}
