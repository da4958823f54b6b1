// The pack: its order on a table of cases, carrying with merges and the
// overflow slot, the merge and reorder passes, quantities and empty slots,
// taking off and dropping with their messages, the worn slots with their
// labels and phrases, artifacts that refuse destruction, the floor
// counterparts and the object recall sub-window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/floor_pile.h"
#include "objects/kind_recall.h"
#include "objects/object_value.h"
#include "pack_fixture.h"
#include "player/pending_work.h"
#include "world/cave_grid.h"

namespace {

using PackOrder = PackTest;

// Checks the ordering rule on pairs of objects, without a pack: pack_order_before gets an object,
// its known value and the object in a slot, and tells whether the first belongs in front. The rows
// follow the rules from strongest to weakest, and a later rule counts only when the earlier ones
// tie. The other tests in the file then see the same order at work in carrying, sorting and taking
// off.
TEST_F(PackOrder, TheFirstRuleThatTellsTwoObjectsApartDecides) {
    player.class_ = 2; // first realm 1: books of class 90 are the player's own
    player.realm1 = 1;
    const int own_book = kind(90, 0, "初歩");
    const int other_book = kind(91, 0, "初歩");
    const int scroll = kind(70, 0, "転移");
    const int potion = kind(75, 1, "清涼");
    const int later_potion = kind(75, 2, "回復");
    const int unaware_potion = kind(75, 3, "謎");
    // kind makes every kind aware, so this has to be undone by hand.
    tables.kinds[unaware_potion].aware = 0;
    const int arrow = kind(17, 0, "矢");
    const int staff = kind(55, 0, "光");
    const int rod = kind(66, 0, "照明");
    const int figurine = kind(8, 0, "人形");
    // Two races share level 5, so that only their index can tell their figures apart; the third,
    // at level 10, tests depth.
    const int shallow = tables.add_race(5);
    const int also_shallow = tables.add_race(5);
    const int deep = tables.add_race(10);
    const int ego = tables.add_ego(500);
    const int artifact = tables.add_artifact(5000);

    // The object is taken by value, so the change touches only a copy. Calls can be nested to
    // change several things, as the rows with both a bonus and a discount do.
    auto with = [](object_record o, auto change) {
        change(o);
        return o;
    };
    auto unknown = [](object_record& o) { o.ident = 0; };
    // These helpers return a lambda that captures its numbers by value, so it stays valid after
    // the helper has returned.
    auto bonuses = [](int h, int d) { return [h, d](object_record& o) { o.to_h = int16_t(h), o.to_d = int16_t(d); }; };
    auto pval = [](int v) { return [v](object_record& o) { o.pval = v; }; };
    auto discount = [](int percent) { return [percent](object_record& o) { o.discount = uint8_t(percent); }; };

    struct row {
        const char* rule;
        object_record object;
        object_record slot;
        bool before;
    };
    // The first pair of books shows precedence: class 91 would beat 90 as the higher class, but 90
    // is the player's own and goes first. Arrows with (+3,+0) and (+1,+2) both total 3, so neither
    // is weaker and value decides: the second is discounted by half, so the first goes in front.
    // For figures of one race the discount changes nothing. Equal objects give false, which places
    // a newcomer behind what is already there.
    const row rows[] = {
        {"an empty slot takes anything", make(potion), object_record{}, true},
        {"own books before a higher class", make(own_book), make(other_book), true},
        {"a higher class after own books", make(other_book), make(own_book), false},
        {"higher class first", make(potion), make(scroll), true},
        {"lower class later", make(scroll), make(potion), false},
        {"an unaware kind after an aware one", make(unaware_potion), make(later_potion), false},
        {"an aware kind before an unaware one", make(later_potion), make(unaware_potion), true},
        {"lower sub-kind first", make(potion), make(later_potion), true},
        {"higher sub-kind later", make(later_potion), make(potion), false},
        {"an unknown object after a known one", with(make(potion), unknown), make(potion), false},
        {"a known object before an unknown one", make(potion), with(make(potion), unknown), true},
        {"plain before ego", make(arrow), with(make(arrow), [ego](object_record& o) { o.name2 = uint8_t(ego); }),
         true},
        {"a fixed artifact after a random one",
         with(make(arrow), [artifact](object_record& o) { o.name1 = uint8_t(artifact); }),
         with(make(arrow), [](object_record& o) { o.random_name = 1; }), false},
        {"a shallower figure first", with(make(figurine), pval(shallow)), with(make(figurine), pval(deep)), true},
        {"a figure of no known race counts as level 0", with(make(figurine), pval(9999)),
         with(make(figurine), pval(shallow)), true},
        {"a figure of the same depth by race", with(make(figurine), pval(shallow)),
         with(make(figurine), pval(also_shallow)), true},
        {"the same figure after, whatever its value", with(make(figurine), pval(shallow)),
         with(with(make(figurine), pval(shallow)), discount(50)), false},
        {"weaker arrows first", with(make(arrow), bonuses(1, 2)), with(make(arrow), bonuses(2, 3)), true},
        {"better arrows later", with(make(arrow), bonuses(2, 3)), with(make(arrow), bonuses(1, 2)), false},
        {"arrows alike go by value", with(make(arrow), bonuses(3, 0)),
         with(with(make(arrow), bonuses(1, 2)), discount(50)), true},
        {"a staff with more charges first", with(make(staff), pval(5)), with(make(staff), pval(3)), true},
        {"a rod with a shorter recharge first", with(make(rod), pval(3)), with(make(rod), pval(5)), true},
        {"the dearer of two alike first", make(potion), with(make(potion), discount(50)), true},
        {"a newcomer of equal value after", make(potion), make(potion), false},
    };
    // EXPECT lets the loop go on after a failure, and the rule text names the row that failed.
    for (const row& r : rows) {
        EXPECT_EQ(pack_order_before(&r.object, known_value_of_object(&r.object), &r.slot), r.before) << r.rule;
    }

    // The pair from the second row again, now with the opposite result: without the own-book rule,
    // class 91 goes before 90.
    player.class_ = 0; // no spells: books sort by class alone
    const object_record book = make(own_book);
    const object_record higher_book = make(other_book);
    EXPECT_FALSE(pack_order_before(&book, known_value_of_object(&book), &higher_book));
}

// Each arrival is a different kind that sorts in front of the others, so it takes slot 0 and
// pushes the rest back. The last carry finds its kind already there and joins it instead.
TEST_F(PackTest, CarryingMergesIntoAStackOrTakesItsPlaceInOrder) {
    const int potion = kind(75, 1, "清涼", 4);
    const int later_potion = kind(75, 2, "回復", 4);
    const int scroll = kind(70, 0, "転移", 5);

    EXPECT_EQ(carry(make(scroll)), 0);
    EXPECT_EQ(carry(make(later_potion)), 0);
    object_record arriving = make(potion, 2);
    // Gives the object the traces of lying on a floor and being held, to prove that carrying wipes
    // them: grid, link and holder become 0, and the old marks give way to mark_handled alone.
    arriving.row = 2;
    arriving.column = 3;
    arriving.next_object = 7;
    arriving.holder = 3;
    arriving.marks = mark_seen | mark_declined;
    EXPECT_EQ(carry(arriving), 0);
    EXPECT_EQ(kinds_in(0, 3), (std::vector<int>{potion, later_potion, scroll, 0}));
    EXPECT_EQ(pack_count, 3);
    const object_record& carried_potion = pack_objects[0];
    EXPECT_EQ(carried_potion.marks, mark_handled);
    EXPECT_EQ(carried_potion.next_object, 0);
    EXPECT_EQ(carried_potion.holder, 0);
    EXPECT_EQ(carried_potion.row, 0);
    EXPECT_EQ(carried_potion.column, 0);
    // One scroll of 5, one potion of 4 and two of 4 make 17.
    EXPECT_EQ(player.total_weight, 5 + 4 + 2 * 4);
    // A new slot may leave stacks to merge or the order to mend, so both passes are requested.
    EXPECT_EQ(player.notice_flags, notice_combine | notice_reorder);

    // Joining a stack needs neither pass.
    player.notice_flags = 0;
    // All flags are cleared first, so what is found below comes from the next carry alone.
    player.update_flags = player.window_flags = 0;
    EXPECT_EQ(carry(make(later_potion, 3)), 1);
    // One potion and three more make 4 in slot 1. No slot is used up, so pack_count stays at 3,
    // but bonuses and the pack window still need work.
    EXPECT_EQ(pack_objects[1].number, 4);
    EXPECT_EQ(pack_count, 3);
    EXPECT_EQ(player.notice_flags, 0u);
    EXPECT_EQ(player.update_flags & update_bonuses, update_bonuses);
    EXPECT_EQ(player.window_flags & window_pack, window_pack);
    EXPECT_EQ(player.total_weight, 5 + 4 * 4 + 2 * 4);
}

// Fills the ordinary slots, then offers two further kinds: the first goes into the overflow slot,
// the second is refused.
TEST_F(PackTest, AFullPackOverflowsIntoOneSlotAndThenRefuses) {
    // Every scroll has its own sub-kind, so none merge, and as sub-kinds rise each lands behind
    // the last. ASSERT, because the rest makes sense only with a full pack.
    for (int sval = 0; sval < pack_slot_count; ++sval) ASSERT_EQ(carry(make(kind(70, sval, "巻"))), sval);
    const int food = kind(80, 0, "干し肉"); // would sort first
    const int potion = kind(75, 0, "清涼");
    EXPECT_TRUE(pack_has_room_for(&pack_objects[0])) << "a stack takes one more of its kind";
    const object_record newcomer = make(food);
    // The overflow slot does not count as room: the answer is no, although the carry below still
    // succeeds.
    EXPECT_FALSE(pack_has_room_for(&newcomer));

    EXPECT_EQ(carry(newcomer), pack_overflow_slot);
    EXPECT_EQ(pack_objects[0].tval, 70) << "the overflow slot is not sorted in";
    // 23 ordinary slots and the overflow slot.
    EXPECT_EQ(pack_count, 24);

    // Weight, count and all slots, the worn ones included, are recorded to show that a refused
    // object changes nothing.
    const int32_t weight = player.total_weight;
    const std::vector<int> before = kinds_in(0, carried_slot_count - 1);
    EXPECT_EQ(carry(make(potion)), -1);
    EXPECT_EQ(kinds_in(0, carried_slot_count - 1), before);
    EXPECT_EQ(pack_count, 24);
    EXPECT_EQ(player.total_weight, weight);
}

// Covers both outcomes of a merge: a stack that is only topped up, which frees no slot and logs
// nothing, and stacks absorbed whole, which close the pack up and are reported.
TEST_F(PackTest, TheMergePassFillsStacksAndSaysSoOnlyWhenOneIsAbsorbed) {
    const int wand = kind(65, 0, "石化");
    object_record sixty = make(wand, 60);
    // Both stacks hold 10 charges per wand, which keeps the shares exact in integer division.
    sixty.pval = 600;
    object_record fifty = make(wand, 50);
    fifty.pval = 500;
    pack_objects[0] = sixty;
    pack_objects[1] = fifty;
    pack_count = 2;
    merge_pack_stacks();
    // 60 and 50 make 110, but a stack stops at 99, so 39 wands move and 11 stay.
    EXPECT_EQ(pack_objects[0].number, 99);
    EXPECT_EQ(pack_objects[1].number, 11);
    // The 39 moved wands take 390 of the 500 charges along, giving 990. The other 110 stay behind,
    // so the total of 1100 is kept.
    EXPECT_EQ(pack_objects[0].pval, 600 + 39 * 500 / 50);
    EXPECT_EQ(pack_objects[1].pval, 500 * 11 / 50) << "the rest keeps its share of the charges";
    EXPECT_EQ(pack_count, 2);
    EXPECT_TRUE(logged().empty());

    const int potion = kind(75, 1, "清涼");
    const int scroll = kind(70, 0, "転移");
    pack_objects[0] = make(potion, 3);
    pack_objects[1] = make(scroll);
    pack_objects[2] = make(potion, 4);
    pack_count = 3;
    // The overflow slot joins a stack too.
    for (int slot = 3; slot < pack_slot_count; ++slot) pack_objects[slot] = make(kind(80, slot, "食"));
    // Slots 3 to 22 now hold food of different sub-kinds, which cannot merge with each other, so
    // only the potions and the scrolls can.
    pack_objects[pack_overflow_slot] = make(scroll, 2);
    pack_count = 24;
    merge_pack_stacks();
    // 3 and 4 potions make 7, and the scroll takes the two from the overflow slot to make 3. Two
    // of the 24 slots come free, so the food moves down to slot 2 and the last two slots are
    // empty.
    EXPECT_EQ(pack_objects[0].number, 7);
    EXPECT_EQ(pack_objects[1].number, 3);
    EXPECT_EQ(pack_objects[2].tval, 80) << "the pack closes up";
    EXPECT_EQ(pack_objects[pack_overflow_slot - 1].kind, 0);
    EXPECT_EQ(pack_objects[pack_overflow_slot].kind, 0);
    EXPECT_EQ(pack_count, 22);
    // Two stacks were absorbed, but the pass logs a single message.
    EXPECT_EQ(logged(), (std::vector<std::string>{"ザックの中のアイテムをまとめ直した。"}));
}

// Starts from a pack written out of order by hand, as carrying would have sorted it. The message
// appears only when something moved, so a second pass over the sorted pack is silent.
TEST_F(PackTest, TheReorderPassMovesObjectsToTheirPlaceOnce) {
    const int scroll = kind(70, 0, "転移");
    const int potion = kind(75, 1, "清涼");
    const int later_potion = kind(75, 2, "回復");
    pack_objects[0] = make(scroll);
    pack_objects[1] = make(later_potion);
    pack_objects[2] = make(potion);
    pack_count = 3;
    sort_pack();
    EXPECT_EQ(kinds_in(0, 2), (std::vector<int>{potion, later_potion, scroll}));
    EXPECT_EQ(logged(), (std::vector<std::string>{"ザックの中のアイテムを並べ直した。"}));
    forget_output();
    sort_pack();
    EXPECT_TRUE(logged().empty());
}

// Follows a stack down to nothing: adjusting changes only the number and the weight, reporting
// needs the emptied object for its name, and pruning finally removes the slot. That is the order
// the three calls are made in.
TEST_F(PackTest, QuantitiesStayWithinAByteAndEmptySlotsCloseUp) {
    const int food = kind(80, 0, "干し肉", 5);
    const int potion = kind(75, 1, "清涼", 4);
    carry(make(food, 5));
    carry(make(potion, 2));
    ASSERT_EQ(kinds_in(0, 1), (std::vector<int>{food, potion}));
    const int32_t weight = player.total_weight;
    player.update_flags = player.notice_flags = player.window_flags = 0;
    // 5 and 300 would be 305, but the count stops at 255. Weight grows by the 250 really added,
    // not by the 300 asked for.
    adjust_pack_quantity(0, 300);
    EXPECT_EQ(pack_objects[0].number, 255);
    EXPECT_EQ(player.total_weight, weight + 250 * 5);
    EXPECT_EQ(player.update_flags, update_bonuses | update_mana);
    EXPECT_EQ(player.notice_flags, notice_combine);
    EXPECT_EQ(player.window_flags, window_pack | window_equipment);
    // Stops at 0 in the same way, leaving only the two potions' weight of 8. The slot keeps its
    // kind until it is pruned.
    adjust_pack_quantity(0, -300);
    EXPECT_EQ(pack_objects[0].number, 0);
    EXPECT_EQ(player.total_weight, 2 * 4);
    player.update_flags = 0;
    // The count is already 0, so the real change is 0 and no flag may be raised.
    adjust_pack_quantity(0, -1);
    EXPECT_EQ(player.update_flags, 0u) << "no change, no work";

    report_pack_quantity(0);
    report_pack_quantity(1);
    prune_empty_pack_slot(1); // not empty: stays
    EXPECT_EQ(pack_count, 2);
    // The potions move down from slot 1 into the gap, and slot 1 is cleared.
    prune_empty_pack_slot(0);
    EXPECT_EQ(pack_count, 1);
    EXPECT_EQ(pack_objects[0].kind, potion);
    EXPECT_EQ(pack_objects[1].kind, 0);
    EXPECT_EQ(logged(), (std::vector<std::string>{"もう干し肉を持っていない。", "まだ 2服の 清涼の薬を持っている。"}));

    const int ring = kind(45, 0, "浮遊");
    wear(slot_right_ring, make(ring));
    // Sets the number directly, so that the flags below come from pruning alone.
    pack_objects[slot_right_ring].number = 0;
    player.update_flags = player.window_flags = 0;
    prune_empty_pack_slot(slot_right_ring);
    // A worn slot is emptied in place and nothing moves into it. The equipment count drops, and
    // the light radius is among the things to work out again.
    EXPECT_EQ(pack_objects[slot_right_ring].kind, 0);
    EXPECT_EQ(equipment_count, 0);
    EXPECT_EQ(player.update_flags, update_bonuses | update_light_radius | update_mana);
    EXPECT_EQ(player.window_flags, window_equipment | window_spell_list);
}

// Four slots give two messages: the charged wand and the spent one report, while the unknown wand
// and the potion stay silent. pack_count remains 0, as the slots are addressed directly.
TEST_F(PackTest, ChargeMessagesNeedAKnownStaffOrWand) {
    const int wand = kind(65, 0, "石化");
    const int potion = kind(75, 1, "清涼");
    object_record charged = make(wand);
    charged.pval = 4;
    pack_objects[0] = charged;
    pack_objects[1] = make(wand);
    object_record unknown = charged;
    unknown.ident = 0;
    pack_objects[2] = unknown;
    pack_objects[3] = make(potion);
    for (int slot = 0; slot < 4; ++slot) report_pack_charges(slot);
    EXPECT_EQ(logged(), (std::vector<std::string>{"あと 4 回分の魔力が残っている。", "もう魔力が残っていない。"}));
}

TEST_F(PackTest, TakingOffNamesWhereTheObjectWasWorn) {
    const int torch = kind(39, 0, "松明", 30);
    const int ring = kind(45, 0, "浮遊", 1);
    wear(slot_light, make(torch));
    wear(slot_right_ring, make(ring));
    const int32_t weight = player.total_weight;
    // Asking for 5 when one torch is worn takes that one. The result is the pack slot it went to.
    EXPECT_EQ(take_off_equipment(slot_light, 5), 0);
    EXPECT_EQ(pack_objects[slot_light].kind, 0);
    EXPECT_EQ(equipment_count, 1);
    // The ring, class 45, goes in front of the torch, class 39, and pushes it to slot 1.
    EXPECT_EQ(take_off_equipment(slot_right_ring, 1), 0) << "a ring sorts before a light";
    EXPECT_EQ(pack_objects[1].kind, torch);
    // What is taken off is still carried, so the total weight must not change.
    EXPECT_EQ(player.total_weight, weight);
    // Both messages end in (a), because each object was in slot 0 when its message was logged.
    EXPECT_EQ(logged(), (std::vector<std::string>{"松明(0ターンの寿命)(a)を光源からはずした。",
                                                  "浮遊の指輪(a)を装備からはずした。"}));

    EXPECT_EQ(take_off_equipment(slot_neck, 1), -1) << "an empty slot";
    EXPECT_EQ(take_off_equipment(3, 1), -1) << "a pack slot";
    // Fills up behind the ring and torch already in the pack, the overflow slot included.
    for (int slot = pack_count; slot <= pack_overflow_slot; ++slot) pack_objects[slot] = make(kind(80, slot, "食"));
    pack_count = 24;
    wear(slot_left_ring, make(ring));
    // Slot 0 already holds a ring of this kind, yet the request is refused while the overflow slot
    // is in use. The ring must stay on the finger and not be lost.
    EXPECT_EQ(take_off_equipment(slot_left_ring, 1), -1) << "nowhere to go with the overflow slot taken";
    EXPECT_EQ(pack_objects[slot_left_ring].kind, ring);
}

// Drops part of a stack, then nothing, then more than is left, and follows the weight, the pile
// and the messages through each step.
TEST_F(PackTest, DroppingSaysWhatFellAndWhatIsLeft) {
    const int arrow = kind(17, 0, "矢", 2);
    tables.kinds[arrow].dice = 1;
    tables.kinds[arrow].sides = 4;
    carry(make(arrow, 5));
    const fixture_position me = fixture_grid('@');
    // A reference into the level, not a copy, so it shows the new head of the pile after each
    // drop.
    const int16_t& pile = cave_rows[me.row][me.col].cell_object;
    drop_from_pack(0, 3);
    ASSERT_NE(pile, 0) << "the arrows fall at the player's feet";
    EXPECT_EQ(object_list[pile].kind, arrow);
    EXPECT_EQ(object_list[pile].number, 3);
    EXPECT_EQ(pack_objects[0].number, 2);
    EXPECT_EQ(player.total_weight, 2 * 2);
    drop_from_pack(0, 0);
    EXPECT_EQ(pack_objects[0].number, 2) << "nothing for a quantity below 1";
    // Only 2 of the 9 can be dropped. They join the 3 on the floor, so there is still a single
    // floor object, now of 5.
    drop_from_pack(0, 9);
    EXPECT_EQ(object_list[pile].number, 5) << "and join the ones dropped before";
    EXPECT_EQ(object_count, 1);
    EXPECT_EQ(pack_count, 0);
    EXPECT_EQ(player.total_weight, 0);
    // Each real drop logs what fell and then what is left; the quantity of 0 logged nothing.
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "3本の 矢 (1d4) (+0,+0)(a)を落とした。",
                            "まだ 2本の 矢 (1d4) (+0,+0)を持っている。",
                            "2本の 矢 (1d4) (+0,+0)(a)を落とした。",
                            "もう矢 (1d4) (+0,+0)を持っていない。",
                        }));
}

