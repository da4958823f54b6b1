#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/keys.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/polymorph.h"
#include "player_fixture.h"
#include "support/temp_tree.h"

namespace {

struct HitPoints : PlayerTest {
    saved_globals kept{dead_flag, hitpoint_warning_level, alert_hitpoint, stop_more, last_words, ring_bell, file_dir};

    void SetUp() override {
        PlayerTest::SetUp();
        seed_draws(1234);
        dead_flag = 0;
        hitpoint_warning_level = 3;
        alert_hitpoint = 0;
        stop_more = 0;
        last_words = 0;
        ring_bell = 1;
        player.max_hp = 100;
        player.hp = 100;
    }
    int count_logged(const std::string& text) const {
        const auto all = logged();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
    const std::vector<int>& sounds() const { return main_window->sounds; }
};

// A blow that leaves 0 hit points is survived and one that leaves -1 kills;
// a blow too large for the field kills too, rather than wrapping round to a
// healthy character.
TEST_F(HitPoints, DeathComesBelowZeroHowEverLargeTheBlow) {
    struct { int16_t hp; int32_t damage; bool dies; int16_t left; } cases[] = {
        {10, 10, false, 0},      {10, 11, true, -1},         {10, 0, false, 10},
        {5000, 70000, true, INT16_MIN}, // 5000 - 70000 is 536 when cut to 16 bits
        {30000, 32768, true, -2768},    {100, INT32_MAX, true, INT16_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        dead_flag = 0;
        player = player_record{};
        player.max_hp = 30000;
        player.hp = c.hp;
        EXPECT_EQ(damage_player(c.damage, "罠"), c.damage);
        EXPECT_EQ(player.hp, c.left);
        EXPECT_EQ(dead_flag != 0, c.dies);
        EXPECT_EQ(player.leaving != 0, c.dies);
    }
}

// The whole way to death with a fixed seed: the death sound, the cause, the
// flags the game's end reads, the dump offer, the closing message and the
// sound again; once dead, nothing more is taken.
TEST_F(HitPoints, TheDeathPathRecordsTheCauseAndOffersTheDump) {
    winner_flag = 1;
    player.hp = 5;
    forget_output();
    EXPECT_EQ(damage_player(6, "灰色の狼"), 6);
    EXPECT_STREQ(died_from, "灰色の狼");
    EXPECT_EQ(winner_flag, 0);
    EXPECT_EQ(dead_flag, 1);
    EXPECT_EQ(player.leaving, 1);
    EXPECT_EQ(sounds(), (std::vector<int>{7, 7}));
    EXPECT_EQ(logged().back(), "あなたは死にました。");
    const auto& seen = main_window->screens_at_waits;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const std::string& s) { return s.find("画面を保存しますか？") != std::string::npos; }));

    forget_output();
    const int16_t hp = player.hp;
    EXPECT_EQ(damage_player(50, "もう一度"), 0);
    EXPECT_EQ(player.hp, hp);
    EXPECT_TRUE(logged().empty());
    EXPECT_TRUE(sounds().empty());
}

// A hallucinating character's cause gets "(?)", and a cause too long for the
// field is cut so that the mark and the terminator still fit.
TEST_F(HitPoints, TheCauseIsMarkedWhileHallucinatingAndCutToTheField) {
    player.timed_image = 5;
    player.hp = 1;
    damage_player(5, "虹色の何か");
    EXPECT_STREQ(died_from, "虹色の何か(?)");

    dead_flag = 0;
    player.hp = 1;
    const std::string long_cause(200, 'x');
    damage_player(5, long_cause.c_str());
    EXPECT_EQ(std::strlen(died_from), size_t(died_from_size - 1));
    EXPECT_EQ(std::string(died_from).substr(died_from_size - 4), "(?)");
}

