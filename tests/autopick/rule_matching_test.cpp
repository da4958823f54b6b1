// Rules against objects: a table of rules and objects known, unknown,
// sensed, unaware, artifacts, egos, books, corpses and inscribed ones; the
// rule an object makes for itself; the inscription a rule gives; walking
// onto a pile that the rules pick up, ask about, leave and destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopick/auto_destroy.h"
#include "autopick/rule_matching.h"
#include "monsters/race_flags.h"
#include "objects/object_classes.h"
#include "objects/pack_fixture.h"
#include "player/pending_work.h"
#include "player/player_tables.h"
#include "support/saved_pickup_rules.h"

namespace {

// The fixture builds a small world in which a kind, ego, artifact or race sits on one side of a
// rule word and a partner on the other. The int members are indexes into the tables, filled by
// SetUp. Helpers then turn a kind into an object with more or less known about it, and match() or
// made_rule() runs the rule code on the result.
struct RuleMatching : CarriedKindsTest {
    saved_globals kept{destroy_items, leave_worth, leave_equip, leave_chest, always_pickup, last_destroyed_object};
    saved_pickup_rules rules;
    int club = 0, unaware_potion = 0, corpse = 0, book = 0, other_book = 0, dragon_mail = 0, soft_armour = 0,
        junk = 0, chest = 0;
    int fire_ego = 0, relic = 0, unique_race = 0, plain_race = 0;

    void SetUp() override {
        CarriedKindsTest::SetUp();
        club = kind(21, 1, "棍棒", 80);
        unaware_potion = kind(75, 9, "謎", 4);
        // An unaware kind shows its flavour instead of its name. The flavour field holds the
        // kind's own index, so the text set on this record is the one the rules see: "濁った" matches
        // it, and the rule made from it reads "^濁った薬".
        tables.kinds[unaware_potion].aware = 0;
        tables.kinds[unaware_potion].flavour_text = tables.add_name("濁った");
        tables.kinds[unaware_potion].flavour = static_cast<int16_t>(unaware_potion);
        corpse = kind(tval_corpse, 1, "死体", 50);
        book = kind(90, 0, "初歩の書", 30);
        other_book = kind(91, 1, "異端の書", 30);
        dragon_mail = kind(38, 1, "竜鱗鎧", 200);
        soft_armour = kind(36, 0, "布服", 80);
        // This is the one kind here given a fifth argument, 0, and the table below expects it to
        // match "無価値の" without any curse.
        junk = kind(2, 0, "欠片", 5, 0);
        chest = kind(tval_chest, 1, "小箱", 50);
        fire_ego = tables.add_ego(500);
        tables.egos[fire_ego].name = tables.add_name("炎の");
        relic = tables.add_artifact(5000);
        tables.artifacts[relic].name = tables.add_name("『古き誓い』");
        unique_race = tables.add_race(10);
        tables.races[unique_race].name = tables.add_name("灰色の王");
        set_race_flag(tables.races[unique_race], race_unique, true);
        plain_race = tables.add_race(1);
        tables.races[plain_race].name = tables.add_name("野犬");
        // With realm 1 the tval 90 book counts as readable and of the first realm, while the tval
        // 91 book is unreadable. The volume in a rule is sval plus one: sval 0 is "1冊目", sval 1 is
        // "2冊目".
        player.realm1 = 1;
        player.class_ = class_warrior;
        // With every option off, a test sees only the effect of those it switches on itself.
        destroy_items = leave_worth = leave_equip = leave_chest = always_pickup = 0;
        clear_pickup_rules();
    }