// A worn object is first taken off and then dropped, so both messages appear and the pack ends up
// empty. After that the weapon on the arm moves to the weapon slot.
TEST_F(PackTest, DroppingTheWieldedWeaponLetsTheSecondOneTakeTheFirstHand) {
    const int sword = kind(23, 3, "長剣", 130);
    const int dagger = kind(23, 1, "短剣", 12);
    const int shield = kind(34, 0, "小盾", 50);
    // The dice must be in the table before the objects are made from these kinds, for the names to
    // show (1d4).
    for (int k : {sword, dagger}) {
        tables.kinds[k].dice = 1;
        tables.kinds[k].sides = 4;
    }
    wear(slot_weapon, make(sword));
    wear(slot_arm, make(dagger));
    drop_from_pack(slot_weapon, 1);
    EXPECT_EQ(pack_objects[slot_weapon].kind, dagger);
    EXPECT_EQ(pack_objects[slot_arm].kind, 0);
    EXPECT_EQ(pack_count, 0);
    const fixture_position me = fixture_grid('@');
    EXPECT_EQ(object_list[cave_rows[me.row][me.col].cell_object].kind, sword);
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "長剣 (1d4) (+0,+0)(a)を装備からはずした。",
                            "長剣 (1d4) (+0,+0)(a)を落とした。",
                            "もう長剣 (1d4) (+0,+0)を持っていない。",
                            "短剣 (1d4) (+0,+0)を右手で構えた。",
                        }));

    forget_output();
    // Put there directly, as the arm has been empty since the dagger changed hands. Only a weapon
    // moves over, so dropping the dagger leaves the weapon slot empty.
    pack_objects[slot_arm] = make(shield);
    drop_from_pack(slot_weapon, 1);
    EXPECT_EQ(pack_objects[slot_weapon].kind, 0);
    EXPECT_EQ(pack_objects[slot_arm].kind, shield) << "a shield stays on the arm";
}

