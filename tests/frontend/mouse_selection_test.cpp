/*
 * Checks how a rectangle of cells is marked with the mouse and turned into text. The fixture draws
 * four rows whose byte pairs and edge positions the tests rely on. One test asks selection_text()
 * for rectangles directly, while the others send press, move and release to the window and look at
 * headless_draws, headless_clipboard and the selection flags. Those flags are globals, so the
 * fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/mouse_selection.h"
#include "platform/headless/headless_platform.h"
#include "window_fixture.h"

namespace {

// The main window on the headless backend (cells of 8 x 15 pixels, a margin
// of 2) with a few rows of text.
class MouseSelection : public FrontEndWindows {
protected:
    void SetUp() override {
        FrontEndWindows::SetUp();
        make();
        term_put_string_at(0, 0, -1, 1, "abcdef");
        term_put_string_at(0, 1, -1, 1, "ンA日本x");
        // The literal is split because a hex escape takes every hex digit that follows it; joined,
        // the 4 and 5 would become part of the escape.
        term_put_string_at(0, 2, -1, 1, "12\x7F" "45");
        // The letters take columns 76 and 77 and the pair 78 and 79, so the pair ends in the last
        // column.
        term_put_string_at(76, 3, -1, 1, "ab日");
        term_refresh();
    }
    void TearDown() override {
        FrontEndWindows::TearDown();
        selection_dragging = selection_highlighted = 0;
    }
    std::string text(int x1, int y1, int x2, int y2) {
        char out[512];
        // The returned length has to match the text without its terminator.
        int n = selection_text(&main.terminal, x1, y1, x2, y2, out, sizeof out);
        EXPECT_EQ(size_t(n), std::strlen(out));
        return out;
    }
    // The middle of a cell in client pixels.
    int px(int column) const { return 2 + column * 8 + 4; }
    int py(int row) const { return 2 + row * 15 + 7; }
};

struct selection_case {
    const char* what;
    int x1, y1, x2, y2;
    const char* text;
};

// Both corners belong to the rectangle. On row 1 the pairs sit at columns 0-1, 3-4 and 5-6, with A
// at column 2, so columns 4 to 6 begin on the right half of 日, which becomes a space, and take 本
// whole.
constexpr selection_case selection_cases[] = {
    {"one row has no line break", 1, 0, 3, 0, "bcd"},
    {"two rows both end with CR LF", 0, 0, 2, 1, "abc\r\nンA\r\n"},
    {"right to left, bottom to top is the same rectangle", 2, 1, 0, 0, "abc\r\nンA\r\n"},
    {"a pair cut on the left becomes a space", 4, 1, 6, 1, " 本"},
    {"a pair cut on the right becomes a space", 2, 1, 3, 1, "A "},
    {"halves on both sides", 1, 1, 3, 1, " A "},
    {"a trail byte in lead range is not a lead", 2, 1, 2, 1, "A"},
    {"the wall byte becomes #", 0, 2, 4, 2, "12#45"},
    {"a pair at the right edge is not cut", 78, 3, 79, 3, "日"},
};

TEST_F(MouseSelection, TextOfARectangle) {
    for (const selection_case& c : selection_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(c.x1, c.y1, c.x2, c.y2), c.text);
    }
}

TEST_F(MouseSelection, DragInvertsAndLettingGoCopies) {
    headless_draws.clear();
    headless_mouse(main.window, mouse_left_down, px(2), py(0));
    EXPECT_EQ(selection_dragging, 1);
    headless_mouse(main.window, mouse_move, px(3), py(1));
    // Four cells inverted, each one pixel short in width and height.
    ASSERT_EQ(headless_draws.size(), 4u);
    EXPECT_EQ(headless_draws[0].kind, headless_draw_invert);
    EXPECT_EQ(headless_draws[0].rect.left, 2 + 16);
    EXPECT_EQ(headless_draws[0].rect.right, 2 + 24 - 1);
    EXPECT_EQ(headless_draws[0].rect.bottom, 2 + 15 - 1);
    // Cleared so that only the second move is counted: 2 x 2 cells undone and 3 x 2 cells newly
    // inverted.
    headless_draws.clear();
    headless_mouse(main.window, mouse_move, px(4), py(1));
    // The old rectangle is inverted back first, then the new one.
    EXPECT_EQ(headless_draws.size(), 4u + 6u);
    headless_mouse(main.window, mouse_left_up, px(4), py(1));
    EXPECT_EQ(selection_dragging, 0);
    EXPECT_EQ(selection_highlighted, 0);
    EXPECT_EQ(headless_clipboard, "cde\r\nA日\r\n");
}

// Negative pixels land in column 0 of row 0, and pixel 5000 in column 79. The second drag runs
// right to left over columns 79 to 78 and so covers exactly the pair.
TEST_F(MouseSelection, PixelsBeyondTheGridTakeTheLastCell) {
    headless_mouse(main.window, mouse_left_down, px(5), py(0));
    headless_mouse(main.window, mouse_left_up, -30, -40);
    EXPECT_EQ(headless_clipboard, "abcdef");
    headless_mouse(main.window, mouse_left_down, 5000, py(3));
    headless_mouse(main.window, mouse_left_up, px(78), py(3));
    EXPECT_EQ(headless_clipboard, "日");
}

TEST_F(MouseSelection, AClipboardThatCannotBeTakenLosesTheText) {
    headless_clipboard_fails = true;
    headless_mouse(main.window, mouse_left_down, px(0), py(0));
    headless_mouse(main.window, mouse_left_up, px(1), py(0));
    EXPECT_EQ(headless_clipboard, "");
    EXPECT_EQ(selection_dragging, 0);
}

} // namespace
