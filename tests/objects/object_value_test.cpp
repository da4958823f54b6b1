/*
 * Checks what objects are worth, both in full and as far as the player can tell. Each test builds
 * objects on newly added kinds, adjusts the object or its kind, race, artifact or ego entry, and
 * compares the price with a sum worked out by hand. An object refers to its kind by index, so a
 * kind can still be changed after the object is made, and copies of an object share that kind. The
 * expected sums are written out term by term to show which part adds, multiplies or brings the
 * value to 0.
 */
#include <gtest/gtest.h>

#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_record.h"
#include "objects/object_value.h"
#include "support/object_tables.h"

namespace {

struct ObjectValueTest : ::testing::Test {
    object_tables tables;

    // A plain object of a new kind of that class and cost.
    object_record make(int tval, int sval, int32_t cost) {
        object_record o;
        init_object_from_kind(&o, tables.add_kind(tval, sval, cost));
        return o;
    }
    // Looks the entry up through the object's kind index, so a change made through one object
    // counts for its copies as well.
    kind_info& kind_of(const object_record& o) { return tables.kinds[o.kind]; }
};

TEST_F(ObjectValueTest, KnownValueByWhatThePlayerKnows) {
    object_record ring = make(45, 1, 600);
    // For this ring 600 is the kind's cost and 45 the guess for an unknown ring. A curse lowers
    // the value only once the object is sensed or known.
    struct {
        const char* what;
        uint8_t ident;
        bool aware;
        int32_t value;
    } cases[] = {
        {"unknown ring of an unaware kind", 0, false, 45},
        {"unknown ring of an aware kind", 0, true, 600},
        {"sensed cursed, not known", ident_sensed | ident_cursed, false, 0},
        {"cursed but not sensed: still the guess", ident_cursed, false, 45},
        {"known cursed", ident_known | ident_cursed, false, 0},
        {"known worthless", ident_known | ident_broken, true, 0},
        {"known", ident_known, false, 600},
    };
    for (const auto& c : cases) {
        // One ring serves all cases, so both the ident flags and the kind's awareness are set anew
        // each time.
        ring.ident = c.ident;
        kind_of(ring).aware = c.aware;
        EXPECT_EQ(known_value_of_object(&ring), c.value) << c.what;
    }
}

TEST_F(ObjectValueTest, DiscountLowersTheKnownValue) {
    object_record o = make(75, 1, 1000);
    // Marked as known so that the discount applies to the full 1000; an unknown potion would start
    // from the guess of 20. A discount of 30 leaves 70 percent, or 700.
    o.ident = ident_known;
    for (auto [discount, value] : {std::pair{0, 1000}, {30, 700}, {99, 10}, {100, 0}}) {
        o.discount = static_cast<uint8_t>(discount);
        EXPECT_EQ(known_value_of_object(&o), value) << discount;
    }
}

TEST_F(ObjectValueTest, UnknownObjectsAreGuessedByClass) {
    // A figure is guessed at 50 times the 12 given here, which makes 600. Index 999 lies outside
    // the race table and gives 0.
    const int race = tables.add_race(12);
    struct {
        int tval;
        int32_t pval;
        int32_t value;
    } cases[] = {
        {8, race, 600}, {8, 999, 0}, {40, 0, 45}, {45, 0, 45}, {55, 0, 70}, {65, 0, 50},
        {66, 0, 90},    {70, 0, 20}, {75, 0, 20}, {80, 0, 5},  {23, 0, 0},
    };
    for (const auto& c : cases) {
        // The cost of 5000 appears in none of the expected values: the guess depends on the class
        // alone, or on the race for figures.
        object_record o = make(c.tval, 0, 5000);
        o.pval = c.pval;
        EXPECT_EQ(base_value_of_unknown_object(&o), c.value) << c.tval << " " << c.pval;
    }
}

TEST_F(ObjectValueTest, WeaponsGainForBonusesAndExtraDice) {
    object_record sword = make(23, 1, 300);
    kind_of(sword).dice = 2;
    kind_of(sword).sides = 5;
    sword.dice = 4;
    sword.sides = 5;
    sword.to_h = 3;
    sword.to_d = 4;
    // The bonuses 3 + 4 add 7 * 100, and two dice more than the kind's two multiply the sum by 1 +
    // 2.
    EXPECT_EQ(true_value_of_object(&sword), 3000) << "(300 + 700) x 3";
    sword.sides = 7;
    EXPECT_EQ(true_value_of_object(&sword), 9000) << "and x 3 again for two more sides";
    // The bonuses now sum to -8 + 4 = -4, and a weapon whose sum is negative is worth nothing
    // whatever its dice.
    sword.to_h = -8;
    EXPECT_EQ(true_value_of_object(&sword), 0);

    object_record bow = make(19, 1, 200);
    bow.dice = 9;
    bow.to_h = 2;
    EXPECT_EQ(true_value_of_object(&bow), 400) << "a bow's dice add nothing";

    object_record arrow = make(17, 1, 10);
    kind_of(arrow).dice = 1;
    kind_of(arrow).sides = 4;
    arrow.dice = 3;
    arrow.sides = 4;
    arrow.to_d = 2;
    // Ammunition adds where a sword multiplies: 10 for the kind, 10 for the +2 and 40 for the two
    // extra dice.
    EXPECT_EQ(true_value_of_object(&arrow), 10 + 10 + 40);
    arrow.to_h = -3;
    EXPECT_EQ(true_value_of_object(&arrow), 0);

    object_record armour = make(36, 1, 100);
    armour.to_a = 5;
    armour.to_h = -1;
    // The -1 to hit is set against the +5 armour, leaving 4 * 100; it does not make the armour
    // worthless by itself.
    EXPECT_EQ(true_value_of_object(&armour), 100 + 400);
    armour.to_a = -1;
    EXPECT_EQ(true_value_of_object(&armour), 0);

    object_record amulet = make(40, 1, 100);
    amulet.to_a = 3;
    EXPECT_EQ(true_value_of_object(&amulet), 400);
    // For an amulet one negative bonus is enough, even though 3 - 1 is still positive.
    amulet.to_d = -1;
    EXPECT_EQ(true_value_of_object(&amulet), 0);
}

TEST_F(ObjectValueTest, StatLikeBonusesCountForWornObjectsOnly) {
    object_record ring = make(45, 1, 500);
    set_kind_flag(kind_of(ring), object_flag_named("STR"));
    set_kind_flag(kind_of(ring), object_flag_named("SPEED"));
    ring.pval = 2;
    // At a pval of 2, STR adds 800 and SPEED 30000 to the cost of 500. A negative pval makes the
    // ring worthless instead of lowering the price.
    EXPECT_EQ(true_value_of_object(&ring), 500 + 800 + 30000);
    ring.pval = -1;
    EXPECT_EQ(true_value_of_object(&ring), 0);

    object_record potion = make(75, 1, 500);
    set_kind_flag(kind_of(potion), object_flag_named("STR"));
    potion.pval = -1;
    EXPECT_EQ(true_value_of_object(&potion), 500) << "a potion's pval is no bonus";
}

TEST_F(ObjectValueTest, FlagsBeyondTheBaseAddTheirValue) {
    object_record sword = make(23, 1, 300);
    set_kind_flag(kind_of(sword), object_flag_named("SLAY_ORC"));
    struct {
        const char* what;
        std::initializer_list<const char*> extras;
        int32_t value;
    } cases[] = {
        {"the kind's own flag counts nothing", {"SLAY_ORC"}, 0},
        {"two weapon powers: sum times count", {"SLAY_EVIL", "BRAND_FIRE"}, (2500 + 2500) * 2},
        {"kill dragon stands for slay dragon", {"KILL_DRAGON", "SLAY_DRAGON"}, 2800},
        {"slay dragon alone", {"SLAY_DRAGON"}, 1800},
        {"protections weighted", {"IM_FIRE", "RES_POIS", "RES_ACID"}, (10000 + 1000 + 500) * 5},
        {"plain additions", {"FREE_ACT", "SEE_INVIS", "AGGRAVATE"}, 4500 + 2000 - 10000},
        {"a blessing", {"BLESSED"}, 750},
    };
    for (const auto& c : cases) {
        // Works on a copy so that the flags of one case do not carry over into the next.
        object_record o = sword;
        for (const char* name : c.extras) {
            const flag_position at = find_flag_name(object_flag_names, name);
            o.extra_flags[at.row] |= 1u << at.bit;
        }
        EXPECT_EQ(ability_flag_value(&o, 0), c.value) << c.what;
    }

    object_record o = sword;
    set_object_flag(o.extra_flags, object_flag_named("STR"));
    set_object_flag(o.extra_flags, object_flag_named("BLOWS"));
    // The second argument is the bonus. At 2, STR gives 3000 and BLOWS 15000; at -2, STR turns
    // negative and BLOWS gives nothing.
    EXPECT_EQ(ability_flag_value(&o, 2), 3000 + 15000);
    EXPECT_EQ(ability_flag_value(&o, -2), -3000) << "no blows value for a negative bonus";

    object_record teleporting = sword;
    set_object_flag(teleporting.extra_flags, object_flag_named("TELEPORT"));
    EXPECT_EQ(ability_flag_value(&teleporting, 0), 250);
    // The same flag changes from a small asset to a heavy penalty once the object is cursed.
    teleporting.ident |= ident_cursed;
    EXPECT_EQ(ability_flag_value(&teleporting, 0), -7500);

    object_record extra = sword;
    set_object_flag(extra.extra_flags, object_flag_named("RES_FIRE"));
    EXPECT_EQ(true_value_of_object(&extra), 300 + 500) << "extra flags add their value to the full value";
}

TEST_F(ObjectValueTest, ArtifactsAndEgosPriceTheirOwn) {
    const int artifact = tables.add_artifact(20000);
    const int free_artifact = tables.add_artifact(0);
    const int ego = tables.add_ego(1500);
    const int free_ego = tables.add_ego(0);
    tables.artifacts[artifact].flags1 |= object_flag_named("SLAY_EVIL").mask;
    tables.egos[ego].flags1 |= object_flag_named("BRAND_COLD").mask;

    object_record sword = make(23, 1, 300);
    object_record o = sword;
    o.name1 = static_cast<uint8_t>(artifact);
    set_object_flag(o.extra_flags, object_flag_named("SLAY_UNDEAD"));
    // The artifact's cost replaces the sword's 300. If its own SLAY_EVIL counted as an extra, the
    // two slays would add (1800 + 2500) * 2 instead of 1800.
    EXPECT_EQ(true_value_of_object(&o), 20000 + 1800) << "the artifact's own flags are its base";
    o.name1 = static_cast<uint8_t>(free_artifact);
    EXPECT_EQ(true_value_of_object(&o), 0);

    o = sword;
    o.name2 = static_cast<uint8_t>(ego);
    // Unlike an artifact, an ego adds its cost to that of the kind. Its own BRAND_COLD is part of
    // the base and adds nothing.
    EXPECT_EQ(true_value_of_object(&o), 300 + 1500);
    o.name2 = static_cast<uint8_t>(free_ego);
    EXPECT_EQ(true_value_of_object(&o), 0);
    o.name2 = 200;
    EXPECT_EQ(true_value_of_object(&o), 0) << "an ego outside the table is worth nothing";

    // A random artifact starts at 5000 and adds its activation's value.
    o = sword;
    o.random_name = 1;
    EXPECT_EQ(ability_flag_value(&o, 0), 5000);
    set_object_flag(o.extra_flags, object_flag_named("ACTIVATE"));
    o.xtra2 = 2; // a magic missile, value 250
    // The ACTIVATE flag itself adds 100, and the activation chosen by xtra2 adds its 250.
    EXPECT_EQ(ability_flag_value(&o, 0), 5000 + 100 + 250);
}

TEST_F(ObjectValueTest, ChargesRaiseTheValueOfStaffsAndWands) {
    object_record staff = make(55, 1, 1000);
    kind_of(staff).pval = 10;
    staff.pval = 5;
    // A staff's pval counts charges for each staff, and the divisor is twice the kind's 10, so 5
    // charges add a quarter: 1250.
    EXPECT_EQ(true_value_of_object(&staff), 1000 + 1000 * 5 / 20);

    object_record wands = make(65, 1, 400);
    kind_of(wands).pval = 8;
    wands.number = 2;
    wands.pval = 16;
    // A wand's pval holds the charges of the whole stack, so 16 is first divided by the 2 wands
    // and then by twice the kind's 8, adding 200.
    EXPECT_EQ(true_value_of_object(&wands), 400 + 400 * 16 / 2 / 16);

    // A device kind with no charges of its own is not divided by.
    for (object_record device : {staff, wands}) {
        kind_of(device).pval = 0;
        EXPECT_EQ(true_value_of_object(&device), kind_of(device).cost) << int(device.tval);
    }
    wands.number = 0;
    // The loop above set the shared kind's charges to 0, so they are restored to leave the empty
    // stack as the only special case.
    kind_of(wands).pval = 8;
    EXPECT_EQ(true_value_of_object(&wands), 400) << "nor by an empty stack";
}

TEST_F(ObjectValueTest, FiguresAreWorthTheirRace) {
    const int race = tables.add_race(20);
    object_record figure = make(8, 0, 10);
    figure.pval = race;
    // The value is 50 * 20 from the race. The kind's cost of 10 does not enter into it, but a cost
    // of 0 makes the figure worthless, as the last case shows.
    EXPECT_EQ(true_value_of_object(&figure), 1000);
    figure.pval = -4;
    EXPECT_EQ(true_value_of_object(&figure), 0) << "a race outside the table";
    object_record free_figure = make(8, 1, 0);
    free_figure.pval = race;
    EXPECT_EQ(true_value_of_object(&free_figure), 0) << "a kind that costs nothing";
}

}  // namespace
