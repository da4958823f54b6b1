// The spells on objects, on tables of objects under fixed seeds: the
// enchantment failure table and the stack's resistance, curses broken and
// lifted, identification, recharging and its backfire, artifact naming,
// alchemy, fetching, runes, blessing, plain objects and shattered potions.
#include <gtest/gtest.h>

#include <string>

#include "effects/object_spells.h"
#include "effects_fixture.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "objects/object_classes.h"

namespace {

// These masks are tested against extra_flags[2] in the curse and blessing tests. They are looked
// up by flag name at compile time, so the tests carry no bit numbers of their own.
constexpr uint32_t cursed_mask = object_flag_named("CURSED").mask;
constexpr uint32_t heavy_mask = object_flag_named("HEAVY_CURSE").mask;
constexpr uint32_t perma_mask = object_flag_named("PERMA_CURSE").mask;

}  // namespace

// The tests share a small level with the player at its left end, and seven object kinds built in
// SetUp. Each test puts objects in the pack or on the floor, queues the answers a prompt will
// read, calls the spell and then looks at the object, the player and the message log.
struct ObjectSpellTest : EffectTest {
    // Options and command state that SetUp zeroes, or that a test sets, such as the typed count
    // for alchemy and the target for fetching. A test that changes another global of this sort
    // should add it here.
    saved_globals spell_options{take_notes, record_artifact, record_randart, destroy_identify, auto_destroy,
                                command_count_typed, command_direction, target_index};
    // Indexes into kinds, valid only after SetUp has added them. Tests hand them to carry or
    // put_object and compare them with an object's kind field.
    int sword = 0, arrow = 0, wand = 0, rod = 0, staff = 0, potion = 0, gem = 0;

    void SetUp() override {
        EffectTest::SetUp();
        take_notes = record_artifact = record_randart = destroy_identify = auto_destroy = 0;
        command_count_typed = command_direction = 0;
        target_index = 0;
        // The player stands at column 1 of row 1. Mark a is three grids to the east, and mark b
        // lies in the same row at column 7, just behind the wall at column 6. Fetching relies on
        // that line, and the rune test on a sharing the player's row.
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%",
            "%@..a.#b.%",
            "%........%",
            "%%%%%%%%%%",
        }));
        watch_whole_level();
        sword = add_kind(tval_sword, 1, "剣");
        arrow = add_kind(tval_arrow, 1, "矢");
        wand = add_kind(tval_wand, 1, "杖");
        // The level and charges here give the one-in-six backfire chance that the wand test counts
        // on, so changing either shifts its expected total.
        kinds[wand].level = 50;
        kinds[wand].pval = 10;
        rod = add_kind(tval_rod, 1, "棒");
        kinds[rod].pval = 0; // a rod that recharges at once
        staff = add_kind(tval_staff, 1, "杖頭");
        potion = add_kind(tval_potion, 34, "薬");
        gem = add_kind(tval_ring, 1, "指輪");
        // Alchemy computes its gold from this cost. The sword is given none, which the mundane
        // object test depends on for its ident value.
        kinds[gem].cost = 100;
    }

    // A reference to the live slot, not a copy: writes change the pack itself, and a held
    // reference shows whatever occupies that slot later.
    object_record& in_slot(int slot) { return pack_objects[slot]; }
    // Keys are queued, so this must come before the call that prompts for them. An "a" picks the
    // first pack slot.
    void type(const std::string& keys) { headless_type(main_window, keys); }
};

TEST_F(ObjectSpellTest, TheFailureTable) {
    const struct {
        // The chance is in failures per thousand. It is 0 for bonuses of 0 and below and is held
        // at 1000 from 15 up, so 40 gives no more than 15 does.
        int bonus, fails;
    } cases[] = {{-5, 0}, {0, 0}, {1, 10}, {2, 50}, {7, 500}, {8, 650}, {10, 950}, {14, 998}, {15, 1000}, {40, 1000}};
    for (const auto& c : cases) EXPECT_EQ(enchant_failure_chance(c.bonus), c.fails) << c.bonus;
}

