// What a projection does to a monster: each type's harm on a race with and
// without the flag that resists it, each side effect on a race that takes it
// and one that is spared, the notes and lore, and the kills, pets, clones,
// polymorphs and obliteration of the types that end otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/quests.h"
#include "effects/projection_monster.h"
#include "effects_fixture.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "world/line_of_sight.h"

namespace {

// An unknown name gives 0, which is reported here together with the name. EXPECT is used because
// gtest's ASSERT macros return without a value and cannot stand in a function that returns an int.
// The caller goes on with type 0, which a strike refuses.
int gf(const char* name) {
    const int type = effect_type_by_name(name);
    EXPECT_NE(type, 0) << name;
    return type;
}

// One type's damage at a ring on a race of the flags: the hit points lost,
// a range where a resistance draws its share.
struct harm_case {
    // The flag list only refers to its elements and does not own them. Rows written in braces
    // inside the static table keep those elements alive as long as the table; a list stored from a
    // temporary would not.
    const char* type;
    int damage, ring;
    std::initializer_list<std::string_view> flags;
    int least, most;
};

// A ring r divides the damage by r + 1 after adding r, so 90 at ring 2 is 92 / 3 = 30, and a ninth
// of that is 3. The rows with 84 draw their share: 21 to 36 is 84 times 3 divided by 12 down to 7,
// and 14 to 24 is 84 times 2 over the same divisors. 84 makes both ends of each range whole. Equal
// bounds mean that nothing is drawn.
const harm_case harm_cases[] = {
    {"GF_FIRE", 90, 2, {}, 30, 30},
    {"GF_FIRE", 90, 2, {"IM_FIRE"}, 3, 3},
    {"GF_ELEC", 90, 0, {"IM_ELEC"}, 10, 10},
    {"GF_COLD", 90, 0, {"IM_FIRE"}, 90, 90},
    {"GF_POIS", 90, 0, {"IM_POIS"}, 10, 10},
    {"GF_ACID", 90, 0, {"IM_ACID"}, 10, 10},
    {"GF_NUKE", 84, 0, {"IM_POIS"}, 21, 36},
    {"GF_HELL_FIRE", 90, 0, {"GOOD"}, 180, 180},
    {"GF_HELL_FIRE", 90, 0, {"EVIL"}, 90, 90},
    {"GF_HOLY_FIRE", 90, 0, {"GOOD"}, 0, 0},
    {"GF_HOLY_FIRE", 90, 0, {"EVIL"}, 180, 180},
    {"GF_HOLY_FIRE", 84, 0, {}, 21, 36},
    {"GF_MANA", 90, 0, {"IM_FIRE", "RES_PLAS"}, 90, 90},
    {"GF_PLASMA", 84, 0, {"RES_PLAS"}, 21, 36},
    {"GF_WATER", 84, 0, {"RES_WATE"}, 21, 36},
    {"GF_NETHER", 90, 0, {"UNDEAD", "EVIL"}, 0, 0},
    {"GF_NETHER", 84, 0, {"RES_NETH"}, 21, 36},
    {"GF_NETHER", 90, 0, {"EVIL"}, 45, 45},
    {"GF_SHARDS", 84, 0, {"BR_SHAR"}, 21, 36},
    {"GF_ROCKET", 90, 0, {"BR_SHAR"}, 45, 45},
    {"GF_SOUND", 84, 0, {"BR_SOUN"}, 14, 24},
    {"GF_CONFUSION", 84, 0, {"BR_CONF"}, 14, 24},
    {"GF_CONFUSION", 90, 0, {"NO_CONF"}, 45, 45},
    {"GF_DISENCHANT", 84, 0, {"RES_DISE"}, 21, 36},
    {"GF_TIME", 84, 0, {"BR_TIME"}, 21, 36},
    {"GF_ICE", 90, 0, {"IM_COLD"}, 10, 10},
    {"GF_DISINTEGRATE", 90, 0, {"HURT_ROCK"}, 180, 180},
    {"GF_KILL_WALL", 90, 0, {"HURT_ROCK"}, 90, 90},
    {"GF_KILL_WALL", 90, 0, {}, 0, 0},
    {"GF_OLD_DRAIN", 90, 0, {"UNDEAD"}, 0, 0},
    {"GF_OLD_DRAIN", 90, 0, {"NONLIVING"}, 0, 0},
    {"GF_OLD_DRAIN", 90, 0, {}, 90, 90},
    {"GF_DEATH_RAY", 90, 0, {"UNDEAD"}, 0, 0},
    {"GF_LITE_WEAK", 90, 0, {"HURT_LITE"}, 90, 90},
    {"GF_LITE_WEAK", 90, 0, {}, 0, 0},
    {"GF_LITE", 90, 0, {"HURT_LITE"}, 180, 180},
    {"GF_LITE", 84, 0, {"BR_LITE", "HURT_LITE"}, 14, 24},
    {"GF_DARK", 84, 0, {"ORC"}, 14, 24},
    {"GF_DARK", 90, 0, {}, 90, 90},
    {"GF_DISP_EVIL", 90, 0, {"EVIL"}, 90, 90},
    {"GF_DISP_LIVING", 90, 0, {}, 90, 90},
    {"GF_DISP_ALL", 90, 0, {"UNDEAD"}, 90, 90},
    {"GF_OLD_SLEEP", 90, 0, {}, 0, 0},
};

// One side effect: the state it leaves on a monster of a race that takes it
// (of the kind the type needs) and none on one of a race the flags spare.
// A resisted status type is not noticed; a resisted element still harms and
// is.
struct side_case {
    const char* type;
    std::initializer_list<std::string_view> taker;
    std::initializer_list<std::string_view> spared;
    // A plain function pointer reads the one field a row is about, so a single loop can check
    // stun, fear, sleep and the rest. The value must be above 0 for the taker and exactly 0 for
    // the spared.
    int (*state)(const monster_record&);
    bool noticed_when_spared;
};

int stun_of(const monster_record& m) { return m.stunned; }
int confusion_of(const monster_record& m) { return m.confused; }
int fear_of(const monster_record& m) { return m.afraid; }
int slowness_of(const monster_record& m) { return m.slow; }
int sleep_of(const monster_record& m) { return m.sleep; }
// The status bit is turned into 0 or 1 so that it can be compared like the timers.
int pet_of(const monster_record& m) { return (m.status & status_pet) != 0; }

// A type appears once for each flag that spares a race from it, which shows which flag failed.
// Empty lists mean an ordinary race: in the last GF_CONTROL_ANIMAL row that race is spared because
// it is no animal. GF_INERTIA shows both kinds of sparing, noticed for the breather and unnoticed
// for the unique.
const side_case side_cases[] = {
    {"GF_SOUND", {}, {"BR_SOUN"}, stun_of, true},
    {"GF_FORCE", {}, {"BR_WALL"}, stun_of, true},
    {"GF_ICE", {}, {"BR_SOUN"}, stun_of, true},
    {"GF_STUN", {}, {"UNIQUE"}, stun_of, false},
    {"GF_CONFUSION", {}, {"NO_CONF"}, confusion_of, true},
    {"GF_CONFUSION", {}, {"BR_CONF"}, confusion_of, true},
    {"GF_OLD_CONF", {}, {"NO_CONF"}, confusion_of, false},
    {"GF_OLD_CONF", {}, {"UNIQUE"}, confusion_of, false},
    {"GF_TURN_ALL", {}, {"NO_FEAR"}, fear_of, false},
    {"GF_TURN_ALL", {}, {"UNIQUE"}, fear_of, false},
    {"GF_TURN_EVIL", {"EVIL"}, {"GOOD"}, fear_of, false},
    {"GF_OLD_SLOW", {}, {"UNIQUE"}, slowness_of, false},
    {"GF_INERTIA", {}, {"BR_INER"}, slowness_of, true},
    {"GF_INERTIA", {}, {"UNIQUE"}, slowness_of, false},
    {"GF_GRAVITY", {}, {"BR_GRAV"}, slowness_of, true},
    {"GF_OLD_SLEEP", {}, {"NO_SLEEP"}, sleep_of, false},
    {"GF_OLD_SLEEP", {}, {"UNIQUE"}, sleep_of, false},
    {"GF_STASIS", {}, {"UNIQUE"}, sleep_of, false},
    {"GF_CHARM", {}, {"NO_CONF"}, pet_of, false},
    {"GF_CHARM", {}, {"QUESTOR"}, pet_of, false},
    {"GF_CONTROL_ANIMAL", {"ANIMAL"}, {"ANIMAL", "NO_CONF"}, pet_of, false},
    {"GF_CONTROL_ANIMAL", {"ANIMAL"}, {}, pet_of, false},
    {"GF_CONTROL_UNDEAD", {"UNDEAD"}, {"UNDEAD", "UNIQUE"}, pet_of, false},
};

}  // namespace

