// Magic power, ego types and fixed artifacts on small tables made for each
// test: the power roll's edges, the ego draw, the redraws that must give up
// when the tables offer nothing they keep, and the artifact tests.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "data/maxima.h"
#include "foundation/random.h"
#include "objects/ego_powers.h"
#include "objects/fixed_artifacts.h"
#include "objects/kind_allocation.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "support/object_tables.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/saved_globals.h"
#include "world/level_state.h"

namespace {

// Tests fill small tables through the helpers and publish them to the game's globals. kept is
// built before SetUp runs, so it is handed the globals before they are overwritten.
struct ObjectMagicTest : ::testing::Test {
    object_tables tables;
    saved_globals kept{current_depth,  object_making_level, cheat_peek,   kind_filter_hook, artifact_bias,
                       random_state,   lcg_mode,            lcg_state,    player,           pack_objects,
                       artifact_info_names, ego_info_names, race_info_names};
    // The pack global is a bare pointer, so this array is the storage behind it and must live as
    // long as the test.
    std::array<object_record, carried_slot_count> carried{};

    void SetUp() override {
        // A fixed seed gives each test the same rolls on every run, so the statistical checks
        // below cannot pass one time and fail the next.
        seed_random(31337);
        lcg_mode = 0;
        current_depth = 10;
        object_making_level = 10;
        cheat_peek = 0;
        kind_filter_hook = nullptr;
        player = player_record{};
        pack_objects = carried.data();
        // The three name pointers set below keep the address of this buffer. Room for 4096 bytes
        // is taken first, because growth while names are added would move the buffer and leave
        // them dangling.
        tables.names.reserve(1 << 12);
        tables.publish();
        artifact_info_names = ego_info_names = race_info_names = tables.names.data();
    }

    // The ego record at that number, with the unused records before it.
    ego_info& ego_at(int number, int slot, bool good, int level = 0, int rarity = 1) {
        // Growing the table may move it, so a reference from an earlier call can become invalid;
        // tests keep one only while no larger number is added.
        if (static_cast<int>(tables.egos.size()) <= number) tables.egos.resize(number + 1);
        ego_info& e = tables.egos[number];
        e = ego_info{};
        e.name = tables.add_name("ego");
        e.slot = static_cast<uint8_t>(slot);
        // Quality is set in three places that have to agree: a good ego has a rating and a cost, a
        // bad one has neither and carries the CURSED flag.
        e.rating = good ? 10 : 0;
        e.level = static_cast<uint8_t>(level);
        e.rarity = static_cast<uint8_t>(rarity);
        e.cost = good ? 1000 : 0;
        if (!good) e.flags3 |= object_flag_named("CURSED").mask;
        // The table may have grown or moved, so it is published again before any draw can read it.
        tables.publish();
        return e;
    }

    // The artifact record at that number on the kind's class.
    artifact_info& artifact_at(int number, int tval, int sval, int level = 0, int rarity = 1) {
        // Records below the number are created empty on the way. As with egos, a reference from
        // before a growth must not be used afterwards.
        if (static_cast<int>(tables.artifacts.size()) <= number) tables.artifacts.resize(number + 1);
        artifact_info& a = tables.artifacts[number];
        // Clearing the whole record also resets the created mark and the flags when a number is
        // used again.
        a = artifact_info{};
        a.name = tables.add_name("artifact");
        a.tval = static_cast<uint8_t>(tval);
        a.sval = static_cast<uint8_t>(sval);
        a.level = static_cast<uint8_t>(level);
        a.rarity = static_cast<uint8_t>(rarity);
        a.cost = 5000;
        tables.publish();
        return a;
    }

