// Tunnelling through rubble, veins and granite by the digging skill, the
// alter command, disarming floor traps and chests, and every chest trap, on
// small levels drawn as text.
#include <gtest/gtest.h>

#include <string>

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/chests.h"
#include "game/command_dispatch.h"
#include "game/disarming.h"
#include "game/player_action.h"
#include "game/tunnelling.h"
#include "monsters/monster_turn_fixture.h"
#include "objects/chest_traps.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "player/player_record.h"

namespace {

struct DigAndDisarm : MonsterTurnTest {
    saved_globals game{energy_used, command_code, command_direction, command_count_typed, pack_objects,
                       always_pickup, easy_floor, carry_query_flag, flush_failure};
    std::array<object_record, carried_slot_count> carried{};
    int chest_kind = 0;

    void SetUp() override {
        MonsterTurnTest::SetUp();
        pack_objects = carried.data();
        always_pickup = easy_floor = carry_query_flag = flush_failure = 0;
        command_count_typed = command_direction = 0;
        player.current_speed = 110;
        player.skill_search = player.skill_search_freq = 0;
        player.exp_factor = 100;
        player.level = player.max_level = 50; // experience brings no new level
        chest_kind = kind_of(tval_chest, "小さな木箱");
        seed_random(7);
    }
    static bool said(const std::string& text) {
        for (int k = 0; k < message_log_count(); ++k)
            if (text == message_text_by_age(k)) return true;
        return false;
    }
    std::string last() { return message_log_count() ? message_text_by_age(0) : ""; }
    void run(char command, int direction) {
        clear_message_log();
        energy_used = 0;
        command_direction = static_cast<int16_t>(direction);
        command_code = static_cast<int16_t>(static_cast<uint8_t>(command));
        dispatch_command();
    }
    grid_cell& grid(char mark) {
        const fixture_position at = fixture_grid(mark);
        return cave_rows[at.row][at.col];
    }
    void remember(char mark) { grid(mark).cell_info |= grid_memorised; }
    int chest(char mark, int sval, int32_t pval) {
        const int index = drop(chest_kind, mark);
        object_list[index].sval = static_cast<uint8_t>(sval);
        object_list[index].pval = pval;
        object_list[index].ident |= ident_known;
        return index;
    }
};

// Each wall falls only to enough skill; what stands in for air, doors and
// permanent rock is refused, and a failed dig may be repeated.
TEST_F(DigAndDisarm, TunnellingByDiggerAndSkill) {
    struct row {
        uint8_t feature;
        int skill;
        bool dug;
        int energy;
        const char* message;
    } rows[] = {
        {feature_rubble, 200, true, 100, "岩石をくずした。"},
        {feature_rubble, 0, false, 100, "岩石をくずしている。"},
        {feature_magma, 410, true, 100, "穴を掘り終えた。"},
        {feature_quartz, 20, false, 100, "石英の鉱脈に穴を掘っている。"},
        {feature_quartz_treasure, 820, true, 100, "何かを発見した！"},
        {feature_granite, 1640, true, 100, "穴を掘り終えた。"},
        {feature_granite, 40, false, 100, "花崗岩の壁に穴を掘っている。"},
        {feature_permanent, 5000, false, 100, "この岩は硬すぎて掘れないようだ。"},
        {feature_trees, 410, true, 100, "木を切り払った。"},
        {feature_closed_door, 5000, false, 0, "ドアは掘れない。"},
        {feature_floor, 5000, false, 0, "空気は掘れない。"},
        {feature_unchangeable, 5000, false, 0, "そこは掘れない。"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.message);
        draw_level({"#####", "#@x.#", "#####"});
        move_player_to('@');
        grid('x').cell_feature = r.feature;
        remember('x');
        player.skill_dig = static_cast<int16_t>(r.skill);
        run('T', 6);
        EXPECT_EQ(last(), r.message);
        EXPECT_EQ(energy_used, r.energy);
        const uint8_t after = grid('x').cell_feature;
        if (r.dug) {
            EXPECT_EQ(after, r.feature == feature_trees ? feature_floor_like_b : feature_floor);
        } else {
            EXPECT_EQ(after, r.feature);
        }
    }
}

// The alter command digs, opens, and swings at empty air for a turn.
TEST_F(DigAndDisarm, AlterDoesWhatFitsTheGrid) {
    draw_level({"#####", "#@x.#", "#####"});
    move_player_to('@');
    grid('x').cell_feature = feature_floor;
    run('+', 6);
    EXPECT_EQ(last(), "何もない空中を攻撃した。");
    EXPECT_EQ(energy_used, 100);
    grid('x').cell_feature = feature_closed_door;
    run('+', 6);
    EXPECT_EQ(grid('x').cell_feature, feature_open_door);
    grid('x').cell_feature = feature_rubble;
    remember('x');
    player.skill_dig = 500;
    run('+', 6);
    EXPECT_EQ(grid('x').cell_feature, feature_floor);
}

// A skilled hand disarms the trap and steps onto the grid; without skill the
// trap goes off and the player ends on it (the step does not try again).
TEST_F(DigAndDisarm, DisarmingFloorTraps) {
    draw_level({"#####", "#@^.#", "#####"});
    move_player_to('@');
    const fixture_position trap = fixture_grid('^');
    grid('^').cell_feature = feature_trap_first + 1;
    remember('^');
    player.skill_disarm = 2000; // a tenth of it in the dark
    const int32_t exp_before = player.exp;
    run('D', 0); // the only trap around: no direction asked
    EXPECT_EQ(grid('^').cell_feature, feature_floor);
    EXPECT_EQ(player.exp, exp_before + 5);
    EXPECT_EQ(player_col, trap.col) << "stepped onto the cleared grid";

    draw_level({"#####", "#@^.#", "#####"});
    move_player_to('@');
    grid('^').cell_feature = feature_trap_first + 1;
    remember('^');
    player.skill_disarm = 0;
    for (int tries = 0; tries < 20 && player_col != trap.col; ++tries) {
        if (grid('^').cell_feature == feature_floor) break; // the 2 in 100 success
        run('D', 6);
    }
    EXPECT_EQ(player_col, trap.col) << "the trap went off under the player";
    EXPECT_EQ(energy_used, 100);
}

// Every trap bit of a chest does its harm; the explosion also empties it.
TEST_F(DigAndDisarm, EveryChestTrap) {
    draw_level({"#####", "#@c.#", "#####"});
    move_player_to('@');
    player.stat_max[stat_str] = player.stat_cur[stat_str] = 18;
    player.stat_max[stat_con] = player.stat_cur[stat_con] = 18;
    struct row {
        int set;
        const char* message;
    } rows[] = {
        {2, "仕掛けられていた小さな針に刺されてしまった！"}, // strength
        {3, "仕掛けられていた小さな針に刺されてしまった！"}, // constitution
        {1, "突如吹き出した緑色のガスに包み込まれた！"},
        {19, "突如吹き出した黄色いガスに包み込まれた！"},
        {15, "突如吹き出した煙に包み込まれた！"},
        {25, "箱の中の物はすべて粉々に砕け散った！"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.set);
        const int c = chest('c', 1, r.set);
        player.hp = player.max_hp = 300;
        player.timed_poisoned = player.timed_paralyzed = 0;
        const int16_t str = player.stat_cur[stat_str], con = player.stat_cur[stat_con];
        clear_message_log();
        const fixture_position at = fixture_grid('c');
        trigger_chest_trap(at.row, at.col, c);
        EXPECT_TRUE(said(r.message));
        const uint8_t bits = chest_traps_of_set(r.set);
        if (bits & chest_lose_str) {
            EXPECT_LT(player.stat_cur[stat_str], str);
        }
        if (bits & chest_lose_con) {
            EXPECT_LT(player.stat_cur[stat_con], con);
        }
        if (bits & (chest_lose_str | chest_lose_con)) {
            EXPECT_LT(player.hp, 300);
        }
        if (bits & chest_poison) {
            EXPECT_GE(player.timed_poisoned, 11);
        }
        if (bits & chest_paralyze) {
            EXPECT_GE(player.timed_paralyzed, 11);
        }
        if (bits & chest_explode) {
            EXPECT_EQ(object_list[c].pval, 0);
            EXPECT_LT(player.hp, 300);
        }
        player.timed_paralyzed = 0;
    }
    // Disarmed (negative) and out-of-table sets do nothing, and an exploded
    // chest drops nothing.
    for (int32_t set : {-25, 0, 64, 1000}) {
        const int c = chest('c', 1, set);
        player.hp = 300;
        clear_message_log();
        const fixture_position at = fixture_grid('c');
        trigger_chest_trap(at.row, at.col, c);
        EXPECT_EQ(message_log_count(), 0) << set;
        EXPECT_EQ(player.hp, 300);
    }
}

// A picked lock sets the traps off; opening then leaves the chest empty and
// known. A disarmed chest keeps its traps away and the contents in.
TEST_F(DigAndDisarm, OpeningAndDisarmingChests) {
    draw_level({"#####", "#@c.#", "#####"});
    move_player_to('@');
    player.hp = player.max_hp = 300;
    player.skill_disarm = 2000; // a tenth of it in the dark
    const int c = chest('c', 1, 25); // explodes
    run('o', 6);
    EXPECT_EQ(object_list[c].pval, 0);
    EXPECT_LT(player.hp, 300);
    EXPECT_TRUE(object_list[c].ident & ident_known);
    EXPECT_EQ(energy_used, 100);

    player.hp = 300;
    const int d = chest('c', 1, 25);
    run('D', 0); // the only known trapped chest
    EXPECT_EQ(object_list[d].pval, -25);
    EXPECT_TRUE(said("箱に仕掛けられていたトラップを解除した。"));
    const fixture_position at = fixture_grid('c');
    trigger_chest_trap(at.row, at.col, d);
    EXPECT_EQ(player.hp, 300) << "a disarmed chest does not explode";

    // An unknown chest shows no trap to disarm.
    object_list[d].pval = 25;
    object_list[d].ident = 0;
    EXPECT_FALSE(disarm_chest(at.row, at.col, d));
    EXPECT_EQ(last(), "トラップが見あたらない。");
    // A set whose table entry is empty has nothing to disarm.
    object_list[d].ident = ident_known;
    object_list[d].pval = 16;
    EXPECT_FALSE(disarm_chest(at.row, at.col, d));
    EXPECT_EQ(last(), "箱にはトラップが仕掛けられていない。");
}

} // namespace
