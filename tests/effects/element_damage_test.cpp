// Acid, lightning, fire and cold on the player and the pack, acid on worn
// armour, the fire brand of crossbow bolts and the reshaping of monsters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/element_damage.h"
#include "effects_fixture.h"
#include "objects/object_classes.h"
#include "support/object_tables.h"
#include "player/mutations.h"

namespace {

using harm_routine = int (*)(int damage);
// These adapters give the four routines one signature, so that a table can hold them. The last
// three pass false for the flag that spares the pack, so strikes made through them can destroy
// items.
int acid(int d) { return acid_harm_player(d, "酸"); }
int shock(int d) { return shock_harm_player(d, "電撃", false); }
int fire(int d) { return fire_harm_player(d, "火炎", false); }
int cold(int d) { return cold_harm_player(d, "冷気", false); }

// One element's routine and the player's defences against it.
struct element {
    const char* name;
    harm_routine harm;
    // Pointers to members let one loop set the defence of whichever element it is testing, as in
    // player.*e.immunity.
    uint8_t player_record::*immunity;
    uint8_t player_record::*resistance;
    int16_t player_record::*timed_resistance;
    int stat;
};
const element elements[] = {
    {"acid", acid, &player_record::immune_acid, &player_record::resist_acid, &player_record::timed_oppose_acid,
     stat_chr},
    {"lightning", shock, &player_record::immune_elec, &player_record::resist_elec,
     &player_record::timed_oppose_elec, stat_dex},
    {"fire", fire, &player_record::immune_fire, &player_record::resist_fire, &player_record::timed_oppose_fire,
     stat_str},
    {"cold", cold, &player_record::immune_cold, &player_record::resist_cold, &player_record::timed_oppose_cold,
     stat_str},
};

}  // namespace

struct ElementTest : EffectTest {
    // Indices into kinds, valid once SetUp has run. Record 0 is blank, so the first kind added
    // gets index 1 and a zero here means not yet added.
    int arrow = 0, ring = 0, wand = 0, staff = 0, potion = 0, flask = 0, shield = 0, bolt = 0;

    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%",
            "%@...%",
            "%%%%%%",
        }));
        arrow = add_kind(tval_arrow, 1, "矢");
        bolt = add_kind(tval_bolt, 1, "クロスボウの矢");
        ring = add_kind(tval_ring, 1, "銅");
        wand = add_kind(tval_wand, 1, "光");
        staff = add_kind(tval_staff, 1, "樫");
        potion = add_kind(tval_potion, 1, "水");
        flask = add_kind(tval_flask, 1, "油");
        shield = add_kind(34, 1, "小盾");
    }

    // Every item of every stack of the pack.
    int carried_items() const {
        int n = 0;
        for (int slot = 0; slot < pack_count; ++slot) n += pack_objects[slot].number;
        return n;
    }
    // Six stacks of 50, 300 items in all. Setting pack_count to 0 first makes carry reuse the
    // slots from the start instead of adding to what an earlier strike left.
    void fill_pack() {
        pack_count = 0;
        for (int kind : {arrow, ring, wand, staff, potion, flask}) carry(kind, 50);
    }
    // A worn piece of armour with armour class 10 in the slot.
    object_record& wear(int slot, std::initializer_list<object_flag> flags = {}) {
        object_record& o = pack_objects[slot];
        init_object_from_kind(&o, shield);
        // add_kind gives its kinds no armour class, so the piece gets one here.
        o.ac = 10;
        for (object_flag flag : flags) add_object_flag(&o, flag);
        ++equipment_count;
        return o;
    }
};

