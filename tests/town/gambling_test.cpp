// The gambling hall: the payouts of the dice slots and in-between, the table
// limit, and each game played through the hall with scripted keys from a
// fixed second of the clock, its winnings checked against what the screen
// showed; the bet's refusals and the generator given back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/play_session.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "town/gambling.h"

namespace {

int64_t fixed_second = 0;
int64_t fixed_clock() { return fixed_second; }

struct Gambling : ::testing::Test {
    headless_scope screen{80, 24};
    // Taken before SetUp changes these globals, and put back before the screen closes, since
    // members are destroyed in reverse order.
    saved_globals kept{player, session_clock, lcg_mode, lcg_state, random_state, game_under_way, auto_more,
                       use_color};

    void SetUp() override {
        player = player_record{};
        player.gold = 1000;
        player.level = 5; // limit 500
        session_clock = fixed_clock;
        game_under_way = 1;
        // Message prompts stay on, so a script needs a key for those it meets.
        auto_more = 0;
        use_color = 1;
        // logged() searches the whole log, so lines of an earlier test must be gone.
        clear_message_log();
    }

    // The screen at the last question "again?" of the visit.
    std::string last_game_screen() const {
        // Searched from the newest snapshot back; the result is empty when no game reached the
        // question.
        const auto& seen = screen->screens_at_waits;
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->find("もう一度(Y/N)？") != std::string::npos) return *it;
        return "";
    }
    // One visit: the keys, then ESC for everything else.
    bool visit(int code, int64_t second, const std::string& keys) {
        fixed_second = second;
        player.skip_more_prompts = 0; // an ESC of an earlier visit would skip every -続く-
        // Without this, last_game_screen() could return a game of an earlier visit.
        screen->screens_at_waits.clear();
        headless_type(screen, keys);
        return gambling_action(code);
    }
    static bool logged(const char* text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (std::strcmp(message_text_by_age(age), text) == 0) return true;
        return false;
    }
    // Returns how many numbers were read. Blanks in the format match any run of blanks, so columns
    // are not checked, but the other text must match.
    static int scan(const std::string& screen_text, int row, const char* format, int* a, int* b = nullptr,
                    int* c = nullptr) {
        const std::string line = headless_text_row(screen_text, row);
        // sscanf ignores arguments beyond the format's conversions, so a stands in for the
        // pointers not given.
        return std::sscanf(line.c_str(), format, a, b ? b : a, c ? c : a);
    }
};

TEST_F(Gambling, SlotPayoutsInBetweenAndTableLimit) {
    // Three alike pay by symbol. A pair pays only as sixes on the first two reels: 6 6 5 gives 6
    // and 6 6 1 gives 2, but 6 5 6 and 1 1 2 give nothing.
    struct { int a, b, c, odds; } slots[] = {
        {1, 1, 1, 4}, {2, 2, 2, 6}, {3, 3, 3, 9}, {4, 4, 4, 16}, {5, 5, 5, 25}, {6, 6, 6, 36},
        {6, 6, 5, 6}, {6, 6, 1, 2}, {6, 5, 6, 0}, {5, 6, 6, 0}, {1, 2, 3, 0}, {1, 1, 2, 0},
    };
    for (const auto& s : slots) EXPECT_EQ(slot_odds(s.a, s.b, s.c), s.odds) << s.a << s.b << s.c;
    // The red die must lie strictly between the black ones, whichever of them is higher; equal to
    // either loses.
    struct { int black1, black2, red; bool win; } dice[] = {
        {2, 8, 5, true}, {8, 2, 5, true}, {2, 8, 2, false}, {2, 8, 8, false}, {5, 5, 5, false},
        {4, 5, 6, false}, {1, 10, 1, false}, {1, 3, 2, true},
    };
    for (const auto& d : dice) EXPECT_EQ(in_between_wins(d.black1, d.black2, d.red), d.win);
    // The limit jumps at level 10, so both sides of the step are checked.
    EXPECT_EQ(gambling_table_limit(9), 900);
    EXPECT_EQ(gambling_table_limit(10), 10000);
}

