// What a monster's projection does to the player: each type with and
// without the defences against it, reflection, the messages a blind player
// gets, and the harm to the pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/projection_player.h"
#include "effects_fixture.h"
#include "objects/object_classes.h"
#include "player/mutations.h"

namespace {

// Looks the type up by name at each call, so the tables can hold the same strings that label a
// failing case, and no test depends on a type's number.
int gf(const char* name) { return effect_type_by_name(name); }

// One type on the player: the defences given, the damage, the hit points
// the player loses (a range where a resistance draws its share) and the
// side effect that must hold afterwards.
struct player_case {
    const char* type;
    // A plain function pointer, so the lambdas in the table can't capture anything and must work
    // on the global player. fresh_player calls it without a null test; a case without defences
    // names none instead.
    void (*defend)();
    int damage;
    // Both bounds are inclusive, and equal where the loss is exact. A negative loss is a gain:
    // GF_OLD_HEAL of 90 expects -90.
    int least, most;
    // Read after the strike, on the state it left in the global player.
    bool (*after)();
};

void none() {}
// Covers the eight conditions listed and no more. Lost experience, drained stats or haste pass
// unseen, so a case that cares about those needs its own check.
bool nothing_else() {
    return player.timed_poisoned == 0 && player.stun_amount == 0 && player.cut_amount == 0 &&
           player.timed_confused == 0 && player.timed_blind == 0 && player.timed_slow == 0 &&
           player.timed_image == 0 && player.timed_paralyzed == 0;
}
// Kept outside the fixture because the captureless checks in the table can't reach a fixture
// member. SetUp fills it before each test.
int32_t start_exp = 0;

// A damage of 90 keeps the thirds whole: one resistance leaves 30, two leave 10, and vulnerability
// doubles to 180, or to 60 with one resistance. The bounds of the ranges fit whole-number division
// by 12 and by 7: 90 * 6 gives 45 and 77, 90 * 5 gives 37 and 64, 90 * 4 gives 30 and 51. Side
// effects with a random length are checked by their least value.
const player_case player_cases[] = {
    {"GF_ACID", none, 90, 90, 90, nothing_else},
    {"GF_ACID", [] { player.resist_acid = 1; }, 90, 30, 30, nothing_else},
    {"GF_ACID", [] { player.immune_acid = 1; }, 5000, 0, 0, nothing_else},
    {"GF_ELEC", none, 90, 90, 90, nothing_else},
    {"GF_ELEC", [] { player.resist_elec = 1, player.timed_oppose_elec = 9; }, 90, 10, 10, nothing_else},
    {"GF_FIRE", none, 90, 90, 90, nothing_else},
    {"GF_FIRE", [] { player.timed_oppose_fire = 9; }, 90, 30, 30, nothing_else},
    {"GF_COLD", [] { player.mutations |= mutation_vulnerability; }, 90, 180, 180, nothing_else},
    {"GF_COLD", [] { player.mutations |= mutation_vulnerability, player.resist_cold = 1; }, 90, 60, 60, nothing_else},
    {"GF_POIS", none, 90, 90, 90, [] { return player.timed_poisoned >= 10; }},
    {"GF_POIS", [] { player.resist_poison = 1; }, 90, 30, 30, nothing_else},
    {"GF_POIS", [] { player.resist_poison = 1, player.timed_oppose_pois = 9; }, 90, 10, 10, nothing_else},
    {"GF_NUKE", none, 90, 90, 90, [] { return player.timed_poisoned >= 10; }},
    {"GF_NUKE", [] { player.resist_poison = 1; }, 90, 36, 36, nothing_else},
    {"GF_MISSILE", none, 90, 90, 90, nothing_else},
    {"GF_ARROW", none, 90, 90, 90, nothing_else},
    {"GF_MANA", none, 90, 90, 90, nothing_else},
    {"GF_HOLY_FIRE", none, 90, 90, 90, nothing_else},
    {"GF_DEATH_RAY", [] { player.resist_nether = player.hold_life = 1; }, 90, 90, 90, nothing_else},
    {"GF_PLASMA", none, 90, 90, 90, [] { return player.stun_amount > 0; }},
    {"GF_PLASMA", [] { player.resist_sound = 1; }, 90, 90, 90, nothing_else},
    {"GF_WATER", none, 90, 90, 90, [] { return player.stun_amount > 0 && player.timed_confused >= 6; }},
    {"GF_WATER", [] { player.resist_sound = player.resist_confusion = 1; }, 90, 90, 90, nothing_else},
    {"GF_NETHER", none, 90, 90, 90, [] { return player.exp < start_exp; }},
    {"GF_NETHER", [] { player.resist_nether = 1; }, 90, 37, 64, [] { return player.exp == start_exp; }},
    {"GF_CHAOS", none, 90, 90, 90, [] { return player.timed_confused >= 10 && player.timed_image >= 1; }},
    {"GF_CHAOS", [] { player.resist_chaos = player.resist_confusion = 1; }, 90, 45, 77, nothing_else},
    {"GF_SHARDS", none, 90, 90, 90, [] { return player.cut_amount >= 90; }},
    {"GF_SHARDS", [] { player.resist_shards = 1; }, 90, 45, 77, nothing_else},
    {"GF_SOUND", none, 90, 90, 90, [] { return player.stun_amount > 0; }},
    {"GF_SOUND", [] { player.resist_sound = 1; }, 90, 37, 64, nothing_else},
    {"GF_CONFUSION", none, 90, 90, 90, [] { return player.timed_confused >= 11; }},
    {"GF_CONFUSION", [] { player.resist_confusion = 1; }, 90, 37, 64, nothing_else},
    {"GF_DISENCHANT", [] { player.resist_disenchant = 1; }, 90, 45, 77, nothing_else},
    {"GF_NEXUS", [] { player.resist_nexus = 1; }, 90, 45, 77, nothing_else},
    {"GF_FORCE", none, 90, 90, 90, [] { return player.stun_amount > 0; }},
    {"GF_FORCE", [] { player.resist_sound = 1; }, 90, 90, 90, nothing_else},
    {"GF_ROCKET", none, 90, 90, 90, [] { return player.stun_amount > 0 && player.cut_amount >= 45; }},
    {"GF_ROCKET", [] { player.resist_sound = player.resist_shards = 1; }, 90, 45, 45, nothing_else},
    {"GF_INERTIA", none, 90, 90, 90, [] { return player.timed_slow >= 4; }},
    {"GF_LITE", none, 90, 90, 90, [] { return player.timed_blind >= 3; }},
    {"GF_LITE", [] { player.resist_light = 1; }, 90, 30, 51, nothing_else},
    {"GF_LITE", [] { player.resist_blindness = 1; }, 90, 90, 90, nothing_else},
    {"GF_DARK", none, 90, 90, 90, [] { return player.timed_blind >= 3; }},
    {"GF_DARK", [] { player.resist_dark = 1; }, 90, 30, 51, nothing_else},
    {"GF_TIME", [] { player.mutations |= mutation_time_protection; }, 90, 30, 51, nothing_else},
    {"GF_GRAVITY", none, 90, 90, 90, [] { return player.timed_slow >= 4 && player.stun_amount > 0; }},
    {"GF_GRAVITY", [] { player.feather_fall = 1; }, 90, 60, 60, nothing_else},
    {"GF_ICE", none, 90, 90, 90, [] { return player.cut_amount >= 5 && player.stun_amount > 0; }},
    {"GF_ICE", [] { player.immune_cold = player.resist_shards = player.resist_sound = 1; }, 90, 0, 0, nothing_else},
    {"GF_METEOR", none, 90, 90, 90, nothing_else},
    {"GF_OLD_HEAL", [] { player.hp = 500; }, 90, -90, -90, nothing_else},
    {"GF_OLD_SPEED", none, 90, 0, 0, [] { return player.timed_fast >= 1; }},
    {"GF_OLD_SLOW", none, 90, 0, 0, [] { return player.timed_slow >= 4; }},
    {"GF_OLD_SLEEP", none, 90, 0, 0, [] { return player.timed_paralyzed >= 90; }},
    {"GF_OLD_SLEEP", [] { player.free_action = 1; }, 90, 0, 0, nothing_else},
    // A type with no rule for the player only disturbs.
    {"GF_OLD_POLY", none, 90, 0, 0, nothing_else},
};

}  // namespace