// Tests place monsters at marks a and b in the player's row, or at c inside a closed cell, strike
// them through one helper and read the monster records, the lore and the messages. Each monster
// gets a newly added race, so lore learnt in one strike does not show up in the next.
struct ProjectionMonsterTest : EffectTest {
    // The obliteration test points quest_list at a vector local to its body, which is why the
    // quest globals are among those saved here.
    saved_globals quest_state{quest_list, quest_count, ironman_velnokar};

    void SetUp() override {
        EffectTest::SetUp();
        ironman_velnokar = 0;
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
            "%............................%",
            "%..@...a.....b...............%",
            "%............................%",
            "%........#######.............%",
            "%........#..c..#.............%",
            "%........#######.............%",
            "%............................%",
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        }));
        // The whole level is put in view first and the cell then taken out of it. The other way
        // round, the cell would be in view again and its monster would count as seen.
        watch_whole_level();
        // Rows 4 to 6 and columns 9 to 15 are the walled cell, walls included. Clearing only the
        // view bit leaves the rest of each grid's information as it was.
        for (int y = 4; y <= 6; ++y)
            for (int x = 9; x <= 15; ++x) cave_rows[y][x].cell_info &= static_cast<uint16_t>(~grid_in_view);
    }

    // A seen monster of a level-5 race with the flags at the grid; its index.
    int monster_of(std::initializer_list<std::string_view> flags, char mark = 'a', int level = 5,
                   int hit_points = 1000) {
        // A new race each time, even for the same flags, starts with no known flags and no altered
        // state.
        const int race = add_effect_race("岩鬼", level, flags);
        const fixture_position at = fixture_grid(mark);
        // Clearing the grid lets loops call this repeatedly for one mark. An index obtained
        // earlier for that mark is stale from here on.
        remove_monster_at_grid(at.row, at.col);
        const int m = place_monster(mark, race, hit_points);
        // Visibility has to be worked out after placement, since messages, lore and the result of
        // a strike depend on the monster being seen.
        refresh_monster_view(m, true);
        return m;
    }
    // Aims at the monster's recorded position, so it still hits one that has been thrown
    // elsewhere. Caster 0 is the player, and ring 0 is the centre, where the damage is undivided.
    // The result tells whether the strike was noticed, not whether it did harm.
    bool strike(int m, int type, int damage, int caster = 0, int ring = 0) {
        const monster_record& monster = monster_list[m];
        return projection_hit_monster(caster, ring, monster.row, monster.column, damage, type, 0);
    }
    // Harm is measured from the maximum, so a test that wants the harm of a single strike restores
    // the hit points first.
    int lost(int m) const { return monster_list[m].max_hit_points - monster_list[m].hit_points; }
};