    object_record make(int kind) {
        object_record o;
        init_object_from_kind(&o, kind);
        return o;
    }
};

// A binomial count within four and a half standard deviations (and one) of
// its expectation: wide enough never to fail by chance in practice, narrow
// enough to catch a rule that is off.
void expect_rate(int count, int trials, double p, const std::string& what) {
    const double expected = trials * p;
    // For 20000 trials at 0.10 the expectation is 2000 and the band 4.5 x 42.4 + 1, about 192. The
    // added 1 keeps the band from closing to nothing when p is 0 or 1.
    const double band = 4.5 * std::sqrt(trials * p * (1 - p)) + 1;
    EXPECT_NEAR(count, expected, band) << what << ": " << count << " of " << trials << ", p " << p;
}

// Counts the bits set in all three words, so a test can see how many powers were added without
// knowing which.
int flag_count(const object_record& o) {
    return std::popcount(o.extra_flags[0]) + std::popcount(o.extra_flags[1]) + std::popcount(o.extra_flags[2]);
}

TEST_F(ObjectMagicTest, MagicBonusStaysInRangeAndStopsAtLevel39) {
    // A maximum of 0 leaves 0 as the single legal answer, and level -1 checks that a level below
    // the table's start cannot push the bonus under 0.
    for (int maximum : {0, 1, 3, 5, 10}) {
        for (int level : {-1, 0, 20, 39}) {
            for (int i = 0; i < 500; ++i) {
                const int v = roll_magic_bonus(maximum, level);
                ASSERT_GE(v, 0);
                ASSERT_LE(v, maximum);
            }
        }
    }
    std::array<int, 200> deep{}, deeper{};
    seed_random(5);
    for (int& v : deep) v = roll_magic_bonus(10, 39);
    // Seeding again replays the same rolls, so the two arrays agree only if level 50 takes the
    // same path and uses as many random numbers as 39.
    seed_random(5);
    for (int& v : deeper) v = roll_magic_bonus(10, 50);
    EXPECT_EQ(deep, deeper) << "level 50 is rolled as 39";
    long sum = 0;
    for (int i = 0; i < 4000; ++i) sum += roll_magic_bonus(8, 20);
    // 8 x 20 / 40 = 4; the average of 4000 rolls may stray by 0.3.
    EXPECT_NEAR(sum / 4000.0, 4.0, 0.3) << "about maximum x level / 40";
}

TEST_F(ObjectMagicTest, EgoDrawKeepsSlotLevelQualityAndWeight) {
    ego_at(1, 24, true, 0, 1);   // weight 240
    ego_at(2, 24, true, 0, 3);   // weight 80
    ego_at(3, 24, true, 20, 1);  // too deep at 10
    ego_at(4, 24, false, 0, 1);  // bad
    ego_at(5, 25, true, 0, 1);   // another slot
    ego_at(6, 24, true, 0, 0);   // never drawn
    std::map<int, int> seen;
    // Two egos remain in the draw, with weights 240 / 1 and 240 / 3 = 80, so the first should come
    // up 240 / 320 = 0.75 of the time.
    for (int i = 0; i < 8000; ++i) ++seen[choose_ego_type(24, true, 10)];
    EXPECT_EQ(seen.size(), 2u);
    expect_rate(seen[1], 8000, 0.75, "rarity 1 against rarity 3");
    EXPECT_EQ(choose_ego_type(24, false, 10), 4);
    // Slot 25 holds one good ego, so asking for a bad one leaves a total weight of zero; the
    // answer must then be 0, meaning no ego.
    EXPECT_EQ(choose_ego_type(25, false, 10), 0) << "no candidate: no ego, never one past the table";
    EXPECT_EQ(choose_ego_type(26, true, 39), 0);

    // Rarities above 240 weigh nothing.
    ego_at(7, 30, true, 0, 241);
    // The division is between whole numbers: 240 / 241 is 0, so this ego can never be reached
    // although its slot, level and quality fit.
    EXPECT_EQ(choose_ego_type(30, true, 39), 0);
}

// Power by level: good one time in chance1 (level + 10, at most 75), great one
// good draw in chance2 (chance1 / 2, at most 20), poor chance1 of the rest.
// A weapon shows the sign of the power in its to-hit bonus.
TEST_F(ObjectMagicTest, PowerRatesAtLevel0And50) {
    const int sword = tables.add_kind(23, 1);
    // At level 0 the chance is 10 in 100. At level 50 it is 49, not 60, because the level counts
    // as 39: 39 + 10. Poor applies to what good leaves: 0.51 x 0.49.
    struct row {
        int level;
        double good, poor;
    } rows[] = {{0, 0.10, 0.90 * 0.10}, {50, 0.49, 0.51 * 0.49}};
    for (const row& r : rows) {
        int good = 0, poor = 0;
        constexpr int trials = 20000;
        for (int i = 0; i < trials; ++i) {
            object_record o = make(sword);
            // The last three arguments ask for good, great and cursed; with all of them false the
            // level alone decides the power.
            add_magic_to_object(&o, r.level, false, false, false, false);
            // Each comparison adds 0 or 1. A plain sword keeps a bonus of 0 and falls in neither
            // count.
            good += o.to_h > 0;
            poor += o.to_h < 0;
        }
        expect_rate(good, trials, r.good, "good at level " + std::to_string(r.level));
        expect_rate(poor, trials, r.poor, "poor at level " + std::to_string(r.level));
    }
}

// A digger tells the power apart: 2 gives an ego, -1 negates its pval and -2
// or lower makes it -6..-10.
TEST_F(ObjectMagicTest, CursedRequestsLowerThePower) {
    const int digger = tables.add_kind(20, 1);
    // The starting value 2 keeps the outcomes apart: negated it is -2, well clear of the range -6
    // to -10.
    tables.kinds[digger].pval = 2;
    ego_at(52, 36, true);
    struct row {
        bool good, great, cursed;
        std::set<std::string> expected;
    } rows[] = {
        {true, true, false, {"ego"}},
        {true, true, true, {"-2"}},
        {true, false, true, {"-1", "-2"}},
        {false, false, true, {"-1", "-2"}},  // a plain roll cursed is -1, never plain
    };
    for (const row& r : rows) {
        std::set<std::string> seen;
        // The rarer outcome needs many draws: at level 0 a plain roll is good 10 times in 100 and
        // great in 5 of 100 of those, 1 in 200.
        for (int i = 0; i < 400; ++i) {
            object_record o = make(digger);
            add_magic_to_object(&o, 0, false, r.good, r.great, r.cursed);
            // An object given a random name no longer shows the rolled power in its pval, so it is
            // not counted.
            if (o.random_name) continue;
            if (o.name2 == 52) {
                seen.insert("ego");
            } else if (o.pval == -2) {
                seen.insert("-1");
            } else if (o.pval <= -6 && o.pval >= -10) {
                seen.insert("-2");
            } else {
                // Any other value is recorded under its own number, so an untouched digger would
                // appear as "pval 2" in the failure message.
                seen.insert("pval " + std::to_string(o.pval));
            }
        }
        // Comparing whole sets checks both directions: each listed outcome has occurred and
        // nothing else has.
        EXPECT_EQ(seen, r.expected) << "good " << r.good << ", great " << r.great << ", cursed " << r.cursed;
    }
}

TEST_F(ObjectMagicTest, RingsAtPowerZeroArePoorHalfTheTime) {
    const int protection = tables.add_kind(45, 16);
    int cursed = 0;
    constexpr int trials = 20000;
    for (int i = 0; i < trials; ++i) {
        object_record o = make(protection);
        add_magic_to_object(&o, 0, false, false, false, false);
        // Both signs of a poor ring are required, the cursed mark and a negative armour bonus. The
        // rate is 0.09 + 0.81 x 0.5 = 0.495, about 9900 of the 20000.
        cursed += (o.ident & ident_cursed) != 0 && o.to_a < 0;
    }
    // Poor by the roll (9 %), and half of the plain 81 %.
    expect_rate(cursed, trials, 0.09 + 0.81 * 0.5, "cursed rings at level 0");
}

// Egos 65 and 66 belong to swords and hafted weapons; a polearm redraws them,
// and when the table offers nothing else it stays a plain good weapon.
TEST_F(ObjectMagicTest, WeaponEgoRedrawsKeepTheirClassAndGiveUp) {
    const int polearm = tables.add_kind(22, 1), sword = tables.add_kind(23, 1), hafted = tables.add_kind(21, 1);
    // These two are the whole offer for slot 24, so a polearm has nothing it may keep and the
    // redraw has to end by itself.
    ego_at(65, 24, true);
    ego_at(66, 24, true);
    std::map<int, std::set<int>> seen;
    for (int kind : {polearm, sword, hafted}) {
        for (int i = 0; i < 300; ++i) {
            object_record o = make(kind);
            add_magic_to_object(&o, 10, false, true, true, false);
            // Weapons that received a random name are left out, since their name2 says nothing
            // about the ego draw.
            if (!o.random_name) seen[kind].insert(o.name2);
        }
    }
    // 0 is the plain weapon: the power was great, but no ego was kept.
    EXPECT_EQ(seen[polearm], std::set<int>{0});
    EXPECT_EQ(seen[sword], std::set<int>{65});
    EXPECT_EQ(seen[hafted], std::set<int>{66});

    // Now one of three candidates suits a polearm. The expected set holds 56 and no 0, so the
    // redraws must go on long enough to find it each time.
    ego_at(56, 24, true);
    seen.clear();
    for (int i = 0; i < 300; ++i) {
        object_record o = make(polearm);
        add_magic_to_object(&o, 10, false, true, true, false);
        if (!o.random_name) seen[polearm].insert(o.name2);
    }
    EXPECT_EQ(seen[polearm], std::set<int>{56});
}

// Helms keep only 22..26 (26 on heavy helms), crowns 17..20 and 25, a bad
// helm never 21; a table without such an ego leaves them plain.
TEST_F(ObjectMagicTest, HeadgearEgoRedrawsKeepTheirClassAndGiveUp) {
    const int helm = tables.add_kind(32, 1), heavy_helm = tables.add_kind(32, 5), crown = tables.add_kind(33, 1);
    // All three share slot 33, so the draw offers each of them to helms and crowns alike, and the
    // rejection by class decides.
    ego_at(17, 33, true);
    ego_at(21, 33, false);
    ego_at(26, 33, true);
    // The name2 values of 300 great objects are gathered per kind; with cursed set the power turns
    // to -2 and the draw asks for a bad ego instead.
    auto egos_of = [&](int kind, bool cursed) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            object_record o = make(kind);
            add_magic_to_object(&o, 20, false, true, true, cursed);
            if (!o.random_name) seen.insert(o.name2);
        }
        return seen;
    };
    // A plain helm may keep neither 17, which is a crown's, nor 26, which is for heavy helms, so
    // it stays without an ego.
    EXPECT_EQ(egos_of(helm, false), std::set<int>{0});
    EXPECT_EQ(egos_of(heavy_helm, false), std::set<int>{26});
    EXPECT_EQ(egos_of(crown, false), std::set<int>{17});
    // The one bad ego, 21, is barred from helms but open to crowns, which is why the next line
    // expects it there.
    EXPECT_EQ(egos_of(helm, true), std::set<int>{0});
    EXPECT_EQ(egos_of(crown, true), std::set<int>{21});

    object_record o = make(heavy_helm);
    // A random name can replace the ego, so up to 50 helms are made until one shows ego 26
    // undisturbed; the assertion after the loop catches running out of tries.
    for (int i = 0; i < 50 && (o.name2 != 26 || o.random_name); ++i) {
        o = make(heavy_helm);
        add_magic_to_object(&o, 20, false, true, true, false);
    }
    ASSERT_EQ(o.name2, 26);
    // The bound is the ego's 15 plus at least 1 from the ordinary magic bonus.
    EXPECT_GE(o.to_a, 15 + 1) << "the heavy helm's ego adds 15 armour";
}