TEST_F(HitPoints, LastWordsAreOfferedFromTheDeathLinesAndMayBeCancelled) {
    temp_tree tree;
    tree.use_folder(file_dir, "file");
    tree.write("file/death_j.txt", "N:*\n無念じゃ\n");
    last_words = 1;
    struct { const char* keys; const char* shown; } cases[] = {
        {"n\r", "無念じゃ"},                    // the line as it came
        {"n\x1b", "あなたは死にました。"},      // the edit cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        dead_flag = 0;
        player.hp = 1;
        player.skip_more_prompts = 1;
        forget_output();
        headless_type(main_window, c.keys);
        damage_player(10, "落石");
        EXPECT_EQ(logged().back(), c.shown);
    }
}

// Invulnerability stops blows below 9000 twelve times in thirteen; the blow
// that comes through says so. 9000 and more always comes through.
TEST_F(HitPoints, InvulnerabilityStopsMostBlowsBelowNineThousand) {
    player.timed_invuln = 100;
    player.max_hp = 30000;
    int passed = 0;
    constexpr int blows = 2600;
    for (int i = 0; i < blows; ++i) {
        player.hp = 20000;
        forget_output();
        const bool through = damage_player(10, "矢") != 0;
        passed += through;
        EXPECT_EQ(player.hp, through ? 19990 : 20000);
        EXPECT_EQ(count_logged("無敵のバリアを破って攻撃された！"), through ? 1 : 0);
    }
    EXPECT_GT(passed, blows / 13 / 2);
    EXPECT_LT(passed, blows / 13 * 2);

    forget_output();
    player.hp = 20000;
    EXPECT_EQ(damage_player(9000, "隕石"), 9000);
    EXPECT_EQ(player.hp, 11000);
    EXPECT_EQ(count_logged("無敵のバリアを破って攻撃された！"), 0);
}

// Wraith form takes a third; a blow that a third makes nothing still hurts
// by 1 one time in ten.
TEST_F(HitPoints, WraithFormTakesAThird) {
    player.wraith_form = 1;
    player.max_hp = 30000;
    struct { int32_t damage; int low, high; } cases[] = {{2, 0, 1}, {4, 1, 1}, {30, 10, 10}, {299, 99, 99}};
    for (const auto& c : cases) {
        int ones = 0;
        for (int i = 0; i < 1000; ++i) {
            player.hp = 20000;
            const int32_t taken = damage_player(c.damage, "影");
            EXPECT_GE(taken, c.low);
            EXPECT_LE(taken, c.high);
            EXPECT_EQ(player.hp, 20000 - taken);
            ones += taken == 1;
        }
        if (c.damage == 2) {
            EXPECT_GT(ones, 50);
            EXPECT_LT(ones, 150);
        }
    }
}

// Below the warning level every blow warns with the sound and the message;
// the bell rings only for the blow that crosses the level, and only with
// alert_hitpoint.
TEST_F(HitPoints, TheLowHitPointWarningRepeatsButTheBellOnlyRingsOnCrossing) {
    struct { uint8_t alert; int16_t from; int32_t damage; bool warned, bell; } cases[] = {
        {1, 100, 60, false, false}, // 40 is above 30
        {1, 40, 15, true, true},    // crosses to 25
        {1, 25, 5, true, false},    // already below
        {0, 40, 15, true, false},
        {1, 30, 1, true, false},    // from exactly the level: no crossing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        alert_hitpoint = c.alert;
        player.hp = c.from;
        forget_output();
        main_window->bell_count = 0;
        damage_player(c.damage, "棘");
        EXPECT_EQ(count_logged("*** 警告:低ヒット・ポイント！ ***"), c.warned ? 1 : 0);
        EXPECT_EQ(sounds(), c.warned ? std::vector<int>{29} : std::vector<int>{});
        EXPECT_EQ(main_window->bell_count, c.bell ? 1 : 0);
    }
}