TEST_F(ProjectionMonsterTest, EachTypeHurtsAsTheRaceResists) {
    for (const harm_case& c : harm_cases) {
        std::string label = std::string(c.type);
        for (std::string_view f : c.flags) label += " " + std::string(f);
        SCOPED_TRACE(label);
        // Several seeds give the drawn resistances different divisors; rows without a draw must
        // give the same harm each time.
        for (int seed = 1; seed <= 6; ++seed) {
            seed_random(seed);
            // 5000 hit points are far above the largest harm in the table, 180, so no row ends in
            // a death.
            const int m = monster_of(c.flags, 'a', 5, 5000);
            strike(m, gf(c.type), c.damage, 0, c.ring);
            // Race 0 marks a record whose monster is gone, and its hit points would then mean
            // nothing.
            ASSERT_NE(monster_list[m].race, 0);
            EXPECT_GE(lost(m), c.least);
            EXPECT_LE(lost(m), c.most);
        }
    }
}

TEST_F(ProjectionMonsterTest, ResistancesAreToldAndLearnt) {
    const int m = monster_of({"IM_FIRE"});
    clear_message_log();
    // Ring 2 brings the 90 down before the resistance divides it; the hidden monster below is
    // struck at ring 0 and so loses 90 / 9 = 10.
    EXPECT_TRUE(strike(m, gf("GF_FIRE"), 90, 0, 2));
    EXPECT_EQ(lost(m), 3) << "(90 + 2) / 3 / 9";
    EXPECT_TRUE(said("岩鬼にはかなり耐性がある！"));
    EXPECT_TRUE(race_entry(monster_list[m].race)->known_flags[2] & race_flag_named("IM_FIRE").mask);

    // Unseen: the same harm, nothing learnt, nothing noticed.
    const int hidden = monster_of({"IM_FIRE"}, 'c');
    EXPECT_FALSE(monster_list[hidden].visible);
    EXPECT_FALSE(strike(hidden, gf("GF_FIRE"), 90));
    EXPECT_EQ(lost(hidden), 10);
    // The hidden monster has a race of its own, so the flag learnt from the first strike cannot
    // appear here.
    EXPECT_EQ(race_entry(monster_list[hidden].race)->known_flags[2], 0u);
}