// Holds one monster as the source of the strikes and a snapshot of the unhurt player. A test calls
// fresh_player to go back to that snapshot with chosen defences, then hit to strike and learn the
// loss. Calling hit again without fresh_player goes on from the state the last strike left, which
// the wraith test relies on.
struct PlayerHitTest : EffectTest {
    // Index of the striking monster in monster_list. A source of 0 stands for the player, whose
    // own projection is refused.
    int caster = 0;
    player_record healthy;

    // The order matters: the level must be drawn before a monster can be placed on its 'm', and
    // the experience must be raised before the snapshot is taken. If drawing fails, the assertion
    // ends SetUp and the test body isn't run.
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%",
            "%@....m%",
            "%......%",
            "%%%%%%%%",
        }));
        caster = place_monster('m', add_effect_race("火竜", 30));
        // Gives the player experience to lose, so that a drain shows as a value below start_exp.
        player.exp = player.max_exp = 50000;
        healthy = player;
        start_exp = player.exp;
    }

    // The player as the fixture made it, then the case's defences.
    void fresh_player(void (*defend)()) {
        // The position is read before the record is replaced and written back afterwards, so the
        // reset leaves the player on the grid where they now stand, which is the one hit aims at.
        const int16_t row = player_row, col = player_col;
        player = healthy;
        player_row = row;
        player_col = col;
        // The pack is kept apart from the player record, so it's emptied by hand; otherwise
        // objects carried in one case would still be there in the next.
        pack_count = 0;
        for (int slot = 0; slot < carried_slot_count; ++slot) pack_objects[slot] = object_record{};
        // Comes last, since copying the snapshot would wipe out any defence set earlier.
        defend();
    }
    // Strikes the player's own grid and returns the hit points lost, below zero after healing. The
    // strike must report true even when it costs nothing. It uses EXPECT because the ASSERT macros
    // can't be used in a function that returns a value.
    int hit(const char* type, int damage, int distance = 0, int radius = 0) {
        const int before = player.hp;
        EXPECT_TRUE(projection_hit_player(caster, distance, player_row, player_col, damage, gf(type), radius));
        return before - player.hp;
    }
};