TEST_F(ObjectMagicTest, DiggersWithoutAnEgoTakeTheDiggingEgo) {
    const int digger = tables.add_kind(20, 1);
    ego_at(52, 36, true, 30);  // too deep to be drawn at 10
    int made = 0;
    for (int i = 0; i < 200; ++i) {
        object_record o = make(digger);
        add_magic_to_object(&o, 10, false, true, true, false);
        if (o.random_name) continue;
        // Unlike the other weapons, a digger does not stay plain after a failed draw: it is given
        // 52 directly, without regard to that ego's level of 30.
        EXPECT_EQ(o.name2, 52);
        ++made;
    }
    // Random names are skipped above, so this makes sure that enough diggers were really checked.
    EXPECT_GT(made, 150);
}

// Figures, statues and corpses draw races that fit; with none to draw they
// stay plain objects of their kind instead of drawing for ever.
TEST_F(ObjectMagicTest, FigureStatueAndCorpseRacesFitOrStayPlain) {
    // The figure, statue and corpse classes store the race number in pval; the second number of
    // class 10 tells a skeleton, 0, from a corpse, 1.
    const int figure = tables.add_kind(8, 0), statue = tables.add_kind(9, 0), skeleton = tables.add_kind(10, 0),
              corpse = tables.add_kind(10, 1), odd_corpse = tables.add_kind(10, 2);
    const int unique = tables.add_race(1);
    tables.races[unique].rarity = 1;
    tables.races[unique].flags1 = 1;  // UNIQUE
    // 3 is both bits, 1 for a corpse and 2 for a skeleton, so this race is turned away for being
    // unique and not for lacking remains.
    tables.races[unique].flags9 = 3;  // leaves corpses and skeletons
    const int rare = tables.add_race(1);  // rarity 0: never drawn
    for (int kind : {figure, statue, skeleton, corpse, odd_corpse}) {
        object_record o = make(kind);
        add_magic_to_object(&o, 10, false, false, false, false);
        // The unique race is the only one that can be drawn, and statues alone accept it. The
        // others, including the class 10 kind that is neither corpse nor skeleton, must give up
        // with 0.
        EXPECT_EQ(o.pval, kind == statue ? unique : 0) << "kind " << kind;
    }
    // A rarity above 0 brings the second race into the draw; it is not unique, so figures and
    // skeletons can take it.
    tables.races[rare].rarity = 1;
    tables.races[rare].flags9 = 2;  // skeletons only
    for (int kind : {figure, skeleton, corpse}) {
        object_record o = make(kind);
        add_magic_to_object(&o, 10, false, false, false, false);
        // The corpse still gets 0: one race is unique and the other leaves just a skeleton.
        EXPECT_EQ(o.pval, kind == corpse ? 0 : rare) << "kind " << kind;
    }
}

