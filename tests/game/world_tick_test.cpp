// The world tick on hand-made characters: hunger and its grades, healing by
// food, rest and state, light fuel, rods recharging, rock and the word of
// recall counting down and arriving.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/message.h"
#include "foundation/options.h"
#include "game/game_state.h"
#include "game/world_tick.h"
#include "monsters/monster_fixture.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "persist/character_save.h"
#include "player/player_record.h"
#include "support/object_tables.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

struct WorldTick : MonsterTest {
    saved_globals tick_state{pack_objects, game_turn, resting_count, running_count, travel_steps_left,
                             command_repeat, mutation_heal_percent, autosave_l, autosave_t, take_notes,
                             disturb_minor, disturb_other, leaving_quest_number, dead_flag};
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);
    object_tables tables;
    int rod_kind = 0;

    void SetUp() override {
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%",
            "%.....%",
            "%..@..%",
            "%.....%",
            "%%%%%%%",
        }));
        pack_objects = carried.data();
        rod_kind = tables.add_kind(tval_rod, 1);
        tables.kinds[rod_kind].pval = 10; // the recharge time of one rod
        tables.publish();
        mutation_heal_percent = 100;
        resting_count = running_count = command_repeat = 0;
        travel_steps_left = 0;
        autosave_l = autosave_t = take_notes = disturb_minor = disturb_other = 0;
        current_depth = 0;
        player.in_arena = 1; // no wandering monster joins in
        player.level = 10;
        player.max_hp = player.hp = 1000;
        player.food = 5000;
        player.current_speed = 110;
        game_turn = 1010; // a tick, not at a hundred
    }

    // One tick at the game turn.
    void tick_at(uint32_t turn) {
        game_turn = turn;
        advance_world_state();
    }

    // Repeats of one message are logged once with their count.
    bool said(const char* text) {
        for (int k = 0; k < message_log_count(); ++k)
            if (std::string(message_text_by_age(k)).rfind(text, 0) == 0) return true;
        return false;
    }
};

TEST_F(WorldTick, FoodRunsDownByGradeAndSpeed) {
    struct {
        int food, speed;
        bool regenerates, slow;
        uint32_t turn;
        int after;
    } cases[] = {
        {5000, 110, false, false, 1100, 4980}, // 2 x 10 every hundred game turns
        {5000, 110, false, false, 1110, 5000}, // nothing between
        {5000, 120, false, false, 1100, 4960},
        {5000, 110, true, false, 1100, 4950},  // regeneration eats 30 more
        {5000, 110, false, true, 1100, 4990},  // slow digestion 10 less
        {5000, 60, false, true, 1100, 4999},   // never below 1
        {15000, 110, false, false, 1110, 14900}, // gorged: 100 every tick
        {16000, 110, false, false, 1100, 15900},
    };
    for (const auto& c : cases) {
        player.food = static_cast<int16_t>(c.food);
        player.current_speed = static_cast<int16_t>(c.speed);
        player.regenerates = c.regenerates;
        player.slow_digestion = c.slow;
        tick_at(c.turn);
        EXPECT_EQ(player.food, c.after) << c.food << " at speed " << c.speed;
    }
}

TEST_F(WorldTick, StarvingHurtsAndFaints) {
    player.food = 50;
    tick_at(1010);
    EXPECT_EQ(player.hp, 1000 - 5); // (100 - 50) / 10
    player.hp = 1000;
    player.timed_invuln = 1;
    tick_at(1020);
    EXPECT_EQ(player.hp, 1000);
    player.timed_invuln = 0;

    int fainted = 0;
    for (uint32_t t = 2010; t < 4010; t += 10) {
        player.food = 400;
        player.timed_paralyzed = 0;
        player.hp = player.max_hp;
        tick_at(t);
        if (player.timed_paralyzed) ++fainted;
    }
    EXPECT_GT(fainted, 5);   // one tick in ten, about 20 of 200
    EXPECT_LT(fainted, 50);
    EXPECT_TRUE(said("あまりにも空腹で気絶してしまった。"));
}

TEST_F(WorldTick, HealingFollowsFoodRestAndState) {
    // 1000 hit points heal amount x 1000 / 65536 a tick, with the fraction kept.
    struct {
        int food;
        bool resting, regenerates, poisoned;
        uint8_t feature;
        int gained;
    } cases[] = {
        {5000, false, false, false, feature_floor, 3},  // 197
        {900, false, false, false, feature_floor, 1},   // 98
        {400, false, false, false, feature_floor, 0},   // 33: only the fraction grows
        {5000, true, false, false, feature_floor, 6},   // resting doubles
        {5000, false, true, false, feature_floor, 6},   // regeneration doubles
        {5000, true, true, false, feature_floor, 12},
        {5000, false, false, true, feature_floor, -1},  // poison hurts and stops healing
        {5000, false, true, false, 71, 0},              // a used sigil end: no healing
    };
    for (const auto& c : cases) {
        player.food = static_cast<int16_t>(c.food);
        player.hp = 500;
        player.hp_frac = 0;
        resting_count = c.resting ? 5 : 0;
        player.regenerates = c.regenerates;
        player.timed_poisoned = c.poisoned ? 5 : 0;
        cave_rows[player_row][player_col].cell_feature = c.feature;
        tick_at(1010);
        EXPECT_EQ(player.hp - 500, c.gained) << c.food << (c.resting ? " resting" : "")
                                             << (c.regenerates ? " regenerating" : "");
        cave_rows[player_row][player_col].cell_feature = feature_floor;
    }
}

