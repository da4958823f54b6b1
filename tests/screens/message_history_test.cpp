// The message history: paging by age, the colours of new and old messages,
// the highlight, the search, and the bell for a move that goes nowhere; the
// last message drawn again on the top line.
#include <gtest/gtest.h>

#include <string>

#include "foundation/colour_codes.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "screens/message_history.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"

namespace {

struct MessageHistory : testing::Test {
    headless_scope screen{80, 24};
    saved_globals kept{game_under_way, ring_bell, use_color, message_on_top_line};

    void SetUp() override {
        message_on_top_line = 0;
        game_under_way = 1;
        ring_bell = 1;
        use_color = 1;
        clear_message_log();
    }
    void TearDown() override { clear_message_log(); }

    // Messages "message 0" (oldest) .. "message n-1" (newest).
    static void log_messages(int n) {
        for (int i = 0; i < n; ++i) add_to_message_log(("message " + std::to_string(i)).c_str());
    }
    std::string seen_row(size_t k, int row) const {
        return k < screen->screens_at_waits.size() ? headless_text_row(screen->screens_at_waits[k], row) : "";
    }
    // The page headings before each key, in order.
    std::vector<std::string> headings() const {
        std::vector<std::string> out;
        for (size_t k = 0; k < screen->screens_at_waits.size(); ++k) out.push_back(seen_row(k, 0));
        return out;
    }
};

TEST_F(MessageHistory, KeysMoveThePageByAgeWithinTheLog) {
    log_messages(50); // a page holds 20
    headless_type(screen, "p\rn+-2\x1b");
    message_log_command(0);
    const std::vector<std::string> want = {
        "以前のメッセージ 0-19 全部で(50)",  // start
        "以前のメッセージ 20-39 全部で(50)", // p: a page older
        "以前のメッセージ 21-40 全部で(50)", // Return: one older
        "以前のメッセージ 1-20 全部で(50)",  // n: a page newer
        "以前のメッセージ 11-30 全部で(50)", // +: ten older
        "以前のメッセージ 1-20 全部で(50)",  // -: ten newer
        "以前のメッセージ 0-19 全部で(50)",  // 2: one newer
    };
    EXPECT_EQ(headings(), want);
    EXPECT_EQ(screen->bell_count, 0);
    // The newest message stands at the bottom, older ones above it.
    EXPECT_EQ(seen_row(0, 21), "message 49");
    EXPECT_EQ(seen_row(0, 2), "message 30");
    EXPECT_EQ(seen_row(0, 23), "[ 'p' で更に古いもの, 'n' で更に新しいもの, '/' で検索, ESC で中断 ]");
}

TEST_F(MessageHistory, TheOldestPageIsTheLastAndAShortLogNeverMoves) {
    log_messages(50);
    headless_type(screen, "ppp\x1b");
    message_log_command(0);
    EXPECT_EQ(seen_row(3, 0), "以前のメッセージ 30-49 全部で(50)");
    EXPECT_EQ(screen->bell_count, 1); // the third p goes nowhere

    clear_message_log();
    log_messages(5);
    screen->screens_at_waits.clear();
    screen->bell_count = 0;
    headless_type(screen, "p\rn2+-x\x1b");
    message_log_command(0);
    for (const std::string& heading : headings()) EXPECT_EQ(heading, "以前のメッセージ 0-4 全部で(5)");
    EXPECT_EQ(screen->bell_count, 7) << "every key but ESC rings";
    EXPECT_EQ(seen_row(0, 21), "message 4");
    EXPECT_EQ(seen_row(0, 17), "message 0");
    EXPECT_EQ(seen_row(0, 16), "");
}

TEST_F(MessageHistory, NewMessagesAreWhiteOlderOnesGreyAndTheHighlightYellow) {
    log_messages(5);
    headless_type(screen, "=age 3\r\x1b");
    message_log_command(2);
    // The screen is restored on leaving, so the colours are checked in the
    // hook calls: the text of each message with its colour (white runs go
    // on with the blanks after them; "message 3" is split by its highlight).
    const std::string log = headless_log(screen);
    EXPECT_NE(log.find("text 0,21 c1 \"message 4 "), std::string::npos) << log;
    EXPECT_NE(log.find("text 0,20 c1 \"mess"), std::string::npos);
    EXPECT_NE(log.find("text 0,19 c2 \"message 2\""), std::string::npos);
    EXPECT_NE(log.find("c11 \"age 3\""), std::string::npos) << "the highlight in yellow";
    EXPECT_EQ(screen->bell_count, 0) << "a new highlight is no failed move";
}

TEST_F(MessageHistory, SearchGoesToTheFirstOlderMessageHoldingTheText) {
    for (int i = 0; i < 60; ++i) add_to_message_log(i == 5 ? "a rare word" : ("message " + std::to_string(i)).c_str());
    // Age of "a rare word": 54. The page cannot start past 40.
    headless_type(screen, "/message 3\r/rare\r/nothing here\r/x\b\r\x1b");
    message_log_command(0);
    // Ages count from the newest: "message 39" is the first older one holding
    // "message 3"; "a rare word" is age 54, past the oldest page's top of 40.
    const std::vector<std::string> want = {
        "以前のメッセージ 0-19 全部で(60)",
        "以前のメッセージ 20-39 全部で(60)",
        "以前のメッセージ 40-59 全部で(60)",
        "以前のメッセージ 40-59 全部で(60)", // found nothing: the view stays
        "以前のメッセージ 40-59 全部で(60)", // an empty search only clears
    };
    // Each edit's keys are waits of their own: take the headings at the
    // moves, the waits for the '/' keys.
    std::vector<std::string> at_moves;
    for (size_t k = 0; k < screen->screens_at_waits.size(); ++k)
        if (seen_row(k, 23).rfind("[ 'p'", 0) == 0) at_moves.push_back(seen_row(k, 0));
    EXPECT_EQ(at_moves, want);
    EXPECT_EQ(screen->bell_count, 1) << "only the search that found nothing rings";
}

TEST_F(MessageHistory, TheLastMessageIsDrawnOnTheTopLineWithoutLoggingIt) {
    show_last_message();
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0), ">");
    add_to_message_log("the newest");
    show_last_message();
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0), "> the newest");
    EXPECT_EQ(message_log_count(), 1);
}

} // namespace
