// The pack and equipment commands through the dispatcher with scripted keys:
// wielding and the second weapon, taking off, dropping and picking up again,
// destroying, inscribing and the tags, refuelling and the listings.
#include <gtest/gtest.h>

#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/movement_commands.h"
#include "game/pack_commands.h"
#include "game/player_action.h"
#include "objects/object_classes.h"
#include "objects/pack_fixture.h"
#include "player/player_tables.h"

namespace {

struct PackCommands : CarriedKindsTest {
    saved_globals command_state{energy_used, command_count_typed, command_repeat, queued_command, auto_destroy,
                                always_pickup, player_row, player_col};
    int dagger = 0, shield = 0, lantern = 0, flask = 0, wand = 0;

    void SetUp() override {
        CarriedKindsTest::SetUp();
        dagger = kind(23, 1, "短剣", 12);
        shield = kind(34, 1, "小盾", 50);
        lantern = kind(39, 1, "ランタン", 50);
        flask = kind(77, 0, "油つぼ", 10);
        wand = kind(65, 2, "魔法の矢", 10);
        command_count_typed = command_repeat = 0;
        auto_destroy = always_pickup = 0;
        queued_command = 0;
        player_row = static_cast<int16_t>(fixture_grid('@').row);
        player_col = static_cast<int16_t>(fixture_grid('@').col);
    }
    // Runs the command with the keys scripted for its prompts.
    void run(char command, const std::string& keys = "") {
        forget_output();
        headless_type(screen, keys);
        energy_used = 0;
        command_code = static_cast<int16_t>(static_cast<uint8_t>(command));
        dispatch_command();
    }
    static bool said(const std::string& text) {
        for (const std::string& m : logged())
            if (m == text) return true;
        return false;
    }
    std::string last() const { return message_log_count() ? message_text_by_age(0) : ""; }
};

// The first weapon goes to the hand; a second one asks about fighting with
// two: no replaces the first, yes takes the arm slot from the shield, and
// with two weapons held the player chooses which to replace.
TEST_F(PackCommands, WieldingSwapsWeaponsAndOffersTheSecondHand) {
    carry(make(sword));
    run('w', "a");
    EXPECT_EQ(pack_objects[slot_weapon].kind, sword);
    EXPECT_EQ(pack_count, 0);
    EXPECT_EQ(energy_used, normal_action);
    EXPECT_EQ(last(), slot_name(slot_weapon) + "(a)を打撃用に装備した。");

    carry(make(dagger));
    run('w', "an");
    EXPECT_EQ(pack_objects[slot_weapon].kind, dagger);
    EXPECT_EQ(pack_objects[0].kind, sword) << "the old weapon went into the pack";

    wear(slot_arm, make(shield));
    run('w', "ay");
    EXPECT_EQ(pack_objects[slot_weapon].kind, dagger);
    EXPECT_EQ(pack_objects[slot_arm].kind, sword);
    EXPECT_EQ(pack_objects[0].kind, shield) << "the shield made room for the second weapon";

    carry(make(dagger));
    run('w', "b" "b"); // the new dagger, replacing the second weapon
    EXPECT_EQ(pack_objects[slot_arm].kind, dagger);

    // Taking off the first weapon lets the second take its hand.
    run('t', "a");
    EXPECT_EQ(energy_used, 50);
    EXPECT_EQ(pack_objects[slot_weapon].kind, dagger);
    EXPECT_EQ(pack_objects[slot_arm].kind, 0);
}

// Cursed equipment stays on: it cannot be replaced, taken off or dropped.
TEST_F(PackCommands, CursedEquipmentStaysOn) {
    object_record cursed = make(sword);
    cursed.ident |= ident_cursed;
    wear(slot_weapon, cursed);
    carry(make(dagger));
    run('w', "an");
    EXPECT_EQ(pack_objects[slot_weapon].kind, sword);
    EXPECT_EQ(energy_used, 0);
    EXPECT_NE(last().find("は呪われているようだ。"), std::string::npos) << last();
    run('t', "a");
    EXPECT_EQ(last(), "ふーむ、どうやら呪われているようだ。");
    run('d', "/a");
    EXPECT_EQ(pack_objects[slot_weapon].kind, sword);
    EXPECT_EQ(energy_used, 0);
}

// A dropped stack part lies on the floor and is picked up again whole.
TEST_F(PackCommands, DropAndPickUpAgain) {
    carry(make(potion, 5));
    run('d', "a2\r");
    EXPECT_EQ(energy_used, 50);
    EXPECT_EQ(pack_objects[0].number, 3);
    const int pile = cave_rows[player_row][player_col].cell_object;
    ASSERT_NE(pile, 0);
    EXPECT_EQ(object_list[pile].number, 2);
    run('g');
    EXPECT_EQ(pack_objects[0].number, 5);
    EXPECT_EQ(cave_rows[player_row][player_col].cell_object, 0);
}

// The towns' streets and boards take what is dropped on them.
TEST_F(PackCommands, DropsLieOnTheTownsGrounds) {
    for (const uint8_t ground : {uint8_t(12), uint8_t(15), uint8_t(93), uint8_t(94), uint8_t(95)}) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) cave_rows[player_row + dy][player_col + dx].cell_feature = ground;
        carry(make(potion, 1));
        run('d', "a");
        const int pile = cave_rows[player_row][player_col].cell_object;
        ASSERT_NE(pile, 0) << "feature " << int(ground);
        run('g');
        EXPECT_EQ(cave_rows[player_row][player_col].cell_object, 0);
        EXPECT_EQ(pack_objects[0].number, 1);
        pack_objects[0] = object_record{};
        pack_count = 0;
    }
}