TEST_F(ProjectionMonsterTest, SideEffectsLandUnlessTheRaceIsSpared) {
    for (const side_case& c : side_cases) {
        std::string label = std::string(c.type) + " sparing";
        for (std::string_view f : c.spared) label += " " + std::string(f);
        SCOPED_TRACE(label);
        for (int seed = 1; seed <= 4; ++seed) {
            seed_random(seed);
            const int taker = monster_of(c.taker, 'a');
            // The taker must both notice the strike and carry the state. Without this half, a type
            // that did nothing at all would pass the check on the spared race.
            EXPECT_TRUE(strike(taker, gf(c.type), 20));
            EXPECT_GT(c.state(monster_list[taker]), 0);

            const int spared = monster_of(c.spared, 'b');
            // The spared monster stands at b and the taker at a, so neither placement removes the
            // other and the two are judged under the same seed.
            EXPECT_EQ(strike(spared, gf(c.type), 20), c.noticed_when_spared);
            EXPECT_EQ(c.state(monster_list[spared]), 0);
        }
    }
}

TEST_F(ProjectionMonsterTest, TimedStatesStopAt200) {
    const int m = monster_of({});
    // To reach 200 in 30 strikes a state has to grow by at least 7 on average, and the exact
    // comparisons below then show that it stops there. Haste and slowness are separate timers, so
    // both can be full at once.
    for (int i = 0; i < 30; ++i) {
        strike(m, gf("GF_STUN"), 60);
        strike(m, gf("GF_OLD_SPEED"), 60);
        strike(m, gf("GF_OLD_SLOW"), 60);
        strike(m, gf("GF_TURN_ALL"), 60);
    }
    EXPECT_EQ(monster_list[m].stunned, 200);
    EXPECT_EQ(monster_list[m].fast, 200);
    EXPECT_EQ(monster_list[m].slow, 200);
    EXPECT_EQ(monster_list[m].afraid, 200);
    // Confusion is built up on a fresh monster, away from the four states already at their limit.
    const int c = monster_of({}, 'b');
    for (int i = 0; i < 30; ++i) strike(c, gf("GF_OLD_CONF"), 60);
    EXPECT_EQ(monster_list[c].confused, 200);
}

