/*
 * Strikes monsters in a drawn corridor through damage_monster and checks what a blow leaves
 * behind: hit points, fear, messages, sounds, experience, lore and gold. The helper monster() puts
 * a fresh victim on grid a, the blow is struck, and the outcome is read from the shared player,
 * race and monster tables, mostly as a difference from a value noted just before. Outcomes that
 * hang on chance are struck hundreds of times and held to bounds around the expected count.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "monster_events_fixture.h"
#include "monsters/monster_damage.h"
#include "player/pending_work.h"

namespace {

struct MonsterDamageTest : MonsterEventTest {
    void SetUp() override {
        MonsterEventTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its corridor.
        ASSERT_TRUE(draw_corridor());
    }

    // A visible monster at grid a with the hit points; its index.
    int monster(int race, int hit_points, bool visible = true) {
        // Clears out whoever stands there, so tests can call this in a loop whether or not the
        // last victim died. An index from an earlier call must not be used after this.
        remove_monster_at_grid(fixture_grid('a').row, fixture_grid('a').col);
        // The death of a unique sets max_alive to 0, so it goes back to 1 here to let the same
        // unique be placed and killed again. Read max_alive before the next call, or the result of
        // the last kill is gone.
        races[race].max_alive = race_has_named(races[race], "UNIQUE") ? 1 : races[race].max_alive;
        const int m = place('a', race);
        // Both are set alike, so a victim starts at 100 % of its hit points, which the fear rules
        // depend on. The field has 16 bits, so 32767 is the most that fits.
        monster_list[m].hit_points = monster_list[m].max_hit_points = static_cast<int16_t>(hit_points);
        monster_list[m].visible = visible;
        return m;
    }
};

TEST_F(MonsterDamageTest, DeathNeedsHitPointsBelowZero) {
    const int orc = add_race({.name = "オーク"});
    const int m = monster(orc, 10);
    monster_list[m].sleep = 40;
    // Starts true so that the check after the killing blow shows the flag being cleared.
    bool fear = true;
    EXPECT_FALSE(damage_monster(m, 10, &fear, nullptr));
    EXPECT_EQ(monster_list[m].hit_points, 0);
    EXPECT_EQ(monster_list[m].sleep, 0) << "a blow wakes it";
    EXPECT_NE(live_monster(m), nullptr);
    // From 0 to -1: the first value that kills.
    EXPECT_TRUE(damage_monster(m, 1, &fear, nullptr));
    EXPECT_FALSE(fear);
    EXPECT_EQ(live_monster(m), nullptr);
    EXPECT_EQ(cave_rows[fixture_grid('a').row][fixture_grid('a').col].cell_monster, 0);
    expect_list_consistent();

    // A blow past 16 bits kills rather than wrapping the hit points.
    const int n = monster(orc, 30000);
    // 0x10005 is 65541. Cut to 16 bits it would be 5 and leave 29995 hit points.
    EXPECT_TRUE(damage_monster(n, 0x10000 + 5, nullptr, nullptr));
    // Index 0 marks an empty grid in cell_monster, so it can't name a monster.
    EXPECT_FALSE(damage_monster(0, 5, nullptr, nullptr)) << "no monster";
}

TEST_F(MonsterDamageTest, KillMessagesBySightAndKind) {
    const int orc = add_race({.name = "オーク"});
    const int ghost = add_race({.name = "幽霊", .flags = {"UNDEAD"}});
    const int golem = add_race({.name = "ゴーレム", .flags = {"NONLIVING"}});
    const int imp = add_race({.name = "小鬼", .flags = {"DEMON"}});
    const struct {
        int race;
        bool visible;
        const char* note;
        const char* expected;
    } cases[] = {
        {orc, true, nullptr, "オークを葬り去った。"},
        {orc, false, nullptr, "何かを殺した。"},
        {ghost, true, nullptr, "幽霊を倒した。"},
        {golem, true, nullptr, "ゴーレムを倒した。"},
        {imp, true, nullptr, "小鬼を倒した。"},
        {imp, false, nullptr, "何かを殺した。"},
        {orc, true, "は溶けて消えた。", "オークは溶けて消えた。"},
        {orc, false, "は溶けて消えた。", "何かは溶けて消えた。"},
    };
    // Each victim has 5 hit points and takes 6. An unseen one is 何か and is "killed" whatever its
    // kind, as the last imp row shows; a note replaces the verb but not the name.
    for (const auto& c : cases) {
        const int m = monster(c.race, 5, c.visible);
        clear_message_log();
        EXPECT_TRUE(damage_monster(m, 6, nullptr, c.note));
        EXPECT_EQ(last_message(), c.expected);
    }
}

// The gain is race exp x race level / player level. The whole part goes to exp and the rest to
// exp_frac in units of 1/65536, so 1.5 points adds 1 and 0x8000.
TEST_F(MonsterDamageTest, KillExperienceIsSharedByLevelWithFractionsKept) {
    // Level 40 lies 250000 points below level 41: no kill here crosses it.
    const int rat = add_race({.name = "鼠", .level = 4});
    races[rat].exp = 15; // 4 x 15 = 60 points, shared by the player's level
    set_player_level(40);
    const int32_t base = player.exp;
    // The rows build on each other and must stay in order. In the town 0.3 x 65536 is cut to
    // 19660, or 0x4CCC; the fourth such kill reaches 78640, which carries one point and leaves
    // 13104, or 0x3330.
    const struct {
        int depth;
        int32_t gained;
        uint16_t fraction;
    } steps[] = {
        {10, 1, 0x8000}, // 1.5
        {10, 3, 0},      // 1.5 more: 3 in all
        {0, 3, 0x4CCC},  // 60 / 200 = 0.3 in the town
        {0, 3, 0x9998},  // 0.6
        {0, 3, 0xE664},  // 0.9
        {0, 4, 0x3330},  // 1.2
    };
    for (const auto& step : steps) {
        current_depth = static_cast<int16_t>(step.depth);
        EXPECT_TRUE(damage_monster(monster(rat, 1), 2, nullptr, nullptr));
        EXPECT_EQ(player.exp - base, step.gained) << "depth " << step.depth;
        EXPECT_EQ(player.exp_frac, step.fraction) << "depth " << step.depth;
    }
    // The player's level is the divisor, so a level gained on the way would have changed the later
    // rows.
    EXPECT_EQ(player.level, 40);

    // One kill's experience: a kill on depth 0 is worth a fifth of the same
    // kill in the dungeon, and the product is worked out wide.
    const auto worth = [&](int level, int32_t exp, int player_level, int depth) {
        const int race = add_race({.name = "巨人", .level = level});
        races[race].exp = exp;
        set_player_level(player_level);
        // Noted after set_player_level, so that whatever the level change does to exp is not
        // counted as gain.
        const int32_t before = player.exp;
        current_depth = static_cast<int16_t>(depth);
        damage_monster(monster(race, 1), 2, nullptr, nullptr);
        return player.exp - before;
    };
    EXPECT_EQ(worth(40, 1000, 40, 5), 1000);
    EXPECT_EQ(worth(40, 1000, 40, 0), 200);
    // The product is 4000000000, above the 2147483647 an int32_t can hold; divided by 50 it fits
    // again.
    EXPECT_EQ(worth(200, 20000000, 50, 30), 80000000); // 200 x 20000000 is past 32 bits

    // Drained experience: the highest grows by a fifth of the gain.
    const int giant = add_race({.name = "巨人", .level = 40});
    races[giant].exp = 1000;
    set_player_level(40);
    // The highest must lie well above the current exp for the player to count as drained. The kill
    // is worth 1000, so the highest rises by 200.
    player.max_exp = player.exp + 200000;
    const int32_t highest = player.max_exp;
    current_depth = 5;
    damage_monster(monster(giant, 1), 2, nullptr, nullptr);
    EXPECT_EQ(player.max_exp, highest + 200);
}

TEST_F(MonsterDamageTest, AKillCountsInTheLoreAndEndsAUnique) {
    const int orc = add_race({.name = "オーク"});
    const int king = add_race({.name = "王", .flags = {"UNIQUE"}});
    const int seven = add_race({.name = "七人衆", .flags = {"UNIQUE_7"}});

    damage_monster(monster(orc, 1, false), 2, nullptr, nullptr);
    EXPECT_EQ(races[orc].kills_this_life, 0) << "unseen kills of common races are not counted";
    damage_monster(monster(orc, 1, true), 2, nullptr, nullptr);
    EXPECT_EQ(races[orc].kills_this_life, 1);
    EXPECT_EQ(races[orc].kills_all_lives, 1);
    EXPECT_EQ(player.recall_tracked_race, orc);
    // Both counters start at the top of their 16 bits, where one more kill would wrap them to
    // negative; they must stay put.
    races[orc].kills_this_life = races[orc].kills_all_lives = INT16_MAX;
    damage_monster(monster(orc, 1, true), 2, nullptr, nullptr);
    EXPECT_EQ(races[orc].kills_this_life, INT16_MAX);
    EXPECT_EQ(races[orc].kills_all_lives, INT16_MAX);

    // A unique counts seen or not; its death ends it for good, a clone's not.
    int m = monster(king, 1, false);
    // The flag is added after placing, so this is the same unique marked as a clone. Its death
    // still counts in the lore, which is why the next kill brings the count to 2.
    monster_list[m].status |= status_clone;
    damage_monster(m, 2, nullptr, nullptr);
    EXPECT_EQ(races[king].max_alive, 1);
    EXPECT_EQ(races[king].kills_this_life, 1);
    damage_monster(monster(king, 1, false), 2, nullptr, nullptr);
    EXPECT_EQ(races[king].max_alive, 0);
    EXPECT_EQ(races[king].kills_this_life, 2);

    // A UNIQUE_7 race loses one place for each death, 7 to 6, where a plain unique drops to 0.
    races[seven].max_alive = 7;
    damage_monster(monster(seven, 1), 2, nullptr, nullptr);
    EXPECT_EQ(races[seven].max_alive, 6);
}

TEST_F(MonsterDamageTest, SpeakingRacesSayTheirLastWordsAndWantedUniquesPayTheirBounty) {
    const int king = add_race({.name = "王", .level = 20, .flags = {"UNIQUE", "CAN_SPEAK"}});
    const int friend_ = add_race({.name = "友", .level = 20, .flags = {"UNIQUE", "FRIENDLY"}});
    write_file("mondeath_j.txt", "N:" + std::to_string(king) + "\n「無念……」\n");
    write_file("crime_j.txt",
               "N:" + std::to_string(king) + "\n鶏泥棒\n\nN:" + std::to_string(friend_) + "\n鍋の窃盗\n");
    speak_unique = 1;
    clear_message_log();
    damage_monster(monster(king, 1), 2, nullptr, nullptr);
    ASSERT_FALSE(logged().empty());
    // The speech is looked for at the front, since it is logged before the other messages of the
    // kill.
    EXPECT_EQ(logged().front(), "王 「無念……」");

    // One kill in ten pays (level - 4 + 0..9) x 250.
    speak_unique = 0;
    int paid = 0;
    std::set<int32_t> rewards;
    // At one in ten, 300 kills should pay about 30 times; the bounds allow 16 to 49.
    for (int i = 0; i < 300; ++i) {
        const int32_t before = player.gold;
        clear_message_log();
        damage_monster(monster(king, 1), 2, nullptr, nullptr);
        // Unchanged gold means that this kill paid no bounty.
        if (player.gold == before) continue;
        ++paid;
        rewards.insert(player.gold - before);
        const auto all = logged();
        // ASSERT, since the lines below index into the log. The fourth message is counted but not
        // compared.
        ASSERT_EQ(all.size(), 4u);
        EXPECT_EQ(all[0], "王の首には賞金がかかっていた。");
        EXPECT_EQ(all[1], "王は鶏泥棒の罪で指名手配されていた。");
        EXPECT_EQ(all[2], "$" + std::to_string(player.gold - before) + " の報酬を受けとった。");
    }
    EXPECT_GT(paid, 15);
    EXPECT_LT(paid, 50);
    // Level 20 gives 16 to 25 shares: 4000 to 6250 gold.
    EXPECT_GE(*rewards.begin(), 16 * 250);
    EXPECT_LE(*rewards.rbegin(), 25 * 250);

    // No bounty on a friendly race or a clone.
    const int32_t gold = player.gold;
    // This race has a crime on file too, so only its FRIENDLY flag sets it apart. At one in ten,
    // 100 kills would all go unpaid by luck about once in 38000 runs.
    for (int i = 0; i < 100; ++i) damage_monster(monster(friend_, 1), 2, nullptr, nullptr);
    for (int i = 0; i < 100; ++i) {
        const int m = monster(king, 1);
        monster_list[m].status |= status_clone;
        damage_monster(m, 2, nullptr, nullptr);
    }
    EXPECT_EQ(player.gold, gold);
}

// Level 1 gives -3 to 6 shares, raised to at least one, so 250 gold is the least. Level 250 gives
// 246 to 255 shares, 61500 gold or more, held down to 32000.
TEST_F(MonsterDamageTest, TheBountyStaysWithinItsBounds) {
    const int weak = add_race({.name = "小物", .level = 1, .flags = {"UNIQUE"}});
    const int huge = add_race({.name = "大物", .level = 250, .flags = {"UNIQUE"}});
    write_file("crime_j.txt", "N:*\n無銭飲食\n");
    std::set<int32_t> rewards;
    for (int race : {weak, huge}) {
        for (int i = 0; i < 200; ++i) {
            const int32_t before = player.gold;
            damage_monster(monster(race, 1), 2, nullptr, nullptr);
            if (player.gold != before) rewards.insert(player.gold - before);
        }
    }
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(*rewards.begin(), 250);
    EXPECT_EQ(*rewards.rbegin(), 32000);
}

TEST_F(MonsterDamageTest, KillSoundsByUniqueness) {
    sound_active = 1;
    const int orc = add_race({.name = "オーク"});
    const int king = add_race({.name = "王", .flags = {"UNIQUE"}});
    const int lord = add_race({.name = "魔王", .flags = {"UNIQUE", "DROP_CHOSEN"}});
    // Cleared once, so the list below holds the four kills in order: common race, unique, clone of
    // a DROP_CHOSEN unique, and that unique itself. The clone sounds like a common race.
    main_window->sounds.clear();
    damage_monster(monster(orc, 1), 2, nullptr, nullptr);
    damage_monster(monster(king, 1), 2, nullptr, nullptr);
    int m = monster(lord, 1);
    monster_list[m].status |= status_clone;
    damage_monster(m, 2, nullptr, nullptr);
    damage_monster(monster(lord, 1), 2, nullptr, nullptr);
    EXPECT_EQ(main_window->sounds, (std::vector<int>{5, 146, 5, 147}));
}

TEST_F(MonsterDamageTest, FearBreaksUnderBlowsAndComesWithBadWounds) {
    const int orc = add_race({.name = "オーク"});
    const int brave = add_race({.name = "勇者", .flags = {"NO_FEAR"}});

    // An afraid monster loses 1..damage of its fear; enough ends it.
    int m = monster(orc, 100);
    monster_list[m].afraid = 50;
    // The flag goes both ways: passed in true for a monster already afraid, it comes back false
    // once the blow has used up its fear.
    bool fear = true;
    // With damage 1 the loss can only be 1, which makes 49 certain.
    damage_monster(m, 1, &fear, nullptr);
    EXPECT_EQ(monster_list[m].afraid, 49);
    EXPECT_TRUE(fear);
    monster_list[m].afraid = 1;
    damage_monster(m, 1, &fear, nullptr);
    EXPECT_FALSE(fear);

    // Left at 5 % by a blow smaller than that, it panics six times in ten,
    // for 31..40 turns.
    int panicked = 0;
    std::set<int> counters;
    for (int i = 0; i < 500; ++i) {
        m = monster(orc, 100);
        // 9 - 4 leaves 5 of 100, and the blow of 4 is smaller than those 5, so just the rule for
        // low hit points can frighten here. Six in ten of 500 is 300.
        monster_list[m].hit_points = 9;
        fear = false;
        damage_monster(m, 4, &fear, nullptr);
        if (!fear) continue;
        ++panicked;
        counters.insert(monster_list[m].afraid);
    }
    EXPECT_GT(panicked, 250);
    EXPECT_LT(panicked, 350);
    EXPECT_EQ(*counters.begin(), 31);
    EXPECT_EQ(*counters.rbegin(), 40);

    // Above 10 % only a blow at least as large as what is left frightens,
    // eight times in ten, for 21..30 turns.
    int frightened = 0;
    for (int i = 0; i < 300; ++i) {
        m = monster(orc, 100);
        fear = false;
        // 40 leaves 60, so the blow is smaller than what is left. The 50 below leaves 50, the
        // smallest blow that counts; eight in ten of 300 is 240.
        damage_monster(m, 40, &fear, nullptr);
        EXPECT_FALSE(fear);
        m = monster(orc, 100);
        damage_monster(m, 50, &fear, nullptr);
        if (!fear) continue;
        ++frightened;
        EXPECT_GE(monster_list[m].afraid, 21);
        EXPECT_LE(monster_list[m].afraid, 30);
    }
    EXPECT_GT(frightened, 200);
    EXPECT_LT(frightened, 280);

    // NO_FEAR never; a race of no hit points never divides by zero.
    for (int i = 0; i < 50; ++i) {
        m = monster(brave, 100);
        fear = false;
        // Leaves 1 of 100 after a blow of 99, so both rules for fear would apply to any other
        // race.
        damage_monster(m, 99, &fear, nullptr);
        EXPECT_FALSE(fear);
    }
    // With 0 as the maximum, a share of hit points can't be worked out by division. A blow of 0
    // leaves 0, which is not below zero, so the monster lives.
    m = monster(orc, 0);
    EXPECT_FALSE(damage_monster(m, 0, &fear, nullptr));
}

// The blow comes through whole or not at all, never in part. One in thirteen of 13000 is 1000, and
// the bounds allow about 150 either way.
TEST_F(MonsterDamageTest, AnInvulnerableMonsterFeelsOneBlowInThirteen) {
    int through = 0;
    for (int i = 0; i < 13000; ++i) {
        const int got = damage_past_invulnerability(7);
        EXPECT_TRUE(got == 0 || got == 7);
        through += got == 7;
    }
    EXPECT_GT(through, 850);
    EXPECT_LT(through, 1150);
}

}  // namespace