// Classes that cannot be worn, such as arrows and potions, and the empty class 0 give -1. The loop
// runs with nothing worn, so a ring is sent to the right hand; once that is taken, the next goes
// to the left.
TEST_F(PackTest, EachWornClassHasItsSlot) {
    const struct {
        int tval;
        int slot;
    } rows[] = {{19, slot_bow},  {20, slot_weapon}, {23, slot_weapon}, {30, slot_feet}, {31, slot_hands},
                {32, slot_head}, {33, slot_head},   {34, slot_arm},    {35, slot_cloak}, {36, slot_body},
                {38, slot_body}, {39, slot_light},  {40, slot_neck},   {45, slot_right_ring}, {17, -1},
                {75, -1},        {0, -1}};
    for (const auto& r : rows) {
        object_record o{};
        o.tval = uint8_t(r.tval);
        EXPECT_EQ(equip_slot_for(&o), r.slot) << r.tval;
    }
    wear(slot_right_ring, make(kind(45, 0, "浮遊")));
    object_record second{};
    second.tval = 45;
    EXPECT_EQ(equip_slot_for(&second), slot_left_ring);
}

// Labels depend on the slot and on what is in it: a weapon or bow beyond the player's strength is
// described as merely carried, and the arm reads differently for a shield and a weapon. Indices
// outside the carried slots give an empty text.
TEST_F(PackTest, SlotLabelsAndPhrasesTellWhatIsOnlyCarried) {
    EXPECT_STREQ(equip_slot_short_name(0), "ザック");
    EXPECT_STREQ(equip_slot_phrase(pack_overflow_slot), "ザックに入っている");
    EXPECT_STREQ(equip_slot_short_name(slot_neck), "  首");
    EXPECT_STREQ(equip_slot_phrase(slot_cloak), "身にまとっている");
    EXPECT_STREQ(equip_slot_short_name(carried_slot_count), "");
    EXPECT_STREQ(equip_slot_phrase(-1), "");

    // Strength index 15 holds 30 pounds.
    const int heavy_sword = kind(23, 3, "大剣", 310);
    // Exactly at the limit of 300, so still usable; the kinds of 310 are just beyond it.
    const int sword = kind(23, 1, "剣", 300);
    const int heavy_bow = kind(19, 2, "大弓", 310);
    const int shield = kind(34, 0, "小盾", 50);
    wear(slot_weapon, make(sword));
    wear(slot_bow, make(heavy_bow));
    EXPECT_STREQ(equip_slot_short_name(slot_weapon), " 右手");
    EXPECT_STREQ(equip_slot_phrase(slot_weapon), "打撃用に装備している");
    EXPECT_STREQ(equip_slot_short_name(slot_bow), "運搬中");
    EXPECT_STREQ(equip_slot_phrase(slot_bow), "持つだけで精一杯の");
    // Only the object in the slot changes here, which is enough to change the label.
    pack_objects[slot_weapon] = make(heavy_sword);
    EXPECT_STREQ(equip_slot_short_name(slot_weapon), "運搬中");
    EXPECT_STREQ(equip_slot_phrase(slot_weapon), "運搬中の");

    pack_objects[slot_arm] = make(shield);
    EXPECT_STREQ(equip_slot_phrase(slot_arm), "腕につけている");
    // The same slot now holds a weapon, so the shield phrase gives way to the fighting one.
    pack_objects[slot_arm] = make(sword);
    EXPECT_STREQ(equip_slot_phrase(slot_arm), "打撃用に装備している");
    EXPECT_STREQ(equip_slot_short_name(slot_arm), " 左手");

    EXPECT_EQ(slot_letter(0), 'a');
    // The letters run on through the pack, and slot 23 gives x. They start again at a with the
    // weapon slot, so feet, 11 slots further on, give l.
    EXPECT_EQ(slot_letter(pack_overflow_slot), 'x');
    EXPECT_EQ(slot_letter(slot_weapon), 'a');
    EXPECT_EQ(slot_letter(slot_feet), 'l');
}