TEST_F(ObjectMagicTest, DevicesChestsAndLightsGetTheirCharges) {
    const int wand = tables.add_kind(65, 1), staff = tables.add_kind(55, 1), three_charge = tables.add_kind(55, 30),
              rod = tables.add_kind(66, 1), chest = tables.add_kind(7, 1), deep_chest = tables.add_kind(7, 2),
              torch = tables.add_kind(39, 0), lantern = tables.add_kind(39, 1);
    tables.kinds[wand].pval = tables.kinds[staff].pval = 10;
    tables.kinds[rod].pval = 50;
    tables.kinds[chest].level = 5;
    // A chest rolls from 1 to its level, so level 5 gives 1 to 5; level 80 is there to reach the
    // ceiling, where the value stops at 59.
    tables.kinds[deep_chest].level = 80;
    struct row {
        int kind;
        int low, high;
        bool fuel;
    } rows[] = {
        {wand, 6, 10, false}, {staff, 6, 10, false}, {three_charge, 1, 3, false}, {rod, 50, 50, false},
        {chest, 1, 5, false}, {deep_chest, 1, 59, false}, {torch, 1, 5000, true}, {lantern, 1, 7500, true},
    };
    for (const row& r : rows) {
        for (int i = 0; i < 300; ++i) {
            object_record o = make(r.kind);
            // Called directly, without a power roll, so the ranges depend on the kind alone. From
            // a pval of 10, wands and staffs get 10 / 2 + 1 = 6 up to 10, while the rod keeps its
            // 50 unchanged.
            enchant_other_object(&o);
            // Lights keep their fuel in xtra3; charges and the chest's value are in pval.
            const int value = r.fuel ? o.xtra3 : o.pval;
            ASSERT_GE(value, r.low) << "kind " << r.kind;
            ASSERT_LE(value, r.high) << "kind " << r.kind;
        }
    }
}