    // Clearing ident takes away what is known of this one object but leaves its kind alone. An
    // unknown ordinary potion is therefore still of an aware kind and does not match "未判明の".
    object_record unknown(int k) {
        object_record o = make(k);
        o.ident = 0;
        return o;
    }
    object_record sensed(int k, uint8_t feeling) {
        object_record o = unknown(k);
        // Starting from unknown() makes this the only ident bit, so the feeling is all that a rule
        // can go by.
        o.ident = ident_sensed;
        o.feeling = feeling;
        return o;
    }
    // The object comes in by value, so the caller's copy stays plain. What is known about it is
    // kept too, which lets the same helper build identified, sensed and hidden egos. The index has
    // to fit the eight bits of name2.
    object_record with_ego(object_record o) const {
        o.name2 = static_cast<uint8_t>(fire_ego);
        return o;
    }
    object_record with_artifact(object_record o) const {
        o.name1 = static_cast<uint8_t>(relic);
        return o;
    }
    object_record figure(int race) {
        object_record o = make(corpse);
        // A corpse holds the index of its monster race in pval. The table also passes 99, an index
        // with no race behind it, and expects no match.
        o.pval = race;
        return o;
    }
    // The rule list holds the built-in rule and this one: 1 when it matches.
    int match(const char* rule, const object_record& object) {
        // Clearing first keeps the rule of an earlier call from answering. The count check matters
        // because a line that failed to parse would leave the built-in rule alone, and the -1 from
        // that would look like an honest mismatch.
        clear_pickup_rules();
        add_pickup_rule_line(rule);
        EXPECT_EQ(pickup_rule_count, 2) << rule;
        return find_pickup_rule(&object);
    }
    std::string made_rule(const object_record& object) {
        autopick_rule rule;
        make_pickup_rule_from_object(&rule, &object);
        // The formatted text and the texts inside the rule are separate allocations. The string is
        // copied out before either is freed.
        char* text = format_pickup_rule(&rule);
        std::string out = text;
        free_string(text);
        free_pickup_rule_texts(&rule);
        return out;
    }
};

TEST_F(RuleMatching, RulesAgainstATableOfObjects) {
    object_record plain_sword = make(sword);
    object_record good_sword = make(sword);
    good_sword.to_h = 3;
    good_sword.to_d = 2;
    object_record cursed_sword = make(sword);
    // The penalty comes with the curse bit, added by |= so that the object stays identified. Such
    // a sword is expected to be worthless and not average.
    cursed_sword.to_h = -5;
    cursed_sword.ident |= ident_cursed;
    const object_record ego_sword = with_ego(make(sword));
    // This ego and the hidden one below carry the same name2. Only the feeling differs, and it
    // alone makes "エゴ武器" match, so the rules follow what the player knows and not what the object
    // is.
    const object_record felt_ego = with_ego(sensed(sword, feeling_excellent));
    const object_record hidden_ego = with_ego(unknown(sword));
    const object_record artifact = with_artifact(make(sword));
    const object_record hidden_artifact = with_artifact(unknown(sword));
    object_record big_dice = make(sword);
    // Two dice of five sides roll at most 2 * 5 = 10, so the rule for 10 or more matches and the
    // one for 11 does not. They also differ from the sword's own 1d4, which "ダイス目の違う" looks for.
    big_dice.dice = 2;
    big_dice.sides = 5;
    object_record ring_3 = make(ring);
    ring_3.pval = 3;
    object_record marked = make(potion);
    inscribe(marked, "Keep");
    object_record go = make(food);
    inscribe(go, "@e1=g");
    object_record gold = make(kind(tval_gold, 0, "金貨"));
    gold.pval = 50;

    struct row {
        const char* rule;
        object_record object;
        bool matches;
    } rows[] = {
        {"長剣", plain_sword, true},
        {"^長剣", plain_sword, true},
        {"^剣", plain_sword, false},
        {"剣", plain_sword, true},
        {"すべての", plain_sword, true},
        {"すべての", gold, false},
        {"鑑定済みの武器", plain_sword, true},
        {"鑑定済みの武器", unknown(sword), false},
        {"未鑑定の武器", unknown(sword), true},
        {"未鑑定の武器", sensed(sword, feeling_average), false},
        {"未鑑定の武器", plain_sword, false},
        {"未判明の", unknown(unaware_potion), true},
        {"未判明の", unknown(potion), false},
        {"濁った", unknown(unaware_potion), true},
        {"*鑑定*済みの武器", plain_sword, false},
        {"無銘の武器", plain_sword, true},
        {"無銘の武器", ego_sword, false},
        {"無銘の武器", sensed(sword, feeling_cursed), true},
        {"無銘の武器", sensed(sword, feeling_excellent), false},
        {"無銘の", make(potion), false},
        {"上質の武器", good_sword, true},
        {"上質の武器", plain_sword, false},
        {"上質の武器", sensed(sword, feeling_good), true},
        {"並の武器", plain_sword, true},
        {"並の武器", good_sword, false},
        {"並の武器", cursed_sword, false},
        {"並の武器", sensed(sword, feeling_average), true},
        {"エゴ武器", ego_sword, true},
        {"エゴ武器", felt_ego, true},
        {"エゴ武器", hidden_ego, false},
        {"エゴ", plain_sword, false},
        {"炎の", ego_sword, true},
        {"アーティファクト", artifact, true},
        {"アーティファクト", hidden_artifact, false},
        {"アーティファクト", ego_sword, false},
        {"ダイス目10以上の武器", big_dice, true},
        {"ダイス目11以上の武器", big_dice, false},
        {"ダイス目の違う武器", big_dice, true},
        {"ダイス目の違う武器", plain_sword, false},
        {"修正値3以上の指輪", ring_3, true},
        {"修正値4以上の指輪", ring_3, false},
        {"修正値3以上の武器", good_sword, true}, // no pval: the best of the bonuses
        {"修正値0以上の", plain_sword, true},
        {"修正値0以上の", unknown(sword), false},
        {"無価値の", make(junk), true},
        {"無価値の", cursed_sword, true},
        {"無価値の", plain_sword, false},
        {"レアな", make(dragon_mail), true},
        {"ありふれた鎧", make(soft_armour), true},
        {"ありふれた鎧", make(dragon_mail), false},
        {"ユニーク・モンスターの死体や骨", figure(unique_race), true},
        {"ユニーク・モンスターの死体や骨", figure(plain_race), false},
        {"ユニーク・モンスターの", figure(99), false}, // no such race
        {"読める魔法書", make(book), true},
        {"第一領域の1冊目の魔法書", make(book), true},
        {"読めない魔法書", make(book), false},
        {"読めない2冊目の魔法書", make(other_book), true},
        {"3冊目の", make(other_book), false},
        {"武器", make(club), true},
        {"武器", make(kind(tval_bow, 1, "短弓")), true},
        {"防具", make(soft_armour), true},
        {"鈍器", plain_sword, false},
        {"鈍器", make(club), true},
        {"得意武器", plain_sword, true},
        {"光源", make(torch), true},
        {"がらくた", make(junk), true},
        {"死体や骨", figure(plain_race), true},
        {"keep", marked, true}, // the inscription in braces is part of the name
        {"{keep}", marked, true},
        {"keep", make(potion), false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.rule) + " / " + name_of(r.object));
        // Index 1 is the rule under test and -1 means that no rule matched. An answer of 0 would
        // be the built-in rule and fails either way.
        EXPECT_EQ(match(r.rule, r.object), r.matches ? 1 : -1);
    }
    // An "=g" inscription is picked up by the built-in rule first.
    EXPECT_EQ(match("!干し肉", go), 0);
}