TEST_F(ElementTest, ImmunityResistancesAndVulnerabilityScaleTheDamage) {
    for (const element& e : elements) {
        SCOPED_TRACE(e.name);
        // Immunity wins over vulnerability, hence 0 from 30000. Vulnerability doubles 80 to 160,
        // and one resistance leaves (80 + 2) / 3 = 27. The last row gives 18 whether the doubling
        // comes first (160, 54, 18) or last (80, 27, 9, 18), so it does not fix that order.
        const struct {
            bool immune, resists, resists_for_now, vulnerable;
            int damage, taken;
        } cases[] = {
            {true, false, false, true, 30000, 0},
            {false, false, false, false, 0, 0},
            {false, false, false, false, 80, 80},
            {false, false, false, true, 80, 160},
            {false, true, false, false, 80, 27},
            {false, false, true, false, 80, 27},
            {false, true, true, false, 80, 9}, // ((80 + 2) / 3 + 2) / 3
            {false, true, true, true, 80, 18},
        };
        for (const auto& c : cases) {
            // Enough hit points that no row can kill the player, and a full bar so that the loss
            // can be read as max_hp - hp.
            player.hp = player.max_hp = 30000;
            player.*e.immunity = c.immune;
            player.*e.resistance = c.resists;
            player.*e.timed_resistance = c.resists_for_now ? 10 : 0;
            player.mutations = c.vulnerable ? mutation_vulnerability : 0;
            fill_pack();
            const int items = carried_items();
            EXPECT_EQ(e.harm(c.damage), c.taken) << c.damage;
            EXPECT_EQ(player.max_hp - player.hp, c.taken);
            // Only immunity or both resistances together promise an untouched pack. With less
            // protection the losses are a matter of chance, so they are not checked here.
            if (c.immune || (c.resists && c.resists_for_now)) {
                EXPECT_EQ(carried_items(), items);
            }
        }
        // The next element uses other fields, so defences left set here would outlive their own
        // part of the test.
        player.*e.immunity = player.*e.resistance = 0;
        player.*e.timed_resistance = 0;
        player.mutations = 0;
    }
}

TEST_F(ElementTest, DefendedPlayersKeepTheirStatsAndOthersLoseThemAtTimes) {
    for (const element& e : elements) {
        SCOPED_TRACE(e.name);
        int drained = 0;
        // Odd strikes are resisted and even ones are not, which makes eighty of each. Hit points
        // and the stat are restored before every strike, so a drain counts once and never builds
        // up.
        for (int i = 0; i < 160; ++i) {
            player.hp = player.max_hp;
            player.stat_cur[e.stat] = player.stat_max[e.stat] = 15;
            player.*e.resistance = i % 2;
            e.harm(10);
            if (player.*e.resistance) {
                EXPECT_EQ(player.stat_cur[e.stat], 15);
            }
            drained += player.stat_cur[e.stat] < 15;
        }
        // One time in sixteen of the eighty strikes without a resistance.
        EXPECT_GT(drained, 0);
        // Eighty strikes at one in sixteen give about 5 drains. The bound of 16 leaves room for
        // chance but still catches a rate several times too high.
        EXPECT_LT(drained, 16);
        player.*e.resistance = 0;
    }
}

TEST_F(ElementTest, TheShareOfThePackAtRiskFollowsTheDamageAsItCame) {
    // Percent 1 below 30, 2 up to 59, 3 from 60: 250 potions a strike, 200
    // strikes.
    const struct {
        int damage, least, most;
    } cases[] = {{29, 400, 600}, {59, 880, 1120}, {60, 1350, 1650}};
    // The expected losses are 1, 2 and 3 percent of 250 * 200 = 50000 potions, so 500, 1000 and
    // 1500. The bounds lie around these.
    for (const auto& c : cases) {
        int destroyed = 0;
        for (int i = 0; i < 200; ++i) {
            player.hp = player.max_hp;
            // With the resistance, 60 damage costs only (60 + 2) / 3 = 20 hit points, yet the
            // potions must still be lost at the rate for 60. A routine that chose the percentage
            // after reducing the damage would fail the last two rows.
            player.resist_cold = 1; // resisted damage, whole percent
            pack_count = 0;
            carry(potion, 250);
            cold(c.damage);
            destroyed += 250 - carried_items();
        }
        EXPECT_GE(destroyed, c.least) << c.damage;
        EXPECT_LE(destroyed, c.most) << c.damage;
    }
    // The no-pack-damage flag spares it.
    pack_count = 0;
    carry(potion, 250);
    // Called directly because the adapter always passes false. The resistance is still on, so
    // twenty strikes cost 20 * 30 = 600 hit points and the player lives through them without
    // healing.
    for (int i = 0; i < 20; ++i) cold_harm_player(90, "冷気", true);
    EXPECT_EQ(carried_items(), 250);
}