TEST_F(ObjectMagicTest, ExtraPowersAddOneMissingFlagEach) {
    const int cloak = tables.add_kind(35, 1);
    object_record o = make(cloak);
    // There are twelve resistances and twelve draws, so the count reaches 12 only if a draw that
    // hits one already present is repeated.
    for (int i = 0; i < 12; ++i) add_high_resist(&o);
    EXPECT_EQ(flag_count(o), 12) << "each draw adds a resistance not there yet";
    // With all twelve set a repeat could go on for ever, so the call has to notice that none is
    // missing and return.
    add_high_resist(&o);
    EXPECT_EQ(flag_count(o), 12) << "nothing more when all are there";

    object_record brands = make(cloak);
    // Five calls fill the set of five brands; the other five must end without adding anything.
    for (int i = 0; i < 10; ++i) add_random_brand(&brands);
    EXPECT_EQ(flag_count(brands), 5);
}

TEST_F(ObjectMagicTest, ArtifactsNeverInTownForStacksOrFilteredDraws) {
    const int sword = tables.add_kind(23, 4);
    // Level 0 and rarity 1 make the artifact certain once it is allowed, so each refusal below
    // comes from the single condition changed before it and then put back.
    artifact_at(16, 23, 4);
    object_record o = make(sword);
    current_depth = 0;
    EXPECT_FALSE(try_fixed_artifact(&o));
    current_depth = 10;
    o.number = 2;
    EXPECT_FALSE(try_fixed_artifact(&o)) << "a stack of two";
    o.number = 1;
    kind_filter_hook = kind_is_worthy;
    EXPECT_FALSE(try_fixed_artifact(&o)) << "a filtered draw";
    kind_filter_hook = nullptr;
    EXPECT_TRUE(try_fixed_artifact(&o));
    EXPECT_EQ(o.name1, 16);

    // Records below 16 are special artifacts only.
    tables.artifacts[16].created = 1;
    artifact_at(3, 23, 4);
    o = make(sword);
    EXPECT_FALSE(try_fixed_artifact(&o));
}