TEST_F(ObjectSpellTest, EnchantingRisesByTheTableAndTheStack) {
    const struct {
        const char* name;
        int kind, number, to_h;
        bool artifact;
        int which;
        // Exact bounds mark the certain cases. Where the chance is one half, 1000 tries should
        // give 500 with a standard deviation near 16, so 440 to 560 leaves almost four deviations
        // each way. From 7 the table alone gives that half; the stacks and the artifact start from
        // 0, where the table does not fail, so their half comes from number or name1. Forty arrows
        // weigh as much as two swords.
        int low, high; // rises in 1000 tries
    } cases[] = {
        {"a plain sword from 0", sword, 1, 0, false, enchant_bit_to_hit, 1000, 1000},
        {"from below 0", sword, 1, -4, false, enchant_bit_to_hit, 1000, 1000},
        {"from 15", sword, 1, 15, false, enchant_bit_to_hit, 0, 0},
        {"from 15, forced", sword, 1, 15, false, enchant_bit_to_hit | enchant_bit_forced, 1000, 1000},
        {"from 7", sword, 1, 7, false, enchant_bit_to_hit, 440, 560},
        {"two swords", sword, 2, 0, false, enchant_bit_to_hit, 440, 560},
        {"forty arrows", arrow, 40, 0, false, enchant_bit_to_hit, 440, 560},
        {"an artifact", sword, 1, 0, true, enchant_bit_to_hit, 440, 560},
    };
    for (const auto& c : cases) {
        seed_random(7);
        int rose = 0;
        for (int i = 0; i < 1000; ++i) {
            // A fresh object for each try keeps the starting bonus fixed. Reusing one would climb
            // the failure table as it rose.
            object_record o{};
            init_object_from_kind(&o, c.kind);
            o.number = static_cast<uint8_t>(c.number);
            o.to_h = static_cast<int16_t>(c.to_h);
            if (c.artifact) o.name1 = 1;
            if (enchant_item_bonus(&o, 1, c.which)) {
                ++rose;
                EXPECT_EQ(o.to_h, c.to_h + 1) << c.name;
            }
        }
        EXPECT_GE(rose, c.low) << c.name;
        EXPECT_LE(rose, c.high) << c.name;
    }
}

TEST_F(ObjectSpellTest, ARaisedBonusMayBreakALightCurse) {
    seed_random(11);
    int broken = 0;
    for (int i = 0; i < 400; ++i) {
        object_record o{};
        init_object_from_kind(&o, sword);
        // A bonus below 0 has no failure chance, so the raise is certain and the only thing left
        // to chance is whether the curse breaks.
        o.to_h = -1;
        o.ident = ident_cursed;
        o.extra_flags[2] = cursed_mask;
        // Odd rounds add the permanent curse, which leaves the 200 even rounds as those that can
        // break. A quarter of 200 is 50.
        if (i % 2) o.extra_flags[2] |= perma_mask;
        ASSERT_TRUE(enchant_item_bonus(&o, 1, enchant_bit_to_hit));
        // A break has to clear both the ident bit and the flag in extra_flags, and leave the
        // object sensed. The remaining rounds keep their curse and are not counted.
        if (!(o.ident & ident_cursed)) {
            ++broken;
            EXPECT_FALSE(i % 2) << "a permanent curse holds";
            EXPECT_EQ(o.extra_flags[2] & cursed_mask, 0u);
            EXPECT_TRUE(o.ident & ident_sensed);
        }
    }
    EXPECT_NEAR(broken, 50, 20) << "one time in four of the 200 that may break";
}

TEST_F(ObjectSpellTest, UncursingLiftsWhatItsStrengthAllows) {
    const struct {
        uint32_t flags;
        bool heavy_spell, lifted;
    } cases[] = {
        {cursed_mask, false, true},
        {cursed_mask | heavy_mask, false, false},
        {cursed_mask | heavy_mask, true, true},
        {cursed_mask | perma_mask, true, false},
    };
    for (const auto& c : cases) {
        object_record& o = in_slot(slot_weapon);
        // The same weapon slot serves every case, so it is emptied first; otherwise a flag or
        // feeling from the case before could decide this one.
        o = object_record{};
        init_object_from_kind(&o, sword);
        o.ident = ident_cursed | ident_known;
        o.extra_flags[2] = c.flags;
        o.feeling = feeling_cursed;
        // The return value counts the items freed. With one cursed item worn it is 1 or 0.
        EXPECT_EQ(uncurse_equipment(c.heavy_spell), c.lifted ? 1 : 0) << c.flags;
        EXPECT_EQ((o.ident & ident_cursed) == 0, c.lifted);
        if (c.lifted) {
            EXPECT_EQ(o.extra_flags[2] & (cursed_mask | heavy_mask), 0u);
            EXPECT_EQ(o.feeling, feeling_none);
        }
    }
}