TEST_F(PlayerHitTest, EachTypeWithAndWithoutItsDefences) {
    for (const player_case& c : player_cases) {
        SCOPED_TRACE(c.type);
        // Starts each case from the snapshot, or poison or stunning from an earlier row would make
        // nothing_else fail.
        fresh_player(c.defend);
        const int lost = hit(c.type, c.damage);
        EXPECT_GE(lost, c.least);
        EXPECT_LE(lost, c.most);
        EXPECT_TRUE(c.after());
    }
}

TEST_F(PlayerHitTest, SpecialRulesOfLightDarknessTimeAndLife) {
    // Darkness heals a wraith; light ends the wraith form.
    fresh_player([] { player.wraith_form = 1, player.timed_wraith_form = 20, player.hp = 500; });
    // From 500 the healing brings the player to 590, so the difference is -90. The blindness that
    // darkness gives in the table must not come with it.
    EXPECT_EQ(hit("GF_DARK", 90), -90);
    EXPECT_EQ(player.timed_blind, 0);
    // There is no reset since the darkness, so the form still holds when the damage is reckoned
    // and cuts 90 to a third. Only then does the strike end it, clearing both the timer and the
    // flag.
    EXPECT_EQ(hit("GF_LITE", 90), 30) << "struck while still a wraith";
    EXPECT_EQ(player.timed_wraith_form, 0);
    EXPECT_EQ(player.wraith_form, 0);
    EXPECT_TRUE(said("閃光のため非物質的な影の存在でいられなくなった。"));
    // Time takes experience or stats, never below 3.
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // Starts dexterity at the lowest value, so one step too many would show as 2.
        fresh_player([] { player.stat_cur[stat_dex] = 3; });
        hit("GF_TIME", 10);
        bool stats_lost = said("あなたは以前ほど器用でなくなってしまった...。");
        // Dexterity is left out because its 3 would count as a loss by itself; the other stats are
        // measured against 15.
        for (int s = 0; s < stat_count; ++s) stats_lost |= s != stat_dex && player.stat_cur[s] < 15;
        EXPECT_TRUE(player.exp < start_exp || stats_lost) << seed;
        EXPECT_GE(player.stat_cur[stat_dex], 3);
    }
    // Hold life keeps the experience three times in four.
    int kept = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        // Hold life stands alone here, because resistance to nether already keeps the experience,
        // as the table shows.
        fresh_player([] { player.hold_life = 1; });
        hit("GF_NETHER", 10);
        kept += player.exp == start_exp;
    }
    // Three in four of 40 strikes is about 30. The bounds accept 21 to 39, so at least one strike
    // must also take experience.
    EXPECT_GT(kept, 20);
    EXPECT_LT(kept, 40);
}