TEST_F(ObjectMagicTest, SpecialArtifactsPassTheDepthTestOneTimeInTwiceTheLevels) {
    const int orb = tables.add_kind(39, 3);
    artifact_info& a = artifact_at(1, 39, 3, 30, 1);
    // This flag makes it a special artifact, drawn without a base object; the call chooses the
    // kind itself.
    a.flags4 = object_flag_named("INSTA_ART").mask;
    current_depth = 10;
    object_making_level = 10;
    int made = 0;
    constexpr int trials = 40000;
    for (int i = 0; i < trials; ++i) {
        // A zeroed record each time, since the call fills it. About 1000 successes come from one
        // artifact record, so the attempt itself does not mark it as made.
        object_record o{};
        if (try_special_artifact(&o)) {
            ++made;
            EXPECT_EQ(o.kind, orb);
            EXPECT_EQ(o.name1, 1);
        }
    }
    // The artifact lies 20 levels too deep, and twice that is 40, so one attempt in 40 passes;
    // rarity 1 takes nothing further away.
    expect_rate(made, trials, 1.0 / 40, "level 30 at depth 10");

    current_depth = 0;
    object_record o{};
    EXPECT_FALSE(try_special_artifact(&o)) << "never in town";
}

TEST_F(ObjectMagicTest, SpecialArtifactOnAMissingKindMakesNothing) {
    tables.add_kind(39, 3);
    // Level 0 and rarity 1 let the artifact through the other tests, so what fails is the search
    // for its kind: class 39 has 3 but not 9.
    artifact_info& a = artifact_at(1, 39, 9);  // no such kind
    a.flags4 = object_flag_named("INSTA_ART").mask;
    object_record o{};
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(try_special_artifact(&o));
    // The failure must leave the record untouched; a kind set halfway would look like a real
    // object to the caller.
    EXPECT_EQ(o.kind, 0);
}