TEST_F(ObjectSpellTest, IdentifyingTellsWhereTheObjectIs) {
    // Both the kind and the single object start unknown, so the checks below can tell that one
    // prompt taught the two of them.
    kinds[gem].aware = 0;
    carry(gem);
    in_slot(0).ident = 0;
    type("a");
    EXPECT_TRUE(identify_prompt());
    EXPECT_TRUE(in_slot(0).ident & ident_known);
    EXPECT_TRUE(in_slot(0).marks & mark_handled);
    EXPECT_TRUE(kinds[gem].aware);
    const auto all = logged();
    ASSERT_FALSE(all.empty());
    // Searching backwards from position 0 can match only at the very start, so this demands the
    // pack prefix there. The next check wants the slot letter at the end of the label.
    EXPECT_EQ(all.back().rfind("ザック中: ", 0), 0u) << all.back();
    EXPECT_NE(all.back().find("(a)。"), std::string::npos) << all.back();

    // Everything known: any object may still be chosen; escape cancels.
    EXPECT_TRUE(identify_one_item(&in_slot(0)));
    type("\x1b");
    EXPECT_FALSE(identify_prompt());
}

TEST_F(ObjectSpellTest, IdentifyingEverythingCarriedKnowsAll) {
    carry(sword);
    carry(gem);
    // The ring is copied straight into the neck slot, which puts a worn object in reach of the
    // spell without going through the wear command.
    in_slot(slot_neck) = in_slot(1);
    for (int slot : {0, 1, slot_neck}) in_slot(slot).ident = ident_sensed | ident_empty;
    identify_all_carried();
    // Equality, rather than a bit test, shows that the sensed and empty marks are gone as well as
    // the known mark being set.
    for (int slot : {0, 1, slot_neck}) EXPECT_EQ(in_slot(slot).ident, ident_known) << slot;
}

TEST_F(ObjectSpellTest, AWandOfLevelFiftyWithTenChargesBackfiresOneTimeInSix) {
    int backfired = 0;
    for (int seed = 1; seed <= 600; ++seed) {
        seed_random(seed);
        // The pack is emptied before each carry so that the new wand lands in slot 0, where the
        // queued "a" will find it.
        pack_count = 0;
        in_slot(0) = object_record{};
        carry(wand);
        in_slot(0).pval = 10;
        type("a");
        ASSERT_TRUE(recharge_prompt());
        // A destroyed wand can leave an empty pack, or a slot whose kind has changed, so both are
        // checked before the charges are read. A surviving wand gained between one and six charges
        // on its ten.
        if (pack_count == 0 || in_slot(0).kind != wand) {
            ++backfired; // broken: a single wand is gone either way
        } else {
            EXPECT_GT(in_slot(0).pval, 10);
            EXPECT_LE(in_slot(0).pval, 16);
        }
    }
    // 600 seeds at one in six give 100. The standard deviation is about 9, so a band of 30 is
    // wide.
    EXPECT_NEAR(backfired, 100, 30);
}

TEST_F(ObjectSpellTest, RechargeBackfireByDeviceAndClass) {
    // A rod of level 130 always backfires: broken one time in three for a
    // warrior, else drained; a rod kind without a recharge time breaks
    // without going below nothing.
    kinds[rod].level = 130;
    int broken = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        pack_count = 0;
        // Two rods let a break show as a count of 1 while the survivor stays in the slot to be
        // examined.
        carry(rod, 2);
        in_slot(0).timeout = 50;
        type("a");
        ASSERT_TRUE(recharge_prompt());
        if (in_slot(0).number == 1) {
            ++broken;
            EXPECT_EQ(in_slot(0).pval, 0);
            EXPECT_EQ(in_slot(0).timeout, 50);
        } else {
            // A drain keeps both rods and lengthens the wait from 50 to 300, whereas the broken
            // case above leaves the timeout alone.
            EXPECT_EQ(in_slot(0).timeout, 300);
        }
    }
    EXPECT_NEAR(broken, 100, 30);

    // A fixed artifact loses its charges, never itself.
    pack_count = 0;
    carry(wand);
    in_slot(0).pval = 7;
    in_slot(0).name1 = 1;
    // Called directly with the slot number, this skips both the prompt and the draw that decides
    // whether a recharge backfires.
    recharge_backfire(0);
    EXPECT_EQ(in_slot(0).kind, wand);
    EXPECT_EQ(in_slot(0).pval, 0);

    // A mage's staff breaks one time in two, else nothing happens.
    player.class_ = 1;
    int staffs_broken = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        pack_count = 0;
        carry(staff, 3);
        in_slot(0).pval = 4;
        recharge_backfire(0);
        if (in_slot(0).number == 2) ++staffs_broken;
        else EXPECT_EQ(in_slot(0).number, 3);
        // The charges stay at 4 in both outcomes: losing one staff of three takes none from the
        // pair left, and the other half of the time the stack is untouched.
        EXPECT_EQ(in_slot(0).pval, 4);
    }
    EXPECT_NEAR(staffs_broken, 100, 25);
}