TEST_F(Gambling, InBetweenPaysThreeTimesWhenTheRedDieLiesBetween) {
    std::set<bool> outcomes;
    for (int64_t second = 1; second <= 40; ++second) {
        player.gold = 1000;
        // Bets 100, then answers no to another game.
        ASSERT_TRUE(visit(12, second, "100\rn"));
        const std::string seen = last_game_screen();
        ASSERT_NE(seen, "");
        EXPECT_NE(headless_text_row(seen, 5).find("イン・ビトイーン"), std::string::npos);
        int b1 = 0, b2 = 0, red = 0;
        ASSERT_EQ(scan(seen, 8, "   黒ダイス: %d        黒ダイス: %d", &b1, &b2), 2) << headless_text_row(seen, 8);
        ASSERT_EQ(scan(seen, 11, "              赤ダイス: %d", &red), 1);
        const bool win = in_between_wins(b1, b2, red);
        outcomes.insert(win);
        // A win adds three times the bet, 1000 + 3 x 100; a loss takes the 100.
        EXPECT_EQ(player.gold, win ? 1300 : 900) << b1 << " " << b2 << " " << red;
        EXPECT_NE(headless_text_row(seen, 16).find(win ? "あなたの勝ち" : "あなたの負け"), std::string::npos);
        EXPECT_NE(headless_text_row(seen, 22).find(win ? "1300" : "900"), std::string::npos);
    }
    // Both results must have come up, or one side of the checks above never ran.
    EXPECT_EQ(outcomes.size(), 2u);
    // The same second deals the same dice.
    player.gold = 1000;
    visit(12, 7, "100\rn");
    // Copied now, as the next visit clears the snapshots.
    const std::string first = last_game_screen();
    player.gold = 1000;
    visit(12, 7, "100\rn");
    EXPECT_EQ(headless_text_row(last_game_screen(), 8), headless_text_row(first, 8));
}

TEST_F(Gambling, CrapsWinsOnSevenAtOnceAndLosesOnALaterSeven) {
    bool first_win = false, first_loss = false, point_made = false, later_seven = false;
    for (int64_t second = 1; second <= 80; ++second) {
        player.gold = 1000;
        ASSERT_TRUE(visit(14, second, "100\r")); // ESC after: past every -続く- and "again?"
        const std::string seen = last_game_screen();
        int a = 0, b = 0, total = 0;
        ASSERT_EQ(scan(seen, 7, "     １振りめ: %d %d      Total: %d", &a, &b, &total), 3);
        EXPECT_EQ(a + b, total);
        bool win;
        // The first roll settles the game on 7 or 11 (won) and on 2, 3 or 12 (lost); any other
        // total becomes the point to roll again before a 7.
        if (total == 7 || total == 11 || total == 2 || total == 3 || total == 12) {
            win = total == 7 || total == 11;
            (win ? first_win : first_loss) = true;
            // No second roll was made, so its row stays empty.
            EXPECT_EQ(headless_text_row(seen, 8), "");
        } else {
            int c = 0, d = 0, last = 0;
            ASSERT_EQ(scan(seen, 8, "     出目: %d %d          合計:      %d", &c, &d, &last), 3);
            // Row 8 shows the roll that ended the game, which can only be the point or a 7.
            ASSERT_TRUE(last == total || last == 7) << last;
            win = last == total;
            (win ? point_made : later_seven) = true;
        }
        // Craps pays even money: 100 up or 100 down.
        EXPECT_EQ(player.gold, win ? 1100 : 900) << second;
    }
    // All four endings must have come up within the 80 seconds.
    EXPECT_TRUE(first_win && first_loss && point_made && later_seven);
}

