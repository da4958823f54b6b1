/*
 * Draws each patron reward in turn and checks the voice, the words and the change to the player
 * record. The fixture sets up a small world for the rewards to act on: a short list of object
 * kinds, a level of three rows and a player with known stats. A test first arranges the code it
 * wants, then clears the guard and the output, and only then calls patron_reward. The guard is set
 * by each reward, so a second call without clearing it does nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "player/patron_rewards.h"
#include "player_fixture.h"
#include "support/fixture_level.h"
#include "support/patron_draws.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

struct PatronRewards : PlayerTest {
    saved_globals kept{patron_reward_guard, take_notes,  kind_info_array, kind_info_count,
                       level_height,        level_width, player_row,      player_col};
    std::vector<kind_info> kinds;

    void SetUp() override {
        PlayerTest::SetUp();
        patron_reward_guard = 0;
        // The kinds the gifts are made of: two potions, soft armour, two
        // cloaks and the amulet.
        const uint8_t pairs[][2] = {{0, 0}, {75, 37}, {75, 60}, {36, 2}, {35, 1}, {35, 2}, {40, 2}};
        // The first pair, 0 and 0, fills index 0 of the kind list, so the real kinds start at
        // index 1.
        for (const auto& pair : pairs) {
            kind_info kind{};
            kind.tval = pair[0];
            kind.sval = pair[1];
            kind.weight = 10;
            kinds.push_back(kind);
        }
        // The pointer is taken only after the last push_back, because a growing vector moves its
        // records. The vector is a member so that the records outlast the whole test.
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
        draw_fixture_level({"#####", "#.@.#", "#####"});
        player_row = 1;
        player_col = 2;
        player.level = player.max_level = 30;
        player.exp_factor = 100;
        player.max_hp = 300;
        // Current and highest stats start equal at 12, so a value above 12 shows a raise and a
        // lowered one shows whether it was restored.
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 12;
    }

    // A failed ASSERT in a helper leaves only the helper: the test is marked as failed, but its
    // next lines still run.
    void arrange_code(int code) { ASSERT_TRUE(arrange_patron_code(code)) << "no patron gives code " << code; }
};

// One reward with its expected texts. A null speech means the voice is the only message, and an
// empty before or check is skipped.
struct reward_case {
    int code;
    const char* voice; // after the patron's name
    const char* speech;
    std::function<void()> before;
    std::function<void()> check;
};

// Each code a patron row holds, drawn from a row that holds it: the voice
// with the patron's name, the words, and what it did (the gifts made of the
// shipped kinds are looked at by the lib tests).
TEST_F(PatronRewards, EachCodeSpeaksAndActs) {
    // The cases run in this order on one player, and what a case changes stays for the next ones.
    // Blessing and protection from evil add 101 to 200 to the time already there, so 5 becomes 106
    // to 205 and 1000 becomes 1101 to 1200. Haste starts at 50 and still expects 101 to 200, so
    // the old time is not added.
    const reward_case cases[] = {
        {1, "の声が響き渡った:", "「汝に祝福あれ。」", [] { player.timed_blessed = 5; },
         [] { EXPECT_GE(player.timed_blessed, 106); EXPECT_LE(player.timed_blessed, 205); }},
        {2, "の声が響き渡った:", "「汝に勇気を与えよう。」", [] { player.timed_hero = 0; },
         [] { EXPECT_GE(player.timed_hero, 101); EXPECT_LE(player.timed_hero, 200); }},
        {3, "の声が響き渡った:", "「汝に素早さを与えよう。」", [] { player.timed_slow = 20; player.timed_fast = 50; },
         [] { EXPECT_EQ(player.timed_slow, 0); EXPECT_GE(player.timed_fast, 101); EXPECT_LE(player.timed_fast, 200); }},
        {4, "の声がささやいた:", "「汝の身体を癒さん。」",
         [] {
             // One ill of each kind for code 4 to undo: drained experience, four timed states,
             // stun and cuts, hit points at 10 of 300, and dexterity below its highest value of
             // 12.
             player.exp = 10; player.max_exp = 20000;
             player.timed_poisoned = player.timed_blind = player.timed_confused = player.timed_image = 5;
             player.stun_amount = player.cut_amount = 5;
             player.hp = 10;
             player.stat_cur[stat_dex] = 5;
         },
         [] {
             EXPECT_EQ(player.exp, 20000);
             EXPECT_EQ(player.timed_poisoned + player.timed_blind + player.timed_confused + player.timed_image, 0);
             EXPECT_EQ(player.stun_amount + player.cut_amount, 0);
             EXPECT_EQ(player.hp, player.max_hp);
             EXPECT_EQ(player.stat_cur[stat_dex], 12);
         }},
        {5, "の声がささやいた:", "「汝に光あれ。」", nullptr,
         [] { EXPECT_TRUE(cave_rows[0][0].cell_info & grid_memorised); }},
        {6, "の声が響き渡った:", "「我が与えし物を賢明に使うべし。」", nullptr, nullptr},
        {7, "の声が響き渡った:", "「下僕よ、汝の献身への我が惜しみ無き報いを見るがよい。」", nullptr, nullptr},
        {8, "の声が響き渡った:", "「留まるのだ、下僕よ。余が汝の肉体を鍛えん。」", nullptr,
         [] {
             // Exactly one stat may stand above 12, so this case has to come before code 9, which
             // raises all of them.
             int raised = 0;
             for (int s = 0; s < stat_count; ++s) raised += player.stat_cur[s] > 12;
             EXPECT_EQ(raised, 1);
         }},
        {9, "の声が響き渡った:", "「我がささやかなる賜物を受けとるがよい！」", nullptr,
         [] { for (int s = 0; s < stat_count; ++s) EXPECT_GT(player.stat_cur[s], 12) << s; }},
        {10, "の声が響き渡った:", "「我がささやかなる賜物を受けとるがよい！」", nullptr, nullptr},
        {11, "の声が響き渡った:", "「我、汝の呪いを消滅せん！」", nullptr, nullptr},
        {12, "の声が響き渡った:", "「我がささやかなる賜物を受けとるがよい！」", nullptr, nullptr},
        {13, "の声が響き渡った:", "「我、汝の敵を抹殺せん！」", nullptr, nullptr},
        {14, "の声がささやいた:", "「我がささやかなる賜物を受けとるがよい！」", nullptr, nullptr},
        {15, "の力が敵を攻撃するのを感じた！", nullptr, nullptr, nullptr},
        {16, "の声が響き渡った:", "「汝の願い聞きいれようぞ！」", nullptr, nullptr},
        {17, "の声が響き渡った:", "「邪悪より汝を護らん。」", [] { player.timed_prot_evil = 1000; },
         [] { EXPECT_GE(player.timed_prot_evil, 1101); EXPECT_LE(player.timed_prot_evil, 1200); }},
        {18, "の声が響き渡った:", "「暗き中にも華やかであれ！」", nullptr, nullptr},
    };
    for (const reward_case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.before) c.before();
        arrange_code(c.code);
        // The previous case left the guard set, and with it the reward would be passed over.
        patron_reward_guard = 0;
        forget_output();
        // The wish is asked for: the player cancels it and says yes, no wish.
        if (c.code == 16) headless_type(main_window, "\x1by");
        patron_reward();
        if (c.code == 16) {
            // Both keys must have been read, which shows that the wish was asked for and its
            // cancelling confirmed.
            EXPECT_EQ(headless_script_left(main_window), 0u);
        }
        EXPECT_EQ(patron_reward_guard, 1);
        const auto all = logged();
        ASSERT_FALSE(all.empty());
        // Arranging a code settles which patron speaks, so the expected name is looked up through
        // the player's patron number.
        EXPECT_EQ(all[0], std::string(patron_table[player.patron].name) + c.voice);
        if (c.speech) {
            // A reward may log more after its words, so two messages are the least and not the
            // exact count. The ASSERT also keeps the index below within the list.
            ASSERT_GE(all.size(), 2u);
            EXPECT_EQ(all[1], c.speech);
        } else {
            EXPECT_EQ(all.size(), 1u);
        }
        if (c.check) c.check();
    }
}

// Every code in the patrons' rows has its texts, and only code 14 goes
// without a note.
TEST_F(PatronRewards, EveryCodeOfTheTableHasItsTexts) {
    for (const patron_row& patron : patron_table) {
        for (int code : patron.reward_codes) {
            ASSERT_GE(code, 0);
            ASSERT_LT(code, patron_reward_code_count);
            EXPECT_NE(patron_reward_texts[code].voice, nullptr);
            // Comparing two truth values checks both directions: code 14 must lack a note and each
            // other code must have one.
            EXPECT_EQ(patron_reward_texts[code].note == nullptr, code == 14) << code;
        }
    }
    // Code 0 has no case in the test above. Its text shows how voices are stored, with %s in the
    // place of the patron's name.
    EXPECT_STREQ(patron_reward_texts[0].voice, "%sはあなたを無視した。");
}

// One reward per world tick: while the guard is set nothing happens.
TEST_F(PatronRewards, TheGuardAllowsOneRewardUntilItIsCleared) {
    arrange_code(1);
    patron_reward();
    forget_output();
    // The first reward has already blessed the player, so the second call is judged by this time
    // staying the same.
    const int16_t blessed = player.timed_blessed;
    patron_reward();
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(player.timed_blessed, blessed);
}

TEST_F(PatronRewards, APatronOutsideTheTableGivesNothing) {
    // The patron count is the first number past the end of the table. The guard is cleared each
    // round, so the silence comes from the patron number and not from the guard.
    for (int16_t patron : {int16_t{-1}, int16_t{patron_count}, int16_t{300}}) {
        player.patron = patron;
        patron_reward_guard = 0;
        forget_output();
        patron_reward();
        EXPECT_TRUE(logged().empty());
    }
}

} // namespace