TEST_F(ProjectionMonsterTest, AMonsterCannotKillAUniqueOrQuestMonster) {
    // The caster stands at b because each new victim at a clears that grid first. Its index is not
    // 0, so the strike counts as a monster's and not the player's.
    const int caster = monster_of({}, 'b');
    for (std::string_view flag : {"UNIQUE", "QUESTOR", "UNIQUE_7"}) {
        SCOPED_TRACE(std::string(flag));
        const int m = monster_of({flag}, 'a', 5, 50);
        strike(m, gf("GF_MISSILE"), 500, caster);
        ASSERT_NE(monster_list[m].race, 0);
        // The harm stops at 0 hit points, which still counts as alive; a monster is dying only
        // below that. The plain race further on takes the same 500 damage and is removed.
        EXPECT_EQ(monster_list[m].hit_points, 0);
    }
    const int plain = monster_of({}, 'a', 5, 50);
    clear_message_log();
    strike(plain, gf("GF_MISSILE"), 500, caster);
    EXPECT_EQ(monster_list[plain].race, 0);
    EXPECT_TRUE(said("岩鬼は死んだ。"));
}

TEST_F(ProjectionMonsterTest, GravityOnAGravityBreatherDoesNothingElse) {
    const int m = monster_of({"BR_GRAV"});
    const int row = monster_list[m].row, col = monster_list[m].column;
    strike(m, gf("GF_GRAVITY"), 84);
    EXPECT_EQ(monster_list[m].row, row);
    EXPECT_EQ(monster_list[m].column, col);
    EXPECT_EQ(monster_list[m].slow, 0);
    EXPECT_EQ(monster_list[m].stunned, 0);
    // The breather still takes its reduced harm, 84 times 3 divided by 12 down to 7, so the strike
    // did land and only its side effects were held back.
    EXPECT_GE(lost(m), 21);
    EXPECT_LE(lost(m), 36);

    // Any other race is thrown about ten grids and slowed.
    const int other = monster_of({}, 'b');
    // The position is copied before the strike because the record will hold the new one
    // afterwards.
    const int orow = monster_list[other].row, ocol = monster_list[other].column;
    clear_message_log();
    EXPECT_TRUE(strike(other, gf("GF_GRAVITY"), 20));
    EXPECT_GT(monster_list[other].slow, 0);
    EXPECT_NE(grid_distance(orow, ocol, monster_list[other].row, monster_list[other].column), 0);
    EXPECT_TRUE(said("岩鬼が消え去った！"));
}

TEST_F(ProjectionMonsterTest, APsychicBlastNeedsToBeSeenByItsTarget) {
    // Behind the walls of its cell, the monster cannot see the player.
    const int m = monster_of({}, 'c');
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // Seeds vary the draws, so 20 strikes without harm or state show that the blast is stopped
        // by the missing view and not by one lucky roll.
        strike(m, gf("GF_PSI"), 60);
        EXPECT_EQ(lost(m), 0);
        // The sum is 0 only if each of the three timers is, as none of them goes below 0.
        EXPECT_EQ(monster_list[m].confused + monster_list[m].stunned + monster_list[m].afraid, 0);
        EXPECT_EQ(monster_list[m].sleep, 0);
    }
    // This one stands in full view at a, so here it is the empty mind alone that stops the blast.
    // The level 1 monster at b has neither protection and loses the full 60.
    const int mindless = monster_of({"EMPTY_MIND"});
    strike(mindless, gf("GF_PSI"), 60);
    EXPECT_EQ(lost(mindless), 0);
    const int seen = monster_of({}, 'b', 1);
    strike(seen, gf("GF_PSI"), 60);
    EXPECT_EQ(lost(seen), 60);
}

// Domination leaves an ally alone but for the harm, which turns it.
TEST_F(ProjectionMonsterTest, DominationHurtsAPetInFull) {
    const int m = monster_of({});
    monster_list[m].status |= status_pet;
    strike(m, gf("GF_DOMINATION"), 80);
    EXPECT_EQ(lost(m), 80);
    EXPECT_TRUE(monster_list[m].status & status_angered);
}

