/*
 * Tests the top-line messages, the message log and nested screen saving on a headless terminal
 * that plays typed keys and records each drawing call. A test queues keys, calls show_message or
 * add_to_message_log, then reads the shared state: column, flags, log entries and keys left over.
 * What the player saw at each prompt is rebuilt from the recorded calls. Keys must be queued
 * before the call that waits for them. The byte counts rely on string literals in Shift-JIS, two
 * bytes to a Japanese character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "support/headless_term.h"

namespace {

const std::string more = "-続く-";

// Ends at a character boundary: no lone lead byte at the end.
bool whole_characters(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) i += is_sjis_lead(uint8_t(s[i])) ? 2 : 1;
    // The walk has to start at the front, since a second byte can look like a lead byte. A lone
    // lead byte at the end carries i one past the size, which makes this false.
    return i == s.size();
}

// Gives 2 * count bytes; kanji(100) is 200 bytes long.
std::string kanji(int count) {
    // Seven, so that pieces of 40 characters differ; 表, ソ and 能 end in 0x5C.
    const std::string chars[] = {"漢", "字", "表", "示", "ソ", "能", "門"};
    std::string s;
    for (int i = 0; i < count; ++i) s += chars[i % 7];
    return s;
}

// Age 0 is the newest entry, so the oldest one ends up last.
std::vector<std::string> log_newest_first() {
    std::vector<std::string> out;
    for (int k = 0; k < message_log_count(); ++k) out.push_back(message_text_by_age(k));
    return out;
}

struct Messages : ::testing::Test {
    headless_scope win{80, 24};

    // Table tests also call this between cases, so it must work repeatedly. It leaves the window's
    // key script and call log alone; tests that need those empty clear them themselves.
    void SetUp() override {
        window_terms[0] = &win->term;
        clear_message_log();
        game_under_way = 1;
        message_on_top_line = 0;
        message_column = 0;
        player = player_record{};
        quick_messages = 0;
        prompt_hitpoint = 0;
        ring_bell = 0;
        use_color = 1;
        fresh_message = 0;
        discard_pending_keys = 0;
    }
    void TearDown() override {
        // The window is destroyed after TearDown, so the global table must let go of its term
        // first.
        window_terms[0] = nullptr;
        game_under_way = 0;
        quick_messages = 1;
        prompt_hitpoint = 1;
        clear_message_log();
    }

    // Waits for a typed key; only more-prompts wait in these tests.
    int waits() const {
        // Counts from the last clearing of the call log, so a loop that checks it per case clears
        // the log first.
        int n = 0;
        for (const headless_call& c : win->calls) {
            if (c.kind == headless_call_kind::general && c.x == hook_event && c.n == 1) ++n;
        }
        return n;
    }

    // What row 0 showed left of the more-prompt each time the reader waited for a
    // key, then what it shows now, from the hook calls since the window opened.
    std::vector<std::string> pieces_shown() {
        // Drawing reaches the hooks only on a refresh; without this the last message would be
        // absent from the calls.
        term_refresh();
        std::vector<std::string> pieces;
        // A copy of row 0 that the recorded calls are replayed onto, one byte per column.
        std::string row(win->width, ' ');
        auto trimmed = [](std::string s) {
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        };
        for (const headless_call& c : win->calls) {
            if (c.kind == headless_call_kind::general && c.x == hook_event && c.n == 1) {
                // Taken before later calls change the row. If the prompt is not on it, find gives
                // npos and the whole row is kept.
                pieces.push_back(trimmed(row.substr(0, row.find(more))));
            }
            if (c.y != 0) continue;
            if (c.kind == headless_call_kind::text) {
                row.replace(c.x, c.n, c.bytes);
            } else if (c.kind == headless_call_kind::wipe) {
                row.replace(c.x, c.n, std::string(c.n, ' '));
            }
        }
        pieces.push_back(trimmed(row));
        return pieces;
    }
};

TEST_F(Messages, MessagesShareTheLineWhileTheyFit) {
    struct Case {
        std::vector<int> lengths;
        int prompts;
        int column_after;
    } cases[] = {
        {{40, 40}, 1, 40}, // 80 > 72: the prompt at column 40, then the second at 0
        {{30, 42}, 0, 72}, // exactly 72
        {{72}, 0, 72},
        {{73}, 1, 3},      // broken into 71 bytes and " " + the last two
        {{10, 10, 10}, 0, 30},
    };
    for (const Case& c : cases) {
        SetUp();
        headless_clear_log(win);
        win->script.clear();
        win->script_pos = 0;
        // Five keys are more than any case needs. Each prompt uses up one, so the keys left over
        // confirm the prompt count a second way.
        headless_type(win, "     ");
        char letter = 'a';
        for (int n : c.lengths) show_message(std::string(n, letter++).c_str());
        EXPECT_EQ(waits(), c.prompts) << c.lengths.size() << " " << c.lengths[0];
        EXPECT_EQ(message_column, c.column_after);
        EXPECT_EQ(message_on_top_line, 1);
        EXPECT_EQ(headless_script_left(win), size_t(5 - c.prompts));
    }
}

TEST_F(Messages, ThePromptFollowsTheMessageInColour14) {
    headless_type(win, " ");
    show_message(std::string(40, 'a').c_str());
    show_message(std::string(40, 'b').c_str());
    bool found = false;
    for (const headless_call& c : win->calls) {
        if (c.kind == headless_call_kind::text && c.bytes == more) {
            EXPECT_EQ(c.x, 40);
            EXPECT_EQ(c.attr, 14);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(pieces_shown(), (std::vector<std::string>{std::string(40, 'a'), std::string(40, 'b')}));
}

TEST_F(Messages, LongJapaneseMessageBreaksBetweenCharacters) {
    const std::string text = "a" + kanji(99); // 199 bytes, pairs at odd offsets
    char buffer[256];
    std::strcpy(buffer, text.c_str());
    headless_type(win, "    ");
    show_message(buffer);
    EXPECT_EQ(std::string(buffer), text); // the caller's text is never written

    std::vector<std::string> pieces = pieces_shown();
    // Two rows of 72 bytes hold only 144 of the 199, while three are enough even with a leading
    // space on the later ones.
    ASSERT_EQ(pieces.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(whole_characters(pieces[i])) << i;
        EXPECT_LE(pieces[i].size(), size_t(message_width));
        // Every later piece starts with the space that replaced the byte before it.
        if (i > 0) {
            ASSERT_EQ(pieces[i][0], ' ');
            joined += pieces[i].substr(1);
        } else {
            joined += pieces[i];
        }
    }
    EXPECT_EQ(joined, text);
}

TEST_F(Messages, LiteralTextsAreNeverWritten) {
    // Read-only memory: a write into it would crash.
    static const char* const literal =
        "これは長いメッセージです。 the quick brown fox jumps over the lazy dog again and again "
        "until the line is far too long for one row";
    headless_type(win, "    ");
    show_message(literal);
    // The number of prompts depends on where the text gets broken, so only the first one is
    // required.
    EXPECT_GE(waits(), 1);
}

TEST_F(Messages, EscapeSkipsLaterPromptsButNotTheLog) {
    // The only key queued: a second prompt would find the script empty and show up in
    // starved_waits_total.
    headless_type(win, "\x1B");
    show_message(std::string(40, 'a').c_str());
    show_message(std::string(40, 'b').c_str());
    EXPECT_EQ(player.skip_more_prompts, 1);
    show_message(std::string(40, 'c').c_str());
    show_message(std::string(40, 'd').c_str());
    show_message(kanji(100).c_str());
    // A null text closes the pending line. With the skip flag set it does so without waiting, and
    // message_on_top_line ends at 0.
    show_message(nullptr);
    EXPECT_EQ(waits(), 1);
    EXPECT_EQ(win->starved_waits_total, 0);
    // Four short messages, plus three entries for the 200 bytes of kanji(100): 80 + 80 + 40.
    EXPECT_EQ(message_log_count(), 4 + 3);
    EXPECT_EQ(message_on_top_line, 0);
}

TEST_F(Messages, WhichKeysDismissThePrompt) {
    struct Case {
        uint8_t quick, prompt_hp;
        int16_t hp;
        int bells;
        size_t keys_left; // of "x "
    } cases[] = {
        {0, 0, 10, 1, 0}, // only space, Enter and line feed
        {1, 0, 10, 0, 1}, // any key
        {1, 1, 10, 0, 1}, // hit points fine
        {1, 1, 2, 1, 0},  // 2 < 10 * 3 / 10: only the real keys
        {1, 0, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        quick_messages = c.quick;
        prompt_hitpoint = c.prompt_hp;
        ring_bell = 1;
        player.max_hp = 10;
        player.hp = c.hp;
        hitpoint_warning_level = 3;
        win->bell_count = 0;
        // If any key will do, x dismisses the prompt and the space stays in the script. Otherwise
        // x rings the bell and the space dismisses it, leaving nothing.
        headless_type(win, "x ");
        wait_more_prompt(10);
        EXPECT_EQ(win->bell_count, c.bells) << int(c.quick) << int(c.prompt_hp) << c.hp;
        EXPECT_EQ(headless_script_left(win), c.keys_left);
        // An unused space would otherwise be the first key of the next case.
        win->script.clear();
        win->script_pos = 0;
    }
    ring_bell = 0;
}

TEST_F(Messages, ShowingSetsTheMessageWindowBitAndMayRefresh) {
    show_message("abc");
    EXPECT_TRUE(player.window_flags & window_messages);
    EXPECT_EQ(headless_row(win, 0), ""); // not drawn until the next refresh
    // With this flag show_message refreshes by itself. The second text follows at column 3, so
    // both appear together.
    fresh_message = 1;
    show_message("def");
    EXPECT_EQ(headless_row(win, 0), "abcdef");
}

TEST_F(Messages, OverLongTextsAreNotShownOrLogged) {
    // The two functions have separate limits: show_message turns away 1001 bytes, while the log
    // still takes 8191 and refuses 8192.
    show_message(std::string(1001, 'a').c_str());
    EXPECT_EQ(message_log_count(), 0);
    EXPECT_EQ(message_on_top_line, 0);
    add_to_message_log(std::string(8192, 'a').c_str());
    EXPECT_EQ(message_log_count(), 0);
    std::string text;
    // Since 80 % 7 is 3, each entry starts three letters further on than the one before. Equal
    // neighbours would merge and lower the count.
    for (int i = 0; i < 8191; ++i) text += char('a' + i % 7); // no two entries in a row alike
    add_to_message_log(text.c_str());
    // 102 full entries hold 8160 bytes and the last one the remaining 31, so 103 in all.
    EXPECT_EQ(message_log_count(), 8191 / 80 + 1);
}

TEST_F(Messages, LoggedOnlyWhileTheGameIsUnderWay) {
    game_under_way = 0;
    show_message("start");
    EXPECT_EQ(message_log_count(), 0);
    game_under_way = 1;
    show_message("play");
    EXPECT_EQ(log_newest_first(), std::vector<std::string>{"play"});
}

TEST_F(Messages, RepeatsMergeWithACount) {
    for (int i = 0; i < 3; ++i) add_to_message_log("扉が開いた。");
    EXPECT_EQ(log_newest_first(), std::vector<std::string>{"扉が開いた。 <3x>"});

    // Merging looks at the newest entry only, so a different text in between makes the same words
    // start a new entry without a count.
    add_to_message_log("別");
    add_to_message_log("扉が開いた。");
    EXPECT_EQ(log_newest_first(),
              (std::vector<std::string>{"扉が開いた。", "別", "扉が開いた。 <3x>"}));

    // A newest message that holds a mark of its own only merges by its text before it.
    clear_message_log();
    add_to_message_log("値は <5");
    add_to_message_log("値は <5");
    EXPECT_EQ(message_log_count(), 2);
}

TEST_F(Messages, TheThousandthRepeatStartsANewEntry) {
    // The first call makes the entry and the other 999 raise its count to 1000, where it stops
    // growing.
    for (int i = 0; i < 1000; ++i) add_to_message_log("x");
    EXPECT_EQ(log_newest_first(), std::vector<std::string>{"x <1000x>"});
    add_to_message_log("x");
    EXPECT_EQ(log_newest_first(), (std::vector<std::string>{"x", "x <1000x>"}));
    add_to_message_log("x");
    EXPECT_EQ(log_newest_first(), (std::vector<std::string>{"x <2x>", "x <1000x>"}));
}

TEST_F(Messages, LongTextsBecomeEntriesOfWholeCharacters) {
    struct Case {
        std::string text;
        std::vector<size_t> sizes; // oldest first
    } cases[] = {
        {kanji(100), {80, 80, 40}},        // 200 bytes
        {"a" + kanji(100), {79, 80, 42}},  // byte 80 would be a second byte
        {std::string(81, 'z'), {80, 1}},
    };
    for (const Case& c : cases) {
        clear_message_log();
        add_to_message_log(c.text.c_str());
        std::vector<std::string> entries = log_newest_first();
        ASSERT_EQ(entries.size(), c.sizes.size());
        std::string joined;
        for (size_t i = 0; i < entries.size(); ++i) {
            // The list is newest first, so it is read from its end to match the sizes and to join
            // the pieces in reading order.
            const std::string& e = entries[entries.size() - 1 - i];
            EXPECT_EQ(e.size(), c.sizes[i]);
            EXPECT_TRUE(whole_characters(e));
            joined += e;
        }
        EXPECT_EQ(joined, c.text);
    }
}

TEST_F(Messages, TheLogKeepsTheNewest2047) {
    std::deque<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        // Lengths vary so that the text ring wraps at odd places.
        std::string text = "メッセージ" + std::to_string(i) + " " + std::string(i % 50, '-');
        add_to_message_log(text.c_str());
        expected.push_back(text);
        // Checked after each addition, so damage done at a wrap is reported at the entry that
        // caused it.
        ASSERT_TRUE(message_log_is_valid()) << i;
    }
    int held = message_log_count();
    // How many entries survive depends on their lengths, as old ones go when the text ring is
    // full. The test therefore asks for a range, then compares each survivor.
    ASSERT_GT(held, 400);
    ASSERT_LE(held, message_log_slots - 1);
    for (int k = 0; k < held; ++k) {
        ASSERT_EQ(message_text_by_age(k), expected[expected.size() - 1 - k]) << k;
    }
    // Ages outside the log read as an empty string, not as null.
    EXPECT_STREQ(message_text_by_age(held), "");
    EXPECT_STREQ(message_text_by_age(-1), "");

    // Short texts: the slots run out before the text ring does.
    clear_message_log();
    for (int i = 0; i < 3000; ++i) add_to_message_log(std::to_string(i).c_str());
    EXPECT_EQ(message_log_count(), message_log_slots - 1);
    EXPECT_STREQ(message_text_by_age(0), "2999");
    // The log holds ages 0 to 2046, so the oldest text left is 2999 - 2046 = 953.
    EXPECT_STREQ(message_text_by_age(2046), "953");
}

TEST_F(Messages, RecentTextsAreShared) {
    for (int i = 0; i < 8; ++i) add_to_message_log(i % 2 ? "右" : "左");
    // An unchanged head shows that no new text was stored, although the entry count still rises
    // from 8 to 9.
    uint16_t head = message_log_head;
    add_to_message_log("左"); // the newest is 右; 左 two back is shared
    EXPECT_EQ(message_log_head, head);
    EXPECT_EQ(message_log_count(), 9);
    EXPECT_STREQ(message_text_by_age(0), "左");
}

TEST_F(Messages, BrokenLogStateIsRefusedAndReadsSafely) {
    add_to_message_log("one");
    message_log_next = 40000;
    // With 2048 slots the mask puts the entry before 40000 in slot 1087. Giving it a bad offset as
    // well means that wrapping the index alone cannot yield a readable text.
    message_log_offsets[(40000 - 1) & (message_log_slots - 1)] = 60000;
    EXPECT_FALSE(message_log_is_valid());
    EXPECT_STREQ(message_text_by_age(0), "");
    clear_message_log();
    EXPECT_TRUE(message_log_is_valid());
}

TEST_F(Messages, ScreenBorrowingNests) {
    term_put_string_at(0, 5, -1, 1, "base");
    push_screen();
    EXPECT_EQ(screen_borrowed, 1);
    // The trailing space covers the fourth cell, so no letter of "base" remains to blur the later
    // comparisons.
    term_put_string_at(0, 5, -1, 1, "one ");
    push_screen();
    term_put_string_at(0, 5, -1, 1, "two ");
    pop_screen();
    term_refresh();
    EXPECT_EQ(headless_row(win, 5), "two"); // not restored inside the nesting
    EXPECT_EQ(screen_borrowed, 1);
    // Only the outermost pop brings back the saved screen, which is the one from before the first
    // push.
    pop_screen();
    term_refresh();
    EXPECT_EQ(headless_row(win, 5), "base");
    EXPECT_EQ(screen_borrowed, 0);
    EXPECT_EQ(screen_save_depth, 0);
}

TEST_F(Messages, BorrowingClosesThePendingLine) {
    show_message("pending");
    // Queued before push_screen, because that call is what prompts for the pending message and
    // takes the key.
    headless_type(win, " ");
    push_screen();
    EXPECT_EQ(waits(), 1);
    EXPECT_EQ(message_on_top_line, 0);
    EXPECT_EQ(headless_script_left(win), 0u);
    pop_screen();
}

} // namespace
