// The shipped kinds through the game's own routines: the allocation table
// built at start-up, draws by level, and value and stacking of real kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "objects/object_stacking.h"
#include "objects/object_value.h"
#include "support/saved_globals.h"

namespace {

// Checks the object kinds of the shipped data against rules worked out a second time here. The
// fixture starts the lib once for the suite and reseeds before each test; its helpers find a kind
// by class and build a fresh object of it. The first tests rebuild the sums of the allocation
// table and the mean level of its draws. The later ones pass hand-made objects to the stacking,
// merging, splitting and value routines. The tests share one allocation table, so a filter put on
// it has to come off within the same test.
struct ShippedKinds : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    // Lists the globals these tests write. kind_alloc_table is not among them, so a test that
    // filters it must undo that itself.
    saved_globals kept{random_state, lcg_mode, stack_force_notes, stack_force_costs, kind_filter_hook};

    void SetUp() override {
        // The same seed before each test gives the same draws on each run, whichever tests ran
        // earlier.
        seed_random(31337);
        lcg_mode = 0;
        stack_force_notes = 0;
        stack_force_costs = 0;
    }

    // The first kind of the class that passes the test.
    static int first_kind(int tval, const std::function<bool(const kind_info&)>& test = nullptr) {
        // Starts at 1 so that 0 can mean that no kind matched; callers check for it before
        // building objects.
        for (int k = 1; k < kind_info_count; ++k)
            if (kind_info_array[k].tval == tval && kind_info_array[k].name && (!test || test(kind_info_array[k])))
                return k;
        return 0;
    }
    static object_record plain(int kind, uint8_t ident = 0) {
        object_record o;
        init_object_from_kind(&o, kind);
        // Adds the bits to whatever init_object_from_kind set, rather than replacing them.
        o.ident |= ident;
        return o;
    }
};

// Each kind holds up to four pairs of depth and chance, and each pair in use must give one table
// entry. The test adds up the weights per depth from both sides, so it does not need to know which
// entry came from which pair.
TEST_F(ShippedKinds, AllocationSumsByLevelMatchTheKindsPairs) {
    int32_t expected[kind_alloc_depths] = {};
    int32_t pairs = 0;
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        for (int p = 0; p < 4; ++p) {
            // A chance of 0 marks an unused pair, and skipping it also keeps the division below
            // from dividing by zero.
            if (kind.alloc_chance[p] == 0) continue;
            // Stops the test before the depth is used as an index past the end of expected.
            ASSERT_LT(kind.alloc_depth[p], kind_alloc_depths);
            // Integer division turns a rarity into a weight: a chance of 1 gives 100, and 3 gives
            // 33.
            expected[kind.alloc_depth[p]] += 100 / kind.alloc_chance[p];
            ++pairs;
        }
    }
    ASSERT_EQ(kind_alloc_count, pairs);
    int32_t actual[kind_alloc_depths] = {};
    for (int32_t i = 0; i < kind_alloc_count; ++i) {
        const kind_alloc_entry& e = kind_alloc_table[i];
        actual[e.level] += e.base_chance;
        EXPECT_EQ(e.filtered_chance, e.base_chance) << "no filter is left in force after start-up";
        if (i > 0) {
            const kind_alloc_entry& before = kind_alloc_table[i - 1];
            // Entries run by level, then by kind. Equal neighbours are allowed because one kind
            // may list the same depth in two pairs. expected_mean_kind_level needs this order, as
            // its loop stops at the first entry that is too deep.
            ASSERT_TRUE(before.level < e.level || (before.level == e.level && before.kind <= e.kind)) << i;
        }
    }
    for (int d = 0; d < kind_alloc_depths; ++d) EXPECT_EQ(actual[d], expected[d]) << "depth " << d;
    EXPECT_GT(actual[0], 0) << "the town has something to sell";
}