TEST_F(ProjectionMonsterTest, TypesThatPassARaceByAreNotCounted) {
    const int m = monster_of({"EVIL"});
    // Zeroed so that the count below belongs to these strikes alone.
    monsters_hit_count = 0;
    for (const char* type : {"GF_DISP_GOOD", "GF_DISP_UNDEAD", "GF_DISP_DEMON", "GF_TURN_UNDEAD", "GF_AWAY_UNDEAD",
                             "GF_KILL_DOOR", "GF_MAKE_WALL", "GF_JUMP"}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(strike(m, gf(type), 90));
        EXPECT_EQ(lost(m), 0);
    }
    EXPECT_EQ(monsters_hit_count, 0);
    // Row 2, column 7 is mark a, where the monster stands, so only the type can be the reason for
    // refusal. 0 and 96 lie just outside the accepted numbers at either end.
    EXPECT_FALSE(projection_hit_monster(0, 0, 2, 7, 90, 0, 0)) << "type 0";
    EXPECT_FALSE(projection_hit_monster(0, 0, 2, 7, 90, 96, 0)) << "type 96";
    EXPECT_FALSE(strike(m, gf("GF_MISSILE"), 90, m)) << "the caster itself";
    // Below 0 the monster is already dead though its record is still in place, and a second strike
    // must not kill or count it again.
    monster_list[m].hit_points = -1;
    EXPECT_FALSE(strike(m, gf("GF_MISSILE"), 90)) << "already dying";
    EXPECT_EQ(monsters_hit_count, 0);

    monster_list[m].hit_points = 1000;
    EXPECT_TRUE(strike(m, gf("GF_DISP_EVIL"), 10));
    // One strike that takes hold raises the count by exactly one and records the grid, which none
    // of the refusals above did.
    EXPECT_EQ(monsters_hit_count, 1);
    EXPECT_EQ(last_monster_hit_row, monster_list[m].row);
    EXPECT_EQ(last_monster_hit_col, monster_list[m].column);
}

TEST_F(ProjectionMonsterTest, AnInvulnerableMonsterIsCutOnlyByTheSpear) {
    const int m = monster_of({});
    monster_list[m].invulnerable = 50;
    int total = 0;
    for (int i = 0; i < 13; ++i) {
        // Restored before each strike, so that lost gives that strike's harm alone and total adds
        // them without counting earlier harm twice.
        monster_list[m].hit_points = 1000;
        strike(m, gf("GF_MISSILE"), 10);
        total += lost(m);
    }
    // Thirteen strikes that got through would total 130. The check asks only that at least one of
    // them was stopped.
    EXPECT_LT(total, 13 * 10) << "most strikes do nothing";
    monster_list[m].hit_points = 1000;
    clear_message_log();
    strike(m, gf("GF_PSY_SPEAR"), 10);
    EXPECT_EQ(lost(m), 10);
    EXPECT_TRUE(said("光の剣が無敵のバリアを斬り裂いた！"));
}