TEST_F(WorldTick, TimedStatesRunDownAndWoundsClose) {
    player.timed_blind = 2;
    player.timed_fast = 1;
    player.cut_amount = 1500; // a mortal wound never closes by itself
    player.stat_ind[stat_con] = 0;
    tick_at(1010);
    EXPECT_EQ(player.timed_blind, 1);
    EXPECT_EQ(player.timed_fast, 0);
    EXPECT_EQ(player.cut_amount, 1500);
    EXPECT_EQ(player.hp, 1000 - 3);
    player.cut_amount = 150;
    tick_at(1020);
    EXPECT_EQ(player.cut_amount, 149);
}

TEST_F(WorldTick, LightBurnsOutUnlessBlind) {
    object_record& light = pack_objects[slot_light];
    light.kind = static_cast<int16_t>(rod_kind); // any live kind; the class says light
    light.tval = tval_light;
    light.number = 1;
    light.xtra3 = 1;
    player.timed_blind = 5;
    tick_at(1010);
    EXPECT_EQ(light.xtra3, 1); // it never goes out while the player cannot see
    player.timed_blind = 0;
    tick_at(1020);
    EXPECT_EQ(light.xtra3, 0);
    EXPECT_TRUE(said("明かりが消えてしまった！"));
    light.xtra3 = 51;
    disturb_minor = 1;
    tick_at(1030);
    EXPECT_EQ(light.xtra3, 50);
    EXPECT_TRUE(said("明かりが微かになってきている。"));
}

TEST_F(WorldTick, RodsRechargeByTheRodsStillCharging) {
    object_record& rods = pack_objects[0];
    rods.kind = static_cast<int16_t>(rod_kind);
    rods.tval = tval_rod;
    rods.number = 3;
    struct { int timeout, after; } cases[] = {{5, 4}, {25, 22}, {30, 27}, {40, 37}, {1, 0}};
    for (const auto& c : cases) {
        rods.timeout = c.timeout;
        tick_at(1010);
        EXPECT_EQ(rods.timeout, c.after) << c.timeout;
    }
}

TEST_F(WorldTick, RockCrushesButNotAWallWalkerAtAFifthOfHisLevel) {
    player.level = 25;
    cave_rows[player_row][player_col].cell_feature = feature_granite;
    player.hp = 100;
    tick_at(1010);
    EXPECT_EQ(player.hp, 100 - 6);
    EXPECT_TRUE(said("崩れた岩に押し潰された！"));
    player.pass_wall = 1;
    player.hp = player.max_hp = 5; // level / 5
    tick_at(1020);
    EXPECT_EQ(player.hp, 5);
    player.hp = player.max_hp = 6;
    tick_at(1030);
    EXPECT_EQ(player.hp, 0);
}

TEST_F(WorldTick, RecallCountsDownAndArrivesWithinTheLevelsThatExist) {
    struct {
        int depth, max_depth;
        int arrival;
    } cases[] = {
        {0, 0, 1},    // the first descent goes to level 1
        {0, 12, 12},
        {0, 60, deepest_dungeon_level}, // a deeper record than the dungeon has
        {7, 12, 0},   // up to the surface
    };
    for (const auto& c : cases) {
        current_depth = static_cast<int16_t>(c.depth);
        player.max_depth = static_cast<int16_t>(c.max_depth);
        player.leaving = 0;
        player.word_recall = 2;
        tick_at(1010);
        EXPECT_EQ(player.word_recall, 1);
        EXPECT_EQ(player.leaving, 0);
        tick_at(1020);
        EXPECT_EQ(player.word_recall, 0);
        EXPECT_EQ(player.leaving, 1);
        EXPECT_EQ(current_depth, c.arrival) << c.depth << " " << c.max_depth;
    }
    EXPECT_TRUE(said("下に引きずり降ろされる感じがする！"));
    EXPECT_TRUE(said("上に引っ張りあげられる感じがする！"));
}

TEST_F(WorldTick, RecallInterruptsARun) {
    player.word_recall = 1;
    running_count = 50;
    tick_at(1010);
    EXPECT_EQ(running_count, 0);
}

TEST_F(WorldTick, ManaRegainsAndTheFeelingWaits) {
    player.max_mana = 1000;
    player.mana = 100;
    tick_at(1010);
    EXPECT_EQ(player.mana, 103);
    // Only every tenth game turn is a tick.
    tick_at(1011);
    EXPECT_EQ(player.mana, 103);
}

}  // namespace