TEST_F(Gambling, RouletteMarksTheWinnerAndPaysEightTimes) {
    bool won = false;
    for (int64_t second = 1; second <= 60; ++second) {
        player.gold = 1000;
        // The keys are the bet, the number 4 and no further game.
        ASSERT_TRUE(visit(15, second, "100\r4\rn"));
        const std::string seen = last_game_screen();
        int winner = -1;
        ASSERT_EQ(scan(seen, 13, "   ルーレットは回り、止まった。勝者は %d番だ。", &winner), 1);
        ASSERT_GE(winner, 0);
        ASSERT_LE(winner, 9);
        const std::string marks = headless_text_row(seen, 9);
        // The numbers stand three columns apart from column 5, so winner 4 has its star after 17
        // blanks.
        EXPECT_EQ(marks, std::string(3 * winner + 5, ' ') + "*");
        // A hit adds eight times the bet: 1000 + 800.
        EXPECT_EQ(player.gold, winner == 4 ? 1800 : 900);
        won |= winner == 4;
    }
    EXPECT_TRUE(won);
    // Numbers off the wheel are brought onto it.
    player.gold = 1000;
    visit(15, 3, "100\r12\rn");
    EXPECT_TRUE(logged("ＯＫ、9番にしとくぜ。"));
    visit(15, 3, "100\r-3\rn");
    EXPECT_TRUE(logged("0番にしとくぜ。"));
}

TEST_F(Gambling, DiceSlotsPayWhatTheReelsShow) {
    // In symbol order: the place in this list plus 1 is the number slot_odds() takes, so 剣 is 3.
    const char* names[] = {"レモン", "オレンジ", "剣", "盾", "プラム", "チェリー"};
    std::set<int> odds_seen;
    for (int64_t second = 1; second <= 300; ++second) {
        player.gold = 1000;
        ASSERT_TRUE(visit(16, second, "10\rn"));
        const std::string seen = last_game_screen();
        // The three names follow the first 37 bytes of the row, parted by single blanks.
        const std::string shown = headless_text_row(seen, 15).substr(37);
        int reels[3] = {};
        size_t start = 0;
        for (int& reel : reels) {
            const size_t end = shown.find(' ', start);
            const std::string name = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
            for (int s = 0; s < 6; ++s)
                if (name == names[s]) reel = s + 1;
            // Still 0 when the name is not in the list, which would make the odds below
            // meaningless.
            ASSERT_NE(reel, 0) << shown;
            // After the last name end is npos and this wraps to 0, but the loop is over by then.
            start = end + 1;
        }
        const int odds = slot_odds(reels[0], reels[1], reels[2]);
        odds_seen.insert(odds);
        // With a bet of 10, odds of 4 leave 1040 and a loss leaves 990.
        EXPECT_EQ(player.gold, odds ? 1000 + 10 * odds : 990) << shown;
        if (odds) {
            int shown_odds = 0;
            // Beside the reels' frame.
            ASSERT_EQ(std::sscanf(headless_text_row(seen, 17).substr(37).c_str(), "倍率: %d", &shown_odds), 1);
            EXPECT_EQ(shown_odds, odds);
        }
        EXPECT_EQ(headless_text_row(seen, 7), "  /--------------------------\\");
    }
    EXPECT_TRUE(odds_seen.count(0));
    // Nothing and at least two different winning odds, so more than one payout is tried.
    EXPECT_GE(odds_seen.size(), 3u);
}

TEST_F(Gambling, ReelsDrawTheirPicturesInTheirColours) {
    // The first number is the column; the second counts symbols from 0, where slot_odds() counts
    // from 1.
    draw_slot_reel(3, 0);
    draw_slot_reel(12, 2);
    draw_slot_reel(21, 5);
    draw_slot_reel(30, 6); // no such symbol
    term_refresh();
    // Both rows end with the third reel, which shows that symbol 6 drew nothing.
    EXPECT_EQ(headless_row(screen, 8), "      ####.    Λ          ##");
    EXPECT_EQ(headless_row(screen, 16), "    レモン   剣      チェリー");
    // The cell is given as column, then row: column 6 of row 8 is the first '#' of the lemon.
    EXPECT_EQ(headless_cell_at(screen, 6, 8).attr, 11);
    EXPECT_EQ(headless_cell_at(screen, 15, 8).attr, 2);
    EXPECT_EQ(headless_cell_at(screen, 14, 14).attr, 7);
    EXPECT_EQ(headless_cell_at(screen, 27, 8).attr, 4);
    EXPECT_EQ(headless_cell_at(screen, 5, 16).attr, 1);
}