TEST_F(ObjectSpellTest, NamingAnArtifactRefusesNamedObjects) {
    carry(sword);
    in_slot(0).name1 = 1;
    type("a");
    EXPECT_FALSE(name_as_artifact_prompt());
    EXPECT_TRUE(said("★剣は既に伝説のアイテムです！"));
    // The first name has to be cleared for the second refusal to be reached. The two kinds of name
    // are refused with different messages.
    in_slot(0).name1 = 0;
    in_slot(0).name2 = 3;
    type("a");
    EXPECT_FALSE(name_as_artifact_prompt());
    EXPECT_TRUE(said("剣は既に名のあるアイテムです！"));

    // A stack keeps one, which becomes an artifact.
    pack_count = 0;
    carry(sword, 3);
    seed_random(5);
    type("a");
    EXPECT_TRUE(name_as_artifact_prompt());
    EXPECT_TRUE(said("複数のアイテムに魔法をかけるだけの力はありません！"));
    EXPECT_TRUE(said("剣が2個壊れた！"));
    EXPECT_EQ(in_slot(0).number, 1);
    EXPECT_NE(in_slot(0).random_name, 0);
}

TEST_F(ObjectSpellTest, AlchemyGivesAThirdOfTheValue) {
    carry(gem, 10);
    in_slot(0).ident = ident_known;
    command_count_typed = 10; // the whole stack, without asking
    player.gold = 0;
    type("a");
    EXPECT_TRUE(item_to_gold());
    // The third is rounded down for each ring before the count is applied: 100 / 3 is 33, and 10
    // times 33 is 330. Dividing the total of 1000 would have given 333.
    EXPECT_EQ(player.gold, 330);
    EXPECT_EQ(pack_count, 0);
}

TEST_F(ObjectSpellTest, FetchingPullsTheFirstPileAlongTheDirection) {
    const int near = put_object(fixture_grid('a'), sword);
    const int behind_wall = put_object(fixture_grid('b'), sword);
    fetch_item_to_player(6);
    // The pile hangs from the cell while the object keeps its own position, so a fetch must update
    // both; this line checks the first and the next line the second.
    EXPECT_EQ(cave_rows[player_row][player_col].cell_object, near);
    EXPECT_EQ(object_list[near].column, player_col);
    EXPECT_TRUE(said("剣があなたの足元に飛んできた。"));

    clear_message_log();
    // With the sword now underfoot the spell refuses before moving anything, and the object at b
    // stays where it was.
    fetch_item_to_player(6);
    EXPECT_TRUE(said("自分の足の下にある物は取れません。"));
    EXPECT_EQ(object_list[behind_wall].column, fixture_grid('b').col);

    // Direction 5 without a target has no line to follow.
    cave_rows[player_row][player_col].cell_object = 0;
    fetch_item_to_player(5);
    EXPECT_EQ(cave_rows[player_row][player_col].cell_object, 0);

    // A target in view, and one too heavy.
    cave_rows[player_row][player_col].cell_object = 0;
    // The cell has let go of this sword, so its own row is cleared too and the record no longer
    // claims a place on the map.
    object_list[near].row = 0;
    // With an index of -1 the target is the grid in target_row and target_column rather than a
    // monster.
    target_index = -1;
    target_row = static_cast<int16_t>(fixture_grid('b').row);
    target_column = static_cast<int16_t>(fixture_grid('b').col);
    // Only the weight differs between the two fetches below: 501 is refused, 10 comes to the
    // player's feet.
    object_list[behind_wall].wgt = 501;
    clear_message_log();
    fetch_item_to_player(5);
    EXPECT_TRUE(said("そのアイテムは重過ぎます。"));
    object_list[behind_wall].wgt = 10;
    fetch_item_to_player(5);
    EXPECT_EQ(cave_rows[player_row][player_col].cell_object, behind_wall);
}