TEST_F(ProjectionMonsterTest, DeathNotesFollowTheType) {
    const struct {
        const char* type;
        std::initializer_list<std::string_view> flags;
        const char* said;
    } cases[] = {
        {"GF_DISP_ALL", {}, "岩鬼はドロドロに溶けた！"},
        {"GF_LITE", {"HURT_LITE"}, "岩鬼は光を受けてしぼんでしまった！"},
        {"GF_DISINTEGRATE", {"HURT_ROCK"}, "岩鬼は蒸発した！"},
        {"GF_PSI", {}, "岩鬼の精神は崩壊し、肉体は抜け殻となった。"},
        {"GF_MISSILE", {"UNDEAD"}, "岩鬼を倒した。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Level 1 and 5 hit points against 100 damage make the death certain; the flags are there
        // to make the type harm the race or to choose the wording. The undead race is reported as
        // destroyed, not as having died.
        const int m = monster_of(c.flags, 'b', 1, 5);
        clear_message_log();
        strike(m, gf(c.type), 100);
        EXPECT_EQ(monster_list[m].race, 0);
        EXPECT_TRUE(said(c.said));
    }
}

TEST_F(ProjectionMonsterTest, HealingCloningAndHaste) {
    const int m = monster_of({});
    monster_list[m].hit_points = 100;
    monster_list[m].sleep = 30;
    clear_message_log();
    // 100 and 50 make 150, well under the maximum of 1000, so the amount healed is not cut short.
    // The sleep of 30 is ended as well.
    strike(m, gf("GF_OLD_HEAL"), 50);
    EXPECT_EQ(monster_list[m].hit_points, 150);
    EXPECT_EQ(monster_list[m].sleep, 0);
    EXPECT_TRUE(said("岩鬼は体力を回復したようだ。"));

    // Counted before the strike, because the copy is recognised afterwards only as one more live
    // monster.
    const int before = static_cast<int>(live_indices().size());
    const int speed = monster_list[m].speed;
    clear_message_log();
    // Even with no damage given, cloning heals the original fully and adds 10 to its speed before
    // the copy is counted.
    strike(m, gf("GF_OLD_CLONE"), 0);
    EXPECT_EQ(static_cast<int>(live_indices().size()), before + 1);
    EXPECT_EQ(monster_list[m].hit_points, monster_list[m].max_hit_points);
    EXPECT_EQ(monster_list[m].speed, speed + 10);
    EXPECT_TRUE(said("岩鬼が分裂した！"));
    for (int i : live_indices()) {
        // The race was added for this monster alone, so another live monster sharing it has to be
        // the copy.
        if (i == m || monster_list[i].race != monster_list[m].race) continue;
        EXPECT_TRUE(monster_list[i].status & status_clone);
    }
}

TEST_F(ProjectionMonsterTest, PolymorphChangesOnlyRacesBelowLevel90) {
    // Races of the same level to change into.
    for (int i = 0; i < 4; ++i) add_effect_race("変化鬼", 5);
    int changed = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        const int m = monster_of({}, 'a', 5);
        const int race = monster_list[m].race;
        strike(m, gf("GF_OLD_POLY"), 200);
        // Looked up by grid and not by index, since a changed monster may hold a new record. It
        // must still stand at a, with its hit points full.
        const monster_record* now = monster_on('a');
        ASSERT_NE(now, nullptr);
        if (now->race != race) ++changed;
        EXPECT_EQ(now->hit_points, now->max_hit_points) << "no harm";
    }
    // A strike need not change the race, so a single success among the 20 seeds is enough.
    EXPECT_GT(changed, 0);

    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        const int high = monster_of({}, 'b', 90);
        const int race = monster_list[high].race;
        // The power is raised to 2000 to show that the refusal comes from level 90 itself and not
        // from a strike too weak for it.
        strike(high, gf("GF_OLD_POLY"), 2000);
        ASSERT_NE(monster_on('b'), nullptr);
        EXPECT_EQ(monster_on('b')->race, race);
    }
    const int unique = monster_of({"UNIQUE"}, 'b', 1);
    EXPECT_FALSE(strike(unique, gf("GF_OLD_POLY"), 200));
    EXPECT_EQ(monster_list[unique].race, monster_on('b')->race);
}

TEST_F(ProjectionMonsterTest, TeleportAwayRespectsTheResistance) {
    const int m = monster_of({"EVIL"});
    const int row = monster_list[m].row, col = monster_list[m].column;
    EXPECT_TRUE(strike(m, gf("GF_AWAY_EVIL"), 10));
    // One coordinate may happen to stay the same, so the monster has moved unless both do.
    EXPECT_FALSE(monster_list[m].row == row && monster_list[m].column == col);
    EXPECT_EQ(lost(m), 0);

    const int unique = monster_of({"EVIL", "RES_TELE", "UNIQUE"}, 'b');
    const int urow = monster_list[unique].row, ucol = monster_list[unique].column;
    clear_message_log();
    strike(unique, gf("GF_AWAY_ALL"), 10);
    EXPECT_EQ(monster_list[unique].row, urow);
    EXPECT_EQ(monster_list[unique].column, ucol);
    EXPECT_TRUE(said("岩鬼には効果がなかった！"));
    // The resistance is learnt from the failed attempt because the monster was in view.
    EXPECT_TRUE(race_entry(monster_list[unique].race)->known_flags[2] & race_flag_named("RES_TELE").mask);
}