// can_destroy_object does more than answer: for an artifact the player does not know, it also
// writes a feeling into the object and marks it sensed.
TEST_F(PackTest, ArtifactsRefuseDestructionAndAnUnknownOneIsSensed) {
    const int sword = kind(23, 3, "長剣", 130);
    const int artifact = tables.add_artifact(5000);
    object_record plain = make(sword);
    EXPECT_TRUE(can_destroy_object(&plain));

    object_record fixed = make(sword);
    fixed.name1 = uint8_t(artifact);
    fixed.ident = 0;
    EXPECT_FALSE(can_destroy_object(&fixed));
    EXPECT_EQ(fixed.feeling, feeling_special);
    EXPECT_TRUE(fixed.ident & ident_sensed);
    // The flags were 0 until now and are compared whole, so the plain sword must have raised none.
    EXPECT_EQ(player.notice_flags, notice_combine);
    EXPECT_EQ(player.redraw_flags, redraw_equipment_glyphs);
    EXPECT_EQ(player.window_flags, window_pack | window_equipment);

    object_record cursed = make(sword);
    cursed.random_name = 1;
    // Assigned, not added, so the known flag goes too. The curse turns the feeling from special to
    // terrible.
    cursed.ident = ident_cursed;
    EXPECT_FALSE(can_destroy_object(&cursed));
    EXPECT_EQ(cursed.feeling, feeling_terrible);

    object_record known = make(sword);
    known.random_name = 1;
    EXPECT_FALSE(can_destroy_object(&known));
    EXPECT_EQ(known.feeling, feeling_none) << "a known artifact gives nothing away";
}