TEST_F(ObjectSpellTest, RunesNeedBareFloor) {
    EXPECT_TRUE(place_protection_rune());
    EXPECT_EQ(cave_rows[player_row][player_col].cell_feature, feature_protection_rune);
    const fixture_position a = fixture_grid('a');
    // Moving the column alone is enough, since a lies in the player's row. The object placed there
    // then blocks the second rune.
    player_col = static_cast<int16_t>(a.col);
    put_object(a, gem);
    EXPECT_FALSE(place_blast_rune());
    EXPECT_TRUE(said("床上のアイテムが呪文を跳ね返した。"));
}

TEST_F(ObjectSpellTest, BlessingAndItsRefusals) {
    carry(sword);
    in_slot(0).ident = ident_cursed;
    in_slot(0).extra_flags[2] = cursed_mask | perma_mask;
    type("a");
    // The result is true even though the blessing bounced off, and again below for a sword already
    // blessed. It does not report success; the message and the flags do.
    EXPECT_TRUE(bless_chosen_weapon());
    EXPECT_TRUE(said("剣を覆う黒いオーラは祝福を跳ね返した！"));
    EXPECT_TRUE(in_slot(0).ident & ident_cursed);

    in_slot(0).ident = ident_cursed;
    in_slot(0).extra_flags[2] = cursed_mask;
    type("a");
    EXPECT_TRUE(bless_chosen_weapon());
    EXPECT_FALSE(in_slot(0).ident & ident_cursed);
    EXPECT_TRUE(in_slot(0).extra_flags[2] & object_flag_named("BLESSED").mask);
    type("a");
    clear_message_log();
    EXPECT_TRUE(bless_chosen_weapon());
    EXPECT_TRUE(said("剣 は既に祝福されている。"));
}

TEST_F(ObjectSpellTest, AMundaneObjectIsItsPlainKind) {
    carry(sword);
    // The object is rewritten in its slot, so this reference still sees it after the prompt.
    object_record& o = in_slot(0);
    o.to_h = o.to_d = 9;
    o.name2 = 4;
    o.ident = ident_known | ident_full;
    o.extra_flags[0] = 0xFF;
    o.timeout = 12;
    type("a");
    EXPECT_TRUE(make_item_mundane());
    EXPECT_EQ(o.kind, sword);
    EXPECT_EQ(o.to_h, 0);
    EXPECT_EQ(o.name2, 0);
    EXPECT_EQ(o.extra_flags[0], 0u);
    EXPECT_EQ(o.ident, ident_broken) << "its kind costs nothing";
    // The timeout is carried over, while the bonuses, names and extra flags go back to those of
    // the kind.
    EXPECT_EQ(o.timeout, 12);
}

TEST_F(ObjectSpellTest, AShatteredPotionTeachesItsKind) {
    kinds[potion].aware = 0;
    kinds[potion].level = 20;
    player.exp = player.max_exp = 0;
    EXPECT_FALSE(shattered_potion_effect(0, 2, 4, potion));
    EXPECT_TRUE(kinds[potion].aware);
    // The kind's level is divided by 10 with half of that added first for rounding: (20 + 5) / 10
    // is 2 in whole numbers.
    EXPECT_EQ(player.exp, (20 + 10 / 2) / 10);

    const struct {
        int sval;
        bool result;
    } cases[] = {{0, true}, {22, true}, {24, false}, {29, false}, {99, false}};
    for (const auto& c : cases) {
        // One kind is given a different sval for each case, so the result can only follow from the
        // sval. By now the kind is aware, and no further learning is checked.
        kinds[potion].sval = static_cast<uint8_t>(c.sval);
        EXPECT_EQ(shattered_potion_effect(0, 2, 4, potion), c.result) << c.sval;
    }
}