TEST_F(HitPoints, DamageRedrawsAndStopsWhatThePlayerWasDoing) {
    resting_count = 30;
    stop_more = 1;
    player.skip_more_prompts = 1;
    damage_player(5, "毒針");
    EXPECT_EQ(resting_count, 0);
    EXPECT_EQ(player.skip_more_prompts, 0);
    EXPECT_TRUE(player.redraw_flags & redraw_hit_points);
}

TEST_F(HitPoints, HealingSaysHowMuchBetterThePlayerFeels) {
    struct { int16_t from; int32_t amount; bool healed; int16_t to; const char* message; } cases[] = {
        {50, 4, true, 54, "少し気分が良くなった。"},
        {50, 5, true, 55, "気分が良くなった。"},
        {50, 14, true, 64, "気分が良くなった。"},
        {50, 15, true, 65, "とても気分が良くなった。"},
        {50, 34, true, 84, "とても気分が良くなった。"},
        {50, 35, true, 85, "ひじょうに気分が良くなった。"},
        {90, 500, true, 100, "ひじょうに気分が良くなった。"},
        {100, 10, false, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        player.hp = c.from;
        player.hp_frac = 777;
        forget_output();
        EXPECT_EQ(heal_player_hp(c.amount), c.healed);
        EXPECT_EQ(player.hp, c.to);
        EXPECT_EQ(logged(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (c.to == player.max_hp && c.healed) {
            EXPECT_EQ(player.hp_frac, 0);
        }
    }
}

// An unhurt, uncut character's wounds change one time in five, always by a
// new wound; otherwise they heal and the cut eases by half the change.
TEST_F(HitPoints, PolymorphedWoundsHealOrOpen) {
    player.level = 10;
    int changed = 0;
    for (int i = 0; i < 500; ++i) {
        player.hp = player.max_hp;
        player.cut_amount = 0;
        forget_output();
        polymorph_wounds();
        if (!logged().empty()) {
            ++changed;
            EXPECT_EQ(logged()[0], "傷がより軽いものに変化した。");
            EXPECT_TRUE(std::find(logged().begin(), logged().end(), "新たな傷ができた！") != logged().end());
            EXPECT_GT(player.cut_amount, 0);
        }
    }
    EXPECT_GT(changed, 50);
    EXPECT_LT(changed, 150);

    int eased = 0;
    for (int i = 0; i < 100; ++i) {
        player.hp = 40;
        player.cut_amount = 200;
        forget_output();
        polymorph_wounds();
        EXPECT_GT(player.hp, 40 - 25); // healed by 10..50, perhaps hurt by half of that
        const auto all = logged();
        if (std::find(all.begin(), all.end(), "新たな傷ができた！") != all.end()) {
            EXPECT_LE(player.cut_amount, 50); // the new wound: the whole change
        } else {
            ++eased;
            EXPECT_GE(player.cut_amount, 200 - 25);
            EXPECT_LE(player.cut_amount, 200 - 5);
        }
    }
    EXPECT_GT(eased, 60);
}

// The body change at any level: the announcement first, and whatever it
// does, the stats stay on their scale.
TEST_F(HitPoints, PolymorphedBodiesKeepTheirStatsOnTheScale) {
    for (int level : {1, 25, 50}) {
        for (int i = 0; i < 60; ++i) {
            player = player_record{};
            player.level = static_cast<int16_t>(level);
            player.skip_more_prompts = 1;
            player.max_hp = player.hp = 500;
            for (int s = 0; s < stat_count; ++s) player.stat_max[s] = player.stat_cur[s] = static_cast<int16_t>(20 + 15 * s);
            dead_flag = 0;
            forget_output();
            polymorph_player_body();
            ASSERT_FALSE(logged().empty());
            EXPECT_EQ(logged()[0], "あなたは変化の訪れを感じた...");
            for (int s = 0; s < stat_count; ++s) {
                EXPECT_GE(player.stat_cur[s], 3);
                EXPECT_LE(player.stat_cur[s], player.stat_max[s]);
            }
        }
    }
}

} // namespace