// The floor versions of the pack calls take an object index instead of a slot, but keep the same
// byte limits and the same order: adjust, report, then prune.
TEST_F(PackTest, FloorObjectsTellTheirChargesAndQuantities) {
    const int wand = kind(65, 0, "石化");
    object_record charged = make(wand, 2);
    charged.pval = 5;
    const int index = lay(charged);
    report_floor_charges(index);
    object_list[index].pval = 0;
    report_floor_charges(index);
    report_floor_quantity(index);
    // 2 and 300 stop at 255, and taking 300 away then stops at 0. The object stays in the pile
    // with number 0, so it can still be named.
    adjust_floor_quantity(index, 300);
    EXPECT_EQ(object_list[index].number, 255);
    adjust_floor_quantity(index, -300);
    EXPECT_EQ(object_list[index].number, 0);
    report_floor_quantity(index);
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "この床上のアイテムは、あと 5 回分の魔力が残っている。",
                            "この床上のアイテムは、もう魔力が残っていない。",
                            "床上には、まだ 2本の 石化のワンド (0回分)がある。",
                            "床上には、もう石化のワンド (0回分)はない。",
                        }));

    const fixture_position at = fixture_grid('@');
    // Laid on top without merging, so the pile is now the new wand followed by the emptied stack.
    const int other = lay(make(wand));
    prune_empty_floor_object(other); // not empty: stays
    EXPECT_EQ(object_count, 2);
    // Removes the lower object: the top one stays at the head of the pile, and its link must
    // become 0 because nothing follows it any more.
    prune_empty_floor_object(index);
    EXPECT_EQ(object_count, 1);
    EXPECT_EQ(object_list[index].kind, 0);
    EXPECT_EQ(cave_rows[at.row][at.col].cell_object, other);
    EXPECT_EQ(object_list[other].next_object, 0);
}

TEST_F(PackTest, TheObjectRecallWindowNamesTheKind) {
    headless_scope recall{30, 4};
    // Old text is put in the window first, so finding the name alone proves that it was cleared.
    term_put_string_at(0, 2, -1, 1, "前の内容");
    const int potion = kind(75, 1, "清涼");
    show_kind_in_subwindow(potion);
    term_refresh();
    EXPECT_EQ(headless_screen(recall), "清涼の薬");
    // Kind 0 stands for no kind and leaves the window blank.
    show_kind_in_subwindow(0);
    term_refresh();
    EXPECT_EQ(headless_screen(recall), "");

    // A book beyond the four of a realm lists no spells.
    player.class_ = 2;
    player.realm1 = 1;
    // Class 90 is the player's own realm here, as in the ordering test, so it is the sub-kind of 7
    // that leaves the name standing alone.
    show_kind_in_subwindow(kind(90, 7, "秘伝"));
    term_refresh();
    EXPECT_EQ(headless_screen(recall), "生命の魔法書秘伝");
}

}  // namespace
