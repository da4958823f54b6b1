// Eating, drinking, reading, the magic devices and activation on a fixture
// character: what each does, when the kind is learnt, what is used up, the
// device-skill test at its bounds, charges and rods' recharge time.
#include <gtest/gtest.h>

#include <string>

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/activation_command.h"
#include "game/eating_and_reading.h"
#include "game/item_use.h"
#include "game/magic_devices.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "monsters/monster_turn_fixture.h"
#include "objects/object_classes.h"
#include "objects/object_list.h"
#include "objects/pack.h"
#include "player/timed_states.h"
#include "support/headless_term.h"

namespace {

struct ItemUse : MonsterTurnTest {
    saved_globals game{energy_used, command_direction, use_old_target, target_index, flush_failure};

    void SetUp() override {
        MonsterTurnTest::SetUp();
        use_old_target = 0;
        target_index = 0;
        flush_failure = 0;
        draw_level({"#####", "#.@.#", "#####"});
        move_player_to('@');
        cave_rows[player_row][player_col].cell_info |= grid_in_view | grid_glowing;
        player.level = 10;
        player.exp_factor = 100;
        player.food = 5000;
        player.skill_device = 1000; // every test passes unless a test lowers it
    }

    // A kind of the class and sval at the level; its index.
    int kind(int tval, int sval, int level = 5, int pval = 0) {
        const int k = kind_of(tval, "品");
        kind_table[k].sval = static_cast<uint8_t>(sval);
        kind_table[k].level = static_cast<uint8_t>(level);
        kind_table[k].pval = pval;
        return k;
    }

    // Pack slot 0 holding number items of the kind.
    object_record& carry(int k, int number = 1, int32_t pval = 0) {
        object_record& o = pack_objects[0];
        o = object_record{};
        o.kind = static_cast<int16_t>(k);
        o.tval = kind_table[k].tval;
        o.sval = kind_table[k].sval;
        o.number = static_cast<uint8_t>(number);
        o.pval = pval;
        o.wgt = 5;
        pack_count = 1;
        return o;
    }