// The mean level of the kinds drawn at a depth, worked out from the table: a
// draw looks 1..20 levels deeper one time in 20, then keeps the deepest of one
// pick (40 %), two (50 %) or three (10 %), each pick weighted by its chance.
// Within one depth the weights alone decide, so the mean per depth does.
double expected_mean_kind_level(int level, bool deeper_picks) {
    double mean = 0;
    for (int boost = 0; boost <= 20; ++boost) {
        // Each of the 20 boosts has 1/20 x 1/20 = 1/400, so together they make up the 1/20 that
        // the unboosted case leaves.
        const double p_level = boost == 0 ? 19.0 / 20 : 1.0 / 400;
        if (boost > 0 && level == 0) break;
        const int reach = level + boost;
        // An ordered map, because the running sum below has to go from the shallowest depth to the
        // deepest.
        std::map<int, std::pair<double, double>> by_depth; // weight, weight x kind level
        double total = 0;
        for (int32_t i = 0; i < kind_alloc_count && kind_alloc_table[i].level <= reach; ++i) {
            const kind_alloc_entry& e = kind_alloc_table[i];
            by_depth[e.level].first += e.base_chance;
            // Averages the kind's own level, which may differ from the depth of the entry that
            // decides the draw.
            by_depth[e.level].second += double(e.base_chance) * kind_info_array[e.kind].level;
            total += e.base_chance;
        }
        double below = 0;
        for (const auto& [depth, sums] : by_depth) {
            // below and upto are the chances that one pick lands shallower than this depth, and no
            // deeper than it. The deepest of n picks lands here with upto^n - below^n. With 0.5
            // and 0.8, one pick gives 0.3, two give 0.64 - 0.25 = 0.39 and three give 0.512 -
            // 0.125 = 0.387.
            const double upto = below + sums.first / total;
            const double one = upto - below;
            const double deepest_of_two = upto * upto - below * below;
            const double deepest_of_three = upto * upto * upto - below * below * below;
            const double p_depth = deeper_picks ? 0.4 * one + 0.5 * deepest_of_two + 0.1 * deepest_of_three : one;
            // sums.second / sums.first is the mean kind level within the depth. The guard avoids 0
            // / 0 where the weights of a depth add up to 0.
            if (sums.first > 0) mean += p_level * p_depth * sums.second / sums.first;
            below = upto;
        }
    }
    return mean;
}

TEST_F(ShippedKinds, DeeperPicksRaiseTheMeanLevelOfDraws) {
    for (int level : {10, 25}) {
        const int draws = 20000;
        double sum = 0;
        for (int i = 0; i < draws; ++i) {
            const int k = draw_object_kind_by_level(level);
            // 0 stands for no kind; counting it would pull the mean down without a word.
            ASSERT_NE(k, 0);
            sum += kind_info_array[k].level;
        }
        const double seen = sum / draws;
        const double with_deeper_picks = expected_mean_kind_level(level, true);
        const double single_picks = expected_mean_kind_level(level, false);
        // First shows that the two models lie more than one level apart; otherwise the 0.25 band
        // below could not tell which one the draws follow.
        EXPECT_GT(with_deeper_picks - single_picks, 1.0) << "level " << level;
        EXPECT_NEAR(seen, with_deeper_picks, 0.25) << "level " << level;
        EXPECT_GT(seen - single_picks, 1.0) << "level " << level;
    }
}

TEST_F(ShippedKinds, GoodDrawsComeFromWorthyKindsOnly) {
    kind_filter_hook = kind_is_worthy;
    // The hook and this call go together: the hook names the test, and the call brings the table
    // into line with it before the draws.
    apply_kind_filter_to_alloc();
    for (int i = 0; i < 2000; ++i) {
        const int k = draw_object_kind_by_level(30);
        ASSERT_NE(k, 0);
        ASSERT_TRUE(kind_is_worthy(k)) << k;
    }
    kind_filter_hook = nullptr;
    // Applying the null hook lifts the filter, so that later tests draw from all kinds again.
    apply_kind_filter_to_alloc();
}