TEST_F(ElementTest, EachTesterHarmsItsOwnClasses) {
    const int proof_ring = add_kind(tval_ring, 2, "耐電");
    // The flag is set on the kind itself, after it was added. This ring is of a class that
    // lightning harms but is missing from the list below, so it must come out as spared.
    kinds[proof_ring].flags3 |= object_flag_named("IGNORE_ELEC").mask;
    const struct {
        const char* name;
        object_test tester;
        std::vector<int> harmed;
    } cases[] = {
        {"acid", hurt_by_acid, {arrow, bolt, staff, shield}},
        {"lightning", hurt_by_elec, {ring, wand}},
        {"fire", hurt_by_fire, {arrow, staff}},
        {"cold", hurt_by_cold, {potion, flask}},
    };
    for (const auto& c : cases) {
        // Starts at 1 to skip the blank record. Kinds not listed for an element are checked too,
        // so a tester that harms too much fails as well.
        for (int kind = 1; kind < int(kinds.size()); ++kind) {
            object_record o;
            init_object_from_kind(&o, kind);
            bool expected = false;
            for (int k : c.harmed) expected |= k == kind;
            EXPECT_EQ(c.tester(&o), expected) << c.name << " on " << &names[kinds[kind].name];
        }
    }
    // Artifacts are spared by the pack damage, not by the testers.
    pack_count = 0;
    carry(ring, 3);
    // Makes the stack the fixed artifact of record 1. The tester still answers true, while even a
    // 100 percent strike destroys none of the three.
    pack_objects[0].name1 = 1;
    EXPECT_TRUE(hurt_by_elec(&pack_objects[0]));
    EXPECT_EQ(damage_pack_objects(hurt_by_elec, 100), 0);
    EXPECT_EQ(carried_items(), 3);
}

TEST_F(ElementTest, DestroyedStacksAreNamedAndWandsKeepTheirShareOfCharges) {
    pack_count = 0;
    carry(potion, 3);
    carry(ring, 1);
    EXPECT_EQ(damage_pack_objects(hurt_by_cold, 100), 3);
    EXPECT_EQ(damage_pack_objects(hurt_by_elec, 100), 1);
    EXPECT_EQ(pack_count, 0);
    // Both messages show the letter a: the ring was carried second, but moved up to the first slot
    // once the potions were gone. A lost stack of several is worded differently from a lost single
    // item.
    EXPECT_EQ(logged(), (std::vector<std::string>{"水の薬(a)が全部壊れてしまった！", "銅の指輪(a)が壊れてしまった！"}));

    // One wand of four holding twenty charges: three left with fifteen.
    bool seen = false;
    // The loss is random, so seeds are tried until exactly one wand of the four breaks. Other
    // outcomes are skipped, and the check on seen after the loop keeps the test from passing
    // without a case.
    for (int seed = 1; seed < 200 && !seen; ++seed) {
        seed_random(seed);
        pack_count = 0;
        const int slot = carry(wand, 4);
        pack_objects[slot].pval = 20;
        clear_message_log();
        if (damage_pack_objects(hurt_by_elec, 25) != 1) continue;
        seen = true;
        EXPECT_EQ(pack_objects[slot].number, 3);
        EXPECT_EQ(pack_objects[slot].pval, 15);
        // The message still gives 20 charges although 15 remain, so the stack is described as it
        // was before the loss.
        EXPECT_EQ(logged(), std::vector<std::string>{"光のワンド (20回分)(a)が一個壊れてしまった！"});
    }
    EXPECT_TRUE(seen);
}

TEST_F(ElementTest, AcidStrikesWornArmour) {
    // With every piece guarded against acid, the strike still halves it.
    for (int slot : {slot_body, slot_cloak, slot_hands, slot_head, slot_feet, slot_arm})
        wear(slot, {object_flag_named("IGNORE_ACID")});
    player.resist_acid = 1;
    EXPECT_EQ(acid(90), 15); // (90 + 2) / 3, then halved up
    ASSERT_FALSE(logged().empty());
    EXPECT_EQ(logged().front(), "しかし小盾には効果がなかった！");
    for (int slot : {slot_body, slot_cloak, slot_hands, slot_head, slot_feet, slot_arm})
        EXPECT_EQ(pack_objects[slot].to_a, 0);

    // Unguarded, a piece loses a point of its bonus.
    for (int slot : {slot_body, slot_cloak, slot_hands, slot_head, slot_feet, slot_arm})
        pack_objects[slot].extra_flags[2] = 0;
    // With the flag words cleared, the guard that wear added is gone. One call must lower just one
    // of the six pieces, whichever it picks.
    EXPECT_TRUE(acid_on_armour());
    int lowered = 0;
    for (int slot : {slot_body, slot_cloak, slot_hands, slot_head, slot_feet, slot_arm})
        lowered += pack_objects[slot].to_a == -1;
    EXPECT_EQ(lowered, 1);
    EXPECT_TRUE(player.update_flags & 0x1);

    // Bare of armour nothing is struck; a weapon in the arm slot is never.
    for (int slot = equipment_first_slot; slot < carried_slot_count; ++slot) pack_objects[slot] = object_record{};
    EXPECT_FALSE(acid_on_armour());
    init_object_from_kind(&pack_objects[slot_arm], add_kind(tval_sword, 1, "剣"));
    // The sword gets an armour class of its own, so it must be passed over for being a weapon and
    // not for lacking armour. The call is repeated in case the choice of slot is random.
    pack_objects[slot_arm].ac = 5;
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(acid_on_armour());
}