    std::string last_message() { return message_log_count() ? message_text_by_age(0) : ""; }
    bool logged(const std::string& text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (message_text_by_age(age) == text) return true;
        return false;
    }
};

// Food: the three tasty kinds are noticed and the last one fills the
// stomach whatever its nourishment; plain rations are not noticed.
TEST_F(ItemUse, EatingFoodBySval) {
    struct row {
        int sval, pval;
        const char* message;
        bool aware;
        int food;
    } rows[] = {
        {35, 300, "これはおいしい。", true, 5300},
        {36, 300, "これはなんとも形容しがたい味だ。", true, 5300},
        {37, 10, "これはひじょうに美味だ。", true, 14999},
        {1, 1000, nullptr, false, 6000},
    };
    for (const row& r : rows) {
        player.food = 5000;
        const int k = kind(tval_food, r.sval);
        carry(k, 2, r.pval);
        energy_used = 0;
        eat_food(0);
        EXPECT_EQ(energy_used, 100);
        if (r.message) {
            EXPECT_TRUE(logged(r.message)) << r.sval;
        }
        EXPECT_EQ(kind_table[k].aware != 0, r.aware) << r.sval;
        EXPECT_EQ(kind_table[k].tried, 1);
        EXPECT_EQ(player.food, r.food) << r.sval;
        EXPECT_EQ(pack_objects[0].number, 1) << "one item eaten";
    }
    // The last item of a stack leaves the pack.
    carry(kind(tval_food, 35), 1);
    eat_food(0);
    EXPECT_EQ(pack_count, 0);
}

// Potions: noticed as the effect shows; speed while hasted and restore mana
// at full mana teach nothing.
TEST_F(ItemUse, PotionsAreLearntOnlyWhenNoticed) {
    player.max_hp = 100;
    player.hp = 100;
    player.max_mana = player.mana = 20;

    player.timed_fast = 10;
    int k = kind(tval_potion, 29);
    carry(k);
    quaff_potion(0);
    EXPECT_EQ(player.timed_fast, 15);
    EXPECT_EQ(kind_table[k].aware, 0);
    EXPECT_EQ(kind_table[k].tried, 1);

    k = kind(tval_potion, 40);
    carry(k);
    quaff_potion(0);
    EXPECT_EQ(kind_table[k].aware, 0) << "mana was full";
    player.mana = 3;
    carry(k);
    quaff_potion(0);
    EXPECT_EQ(player.mana, 20);
    EXPECT_EQ(kind_table[k].aware, 1);
    EXPECT_TRUE(logged("頭がハッキリとした。"));

    player.hp = 50;
    k = kind(tval_potion, 33);
    carry(k);
    quaff_potion(0);
    EXPECT_EQ(player.hp, 80);
    EXPECT_GT(player.timed_berserk, 25);
    EXPECT_EQ(kind_table[k].aware, 1);

    player.level = 1;
    player.exp = player.max_exp = 0;
    player.exp_factor = 60000; // no new level to greet
    const int before_exp = player.exp;
    k = kind(tval_potion, 0, 20);
    carry(k);
    quaff_potion(0);
    EXPECT_TRUE(logged("のどの渇きが少しおさまった。"));
    EXPECT_EQ(player.exp, before_exp + (20 + 1 / 2) / 1) << "learning pays (level + own level / 2) / own level";

    k = kind(tval_potion, 99);
    carry(k);
    quaff_potion(0);
    EXPECT_EQ(kind_table[k].aware, 0) << "no effect, nothing learnt";
}

// Reading is refused blind, in the dark and confused, at no cost.
TEST_F(ItemUse, ReadingNeedsSightLightAndAClearHead) {
    carry(kind(70, 33));
    struct row {
        int blind, confused;
        bool lit;
        const char* message;
    } rows[] = {
        {1, 0, true, "目が見えない。"},
        {0, 0, false, "明かりがないので、暗くて読めない。"},
        {0, 1, true, "混乱していて読めない。"},
    };
    for (const row& r : rows) {
        player.timed_blind = static_cast<int16_t>(r.blind);
        player.timed_confused = static_cast<int16_t>(r.confused);
        uint16_t& info = cave_rows[player_row][player_col].cell_info;
        if (r.lit) info |= grid_glowing;
        else info &= static_cast<uint16_t>(~(grid_glowing | grid_lit_by_player));
        energy_used = 0;
        read_scroll_command();
        EXPECT_EQ(last_message(), r.message);
        EXPECT_EQ(energy_used, 0);
        EXPECT_EQ(pack_objects[0].number, 1);
    }
    player.timed_blind = player.timed_confused = 0;
    cave_rows[player_row][player_col].cell_info |= grid_glowing;
    EXPECT_STREQ(reading_refusal("混乱していて読めない！"), nullptr);
    player.timed_confused = 1;
    EXPECT_STREQ(reading_refusal("混乱していて読めない！"), "混乱していて読めない！");
}

// A scroll that works is used up with its kind learnt; one with no effect
// is used up unlearnt; the satisfying scroll fills the stomach.
TEST_F(ItemUse, ScrollsAreUsedUp) {
    int k = kind(70, 33);
    carry(k, 2);
    read_scroll(0);
    EXPECT_GT(player.timed_blessed, 0);
    EXPECT_EQ(kind_table[k].aware, 1);
    EXPECT_EQ(pack_objects[0].number, 1);

    k = kind(70, 32);
    carry(k);
    player.food = 100;
    read_scroll(0);
    EXPECT_EQ(player.food, 14999);
    EXPECT_EQ(kind_table[k].aware, 1);
    EXPECT_EQ(pack_count, 0);

    k = kind(70, 36);
    carry(k);
    read_scroll(0);
    EXPECT_EQ(player.confusing_touch, 1);
    EXPECT_TRUE(logged("手が輝き始めた。"));
    carry(k);
    read_scroll(0);
    EXPECT_EQ(pack_count, 0) << "used up though the hands already glowed";
}

// The device-skill test: a skill of 0 against a level-10 device fails
// unless a 1-in-14 draw lifts the chance to 3, then works one time in 3;
// the level counts at most 50.
TEST_F(ItemUse, TheDeviceSkillTestAtItsBounds) {
    struct row {
        int chance, level;
        int least, most; // successes of 42000
    } rows[] = {
        {0, 10, 700, 1300},        // 42000 / 14 / 3 = 1000
        {3, 0, 13000, 15000},      // 1 in 3
        {13, 10, 13000, 15000},    // the same after the level
        {200, 0, 41000, 42000},    // 198 in 200
        {60, 1000, 33000, 34500},  // level held to 50: 10 left, 8 in 10
    };
    for (const row& r : rows) {
        seed_random(11);
        int successes = 0;
        for (int i = 0; i < 42000; ++i) successes += device_use_succeeds(r.chance, r.level);
        EXPECT_GE(successes, r.least) << r.chance << " at " << r.level;
        EXPECT_LE(successes, r.most) << r.chance << " at " << r.level;
    }
}

// An empty wand costs the turn and is known empty; a failure says so and
// costs the turn too.
TEST_F(ItemUse, EmptyAndFailedWands) {
    const int k = kind(tval_wand, 9);
    object_record& wand = carry(k, 1, 0);
    command_direction = 6;
    energy_used = 0;
    aim_wand(0);
    EXPECT_EQ(energy_used, 100);
    EXPECT_NE(wand.ident & ident_empty, 0);
    EXPECT_TRUE(logged("このワンドにはもう魔力が残っていない。"));

    player.skill_device = -100;
    carry(k, 1, 5);
    seed_random(1);
    bool failed = false;
    for (int i = 0; i < 20 && !failed; ++i) {
        aim_wand(0);
        failed = last_message() == "ワンドをうまく使えなかった。";
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(energy_used, 100);
}

// A wand spends one charge of its stack's count.
TEST_F(ItemUse, AWandSpendsACharge) {
    const int k = kind(tval_wand, 99);
    carry(k, 2, 6);
    command_direction = 6;
    aim_wand(0);
    EXPECT_EQ(pack_objects[0].pval, 5);
    EXPECT_EQ(pack_objects[0].number, 2);
}

// Using one staff of a stack of two splits it off with its reduced charges.
TEST_F(ItemUse, AUsedStaffIsSplitOffItsStack) {
    const int k = kind(tval_staff, 99);
    carry(k, 2, 3);
    use_staff(0);
    EXPECT_EQ(energy_used, 100);
    ASSERT_EQ(pack_count, 2);
    int charges[2] = {pack_objects[0].pval, pack_objects[1].pval};
    EXPECT_EQ(pack_objects[0].number + pack_objects[1].number, 2);
    EXPECT_TRUE((charges[0] == 3 && charges[1] == 2) || (charges[0] == 2 && charges[1] == 3));
    EXPECT_TRUE(logged("スタッフをまとめなおした。"));
}

// Rods: a stack of 3 with one charging still zaps; with all three charging
// it reports so and spends the turn. A rod kind with no recharge time never
// charges.
TEST_F(ItemUse, RodsRechargeByStack) {
    const int k = kind(tval_rod, 12, 5, 10);
    kind_table[k].aware = 1;
    object_record& rods = carry(k, 3, 30);
    rods.timeout = 10;
    zap_rod(0);
    EXPECT_EQ(pack_objects[0].timeout, 20);
    pack_objects[0].timeout = 30;
    energy_used = 0;
    zap_rod(0);
    EXPECT_EQ(last_message(), "そのロッドはまだ充填中です。");
    EXPECT_EQ(energy_used, 100);
    EXPECT_EQ(pack_objects[0].timeout, 30);

    object_record& one = carry(k, 1, 10);
    one.timeout = 1;
    zap_rod(0);
    EXPECT_EQ(last_message(), "このロッドはまだ魔力を充填している最中だ。");

    const int free_rod = kind(tval_rod, 12, 5, 0);
    kind_table[free_rod].aware = 1;
    carry(free_rod, 1, 0);
    zap_rod(0);
    zap_rod(0);
    EXPECT_EQ(pack_objects[0].timeout, 0);
}

// Activation: a recharging object spends the turn with its message; an
// object with ACTIVATE but no activation says it cannot; a cursed one is
// three times harder to start.
TEST_F(ItemUse, ActivationRechargeAndCurse) {
    const int k = kind_of(tval_ring, "指輪", {"ACTIVATE"});
    kind_table[k].level = 30;
    object_record& ring = pack_objects[slot_right_ring];
    ring = object_record{};
    ring.kind = static_cast<int16_t>(k);
    ring.tval = tval_ring;
    ring.number = 1;
    ring.ident = ident_known;
    ring.timeout = 5;
    EXPECT_TRUE(is_activatable(&ring));
    EXPECT_TRUE(is_usable(&ring));
    energy_used = 0;
    activate_object(slot_right_ring);
    EXPECT_EQ(energy_used, 100);
    EXPECT_EQ(last_message(), "それは微かに音を立て、輝き、消えた...");
    ring.timeout = 0;
    activate_object(slot_right_ring);
    EXPECT_EQ(last_message(), "おっと、このアイテムは始動できない。");

    // 60 / 3 - 30 is below 3: rarely started when cursed, mostly when not.
    player.skill_device = 60;
    ring.timeout = 5;
    int started[2] = {0, 0};
    for (int cursed = 0; cursed < 2; ++cursed) {
        ring.ident = static_cast<uint8_t>(ident_known | (cursed ? ident_cursed : 0));
        seed_random(5);
        for (int i = 0; i < 300; ++i) {
            clear_message_log();
            activate_object(slot_right_ring);
            started[cursed] += !logged("うまく始動させることができなかった。");
        }
    }
    EXPECT_GT(started[0], 250);
    EXPECT_LT(started[1], 50);

    object_record lying = ring;
    lying.row = 1;
    EXPECT_FALSE(is_activatable(&lying)) << "not while it lies on the level";
    ring.ident = 0;
    EXPECT_FALSE(is_activatable(&ring)) << "not before it is known";
}

// Devices lying on the floor: a pile of two must be picked up first, at no
// cost; a single one works where it lies, its charge spent there (a known
// staff or wand tells the charges left on the floor).
TEST_F(ItemUse, DevicesUsedFromTheFloor) {
    struct row {
        int tval;
        void (*use)(int item);
        const char* pick_up_first;
    } rows[] = {
        {tval_staff, use_staff, "まずはスタッフを拾わなければ。"},
        {tval_wand, aim_wand, "まずはワンドを拾わなければ。"},
        {tval_rod, zap_rod, "まずはロッドを拾わなければ。"},
    };
    for (const row& r : rows) {
        const int k = kind(r.tval, 99, 5, 10);
        kind_table[k].aware = 1;
        const int index = drop(k, '@');
        object_record& device = object_list[index];
        device.sval = 99;
        device.number = 2;
        device.pval = r.tval == tval_rod ? 20 : 5;
        device.ident = ident_known;
        command_direction = 6;
        energy_used = 0;
        r.use(-index);
        EXPECT_EQ(last_message(), r.pick_up_first);
        EXPECT_EQ(energy_used, 0);

        device.number = 1;
        device.pval = r.tval == tval_rod ? 10 : 5;
        r.use(-index);
        EXPECT_EQ(energy_used, 100) << "tval " << r.tval;
        if (r.tval == tval_rod) {
            EXPECT_EQ(device.timeout, 10);
        } else {
            EXPECT_EQ(device.pval, 4) << "tval " << r.tval;
            EXPECT_EQ(last_message(), "この床上のアイテムは、あと 4 回分の魔力が残っている。");
        }
        remove_objects_at_grid(player_row, player_col);
    }
}

// A scroll read from the floor is used up there; the last one leaves the
// grid.
TEST_F(ItemUse, AScrollReadFromTheFloor) {
    const int k = kind(70, 33);
    const int index = drop(k, '@');
    object_list[index].sval = 33;
    object_list[index].number = 2;
    read_scroll(-index);
    EXPECT_EQ(object_list[index].number, 1);
    EXPECT_TRUE(logged("床上には、まだ 品の巻物がある。")) << last_message();
    read_scroll(-index);
    EXPECT_EQ(cave_rows[player_row][player_col].cell_object, 0);
}

// Cancelling the choice of a scroll of identify: unknown, it costs the turn
// and is learnt but kept; known, it costs nothing. The staff and the rod of
// identify keep their charge the same way.
TEST_F(ItemUse, CancellingIdentifyKeepsTheScroll) {
    for (int aware : {0, 1}) {
        const int k = kind(70, 12);
        kind_table[k].aware = static_cast<uint8_t>(aware);
        carry(k, 2);
        pack_objects[1] = object_record{};
        pack_objects[1].kind = static_cast<int16_t>(kind(tval_sword, 0));
        pack_objects[1].tval = tval_sword;
        pack_objects[1].number = 1;
        pack_count = 2;
        headless_type(main_window, "\x1b\x1b\x1b");
        energy_used = 0;
        read_scroll(0);
        EXPECT_EQ(energy_used, aware ? 0 : 100) << "aware " << aware;
        EXPECT_EQ(kind_table[k].aware, 1);
        EXPECT_EQ(pack_objects[0].number, 2);
    }
    const int staff = kind(tval_staff, 5);
    kind_table[staff].aware = 1;
    carry(staff, 1, 3);
    pack_objects[1].kind = static_cast<int16_t>(kind(tval_sword, 0));
    pack_objects[1].tval = tval_sword;
    pack_objects[1].number = 1;
    pack_count = 2;
    headless_type(main_window, "\x1b\x1b\x1b");
    use_staff(0);
    EXPECT_EQ(pack_objects[0].pval, 3);
    EXPECT_EQ(energy_used, 0);

    const int rod = kind(tval_rod, 2, 5, 40);
    kind_table[rod].aware = 1;
    carry(rod, 1, 40);
    pack_count = 2;
    headless_type(main_window, "\x1b\x1b\x1b");
    zap_rod(0);
    EXPECT_EQ(pack_objects[0].timeout, 0);
    EXPECT_EQ(energy_used, 0);
}

} // namespace