TEST_F(RuleMatching, FavouriteWeaponsOfAPriestAreBluntOrBlessed) {
    const int blessed = kind(23, 7, "聖剣", 100);
    // The flag goes on the kind, so each object made from it counts as blessed. This is an edged
    // weapon that a priest's rule accepts all the same.
    set_kind_flag(tables.kinds[blessed], object_flag_named("BLESSED"));
    // SetUp made the player a warrior, for whom the plain sword was a favourite. With the priest
    // class the same sword no longer matches.
    player.class_ = class_priest;
    EXPECT_EQ(match("得意武器", make(club)), 1);
    EXPECT_EQ(match("得意武器", make(sword)), -1);
    EXPECT_EQ(match("得意武器", make(blessed)), 1);
    EXPECT_EQ(match("得意武器", make(kind(tval_bow, 1, "短弓"))), -1);
}

TEST_F(RuleMatching, CollectingWantsAPackStackItCouldJoin) {
    const int carried = carry(make(potion, 2));
    EXPECT_EQ(match("収集中の", make(potion)), 1);
    EXPECT_EQ(match("収集中の", make(food)), -1);
    // The list still holds the "収集中の" rule from the last match() call. The pack record itself is
    // passed, not a copy, so the search can meet the very same object in the pack and must skip
    // it.
    EXPECT_EQ(find_pickup_rule(&pack_objects[carried]), -1) << "not with itself";
    carry(make(potion, 1));
    EXPECT_EQ(pack_count, 1) << "merged: still one stack";
}