TEST_F(ElementTest, CrossbowBoltsTakeAFireBrand) {
    pack_count = 0;
    carry(arrow, 20);
    const int slot = carry(bolt, 20);
    // A call returns true even when it brands nothing, so success is read from name2 and the call
    // is repeated until that changes.
    for (int i = 0; i < 20 && pack_objects[slot].name2 == 0; ++i) EXPECT_TRUE(give_bolts_fire_brand());
    EXPECT_EQ(pack_objects[slot].name2, 93);
    EXPECT_TRUE(said("クロスボウの矢が炎のオーラに包まれた！"));
    // Bolts already branded, and cursed ones, are passed over.
    const int cursed = carry(bolt, 20);
    pack_objects[cursed].ident |= ident_cursed;
    clear_message_log();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(give_bolts_fire_brand());
    // With one stack branded and the other cursed, every call fails. The log folds the ten equal
    // messages into one line with a count.
    EXPECT_EQ(logged(), std::vector<std::string>{"炎で強化するのに失敗した。 <10x>"});
    EXPECT_EQ(pack_objects[cursed].name2, 0);
}

TEST_F(ElementTest, MonstersReshapeIntoRacesNearTheirLevel) {
    add_effect_race("蛙", 2);
    const int middle = add_effect_race("狼", 10);
    add_effect_race("熊", 11);
    const int high = add_effect_race("竜", 60);
    const int unique = add_effect_race("魔女", 10, {"UNIQUE"});
    current_depth = 10;
    // A unique gets its own race back, which means no change of shape.
    EXPECT_EQ(choose_reshape_race(unique), unique);
    for (int i = 0; i < 100; ++i) {
        const int r = choose_reshape_race(middle);
        EXPECT_NE(r, unique);
        EXPECT_NE(r, high);
        // The range allows 20 levels either way and one more, here up to 31. That takes in the
        // races of level 2 and 11 and shuts out the one of level 60.
        const int level = races[r].level;
        EXPECT_TRUE(level >= 10 - 20 - 1 && level <= 10 + 20 + 1) << level;
    }

    // On the grid, a pet stays a pet in its new shape.
    const fixture_position at{1, 3};
    const int index = place_monster(at, middle);
    monster_list[index].status |= status_pet;
    bool changed = false;
    // A try can end without a change, so up to fifty are made.
    for (int i = 0; i < 50 && !changed; ++i) changed = reshape_monster_at(at.row, at.col);
    ASSERT_TRUE(changed);
    // Looked up by grid and not by the old index, since the new shape need not use the same
    // record.
    const monster_record* now = monster_at_grid(at.row, at.col);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->race, middle);
    EXPECT_TRUE(now->status & status_pet);
    EXPECT_EQ(now->sleep, 0);
    EXPECT_FALSE(reshape_monster_at(1, 2)) << "nobody there";
}

TEST_F(ElementTest, AMonsterThatCannotChangeStaysWhereItStood) {
    // A fish left on dry ground: a new water race cannot stand there, so
    // the fish takes its grid back.
    const int fish = add_effect_race("鯉", 10, {"AQUATIC"});
    add_effect_race("鰻", 10, {"AQUATIC"});
    current_depth = 10;
    const fixture_position at{1, 3};
    // The grid is water just long enough for the fish to be placed, then floor again, so that
    // neither water race suits it.
    cave_rows[at.row][at.col].cell_feature = feature_deep_water;
    place_monster(at, fish);
    cave_rows[at.row][at.col].cell_feature = feature_floor;
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(reshape_monster_at(at.row, at.col));
        const monster_record* now = monster_at_grid(at.row, at.col);
        ASSERT_NE(now, nullptr) << i;
        EXPECT_EQ(now->race, fish);
    }
    // The fish goes back onto ground that does not suit it. The switch that allows this must be
    // off again afterwards, or later placements would ignore the terrain too.
    EXPECT_EQ(skip_terrain_suitability, 0);
}
