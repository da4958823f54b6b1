#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "autopick/pickup_rules.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "persist/character_name.h"
#include "player/experience.h"
#include "player/level_gain.h"
#include "player/patron_rewards.h"
#include "player_fixture.h"
#include "support/saved_pickup_rules.h"
#include "support/temp_tree.h"

namespace {

struct LevelGain : PlayerTest {
    saved_globals kept{patron_reward_guard, level_up_in_progress, exp_need, take_notes, auto_notes, user_dir, player_base_name};
    temp_tree tree;
    saved_pickup_rules rules;

    void SetUp() override {
        PlayerTest::SetUp();
        seed_draws(7);
        tree.use_folder(user_dir, "user");
        patron_reward_guard = 0;
        exp_need = 0;
        player.exp_factor = 100;
        player.level = player.max_level = 1;
        player.patron = 5; // ユリス: four blessings in five, else a wish
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 10;
    }
    // The level and the highest level after setting the experience and checking.
    void check_with(int32_t exp) {
        player.exp = exp;
        check_player_level();
    }
    int count_logged_starting(const std::string& prefix) const {
        const auto all = logged();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
    }
};

// Over the whole table, for two experience factors: one point short of a
// level's need is the level below, the need itself is the level. Levels
// already reached once bring no gains, so only the level moves.
TEST_F(LevelGain, TheLevelFollowsTheTableUpAndDown) {
    for (uint16_t factor : {uint16_t{100}, uint16_t{135}, uint16_t{250}}) {
        SCOPED_TRACE(factor);
        player.exp_factor = factor;
        player.max_level = 50;
        for (int level = 2; level <= 50; ++level) {
            const int64_t need = int64_t{player_exp_table[level - 2]} * factor / 100;
            EXPECT_EQ(player_exp_needed(level), need);
            player.level = 1;
            check_with(static_cast<int32_t>(need - 1));
            EXPECT_EQ(player.level, level - 1) << "one short of level " << level;
            check_with(static_cast<int32_t>(need));
            EXPECT_EQ(player.level, level);
        }
        check_with(0);
        EXPECT_EQ(player.level, 1) << "every level lost at once";
    }
}

TEST_F(LevelGain, AHumanWarriorIsLevelTwoWithTenPoints) {
    check_with(10);
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(count_logged_starting("レベル 2 にようこそ。"), 1);
    check_with(9);
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.max_level, 2);
}

// One gain of several levels: each level in turn with its message and stat
// gain, but the patron speaks once, its guard holding until the world tick.
TEST_F(LevelGain, SeveralLevelsAtOnceGiveEachGainButOneReward) {
    forget_output();
    add_player_exp(45); // level 4
    EXPECT_EQ(player.level, 4);
    EXPECT_EQ(player.max_level, 4);
    const auto all = logged();
    for (const char* welcome : {"レベル 2 にようこそ。", "レベル 3 にようこそ。", "レベル 4 にようこそ。"})
        EXPECT_EQ(std::count(all.begin(), all.end(), welcome), 1) << welcome;
    EXPECT_EQ(count_logged_starting("ワーオ！とても"), 3);
    EXPECT_EQ(count_logged_starting("ユリスの声が"), 1);
    EXPECT_EQ(patron_reward_guard, 1);
    EXPECT_EQ(std::count(main_window->sounds.begin(), main_window->sounds.end(), 6), 3);
    EXPECT_EQ(level_up_in_progress, 0);

    patron_reward_guard = 0; // the world tick
    forget_output();
    add_player_exp(24); // 69: one short of level 5
    EXPECT_EQ(player.level, 4);
    headless_type(main_window, "by"); // level 5 asks for the stat
    add_player_exp(1);
    EXPECT_EQ(player.level, 5);
    EXPECT_EQ(count_logged_starting("ユリスの声が"), 1);
}

// A level regained after a drain brings neither a stat gain nor a reward.
TEST_F(LevelGain, RegainedLevelsGiveNothingNew) {
    player.max_level = 10;
    player.max_exp = 500;
    forget_output();
    check_with(140);
    EXPECT_EQ(player.level, 7);
    EXPECT_EQ(count_logged_starting("ワーオ！"), 0);
    EXPECT_EQ(count_logged_starting("ユリス"), 0);
    EXPECT_EQ(patron_reward_guard, 0);
}