TEST_F(Gambling, BetsAreCutToTheTableAndPlayersWithoutGoldAreThrownOut) {
    // Above the limit: the limit is taken (a key for its message); again
    // with the same bet.
    player.gold = 1000;
    ASSERT_TRUE(visit(12, 5, "700\r yn"));
    EXPECT_TRUE(logged("500ゴールドだけ受けよう。残りは取っときな。"));
    const int32_t after_two = player.gold;
    // Two bets of 500 from 1000: both lost leaves 0, one won 1000 - 500 + 1500 = 2000, both won
    // 4000.
    EXPECT_TRUE(after_two == 0 || after_two == 2000 || after_two == 4000) << after_two;
    // Nothing typed: one gold.
    player.gold = 1000;
    ASSERT_TRUE(visit(12, 5, "\r n"));
    EXPECT_TRUE(logged("ＯＫ、１ゴールドからはじめよう。"));
    // One gold lost, or three won.
    EXPECT_TRUE(player.gold == 999 || player.gold == 1003);
    // More than he has, or nothing at all: out, nothing played.
    player.gold = 50;
    EXPECT_FALSE(visit(14, 5, "60\r"));
    EXPECT_TRUE(logged("おい！金が足りないじゃないか！出ていけ！"));
    EXPECT_EQ(player.gold, 50);
    player.gold = 0;
    // No keys are needed, as the refusal comes before a bet is typed.
    EXPECT_FALSE(visit(15, 5, ""));
    EXPECT_TRUE(logged("おい！おまえ一文なしじゃないか！こっから出ていけ！"));
    // ESC at the bet: nothing played.
    player.gold = 50;
    // Unlike being thrown out, leaving at the bet returns true.
    EXPECT_TRUE(visit(16, 5, "\x1b"));
    EXPECT_EQ(player.gold, 50);
    EXPECT_EQ(last_game_screen(), "");
}

TEST_F(Gambling, GoldBelowTheBetEndsTheVisitAndTheSequenceIsGivenBack) {
    // Known values, so that the end of the test can tell whether the visits left the generator as
    // they found it.
    lcg_mode = 0;
    lcg_state = 1234;
    // A second that loses the first game: 150 bet of 200, then "y" finds 50.
    int64_t losing = 0;
    for (int64_t second = 1; second <= 50 && !losing; ++second) {
        player.gold = 200;
        visit(12, second, "150\rn");
        // A loss leaves 200 - 150 = 50 and a win 650, so 50 marks a losing second.
        if (player.gold == 50) losing = second;
    }
    ASSERT_NE(losing, 0);
    // The same gold and second replay the lost game; the log is cleared so that only this visit's
    // messages count.
    player.gold = 200;
    clear_message_log();
    // The first y asks for another game at 150 with 50 left. The visit still returns true, since a
    // game was played before the refusal.
    ASSERT_TRUE(visit(12, losing, "150\ryyy"));
    EXPECT_EQ(player.gold, 50);
    EXPECT_TRUE(logged("おい！金が足りないじゃないか！ここから出て行け！"));
    EXPECT_TRUE(logged("「金をスッてしまったな、わはは！うちに帰った方がいいぜ。」"));
    EXPECT_EQ(lcg_mode, 0);
    EXPECT_EQ(lcg_state, 1234u);
    // The screen the hall borrowed is given back.
    EXPECT_EQ(screen_borrowed, 0);
}

}  // namespace
