/*
 * Scripts keys into a headless terminal window, reads them back through term_get_key, and checks
 * the window's log, counters and cells. A waiting read takes the next scripted key, while a poll
 * sees only keys that were pressed. Drawn text is read back after term_refresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/term.h"
#include "support/headless_term.h"

namespace {

std::string read_keys(int count) {
    std::string keys;
    char k = 0;
    // A return of 0 means a key was stored in k; any other value ends the loop, so the result can
    // be shorter than count.
    for (int i = 0; i < count && term_get_key(&k, true, true) == 0; i++) keys += k;
    return keys;
}

} // namespace

TEST(HeadlessTerm, ScriptedKeysArriveOnePerWait) {
    headless_scope win(10, 2);
    headless_type(win, "ab");
    headless_type_key(win, '\r');
    EXPECT_EQ(headless_script_left(win), 3u);
    EXPECT_EQ(read_keys(3), "ab\r");
    EXPECT_EQ(headless_script_left(win), 0u);
    EXPECT_EQ(headless_log(win, false), "bored; event 1; bored; event 1; bored; event 1");
}

TEST(HeadlessTerm, PollsSeeOnlyPressedKeys) {
    headless_scope win(10, 2);
    headless_type(win, "s");
    char k = 0;
    EXPECT_EQ(term_get_key(&k, false, true), 1);
    EXPECT_EQ(headless_press(win, "p"), 1);
    EXPECT_EQ(term_get_key(&k, false, true), 0);
    EXPECT_EQ(k, 'p');
    // Neither poll used up the scripted s, so it is still there for this wait.
    EXPECT_EQ(read_keys(1), "s");
}

TEST(HeadlessTerm, AnEmptyScriptAnswersEscapeAndIsCounted) {
    headless_scope win(10, 2);
    EXPECT_EQ(read_keys(2), "\x1b\x1b");
    EXPECT_EQ(win->starved_waits, 2);
    headless_type(win, "k");
    EXPECT_EQ(read_keys(1), "k");
    // One scripted key takes this count from 2 back to 0, while the total below keeps the 2.
    EXPECT_EQ(win->starved_waits, 0);
    EXPECT_EQ(win->starved_waits_total, 2);
}

TEST(HeadlessTermDeathTest, AStuckKeyLoopAbortsWithTheScreen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing is scripted and starve_limit is 3, so the abort must come well before read_keys has
    // its 10 keys. The pattern is a regular expression, hence the escaped question mark.
    EXPECT_DEATH(
        {
            headless_scope win(10, 2);
            win->starve_limit = 3;
            term_put_string_at(0, 0, -1, 1, "stuck?");
            term_refresh();
            read_keys(10);
        },
        "stuck\\?");
}

TEST(HeadlessTerm, BellSoundMusicAndDelayAreRecorded) {
    headless_scope win(10, 2);
    term_record* t = &win->term;
    t->general_hook(hook_bell, 0);
    t->general_hook(hook_delay, 125);
    win->sound_result = 7;
    EXPECT_EQ(t->general_hook(hook_sound, 29), 7);
    t->general_hook(hook_music, 11);
    EXPECT_EQ(win->bell_count, 1);
    EXPECT_EQ(win->delays, std::vector<int>{125});
    EXPECT_EQ(win->sounds, std::vector<int>{29});
    EXPECT_EQ(win->music, std::vector<int>{11});
    EXPECT_EQ(headless_log(win, false), "bell; delay 125; sound 29; music 11");
    EXPECT_EQ(headless_log(win), "");
}

TEST(HeadlessTerm, RowsReadBackAsText) {
    headless_scope win(12, 4);
    term_clear_screen();
    term_put_string_at(1, 0, -1, 1, "はい");
    term_put_string_at(0, 2, -1, 4, "end  ");
    term_refresh();
    EXPECT_EQ(headless_row(win, 0), " はい");
    // All 12 cells: one blank, two characters of two cells each, then seven blanks, which the
    // default reading trims.
    EXPECT_EQ(headless_row(win, 0, false), " はい       ");
    EXPECT_EQ(headless_row(win, 9), "");
    EXPECT_EQ(headless_screen(win), " はい\n\nend");
    EXPECT_EQ(headless_cell_at(win, 0, 2).attr, 4);
}