TEST_F(ObjectMagicTest, ResistanceOrPowerGivesExactlyOne) {
    const int sword = tables.add_kind(23, 4);
    artifact_info& a = artifact_at(16, 23, 4);
    a.flags4 = object_flag_named("XTRA_RES_OR_POWER").mask;
    int powers = 0, resists = 0;
    for (int i = 0; i < 400; ++i) {
        object_record o = make(sword);
        // The extras are added directly, so the one flag counted comes from this call and not from
        // ordinary magic.
        add_fixed_artifact_extras(&o, a);
        ASSERT_EQ(flag_count(o), 1);
        (o.extra_flags[1] ? resists : powers) += 1;
    }
    // Resistances land in the second flag word and powers in the others. Out of 400, more than 100
    // of each shows that both branches are used.
    EXPECT_GT(powers, 100);
    EXPECT_GT(resists, 100);

    // The record now asks for three things: either one, a power, and a high resistance. Two flags
    // are expected, so the either-or request must not add a third.
    a.flags4 |= object_flag_named("XTRA_POWER").mask | object_flag_named("XTRA_H_RES").mask;
    object_record both = make(sword);
    add_fixed_artifact_extras(&both, a);
    EXPECT_EQ(flag_count(both), 2);
}

// An object that becomes a fixed artifact takes the artifact's values and
// marks it made; a worthless or cursed artifact says so.
TEST_F(ObjectMagicTest, BecomingAFixedArtifactCopiesItAndMarksItMade) {
    const int sword = tables.add_kind(23, 4);
    artifact_info& a = artifact_at(16, 23, 4);
    // These values differ from those of the new sword, so finding them on the object later shows
    // they were copied from the artifact.
    a.to_h = 7;
    a.to_d = 9;
    a.dice = 3;
    a.sides = 5;
    a.weight = 123;
    // No cost makes the object count as broken and the CURSED flag as cursed; the two marks are
    // checked together below.
    a.cost = 0;
    a.flags3 = object_flag_named("CURSED").mask;
    object_record o = make(sword);
    // The first true allows fixed artifacts, which the calls in the earlier tests leave out.
    add_magic_to_object(&o, 10, true, true, true, false);
    ASSERT_EQ(o.name1, 16);
    // a still refers to the table's own record, as no artifact was added since, so the mark can be
    // read through it.
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(o.to_h, 7);
    EXPECT_EQ(o.to_d, 9);
    EXPECT_EQ(o.dice, 3);
    EXPECT_EQ(o.sides, 5);
    EXPECT_EQ(o.wgt, 123);
    EXPECT_EQ(o.ident & (ident_broken | ident_cursed), ident_broken | ident_cursed);

    object_record again = make(sword);
    add_magic_to_object(&again, 10, true, true, true, false);
    // The same request on a new sword finds the artifact already made, so name1 stays 0 and the
    // sword goes on as an ordinary great object.
    EXPECT_EQ(again.name1, 0) << "made once";
}

}  // namespace