TEST_F(PlayerHitTest, OnlyAMonsterOnThePlayersGridReachesThePlayer) {
    EXPECT_FALSE(projection_hit_player(0, 0, player_row, player_col, 90, gf("GF_FIRE"), 0)) << "the player's own";
    EXPECT_FALSE(projection_hit_player(caster, 0, player_row, player_col + 1, 90, gf("GF_FIRE"), 0));
    // Neither refused call may have cost a hit point.
    EXPECT_EQ(player.hp, player.max_hp);
    // Its strike interrupts what the player was doing.
    resting_count = 50;
    // No damage and a type without a rule for the player, so the interruption can only come from
    // being struck.
    EXPECT_TRUE(projection_hit_player(caster, 0, player_row, player_col, 0, gf("GF_OLD_POLY"), 0));
    EXPECT_EQ(resting_count, 0);
}

TEST_F(PlayerHitTest, ABlindPlayerIsToldWhatStruck) {
    fresh_player([] { player.timed_blind = 10; });
    hit("GF_FIRE", 5);
    EXPECT_TRUE(said("火炎で攻撃された！"));
    fresh_player(none);
    // The first strike's message is still in the log, and fresh_player doesn't remove it; without
    // this the last check would find the old line.
    clear_message_log();
    hit("GF_FIRE", 5);
    EXPECT_FALSE(said("火炎で攻撃された！"));
}

TEST_F(PlayerHitTest, ReflectionTurnsBoltsButNeverBallsBack) {
    watch_whole_level();
    int reflected = 0;
    for (int i = 0; i < 100; ++i) {
        fresh_player([] { player.reflects = 1; });
        // A strike that costs nothing counts as reflected, since an unreflected GF_MISSILE takes
        // hit points.
        reflected += hit("GF_MISSILE", 10) == 0;
    }
    // Accepts 81 to 99 of 100: reflection is frequent but must fail at least once.
    EXPECT_GT(reflected, 80);
    EXPECT_LT(reflected, 100);
    EXPECT_TRUE(said("攻撃が跳ね返った！"));
    // The returned bolt carries the whole damage back at the caster.
    EXPECT_LT(monster_list[caster].hit_points, monster_list[caster].max_hit_points);
    fresh_player([] { player.reflects = 1; });
    // The radius of 2 makes it a ball, which strikes in spite of the reflection; at distance 1 the
    // damage of 10 lands as 5.
    EXPECT_EQ(hit("GF_MISSILE", 10, 1, 2), 5) << "a ball at ring 1";
}

// The expected counts follow from the exact run of random draws after the seed. A change in the
// number or order of draws, or in the order the objects are carried, can shift them without any
// rule having changed.
TEST_F(PlayerHitTest, ElementsDestroyWhatTheyHarmInThePackWithAFixedSeed) {
    const int arrow = add_kind(tval_arrow, 1, "矢");
    const int ring = add_kind(tval_ring, 1, "銅");
    const int staff = add_kind(tval_staff, 1, "樫");
    const int potion = add_kind(tval_potion, 1, "水");
    const struct {
        const char* type;
        void (*defend)();
        std::vector<int> left; // of 99 arrows, rings, staffs and potions
    } cases[] = {
        {"GF_ACID", none, {97, 99, 93, 99}},
        {"GF_ELEC", none, {99, 97, 99, 99}},
        {"GF_FIRE", none, {97, 99, 93, 99}},
        {"GF_COLD", none, {99, 99, 99, 97}},
        // Both resistances keep the pack whole.
        {"GF_FIRE", [] { player.resist_fire = 1, player.timed_oppose_fire = 5; }, {99, 99, 99, 99}},
        {"GF_SHARDS", none, {99, 99, 99, 97}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Seeded anew for each row, so a row's counts don't depend on the rows before it.
        seed_random(7);
        fresh_player(c.defend);
        // Must follow fresh_player, which empties the pack. The order is that of the expected
        // counts, and the counting loop below repeats it.
        for (int kind : {arrow, ring, staff, potion}) carry(kind, 99);
        hit(c.type, 90);
        std::vector<int> left;
        for (int kind : {arrow, ring, staff, potion}) {
            int n = 0;
            // Adds up every slot of the kind, so the count doesn't depend on where the stack lies;
            // a kind wholly destroyed gives 0.
            for (int slot = 0; slot < pack_count; ++slot)
                if (pack_objects[slot].kind == kind) n += pack_objects[slot].number;
            left.push_back(n);
        }
        EXPECT_EQ(left, c.left);
    }
}