// Every fifth new level the player picks the stat: a refused choice is asked
// again, the confirmed one rises.
TEST_F(LevelGain, EveryFifthLevelThePlayerChoosesTheStat) {
    player.level = player.max_level = 4;
    player.exp = 70;
    forget_output();
    headless_type(main_window, "bncy");
    check_player_level();
    EXPECT_EQ(player.level, 5);
    EXPECT_EQ(player.stat_cur[stat_int], 10);
    EXPECT_GT(player.stat_cur[stat_wis], 10);
    EXPECT_EQ(headless_script_left(main_window), 0u);
    const auto& seen = main_window->screens_at_waits;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& s) {
        return s.find("どの能力値を上げますか？") != std::string::npos &&
               s.find("a) 腕力 (現在値     10)") != std::string::npos &&
               s.find("f) 魅力 (現在値     10)") != std::string::npos;
    }));
}

TEST_F(LevelGain, ExperienceIsHeldToItsRange) {
    player.max_level = 50;
    struct { int32_t exp, max_exp; int32_t kept_exp, kept_max; int16_t level; } cases[] = {
        {200000000, 0, 99999999, 99999999, 50},
        {-5, -20, 0, 0, 1},
        {300, 100, 300, 300, 9}, // the highest is never below the current
        {5000000, 7000000, 5000000, 7000000, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        player.level = 1;
        player.exp = c.exp;
        player.max_exp = c.max_exp;
        check_player_level();
        EXPECT_EQ(player.exp, c.kept_exp);
        EXPECT_EQ(player.max_exp, c.kept_max);
        EXPECT_EQ(player.level, c.level);
    }
}

TEST_F(LevelGain, GainsAndLossesOfExperience) {
    player.max_level = 50;
    struct { int32_t exp, max_exp, change; bool gain; int32_t exp_after, max_after; } cases[] = {
        {100, 100, 50, true, 150, 150},
        {100, 1000, 50, true, 150, 1010}, // drained: the highest grows by a fifth
        {100, 1000, 950, true, 1050, 1050},
        {100, 100, 30, false, 70, 100},
        {100, 100, 500, false, 0, 100},   // never below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        player.exp = c.exp;
        player.max_exp = c.max_exp;
        if (c.gain) add_player_exp(c.change);
        else remove_player_exp(c.change);
        EXPECT_EQ(player.exp, c.exp_after);
        EXPECT_EQ(player.max_exp, c.max_after);
    }

    player.exp = 10;
    player.max_exp = 1000;
    forget_output();
    EXPECT_TRUE(restore_drained_exp());
    EXPECT_EQ(player.exp, 1000);
    EXPECT_EQ(player.level, 13);
    EXPECT_EQ(logged().front(), "生命力が戻ってきた気がする。");
    EXPECT_FALSE(restore_drained_exp());
}

// A changed level reads the character's own rule file, or without one the
// shared file; an unchanged level leaves the rules alone.
TEST_F(LevelGain, AChangedLevelReloadsThePickupRules) {
    std::strcpy(player_name, "ミナ");
    std::strcpy(player_base_name, "ミナ"); // the rule file is named after the base name
    tree.write("user/picktype.prf", "共通の規則\n");
    check_with(10);
    ASSERT_GE(pickup_rule_count, 1);
    EXPECT_STREQ(pickup_rules[pickup_rule_count - 1].name, "共通の規則");

    tree.write("user/picktype-ミナ.prf", "ミナの規則\n");
    clear_pickup_rules();
    const int32_t cleared = pickup_rule_count;
    check_with(12);
    EXPECT_EQ(pickup_rule_count, cleared) << "level 2 still";
    check_with(25);
    ASSERT_EQ(pickup_rule_count, cleared + 1);
    EXPECT_STREQ(pickup_rules[pickup_rule_count - 1].name, "ミナの規則");
}

TEST_F(LevelGain, APatronOutsideTheTableGivesNothing) {
    player.patron = 40;
    forget_output();
    check_with(10);
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(count_logged_starting("ワーオ！"), 1);
}

} // namespace