TEST_F(ProjectionMonsterTest, ObliterationAndSofteningEndTheStrike) {
    // The kind has to exist before the strike, since the softened monster leaves objects of it
    // behind.
    const int food = add_kind(tval_food, 36, "泥団子");
    const int stone = monster_of({"HURT_ROCK"});
    const fixture_position at = fixture_grid('a');
    monsters_hit_count = 0;
    clear_message_log();
    // The strike returns false although the monster is gone: it ends here instead of going on to
    // the harm and the count.
    EXPECT_FALSE(strike(stone, gf("GF_SOFTEN"), 10));
    EXPECT_EQ(monster_on('a'), nullptr);
    EXPECT_TRUE(said("岩鬼はドロドロに溶けた！"));
    int dropped = 0;
    // Adds up the number in each record, because the drop may be split into several piles. Index 0
    // stands for no object and is passed over.
    for (int i = 1; i < 128; ++i)
        if (object_list[i].kind == food) dropped += object_list[i].number;
    EXPECT_GE(dropped, 10);
    EXPECT_LE(dropped, 20);
    (void)at;

    // Soft stone takes no harm from softening; other races none at all.
    const int plain = monster_of({});
    EXPECT_FALSE(strike(plain, gf("GF_SOFTEN"), 10));
    EXPECT_EQ(lost(plain), 0);

    // Obliteration, unless the level is a fixed quest's.
    monsters_hit_count = 0;
    clear_message_log();
    // Obliteration needs no damage. The monster is removed with its own message and leaves the hit
    // count at 0.
    EXPECT_FALSE(strike(plain, gf("GF_GENOCIDE"), 0));
    EXPECT_EQ(monster_on('a'), nullptr);
    EXPECT_TRUE(said("岩鬼は消滅した！"));
    EXPECT_EQ(monsters_hit_count, 0);

    // Three records give index 1 a valid entry with a neighbour on each side. The same strike that
    // removed the last monster now has no effect, because the player's current quest is that
    // entry.
    std::vector<quest_record> quests(3);
    quests[1].type = quest_type_kill;
    quest_list = quests.data();
    quest_count = 3;
    player.current_quest_index = 1;
    const int guarded = monster_of({});
    clear_message_log();
    strike(guarded, gf("GF_GENOCIDE"), 0);
    EXPECT_NE(monster_on('a'), nullptr);
    EXPECT_TRUE(said("岩鬼には効果がなかった。"));
    // Back to no quest before the vector behind quest_list goes out of scope.
    player.current_quest_index = 0;
}

TEST_F(ProjectionMonsterTest, ThePlayersStrikeProvokesAnAllyAndFrightens) {
    const int pet = monster_of({});
    monster_list[pet].status |= status_pet;
    clear_message_log();
    strike(pet, gf("GF_MISSILE"), 10);
    // One hit from the player both ends the alliance and marks the monster as angered; clearing
    // the pet bit alone would not satisfy the next check.
    EXPECT_FALSE(monster_list[pet].status & status_pet);
    EXPECT_TRUE(monster_list[pet].status & status_angered);

    const int scared = monster_of({}, 'b');
    clear_message_log();
    strike(scared, gf("GF_TURN_ALL"), 20);
    EXPECT_GT(monster_list[scared].afraid, 0);
    EXPECT_TRUE(said("岩鬼は恐怖して逃げ出した！"));

    const int sleeper = monster_of({}, 'a');
    strike(sleeper, gf("GF_OLD_SLEEP"), 20);
    // Sleep is set to 500 at once and is not held to the limit of 200 that the other timers stop
    // at.
    EXPECT_EQ(monster_list[sleeper].sleep, 500);
}

// A mind drained of its pain turns it into the player's mana; an empty mind
// gives nothing.
TEST_F(ProjectionMonsterTest, APsychicDrainFeedsTheMana) {
    player.max_mana = 100;
    // Mana starts empty and with room to spare, so that a gain is visible and must also stay
    // within the maximum of 100.
    player.mana = 0;
    const int m = monster_of({}, 'b', 1);
    clear_message_log();
    strike(m, gf("GF_PSI_DRAIN"), 20);
    EXPECT_EQ(lost(m), 20);
    EXPECT_GT(player.mana, 0);
    EXPECT_LE(player.mana, 100);
    EXPECT_TRUE(said("あなたは岩鬼の苦痛を超能力パワーに変換した！"));
    // Kept from the first drain, so that the strike on the empty mind can be shown to add nothing
    // to it.
    const int mana = player.mana;
    const int empty = monster_of({"EMPTY_MIND"}, 'a');
    strike(empty, gf("GF_PSI_DRAIN"), 20);
    EXPECT_EQ(lost(empty), 0);
    EXPECT_EQ(player.mana, mana);
}
