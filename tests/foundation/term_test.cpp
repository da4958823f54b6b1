/*
 * Runs the terminal layer against a headless window that records the hook calls it gets, and
 * compares stored cells, recorded calls and the resulting window with expected text. The usual
 * path is to write cells, call term_refresh and read the log; settle first uses up the total erase
 * of a fresh terminal, so that the log holds just the step under test. The term functions act on
 * the current terminal, which creating a headless_scope sets, so a scope must exist before the
 * first write. Key tests use the same window but go through its key ring instead of its cells.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/term.h"
#include "support/headless_term.h"

namespace {

struct cell_write {
    int x, y;
    uint8_t attr;
    const char* text;
};

// A length of -1 writes the text up to its terminator. Later writes land on top of earlier ones,
// so their order matters.
void put_all(const std::vector<cell_write>& writes) {
    for (const cell_write& w : writes) term_put_string_at(w.x, w.y, -1, w.attr, w.text);
}

// Refreshes away the first total erase and forgets its calls.
void settle(headless_window* w) {
    term_refresh();
    headless_clear_log(w);
}

// The value includes the pair flags: the first half of a pair in colour 5 reads as 5 |
// attr_pair_first, not 5.
uint8_t attr_at(int x, int y) {
    uint8_t a = 0;
    char c = 0;
    term_read_cell(x, y, &a, &c);
    return a;
}

char char_at(int x, int y) {
    uint8_t a = 0;
    char c = 0;
    term_read_cell(x, y, &a, &c);
    return c;
}

// Both flags are globals that outlive a window, so they are cleared on both sides of a test;
// otherwise big tiles left on by one test would change how the next one handles its cells.
class Term : public ::testing::Test {
protected:
    void SetUp() override { big_tile_mode = big_tile_pending = 0; }
    void TearDown() override { big_tile_mode = big_tile_pending = 0; }
};

struct refresh_case {
    const char* name;
    std::vector<cell_write> before; // drawn and refreshed first
    std::vector<cell_write> after;  // then written
    const char* calls;              // the draws of the second refresh
};

// "あ" is 82 A0 and "い" 82 A2: the same lead byte.
const refresh_case refresh_cases[] = {
    {"same text again draws nothing", {{0, 0, 1, "abc"}}, {{0, 0, 1, "abc"}}, ""},
    {"one changed cell", {{0, 0, 1, "abcdef"}}, {{2, 0, 1, "X"}}, "text 2,0 c1 \"X\""},
    {"an unchanged cell splits the run",
     {{0, 0, 1, "abcdef"}},
     {{1, 0, 1, "XcY"}},
     "text 1,0 c1 \"X\"; text 3,0 c1 \"Y\""},
    {"a colour change starts a new run",
     {{0, 0, 1, "abcd"}},
     {{0, 0, 1, "AB"}, {2, 0, 3, "CD"}},
     "text 0,0 c1 \"AB\"; text 2,0 c3 \"CD\""},
    {"colour 0 is wiped", {{0, 0, 1, "abcd"}}, {{1, 0, 0, "  "}}, "wipe 1,0 2"},
    {"rows are drawn top to bottom, clean rows skipped",
     {{0, 0, 1, "aaa"}, {0, 1, 1, "bbb"}, {0, 2, 1, "ccc"}},
     {{0, 2, 1, "C"}, {2, 0, 1, "A"}},
     "text 2,0 c1 \"A\"; text 0,2 c1 \"C\""},
    {"only the trail byte changed: both halves in one call",
     {{0, 0, 1, "xあ"}},
     {{1, 0, 1, "い"}},
     "text 1,0 c1 \"い\""},
    {"a pair is drawn whole when only its colour changed",
     {{0, 0, 1, "あ"}},
     {{0, 0, 4, "あ"}},
     "text 0,0 c4 \"あ\""},
    {"overwriting a second half blanks its first half",
     {{0, 0, 2, "あb"}},
     {{1, 0, 1, "x"}},
     "text 0,0 c2 \" \"; text 1,0 c1 \"x\""},
    {"overwriting a first half blanks its second half",
     {{0, 0, 2, "あb"}},
     {{0, 0, 1, "x"}},
     "text 0,0 c1 \"x\"; text 1,0 c2 \" \""},
};

} // namespace

TEST_F(Term, RefreshSendsOnlyChangedRuns) {
    // The table holds text cells alone, so turning tiles on for high attributes must not change a
    // single call.
    for (const bool mixed : {false, true}) {
        for (const refresh_case& c : refresh_cases) {
            SCOPED_TRACE(std::string(c.name) + (mixed ? " (tiles for high attributes)" : " (text)"));
            headless_scope win(10, 3);
            win->term.high_tiles = mixed;
            put_all(c.before);
            settle(win);
            put_all(c.after);
            // An empty calls string means nothing was drawn, which term_refresh reports as 1
            // instead of 0.
            EXPECT_EQ(term_refresh(), *c.calls ? 0 : 1);
            EXPECT_EQ(headless_log(win), c.calls);
        }
    }
}

TEST_F(Term, RefreshLeavesTheWindowEqualToTheCells) {
    headless_scope win(12, 3);
    term_put_string_at(0, 0, -1, 1, "ゲーム開始");
    term_put_string_at(2, 1, -1, 3, "abc");
    term_refresh();
    EXPECT_EQ(headless_screen(win), "ゲーム開始\n  abc");
    EXPECT_EQ(headless_cell_at(win, 3, 1).attr, 3);
    // The first refresh of a fresh terminal clears the window first.
    EXPECT_EQ(win->calls.front().kind, headless_call_kind::general);
    // For a general call the record keeps the request in x.
    EXPECT_EQ(win->calls.front().x, hook_clear);
    headless_clear_log(win);
    EXPECT_EQ(term_refresh(), 1);
    // With false the log also shows calls that are not draws, such as "activate 0" further down,
    // so an empty log is a stronger check here than in the table above.
    EXPECT_EQ(headless_log(win, false), "");
}

TEST_F(Term, CutPairsAreRepairedInTheCells) {
    headless_scope win(10, 1);
    // "あいう" over columns 0..5, then a byte over the second half of "い".
    term_put_string_at(0, 0, -1, 5, "あいう");
    // Column 3 is the second half of "い", so column 2 turns into a space that keeps colour 5,
    // while "う" in columns 4 and 5 stays a whole pair.
    term_put_string_at(3, 0, -1, 1, "x");
    EXPECT_EQ(attr_at(2, 0), 5);
    EXPECT_EQ(char_at(2, 0), ' ');
    EXPECT_EQ(attr_at(3, 0), 1);
    EXPECT_EQ(attr_at(4, 0), 5 | attr_pair_first);
    EXPECT_EQ(attr_at(5, 0), 5 | attr_pair_second);
    // A byte over the first half of "う".
    term_put_string_at(4, 0, -1, 1, "y");
    EXPECT_EQ(char_at(5, 0), ' ');
    EXPECT_EQ(attr_at(5, 0), 5);
    term_refresh();
    // Column 5 is a blank too, but headless_row leaves off blanks at the end of the row.
    EXPECT_EQ(headless_row(win, 0), "あ xy");
}

TEST_F(Term, TextEndingInALeadByteAtTheEdge) {
    headless_scope win(5, 1);
    // "a" then a pair with only the last column left for it.
    EXPECT_EQ(term_put_string_at(3, 0, -1, 1, "aあ"), 2);
    EXPECT_EQ(char_at(3, 0), 'a');
    EXPECT_EQ(char_at(4, 0), 0);
    // A write that reaches the edge leaves the cursor one past the last column and marks it
    // unusable. Writes at the cursor then fail with -1, as does an explicit start at column 5.
    EXPECT_EQ(win->term.current_plane->cursor_x, 5);
    EXPECT_TRUE(win->term.current_plane->cursor_unusable);
    EXPECT_EQ(term_add_string(-1, 1, "z"), -1);
    EXPECT_EQ(term_add_char(1, 'z'), -1);
    EXPECT_EQ(term_put_string_at(5, 0, -1, 1, "z"), -1);
}

TEST_F(Term, EraseNeverLeavesHalfAPair) {
    struct erase_case {
        const char* name;
        int x, n;
        const char* row; // the window after the erase
    };
    // The row holds pairs in columns 0-1, 2-3 and 4-5. Erasing one cell at 1 widens back to column
    // 0, and erasing one cell at 2 widens on to column 3, so each clears two columns.
    const erase_case cases[] = {
        {"from a second half: one column left", 1, 1, "  いう"},
        {"ending on a first half: one more", 2, 1, "あ  う"},
        {"plain cells", 0, 2, "  いう"},
        {"clipped to the row", 4, 255, "あい"},
    };
    for (const erase_case& c : cases) {
        SCOPED_TRACE(c.name);
        headless_scope win(8, 1);
        term_put_string_at(0, 0, -1, 1, "あいう");
        settle(win);
        EXPECT_EQ(term_erase_cells(c.x, 0, c.n), 0);
        term_refresh();
        EXPECT_EQ(headless_row(win, 0), c.row);
        // The cursor goes to the column that was asked for, not to the widened start: it is 1 in
        // the first case although column 0 was erased as well.
        EXPECT_EQ(win->term.current_plane->cursor_x, c.x);
    }
    headless_scope win(8, 1);
    // A start outside the window is refused, unlike a count that is too long, which is clipped in
    // the table above.
    EXPECT_EQ(term_erase_cells(8, 0, 1), -1);
    EXPECT_EQ(term_erase_cells(0, 1, 1), -1);
}

TEST_F(Term, EraseFromABigTileFillerStartsAtTheTile) {
    headless_scope win(6, 1);
    big_tile_mode = 1;
    // The tile sits in column 2 and its filler in column 3.
    term_queue_big_cell(2, 0, 0x81, char(0x82), 0, 0);
    EXPECT_EQ(attr_at(3, 0), attr_big_filler);
    // Erasing the filler alone has to take the tile with it, or column 2 would keep a tile whose
    // second column is gone. Both columns end up as white blanks.
    term_erase_cells(3, 0, 1);
    EXPECT_EQ(attr_at(2, 0), 1);
    EXPECT_EQ(char_at(2, 0), ' ');
    EXPECT_EQ(attr_at(3, 0), 1);
}

TEST_F(Term, BigTileCells) {
    headless_scope win(8, 1);
    settle(win);
    big_tile_mode = 1;
    const char* full_a = "Ａ";

    // In big tile mode a plain letter is stored as its full-width pair. Colour 3 gains the flag
    // 0x10 in the first half and 0x20 in the second, giving 0x13 and 0x23.
    term_queue_big_cell(0, 0, 3, 'A', 0, 0);
    EXPECT_EQ(attr_at(0, 0), 0x13);
    EXPECT_EQ(attr_at(1, 0), 0x23);
    EXPECT_EQ(char_at(0, 0), full_a[0]);
    EXPECT_EQ(char_at(1, 0), full_a[1]);

    // A tile over a terrain tile, and one over no tile (its tile bytes are dropped).
    term_queue_big_cell(2, 0, 0x85, char(0x86), 0x80, char(0x81));
    term_queue_big_cell(4, 0, 0x87, char(0x88), 0x05, char(0x81));
    EXPECT_EQ(attr_at(3, 0), attr_big_filler);
    EXPECT_EQ(uint8_t(char_at(3, 0)), 0xFF);
    EXPECT_EQ(win->term.current_plane->tile_attr_rows[0][4], 0);
    EXPECT_EQ(win->term.current_plane->tile_char_rows[0][4], 0);

    // Any other byte keeps its cell and blanks the next one in white.
    term_queue_big_cell(6, 0, 2, char(0x05), 0, 0);
    EXPECT_EQ(attr_at(7, 0), 1);
    EXPECT_EQ(char_at(7, 0), ' ');

    term_refresh();
    // A big tile and its filler make one call, so columns 3 and 5 do not appear. The last two
    // cells differ in colour and so need two text calls.
    EXPECT_EQ(headless_log(win), std::string("text 0,0 c3 \"Ａ\"; tile 2,0 85:86/80:81; "
                                             "tile 4,0 87:88/00:00; text 6,0 c2 \"\x05\"; "
                                             "text 7,0 c1 \" \""));
}

TEST_F(Term, TileRunsInAllTilesMode) {
    headless_scope win(6, 1);
    win->term.high_tiles = 0;
    // With this set, text cells go through the tile call as well: "x" in colour 1 shows as 01:78
    // in the same run as the tile before it. Column 3 is unchanged, so column 4 starts a second
    // run.
    win->term.always_tiles = 1;
    settle(win);
    term_queue_cell(1, 0, 0x81, char(0x82), 0, 0);
    term_queue_cell(2, 0, 1, 'x', 0, 0);
    term_queue_cell(4, 0, 0x83, char(0x84), 0, 0);
    term_refresh();
    EXPECT_EQ(headless_log(win), "tile 1,0 81:82/00:00 01:78/00:00; tile 4,0 83:84/00:00");
}

TEST_F(Term, SoftCursorOverAPairUsesTheBigCursor) {
    headless_scope win(8, 1);
    term_put_string_at(0, 0, -1, 1, "あb");
    screen_record* s = win->term.current_plane;
    s->cursor_x = 0;
    s->cursor_visible = 1;
    term_refresh();
    const std::string log = headless_log(win);
    // The cursor is drawn after the cells, so the last entry of the log is the one to look at.
    EXPECT_EQ(log.substr(log.rfind("; ") + 2), "bigcursor 0,0");
    EXPECT_TRUE(win->cursor_big);

    // Moving the cursor draws the cells under the old one again first.
    headless_clear_log(win);
    s->cursor_x = 2;
    term_refresh();
    // No cell has changed, yet the whole pair is drawn again, because the big cursor covered both
    // of its columns.
    EXPECT_EQ(headless_log(win), "text 0,0 c1 \"あ\"; cursor 2,0");
    EXPECT_FALSE(win->cursor_big);
}

TEST_F(Term, ResizeKeepsTheOverlapAndRedraws) {
    headless_scope win(10, 3);
    term_put_string_at(0, 0, -1, 1, "abcdあ");
    term_put_string_at(0, 1, -1, 1, "0123456789");
    term_put_string_at(0, 2, -1, 1, "lost");
    screen_record* s = win->term.current_plane;
    s->cursor_x = 7;
    settle(win);

    // Asking for the present size returns 1 and calls no hook, so nothing is redrawn.
    EXPECT_EQ(headless_resize(win, 10, 3), 1);
    EXPECT_EQ(headless_log(win, false), "");

    // The pair stands in columns 4 and 5, so a width of 5 cuts it in half. The cursor at column 7
    // and the third row fall outside.
    EXPECT_EQ(headless_resize(win, 5, 2), 0);
    EXPECT_EQ(win->term.width, 5);
    EXPECT_EQ(win->term.height, 2);
    // The cursor fell outside; the pair cut by the new edge became a space.
    EXPECT_TRUE(win->term.current_plane->cursor_unusable);
    EXPECT_EQ(char_at(4, 0), ' ');
    term_refresh();
    EXPECT_EQ(win->calls.front().x, hook_clear);
    EXPECT_EQ(headless_screen(win), "abcd\n01234");

    // Both refusals give -1: a size of zero, and a change of size while fixed_shape is set.
    EXPECT_EQ(headless_resize(win, 0, 2), -1);
    win->term.fixed_shape = 1;
    EXPECT_EQ(headless_resize(win, 8, 2), -1);
}

TEST_F(Term, SaveAndRestoreRoundTrip) {
    headless_scope win(8, 2);
    term_put_string_at(1, 0, -1, 3, "保存");
    term_put_string_at(0, 1, -1, 2, "kept");
    screen_record* s = win->term.current_plane;
    s->cursor_x = 4;
    s->cursor_y = 1;
    term_refresh();
    const std::string shown = headless_screen(win);
    term_save_screen();

    term_clear_screen();
    term_put_string_at(0, 0, -1, 1, "other");
    term_refresh();
    // If the window still showed the saved picture here, the comparison at the end would pass even
    // when restoring did nothing.
    ASSERT_NE(headless_screen(win), shown);

    // Restoring brings back the cells and the cursor; the window is compared only after the
    // refresh that follows.
    term_restore_screen();
    EXPECT_EQ(s->cursor_x, 4);
    EXPECT_EQ(s->cursor_y, 1);
    EXPECT_EQ(attr_at(1, 0), 3 | attr_pair_first);
    term_refresh();
    EXPECT_EQ(headless_screen(win), shown);
}

TEST_F(Term, RepaintRedrawsTheRectAndKeepsPendingWrites) {
    headless_scope win(6, 3);
    term_put_string_at(0, 1, -1, 1, "middle");
    settle(win);
    term_put_string_at(0, 0, -1, 1, "top");
    // The arguments are left, top, right and bottom, with both corners included: columns 2 to 3 of
    // "middle" are "dd". The unsent "top" goes out in the same call, although it lies outside the
    // rectangle.
    term_repaint_rect(2, 1, 3, 1);
    EXPECT_EQ(headless_log(win), "text 0,0 c1 \"top\"; text 2,1 c1 \"dd\"");
}

TEST_F(Term, UnmappedTerminalCallsNoHook) {
    headless_scope win(6, 2);
    win->term.mapped = 0;
    term_put_string_at(0, 0, -1, 1, "hidden");
    // The two report an unmapped terminal differently: the refresh returns 1, as when there is
    // nothing to draw, and the repaint returns 0.
    EXPECT_EQ(term_refresh(), 1);
    EXPECT_EQ(term_repaint_rect(0, 0, 5, 1), 0);
    EXPECT_EQ(headless_log(win, false), "");
}

TEST_F(Term, PushFrontAtTailZeroUsesTheLastByte) {
    headless_scope win(4, 1, 8);
    ASSERT_EQ(win->term.key_tail, 0);
    // The tail steps back from 0 and wraps to 7 in this ring of 8. Reading then goes from 7 on to
    // 0, so "a" comes out before "b".
    EXPECT_EQ(term_push_key_front('a'), 0);
    EXPECT_EQ(win->term.key_tail, 7);
    EXPECT_EQ(win->term.key_queue[7], 'a');
    term_push_key('b');
    char k = 0;
    EXPECT_EQ(term_get_key(&k, false, true), 0);
    EXPECT_EQ(k, 'a');
    EXPECT_EQ(term_get_key(&k, false, true), 0);
    EXPECT_EQ(k, 'b');
}

TEST_F(Term, FullKeyRingRefusesTheNewKey) {
    // A ring of 4 takes three keys: one slot stays free, since head and tail being equal means
    // empty. The fourth key is refused with 1 at either end, and the waiting keys are untouched.
    headless_scope win(4, 1, 4);
    EXPECT_EQ(term_push_key('a'), 0);
    EXPECT_EQ(term_push_key('b'), 0);
    EXPECT_EQ(term_push_key('c'), 0);
    EXPECT_EQ(term_push_key('d'), 1);
    EXPECT_EQ(term_push_key_front('z'), 1);
    std::string read;
    char k = 0;
    while (term_get_key(&k, false, true) == 0) read += k;
    EXPECT_EQ(read, "abc");
    // The read that finds the ring empty also sets the key to 0, so the last real key does not
    // survive in k.
    EXPECT_EQ(k, 0);
}

TEST_F(Term, GetKeyPeeksWithoutTaking) {
    headless_scope win(4, 1);
    headless_press(win, "q");
    char k = 0;
    // The second argument asks to wait and the third to take the key. Without taking, the next
    // read gets the same "q".
    EXPECT_EQ(term_get_key(&k, false, false), 0);
    EXPECT_EQ(term_get_key(&k, false, true), 0);
    EXPECT_EQ(k, 'q');
    EXPECT_EQ(term_get_key(&k, false, true), 1);
    term_flush_keys();
    // One key has already passed through the ring, so a head of 0 shows that the flush resets the
    // position too.
    EXPECT_EQ(win->term.key_head, 0);
}

TEST_F(Term, WaitingWithoutAGeneralHookGivesUp) {
    headless_scope win(4, 1);
    // Without this hook no event can bring a key, so a wait has to return 1 instead of going on
    // for good.
    win->term.general_hook = nullptr;
    char k = 'x';
    EXPECT_EQ(term_get_key(&k, true, true), 1);
    EXPECT_EQ(k, 0);
}

// A signal noted while the game waits is acted on at the next turn of the
// wait, not after the next key: the hook runs after each event round.
int wait_turns = 0;
// The hooks are plain function pointers and can carry no state of their own, so the counter and
// the saved hook live at file scope. The test sets both before it waits.
int (*plain_general_hook)(int, int) = nullptr;
int quiet_general_hook(int request, int value) {
    if (request == hook_event) return 0; // no key comes by itself
    return plain_general_hook ? plain_general_hook(request, value) : 0;
}
// This is the one source of a key in the test below. Calls 1 and 2 push nothing and call 3 pushes
// "s", which ends the wait with the counter at 3.
void key_on_third_turn() {
    if (++wait_turns == 3) term_push_key('s');
}

TEST_F(Term, TheWaitHookRunsAtEachTurnOfAWait) {
    headless_scope win(4, 1);
    plain_general_hook = win->term.general_hook;
    win->term.general_hook = quiet_general_hook;
    wait_turns = 0;
    term_wait_hook = key_on_third_turn;
    char k = 0;
    EXPECT_EQ(term_get_key(&k, true, true), 0);
    // The fixture does not reset this global, so it is cleared here before another test can wait.
    term_wait_hook = nullptr;
    EXPECT_EQ(k, 's');
    EXPECT_EQ(wait_turns, 3);
}

TEST_F(Term, MakeCurrentActivatesAndInitialisesOnce) {
    headless_scope a(4, 1);
    headless_scope b(4, 1); // now current; a got "activate 0"
    EXPECT_EQ(current_term, &b->term);
    EXPECT_EQ(headless_log(a, false), "activate 0");
    headless_clear_log(a);
    // Making the current terminal current again returns 1 and calls nothing, which is why the log
    // of b holds a single "activate 0" from the switch on the next line.
    EXPECT_EQ(term_make_current(&b->term), 1);
    EXPECT_EQ(term_make_current(&a->term), 0);
    EXPECT_EQ(headless_log(b, false), "activate 0");
    EXPECT_EQ(headless_log(a, false), "activate 1");
    EXPECT_TRUE(a->term.initialised && a->term.mapped);
}

TEST_F(Term, AvoidBottomRightNeverDrawsTheLastCell) {
    headless_scope win(4, 2);
    win->term.avoid_bottom_right = 1;
    settle(win);
    term_put_string_at(0, 1, -1, 1, "wxyz");
    term_refresh();
    // Column 3 of row 1 is the corner of this 4 by 2 window, so the run stops after three cells.
    EXPECT_EQ(headless_log(win), "text 0,1 c1 \"wxy\"");
}

TEST(TermTables, FullWidthTableIsShiftJisPairs) {
    // The table starts at the space, 0x20, so "A" (0x41) is entry 33 and 0x7F is entry 95.
    EXPECT_EQ(std::strcmp(full_width_table['A' - 0x20], "Ａ"), 0);
    EXPECT_EQ(std::strcmp(full_width_table[0x7F - 0x20], "■"), 0);
    for (const auto& pair : full_width_table) EXPECT_EQ(std::strlen(pair), 2u);
}