// Destroying asks unless a count was typed, refuses artifacts for free, and
// leaves a partly destroyed stack of wands its share of the charges.
TEST_F(PackCommands, DestroyingAsksAndRefusesArtifacts) {
    carry(make(food, 3));
    run('k', "an");
    EXPECT_EQ(pack_objects[0].number, 3);
    EXPECT_EQ(energy_used, 0);
    run('k', "ay1\r");
    EXPECT_EQ(pack_objects[0].number, 2);
    EXPECT_EQ(energy_used, normal_action);

    command_count_typed = 2; // also the quantity
    run('k', "a");
    EXPECT_EQ(pack_count, 0) << "a typed count destroys without the question";
    command_count_typed = 0;

    object_record wands = make(wand, 5);
    wands.pval = 10;
    carry(wands);
    run('k', "ay3\r");
    EXPECT_EQ(pack_objects[0].number, 2);
    EXPECT_EQ(pack_objects[0].pval, 4);

    object_record artifact = make(sword);
    artifact.name1 = static_cast<uint8_t>(tables.add_artifact(5000));
    prune_empty_pack_slot(0);
    pack_objects[0] = object_record{};
    pack_count = 0;
    carry(artifact);
    run('k', "ay");
    EXPECT_EQ(pack_objects[0].kind, sword);
    EXPECT_EQ(energy_used, 0);
    EXPECT_NE(last().find("は破壊不可能だ。"), std::string::npos) << last();
}

// A Warrior learns from destroying the books he cannot read.
TEST_F(PackCommands, DestroyedBooksGiveAWarriorExperience) {
    const int book = kind(90, 2, "秘伝", 5);
    const int deep_book = kind(90, 3, "奥義", 5);
    player.class_ = class_warrior;
    player.max_exp = 100000;
    player.exp = 0;
    player.exp_factor = 100;
    player.level = player.max_level = 50; // no level to gain
    carry(make(book));
    run('k', "ay");
    EXPECT_EQ(player.exp, 1250);
    carry(make(deep_book));
    player.max_exp = 100000;
    run('k', "ay");
    EXPECT_EQ(player.exp, 1250 + 5000);
}

// An inscription is written, found by its tag in the next prompt, and erased.
TEST_F(PackCommands, InscriptionsAndTheirTags) {
    carry(make(potion));
    carry(make(food));
    carry(make(sword));
    const int sword_slot = 2;
    ASSERT_EQ(pack_objects[sword_slot].kind, sword);
    run('{', "c@w1\r");
    ASSERT_NE(interned_string(pack_objects[sword_slot].inscription), nullptr);
    EXPECT_STREQ(interned_string(pack_objects[sword_slot].inscription), "@w1");
    EXPECT_EQ(energy_used, 0);
    run('w', "1");
    EXPECT_EQ(pack_objects[slot_weapon].kind, sword) << "the tag chose the sword";
    run('}', "/a");
    EXPECT_EQ(pack_objects[slot_weapon].inscription, 0);
    EXPECT_EQ(last(), "銘を消した。");
    run('}', "/a");
    EXPECT_EQ(last(), "このアイテムには消すべき銘がない。");
}

// A lantern takes a flask's fuel up to its limit; a torch takes another.
TEST_F(PackCommands, RefuellingTheLight) {
    run('F');
    EXPECT_EQ(last(), "光源を装備していない。");

    object_record lamp = make(lantern);
    lamp.xtra3 = 14000;
    wear(slot_light, lamp);
    object_record oil = make(flask, 2);
    oil.pval = 7500;
    oil.xtra3 = 7500;
    carry(oil);
    run('F', "a");
    EXPECT_EQ(energy_used, 50);
    EXPECT_EQ(pack_objects[slot_light].xtra3, 15000);
    EXPECT_TRUE(said("ランプの油は一杯だ。"));
    EXPECT_EQ(pack_objects[0].number, 1);

    pack_objects[slot_light] = make(torch);
    pack_objects[slot_light].xtra3 = 1000;
    object_record spare = make(torch);
    spare.xtra3 = 2000;
    carry(spare);
    run('F', "b");
    EXPECT_EQ(pack_objects[slot_light].xtra3, 3005);
    EXPECT_TRUE(said("松明はいっそう明るく輝いた。"));
    EXPECT_EQ(pack_count, 1) << "the source torch is used up, the flask stays";
}

// The listing shows the weight against the limit and queues the next key.
TEST_F(PackCommands, TheListingQueuesTheNextCommand) {
    carry(make(potion));
    player.total_weight = 20 * 50; // exactly the limit of strength index 15
    run('i', "w");
    EXPECT_EQ(queued_command, 'w');
    EXPECT_EQ(item_list_shown, 1);
    EXPECT_NE(headless_log(screen).find("(限界の100%)"), std::string::npos);
    run('e', "\x1b");
    EXPECT_EQ(queued_command, 0);
}

} // namespace