// A rule made from an object claims no more than the player knows. A sensed sword yields the words
// its feeling supports, an unknown one only "未鑑定の". Books are told by realm and volume and need no
// name. An ego sword is named by its ego alone, whereas the ego ring keeps its full name, and an
// inscription follows after "#".
TEST_F(RuleMatching, AnObjectMakesARuleAsFarAsItIsKnown) {
    object_record big_dice = make(sword);
    // The sword becomes 3d4 where its kind has 1d4, which is enough to add "ダイス目の違う" to its rule.
    big_dice.dice = 3;
    object_record marked = make(potion);
    inscribe(marked, "@q1");
    struct row {
        object_record object;
        const char* rule;
    } rows[] = {
        {make(food), "^干し肉"},
        {make(sword), "無銘の武器:^長剣"},
        {unknown(unaware_potion), "未判明の^濁った薬"},
        {unknown(sword), "未鑑定の武器:^長剣"},
        {sensed(sword, feeling_average), "無銘の武器:^長剣"},
        {sensed(sword, feeling_cursed), "無価値の無銘の武器:^長剣"},
        {sensed(sword, feeling_worthless), "無価値の武器:長剣"},
        {sensed(sword, feeling_excellent), "エゴ武器:長剣"},
        {sensed(sword, feeling_uncursed), "武器:長剣"},
        {with_ego(make(sword)), "ありふれたエゴ武器:^炎の"},
        {with_ego(make(ring)), "エゴ指輪:炎の浮遊の指輪"},
        {with_artifact(make(sword)), "アーティファクト武器:★長剣『古き誓い』"},
        {big_dice, "ダイス目の違う無銘の武器:^長剣"},
        {figure(unique_race), "ユニーク・モンスターの死体や骨:^灰色の王死体"},
        {make(book), "第一領域の1冊目の魔法書"},
        {make(other_book), "読めない2冊目の魔法書"},
        {make(torch), "無銘の光源:^松明"},
        {marked, "^清涼の薬#@q1"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(name_of(r.object));
        EXPECT_EQ(made_rule(r.object), r.rule);
    }
}

TEST_F(RuleMatching, TheRuleGivesItsInscriptionToObjectsWithout) {
    // The rule leaves rings where they are, so the inscription is the only change it can make
    // here.
    add_pickup_rule_line("~浮遊#@r1");
    wear(slot_right_ring, make(ring));
    carry(make(ring));
    object_record inscribed = make(ring);
    inscribe(inscribed, "mine");
    const int own = carry(inscribed);
    destroy_items = 1; // every object would go, but no decision runs on equipment
    apply_pickup_rules(slot_right_ring, true);
    EXPECT_STREQ(interned_string(pack_objects[slot_right_ring].inscription), "@r1");
    EXPECT_EQ(pack_objects[slot_right_ring].marks & mark_auto_destroy, 0);
    // The name matches this ring as well, but an inscription that is already there is not
    // replaced.
    apply_pickup_rules(own, false);
    EXPECT_STREQ(interned_string(pack_objects[own].inscription), "mine");
    // Both windows have to be flagged for redrawing. Comparing against the full mask makes the
    // check fail if only one of them is.
    EXPECT_EQ(player.window_flags & (window_pack | window_equipment), window_pack | window_equipment);
}

// The four rules cover one action each: potions are picked up, food is destroyed, torches are left
// and rings are asked about. Swords match none of them, so their fate depends on the simple
// destruction options.
struct WalkOnRules : RuleMatching {
    void SetUp() override {
        RuleMatching::SetUp();
        // The base SetUp has just cleared the list, so these lines follow the built-in rule at
        // indexes 1 to 4.
        for (const char* line : {"清涼", "!干し肉", "~松明", ";浮遊"}) add_pickup_rule_line(line);
    }
    int pile_size() const {
        // Index 0 ends the chain. Objects are counted and not their quantities, so a stack of
        // three adds one.
        int n = 0;
        for (int i = cave_rows[player_row][player_col].cell_object; i; i = object_list[i].next_object) ++n;
        return n;
    }
    void walk_on() {
        // Walking on works in two steps. The rules pick up at once but only mark what is to be
        // destroyed and raise a notice; the marked objects go when that notice is handled. Without
        // the second step they would still be in the pile.
        pickup_items_by_rules(player_row, player_col);
        if (player.notice_flags & notice_auto_destroy) destroy_marked_items();
    }
};

TEST_F(WalkOnRules, ThePilePicksUpDestroysAndLeavesAsTheRulesSay) {
    lay(make(potion));
    lay(make(food));
    lay(make(torch));
    // The gold's index is kept so that its amount can be checked after the walk.
    const int gold = lay([&] {
        object_record g = make(kind(tval_gold, 0, "金貨"));
        g.pval = 30;
        return g;
    }());
    lay(make(sword)); // no rule: simple destruction takes it
    destroy_items = 1;
    walk_on();
    EXPECT_EQ(kinds_in(0, 0), std::vector<int>{potion});
    EXPECT_EQ(pile_size(), 2) << "the torch left, the gold untouched";
    EXPECT_EQ(object_list[gold].pval, 30);
    // Both the food and the sword are destroyed, and the food is the one that must remain recorded
    // here.
    EXPECT_EQ(last_destroyed_object.kind, food);
    const std::vector<std::string> log = logged();
    // The log is searched as a whole, since the order in which the pile is destroyed is not what
    // this test is about.
    EXPECT_NE(std::find(log.begin(), log.end(), "干し肉を自動破壊します。"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "長剣 (1d4) (+0,+0)を自動破壊します。"), log.end());
}

TEST_F(WalkOnRules, WithAlwaysPickupADestroyRuleDestroysOnlyWhatTheOptionsWould) {
    lay(make(food));
    // With this option on, the destroy rule no longer suffices by itself. The first walk leaves
    // the food, neither taken nor destroyed. The second walk meets the same food with
    // destroy_items on, and now it goes.
    always_pickup = 1;
    walk_on();
    EXPECT_EQ(pile_size(), 1);
    destroy_items = 1;
    walk_on();
    EXPECT_EQ(pile_size(), 0);
}

TEST_F(WalkOnRules, TheSimpleOptionsSpareWorthEquipmentAndTrappedChests) {
    destroy_items = 1;
    leave_equip = 1;
    lay(make(sword));
    // The sword has no rule and would be destroyed, so leave_equip alone keeps it. The next walk
    // swaps that option for leave_worth and must keep the same sword for a different reason.
    walk_on();
    EXPECT_EQ(pile_size(), 1);
    leave_equip = 0;
    leave_worth = 1;
    walk_on();
    EXPECT_EQ(pile_size(), 1) << "worth something";
    object_record trapped = make(chest);
    trapped.pval = 3;
    // The sword is taken off the floor by hand: its record is freed and the square's chain
    // emptied. This works because it is the only object there, and it leaves the chest alone to be
    // counted below.
    object_list[cave_rows[player_row][player_col].cell_object].kind = 0;
    cave_rows[player_row][player_col].cell_object = 0;
    lay(trapped);
    leave_worth = 0;
    leave_chest = 1;
    walk_on();
    EXPECT_EQ(pile_size(), 1);
}

TEST_F(WalkOnRules, AnArtifactIsNamedIndestructible) {
    lay(with_artifact(make(sword)));
    // No rule covers the sword, so the simple option picks it for destruction. The artifact must
    // survive that and the player must be told.
    destroy_items = 1;
    walk_on();
    EXPECT_EQ(pile_size(), 1);
    EXPECT_EQ(logged().back(), "★長剣『古き誓い』 (1d4) (+0,+0)は破壊不能だ。");
}

TEST_F(WalkOnRules, AQueryRuleAsksOnceAndAFullPackRefuses) {
    const int ring_index = lay(make(ring));
    // One key is queued for one question. screens_at_waits grows whenever the program waits for a
    // key, so its size tells how often the player was asked.
    headless_type(screen, "n");
    walk_on();
    EXPECT_EQ(pile_size(), 1);
    EXPECT_EQ(object_list[ring_index].marks & (mark_no_room_told | mark_declined), mark_no_room_told | mark_declined);
    EXPECT_EQ(screen->screens_at_waits.size(), 1u);
    walk_on();
    EXPECT_EQ(screen->screens_at_waits.size(), 1u) << "declined before: not asked again";
    EXPECT_EQ(headless_script_left(screen), 0u);

    // Plain assignment drops the declined and told marks along with the rest, so the ring is asked
    // about again.
    object_list[ring_index].marks = mark_seen;
    headless_type(screen, "y");
    walk_on();
    EXPECT_EQ(kinds_in(0, 0), std::vector<int>{ring});

    // Each sval makes a new kind, so no scroll joins an earlier stack and each one takes a slot.
    // The ring already holds one, and the loop ends when no slot is free.
    for (int sval = 0; pack_count < pack_slot_count; ++sval) carry(make(kind(70, sval, "巻")));
    const int potion_index = lay(make(potion));
    forget_output();
    walk_on();
    // The output was cleared just before, so this also shows that nothing else was said. The
    // potion has no stack in the pack to join.
    EXPECT_EQ(logged(), (std::vector<std::string>{"ザックには清涼の薬を入れる隙間がない。"}));
    EXPECT_EQ(object_list[potion_index].marks & mark_no_room_told, mark_no_room_told);
}

TEST_F(WalkOnRules, MarkedCarriedObjectsAreDestroyedFromThePack) {
    carry(make(food, 3));
    carry(make(potion));
    const int32_t weight = player.total_weight;
    // Slot 0 is the food, and this call only marks it. The next one removes it.
    apply_pickup_rules(0, true);
    destroy_marked_items();
    // The potion moves up from slot 1 to fill the gap. All three pieces of food went together,
    // each weighing 5, so the total falls by 3 * 5 = 15.
    EXPECT_EQ(kinds_in(0, 1), (std::vector<int>{potion, 0}));
    EXPECT_EQ(player.total_weight, weight - 15);
    EXPECT_EQ(logged().back(), "3つの 干し肉を自動破壊します。");
}

}  // namespace