TEST_F(ShippedKinds, StackingOnATableOfCases) {
    const int arrow = first_kind(17);
    // The second arrow kind differs in sval, which gives a pair of one class but of two kinds.
    const int other_arrow = first_kind(17, [](const kind_info& k) { return k.sval != kind_info_array[first_kind(17)].sval; });
    const int ring = first_kind(45);
    const int staff = first_kind(55);
    const int wand = first_kind(65);
    // 327 is the border of the cap: 32767 / 327 = 100, so rods up to there reach the usual 99.
    // Above it the quotient can be the lower limit: a pval of 500 gives 65.
    const int slow_rod = first_kind(66, [](const kind_info& k) { return k.pval > 327; });
    const int quick_rod = first_kind(66, [](const kind_info& k) { return k.pval > 0 && k.pval <= 327; });
    const int potion = first_kind(75);
    const int chest = first_kind(7);
    // first_kind returns 0 when nothing matches, and the cases would then be built from kind 0.
    for (int k : {arrow, other_arrow, ring, staff, wand, slow_rod, quick_rod, potion, chest}) ASSERT_NE(k, 0);

    // Takes the object by value, so each case changes its own copy and the shared base objects
    // stay as they are.
    auto with = [](object_record o, const std::function<void(object_record&)>& change) {
        change(o);
        return o;
    };
    const object_record arrows = plain(arrow);
    const object_record known_arrows = plain(arrow, ident_known);
    const object_record inscribed = with(arrows, [](object_record& o) { o.inscription = 3; });
    const object_record known_ring = plain(ring, ident_known);
    const object_record known_wand = plain(wand, ident_known);
    const object_record empty_wand = plain(wand, ident_empty);
    const object_record known_staff = plain(staff, ident_known);

    // limit is the largest stack the pair may form, and 0 means that the two do not stack. Most
    // refusals change one field of a pair that would otherwise reach 99, so a failure points to
    // the field at fault.
    struct {
        const char* what;
        object_record a, b;
        uint8_t force_notes, force_costs;
        int limit;
    } cases[] = {
        {"two unknown arrows", arrows, arrows, 0, 0, 99},
        {"known and unknown arrows", known_arrows, arrows, 0, 0, 0},
        {"arrows of two kinds", arrows, plain(other_arrow), 0, 0, 0},
        {"arrows with other bonuses", arrows, with(arrows, [](object_record& o) { o.to_h = 2; }), 0, 0, 0},
        {"arrows with other dice", arrows, with(arrows, [](object_record& o) { o.dice += 1; }), 0, 0, 0},
        {"a recharging arrow", arrows, with(arrows, [](object_record& o) { o.timeout = 5; }), 0, 0, 0},
        {"an arrow marked not to stack", arrows, with(arrows, [](object_record& o) { o.xtra1 = 1; }), 0, 0, 0},
        {"a random artifact arrow", arrows, with(arrows, [](object_record& o) { o.random_name = 4; }), 0, 0, 0},
        {"one arrow inscribed", inscribed, arrows, 0, 0, 0},
        {"one arrow inscribed, notes forced", arrows, inscribed, 1, 0, 99},
        {"two inscriptions, notes forced", inscribed, with(arrows, [](object_record& o) { o.inscription = 4; }), 1, 0,
         0},
        {"same inscription", inscribed, inscribed, 0, 0, 99},
        {"other discounts", arrows, with(arrows, [](object_record& o) { o.discount = 10; }), 0, 0, 0},
        {"other discounts, costs forced", arrows, with(arrows, [](object_record& o) { o.discount = 10; }), 0, 1, 99},
        {"a cursed arrow", arrows, with(arrows, [](object_record& o) { o.ident |= ident_cursed; }), 0, 0, 0},
        {"an extra ability", arrows, with(arrows, [](object_record& o) { o.extra_flags[1] = 4; }), 0, 0, 0},
        {"unknown rings", plain(ring), plain(ring), 0, 0, 0},
        {"known rings", known_ring, known_ring, 0, 0, 99},
        {"known rings, other fuel", known_ring, with(known_ring, [](object_record& o) { o.xtra3 = 9; }), 0, 0, 0},
        {"unknown wands", plain(wand), plain(wand), 0, 0, 0},
        {"a known and an empty wand, charges apart", known_wand, with(empty_wand, [](object_record& o) { o.pval = 0; }),
         0, 0, 99},
        {"known staffs of other charges", known_staff, with(known_staff, [](object_record& o) { o.pval += 1; }), 0, 0,
         0},
        {"known staffs", known_staff, known_staff, 0, 0, 99},
        {"rods of a long recharge", plain(slow_rod), plain(slow_rod), 0, 0,
         std::min(99, 32767 / kind_info_array[slow_rod].pval)},
        {"rods of a short recharge", plain(quick_rod), plain(quick_rod), 0, 0, 99},
        {"unknown potions", plain(potion), plain(potion), 0, 0, 99},
        {"chests", plain(chest, ident_known), plain(chest, ident_known), 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Both options are set for each case, so one case cannot pass its setting on to the next.
        stack_force_notes = c.force_notes;
        stack_force_costs = c.force_costs;
        EXPECT_EQ(stack_compatibility(&c.a, &c.b), c.limit) << c.what;
        object_record a = c.a, b = c.b;
        // 40 + 50 = 90, so the merge must be accepted exactly when the limit is at least 90. A
        // limit of 99 lets it through, while 0 or a slow rod's 65 does not.
        a.number = 40;
        b.number = 50;
        EXPECT_EQ(can_merge_stacks(&a, &b), c.limit >= 90) << c.what;
    }
    // Rods with a pval of 328 to 330 still divide to 99, so this makes sure that the chosen kind
    // really tests the lower limit.
    EXPECT_LT(32767 / kind_info_array[slow_rod].pval, 99) << "a rod kind of the shipped data is limited";
}

TEST_F(ShippedKinds, MergingMovesCountsKnowledgeAndCharges) {
    object_record potions = plain(first_kind(75));
    object_record more = potions;
    // 60 + 60 = 120 overfills a stack of 99. The target is sensed and has a feeling, the other is
    // known and has none, so the checks show whose knowledge the merged stack takes.
    potions.number = 60;
    more.number = 60;
    more.ident |= ident_known;
    more.feeling = 0;
    potions.ident |= ident_sensed;
    potions.feeling = 6;
    more.discount = 20;
    // The discounts differ, 20 against none, and such stacks go together only with costs forced.
    stack_force_costs = 1;
    merge_stacks(&potions, &more);
    EXPECT_EQ(potions.number, 99) << "the other keeps the 21 that did not fit";
    EXPECT_TRUE(potions.ident & ident_known);
    EXPECT_FALSE(potions.ident & ident_sensed);
    EXPECT_EQ(potions.feeling, 0);
    EXPECT_EQ(potions.discount, 20);

    // With notes forced, an arrow stack takes the inscription of the one merged in.
    stack_force_notes = 1;
    object_record arrows = plain(first_kind(17));
    object_record inscribed = arrows;
    inscribed.inscription = 5;
    inscribed.ident |= ident_store_item;
    merge_stacks(&arrows, &inscribed);
    EXPECT_EQ(arrows.number, 2);
    EXPECT_EQ(arrows.inscription, 5);
    EXPECT_FALSE(arrows.ident & ident_store_item);
    EXPECT_FALSE(inscribed.ident & ident_store_item) << "both lose it when only one had it";

    object_record wands = plain(first_kind(65), ident_known);
    wands.number = 2;
    // pval holds the charges of the whole stack, not of one wand, so a full merge adds them: 4 + 6
    // = 10 for five wands.
    wands.pval = 4;
    object_record other_wands = wands;
    other_wands.number = 3;
    other_wands.pval = 6;
    merge_stacks(&wands, &other_wands);
    EXPECT_EQ(wands.number, 5);
    EXPECT_EQ(wands.pval, 10);

    // Rods up to their limit: of ten merged, only the share of those that fit moves.
    const int rod = first_kind(66, [](const kind_info& k) { return k.pval >= 1000; });
    // With a pval of 1000 the limit is 32767 / 1000 = 32. The target then holds 30 rods, and two
    // of the ten others fit.
    const int limit = 32767 / kind_info_array[rod].pval;
    object_record rods = plain(rod);
    rods.number = static_cast<uint8_t>(limit - 2);
    object_record others = plain(rod);
    others.number = 10;
    others.pval = 10 * kind_info_array[rod].pval;
    others.timeout = 5000;
    // Remembers the pval from before the merge, because plain sets it without regard to the number
    // put in above.
    const int32_t before = rods.pval;
    merge_stacks(&rods, &others);
    EXPECT_EQ(rods.number, limit);
    EXPECT_EQ(rods.pval, before + 2 * kind_info_array[rod].pval);
    // Two of the ten rods move and take their share of the timeout: 5000 x 2 / 10 = 1000.
    EXPECT_EQ(rods.timeout, 1000);
}

TEST_F(ShippedKinds, SplittingShareOutCharges) {
    object_record wands = plain(first_kind(65), ident_known);
    wands.number = 5;
    wands.pval = 10;
    object_record taken = wands;
    taken.number = 2;
    // Source first, then the stack taken, then how many move. Two of five wands take 10 x 2 / 5 =
    // 4 charges and leave 6.
    split_charges_between_stacks(&wands, &taken, 2);
    EXPECT_EQ(taken.pval, 4);
    EXPECT_EQ(wands.pval, 6);

    object_record whole = wands;
    object_record all = wands;
    // The count equals the source's number, so this is a move of the whole stack and not a split.
    split_charges_between_stacks(&whole, &all, whole.number);
    EXPECT_EQ(all.pval, 6);
    EXPECT_EQ(whole.pval, 6) << "a whole stack that moves leaves its source as it was";

    const int rod = first_kind(66, [](const kind_info& k) { return k.pval > 0; });
    object_record rods = plain(rod);
    rods.number = 4;
    rods.pval = 4 * 100;
    rods.timeout = 250;
    object_record three = rods;
    // Three of four rods take 400 x 3 / 4 = 300 of the pval. The timeout of 250 is less than that,
    // so all of it goes with them and none stays behind.
    split_charges_between_stacks(&rods, &three, 3);
    EXPECT_EQ(three.pval, 300);
    EXPECT_EQ(three.timeout, 250) << "no more than the source had";
    EXPECT_EQ(rods.pval, 100);
    EXPECT_EQ(rods.timeout, 0);

    object_record potions = plain(first_kind(75));
    potions.number = 4;
    object_record split = potions;
    // A value no split of these potions would give, so finding it afterwards shows that the field
    // was not touched.
    split.pval = 77;
    split_charges_between_stacks(&potions, &split, 2);
    EXPECT_EQ(split.pval, 77) << "only wands and rods carry charges";
}

// Every shipped kind has a value known and unknown, and stacks with itself or
// not as its class says, without a fault on the way (the sanitizer build runs
// this too).
TEST_F(ShippedKinds, EveryKindHasAValueAndAStackingRule) {
    for (int k = 1; k < kind_info_count; ++k) {
        if (!kind_info_array[k].name) continue;
        SCOPED_TRACE(k);
        // Covers an object not looked at, a known one, and one sensed as cursed but not known. The
        // casts give the list one type, since | on two uint8_t values yields an int.
        for (uint8_t ident : {uint8_t{0}, ident_known, uint8_t(ident_sensed | ident_cursed)}) {
            const object_record o = plain(k, ident);
            EXPECT_GE(base_value_of_unknown_object(&o), 0);
            const int32_t known = known_value_of_object(&o);
            // A curse that has been sensed is enough to make the known value 0, even without full
            // knowledge.
            if (ident & ident_cursed) {
                EXPECT_EQ(known, 0);
            }
            (void)true_value_of_object(&o);
            // Compares the object with itself, so no difference between two objects can be the
            // reason for a refusal.
            const int limit = stack_compatibility(&o, &o);
            EXPECT_TRUE(limit == 0 || (limit >= 1 && limit <= 99)) << limit;
            if (o.tval == 7 || o.tval == 9) {
                EXPECT_EQ(limit, 0);
            }
            // These classes stack to 99 under each of the three ident values, unlike rings and
            // wands, which must be known first.
            if (o.tval == 75 || o.tval == 70) {
                EXPECT_EQ(limit, 99);
            }
        }
    }
}

}  // namespace
