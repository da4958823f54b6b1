/*
 * Checks the front end's eight windows on the headless backend, from their creation through
 * drawing and events to changes of settings. A test writes the settings it needs, lets make()
 * build the windows, then calls a drawing hook, posts an event or changes a global, and reads the
 * outcome from headless_draws, the window records or the surface pixels. A posted event takes
 * effect when the queue is processed, by events_process_pending() or through the general hook.
 * Expected pixels are the margin plus the cell number times the cell size: a margin of 2 in the
 * main window and 1 in the others, with cells of 8 x 15 by default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/gamma.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/sound.h"
#include "platform/events.h"
#include "platform/headless/headless_platform.h"
#include "player/player_record.h"
#include "screens/colours.h"
#include "support/saved_globals.h"
#include "window_fixture.h"

namespace {

// The eight windows made on the headless backend, from a settings file the
// test may fill first.
class GameWindows : public FrontEndWindows {
protected:
    // Draws of one kind made since the last clear.
    std::vector<headless_draw> draws(headless_draw_kind kind) const {
        // The matches are copied out in drawing order, so a result stays valid after
        // headless_draws is cleared or grows.
        std::vector<headless_draw> out;
        for (const headless_draw& d : headless_draws)
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    // Pixel rectangle of n cells in one row of the main window, with right and bottom exclusive.
    // With the default font cell(4, 0) is 34, 2, 42, 17: 2 + 4 * 8 on the left and one cell of 8 x
    // 15 from there.
    pixel_rect cell(int x, int y, int n = 1) const {
        int left = main.margin_left + x * main.cell_width, top = main.margin_top + y * main.cell_height;
        return {left, top, left + n * main.cell_width, top + main.cell_height};
    }
    // Counts the pixels that are not black, reading the surface itself, so it shows what is left
    // after several draws on the same cells.
    int lit_pixels(const pixel_rect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                if (surface_pixel(main.window, x, y) != 0) n++;
        return n;
    }
};

// Uses EXPECT for each edge, so one failure still reports the other three.
void expect_rect(const pixel_rect& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(GameWindows, MakesEightWindowsWithTheirTerminals) {
    // Settings have to be written before make(), which reads them while it creates the windows.
    setting("Term-3", "Visible", 1);
    setting("Term-3", "PositionFix", 1);
    make();
    EXPECT_EQ(headless_windows_open, 8);
    EXPECT_EQ(window_terms[0], &main.terminal);
    for (int i = 0; i < front_end_window_count; i++) {
        front_end_window& fe = front_end_windows[i];
        SCOPED_TRACE(i);
        // ASSERT, because the checks that follow dereference the window.
        ASSERT_NE(fe.window, nullptr);
        EXPECT_EQ(fe.window->kind, i == 0 ? window_kind_main : window_kind_tool);
        EXPECT_EQ(fe.window->title, i == 0 ? std::string("Quorvelinth") : "Term-" + std::to_string(i));
        // The main window is shown without a setting; of the others, just the one marked Visible
        // is. A window that starts hidden has a terminal of its own but a null entry in
        // window_terms.
        bool shown = i == 0 || i == 3;
        EXPECT_EQ(fe.window->shown, shown);
        EXPECT_EQ(window_terms[i], shown ? &fe.terminal : nullptr);
        EXPECT_EQ(fe.window->keep_above, i == 3);
        const term_record& t = fe.terminal;
        EXPECT_EQ(t.owner, &fe);
        EXPECT_EQ(t.width, 80);
        EXPECT_EQ(t.height, 24);
        EXPECT_EQ(t.key_size, i == 0 ? 1024 : 16);
        EXPECT_EQ(t.soft_cursor, 1);
        EXPECT_EQ(t.high_tiles, 1);
        EXPECT_EQ(t.blank_attr, 1);
        EXPECT_EQ(t.blank_char, ' ');
        EXPECT_EQ(t.general_hook, terminal_extra_hook);
        EXPECT_EQ(t.text_hook, draw_text_run);
        EXPECT_EQ(t.wipe_hook, wipe_window_cells);
        EXPECT_EQ(t.cursor_hook, draw_cursor_box);
        EXPECT_EQ(t.big_cursor_hook, draw_big_cursor_box);
        EXPECT_EQ(t.user_hook, user_hook_noop);
        EXPECT_STREQ(fe.font_spec.face, "ＭＳ ゴシック");
        EXPECT_EQ(fe.font_spec.charset, font_charset_shift_jis);
        // The cell is the font's: 8 x 15 for the default 15-pixel font.
        EXPECT_EQ(fe.cell_width, 8);
        EXPECT_EQ(fe.cell_height, 15);
        int margin = i == 0 ? 2 : 1;
        // The client area holds the grid and a margin on both sides: 644 x 364 for the main
        // window, 642 x 362 for a sub-window.
        EXPECT_EQ(fe.window->width, 80 * 8 + 2 * margin);
        EXPECT_EQ(fe.window->height, 24 * 15 + 2 * margin);
        // The main window may not shrink below 80 x 24 cells, while a sub-window may go down to 20
        // x 3, which is 162 x 48 pixels with its margins and the extra pixel of height.
        EXPECT_EQ(fe.window->min_width, (i == 0 ? 80 : 20) * 8 + 2 * margin);
        EXPECT_EQ(fe.window->min_height, (i == 0 ? 24 : 3) * 15 + 2 * margin + 1);
    }
    EXPECT_EQ(main.window->raised, 1);
    EXPECT_EQ(cursor_brush, 0xFFFF00u); // attribute 11, yellow
}

TEST_F(GameWindows, MaximisedFromTheSettings) {
    setting("Term-0", "Maximized", 1);
    make();
    EXPECT_EQ(main.window->state, window_state_maximised);
}

TEST_F(GameWindows, FailedSubWindowQuits) {
    headless_failing_windows = 1;
    // The exit happens in a child process, so the test program itself goes on and its own windows
    // are untouched.
    EXPECT_EXIT(create_game_windows(), ::testing::ExitedWithCode(255), "");
}

// Without a font the cell falls back to 8 x 15, so later divisions by the cell size and the
// window's own size still work.
TEST_F(GameWindows, FontThatCannotBeMadeLeavesAUsableGrid) {
    headless_missing_face = "ＭＳ ゴシック";
    make();
    EXPECT_EQ(main.font, nullptr);
    EXPECT_EQ(main.cell_width, 8);
    EXPECT_EQ(main.cell_height, 15);
    EXPECT_EQ(draw_text_run(0, 0, 1, 1, "A"), 0); // draws no glyph, does not fail
}

// The cell given in the settings replaces the 8 x 15 that the font would give.
TEST_F(GameWindows, FontCellFromTheSettingsWhenBothAreGiven) {
    setting("Term-0", "FontWid", 10);
    setting("Term-0", "FontHgt", 20);
    make();
    EXPECT_EQ(main.cell_width, 10);
    EXPECT_EQ(main.cell_height, 20);
}

TEST_F(GameWindows, TextRunCellByCell) {
    make(); // bizarre by default
    const char text[] = "A日B";
    // Four cells for four bytes: the middle character is a byte pair and takes two cells. In this
    // mode one black fill covers the whole run first, then each character is drawn on its own
    // without a background.
    draw_text_run(3, 2, 4, 11, text);
    auto fills = draws(headless_draw_fill);
    // The exact count relies on make() leaving no draws behind, and stops the test before an index
    // past the end.
    ASSERT_EQ(fills.size(), 1u);
    expect_rect(fills[0].rect, 2 + 3 * 8, 2 + 2 * 15, 2 + 7 * 8, 2 + 3 * 15);
    EXPECT_EQ(fills[0].colour, 0u);
    auto texts = draws(headless_draw_text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "A");
    EXPECT_EQ(texts[1].text, "日");
    EXPECT_EQ(texts[2].text, "B");
    // Column 3 starts at 2 + 3 * 8 = 26 and row 2 at 2 + 2 * 15 = 32. The pair moves the next
    // character on by 16 pixels, from 34 to 50.
    expect_rect(texts[0].rect, 26, 32, 34, 47);
    expect_rect(texts[1].rect, 34, 32, 50, 47); // a pair clipped to two font cells
    expect_rect(texts[2].rect, 50, 32, 58, 47);
    for (const headless_draw& d : texts) {
        EXPECT_EQ(d.colour, 0xFFFF00u);
        EXPECT_FALSE(d.opaque);
    }
}

// The cell is enlarged after the font was made, so the glyph keeps its 8 x 15 box and the spare
// space is split, rounding down. The first glyph lands at 14, 24 and its clip rectangle is the
// glyph's box, not the cell's.
TEST_F(GameWindows, GlyphsAreCentredInLargerCells) {
    make();
    main.cell_width = 8 + 3;   // half of 3 is 1
    main.cell_height = 15 + 5; // half of 5 is 2
    draw_text_run(1, 1, 2, 1, "ab");
    auto texts = draws(headless_draw_text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 2 + 11 + 1);
    EXPECT_EQ(texts[0].y, 2 + 20 + 2);
    expect_rect(texts[0].rect, 14, 24, 22, 39);
    EXPECT_EQ(texts[1].x, 2 + 22 + 1);
}

// With Bizarre off the run is a single opaque draw that paints its own background, so there is no
// separate fill. The fixed advance of 8 keeps the six bytes on the grid, ending at 2 + 48 = 50.
TEST_F(GameWindows, TextRunInOneOutput) {
    setting("Term-0", "Bizarre", 0);
    make();
    draw_text_run(0, 1, 6, 5, "ab日本");
    ASSERT_EQ(headless_draws.size(), 1u);
    const headless_draw& d = headless_draws[0];
    EXPECT_EQ(d.kind, headless_draw_text);
    EXPECT_EQ(d.text, "ab日本");
    EXPECT_TRUE(d.opaque);
    EXPECT_EQ(d.background, 0u);
    EXPECT_EQ(d.advance, 8);
    EXPECT_EQ(d.colour, 0x008040u); // green
    expect_rect(d.rect, 2, 17, 2 + 6 * 8, 32);
}

TEST_F(GameWindows, TextRunInOneOutputCoversWhatWasThereOverTheWallpaper) {
    setting("Term-0", "Bizarre", 0);
    make();
    const uint32_t brick = 0x8C7A66;
    // A one-pixel pattern makes the wallpaper the same non-black colour everywhere, so any of it
    // showing through would be counted by lit_pixels().
    wallpaper_bitmap = pattern_create(1, 1, &brick);
    wallpaper_setting = 1;
    draw_text_run(0, 1, 2, 1, "XY");
    // The space has no pixels of its own; the X goes away just because the opaque background is
    // painted over it.
    draw_text_run(0, 1, 2, 1, " Y");
    ASSERT_EQ(draws(headless_draw_text).size(), 2u);
    EXPECT_TRUE(draws(headless_draw_text)[1].opaque);
    EXPECT_EQ(draws(headless_draw_text)[1].background, 0u);
    EXPECT_EQ(lit_pixels(cell(0, 1)), 0); // the X is gone
    EXPECT_GT(lit_pixels(cell(1, 1)), 0);
}

// The same two bytes give a wall pattern across both cells, 16 pixels wide, in big tile mode and
// an ordinary glyph otherwise.
TEST_F(GameWindows, BlackSquareIsTheWallInBigTileMode) {
    make();
    const char square[] = "\x81\xA1";
    big_tile_mode = 1;
    draw_text_run(0, 0, 2, 1, square);
    auto patterns = draws(headless_draw_pattern);
    ASSERT_EQ(patterns.size(), 1u);
    expect_rect(patterns[0].rect, 2, 2, 2 + 16, 2 + 15);
    EXPECT_TRUE(draws(headless_draw_text).empty());

    // The pattern from the first half would otherwise still be in the list and fail the check that
    // none is drawn.
    headless_draws.clear();
    big_tile_mode = 0;
    draw_text_run(0, 0, 2, 1, square);
    EXPECT_TRUE(draws(headless_draw_pattern).empty());
    ASSERT_EQ(draws(headless_draw_text).size(), 1u);
}

TEST_F(GameWindows, DeleteByteIsAWallBlock) {
    make();
    // The literal is split because 'a' is a hex digit and would be read as part of the escape.
    draw_text_run(0, 0, 2, 1, "\x7F" "a");
    auto patterns = draws(headless_draw_pattern);
    ASSERT_EQ(patterns.size(), 1u);
    expect_rect(patterns[0].rect, 2, 2, 10, 17);
    // One pixel inside the cell's corner at 2, 2, read from the surface to show that the pattern
    // was really painted.
    EXPECT_EQ(surface_pixel(main.window, 3, 3), 0x8C7A66u); // a brick
}

// The run length decides where reading stops, not the end of the string. The lead byte is the
// run's last, so it takes one cell, 10 to 18, and the byte after it is left alone.
TEST_F(GameWindows, LeadByteEndingARunIsNotPairedWithWhatFollows) {
    make();
    const char text[] = "A\x93\xFA"; // a run of 2 cut inside the pair
    draw_text_run(0, 0, 2, 1, text);
    auto texts = draws(headless_draw_text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "\x93"); // alone, drawn blank
    expect_rect(texts[1].rect, 10, 2, 18, 17);
}

TEST_F(GameWindows, DrawingOutsideTheGridDoesNothing) {
    make();
    struct {
        // Column 80 and row 24 are the first ones past an 80 x 24 grid; -1 is the first one before
        // it.
        int x, y;
    } places[] = {{80, 0}, {0, 24}, {-1, 0}, {0, -1}};
    for (auto p : places) {
        draw_text_run(p.x, p.y, 1, 1, "A");
        wipe_window_cells(p.x, p.y, 1);
    }
    EXPECT_TRUE(headless_draws.empty());
}

TEST_F(GameWindows, WipeClearAndCursor) {
    make();
    wipe_window_cells(5, 3, 4);
    clear_window();
    draw_cursor_box(2, 1);
    draw_big_cursor_box(2, 1);
    ASSERT_EQ(headless_draws.size(), 4u);
    // Four cells from column 5 of row 3: 42 to 74 across and 47 to 62 down.
    expect_rect(headless_draws[0].rect, 2 + 40, 2 + 45, 2 + 72, 2 + 60);
    // Clearing covers the grid of 640 x 360 and starts inside the margin.
    expect_rect(headless_draws[1].rect, 2, 2, 2 + 640, 2 + 360);
    EXPECT_EQ(headless_draws[2].kind, headless_draw_frame);
    expect_rect(headless_draws[2].rect, 18, 17, 26, 32);
    EXPECT_EQ(headless_draws[2].colour, cursor_brush);
    // The big cursor has the same corner as the plain one and is two cells wide, ending at 34
    // instead of 26.
    expect_rect(headless_draws[3].rect, 18, 17, 34, 32);
}

TEST_F(GameWindows, HooksDrawInTheCurrentTerminalsWindow) {
    setting("Term-2", "Visible", 1);
    make();
    term_make_current(&front_end_windows[2].terminal);
    // Anything drawn by the switch of terminal must not count towards the single wipe expected
    // below.
    headless_draws.clear();
    wipe_window_cells(0, 0, 1);
    ASSERT_EQ(headless_draws.size(), 1u);
    EXPECT_EQ(headless_draws[0].window, front_end_windows[2].window);
    expect_rect(headless_draws[0].rect, 1, 1, 9, 16); // a sub-window's margin is 1
}

// Text put into the terminal reaches the window at term_refresh(), which calls the hooks. The two
// pairs fill columns 0 to 3, so the space is at column 4 and the 'o' at column 5.
TEST_F(GameWindows, TerminalScreenReachesThePixels) {
    make();
    term_put_string_at(0, 0, -1, 1, "日本 ok");
    term_put_string_at(0, 2, -1, 4, "XXXX");
    term_refresh();
    EXPECT_GT(lit_pixels(cell(0, 0, 2)), 0);
    EXPECT_GT(lit_pixels(cell(2, 0, 2)), 0);
    EXPECT_EQ(lit_pixels(cell(4, 0)), 0); // the space
    EXPECT_GT(lit_pixels(cell(5, 0)), 0);
    EXPECT_GT(lit_pixels(cell(0, 2, 4)), 0);
    // Erasing changes the terminal's cells; the pixels go dark with the refresh that follows.
    term_erase_cells(0, 2, 4);
    term_refresh();
    EXPECT_EQ(lit_pixels(cell(0, 2, 4)), 0);
}

// The result tells the caller whether the code was acted on: 0 for the bell, delay, clear and
// react codes, and 1 for the others listed, among them the unknown 99.
TEST_F(GameWindows, GeneralHookCodes) {
    make();
    struct {
        int code, value, result;
    } cases[] = {
        {hook_cursor_visible, 1, 1}, {hook_row_done, 3, 1}, {hook_frame_done, 0, 1},
        {hook_activate, 1, 1},       {11, 0, 1},            {99, 0, 1},
        {hook_sound, 5, 1},          {hook_music, 4, 1},    {hook_bell, 0, 0},
        {hook_delay, 25, 0},         {hook_clear, 0, 0},    {hook_react, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminal_extra_hook(c.code, c.value), c.result) << c.code;
    // One beep in total: the bell code makes it and the sound code adds none.
    EXPECT_EQ(headless_beeps, 1);
    EXPECT_EQ(headless_delayed_ms, 25);
}

TEST_F(GameWindows, EventCodesDispatchPendingEvents) {
    make();
    front_end_window& sub = front_end_windows[4];
    sub.visible = 1;
    window_show(sub.window, window_show_normal);
    for (int i = 0; i < 3; i++) headless_post_close(sub.window);
    // Four close events are now waiting, enough for one, one more and a rest of two.
    headless_post_close(sub.window);

    terminal_extra_hook(hook_event, 0); // one
    EXPECT_FALSE(sub.window->shown);
    // Marked visible again so that the second close event leaves a trace; the window is already
    // hidden by the first.
    sub.visible = 1;
    terminal_extra_hook(hook_bored, 0); // one more
    EXPECT_EQ(sub.visible, 0);
    terminal_extra_hook(hook_flush, 0); // the rest
    EXPECT_FALSE(events_pending());
    terminal_extra_hook(hook_bored, 0); // none pending: nothing waits
    // A nonzero value asks for a wait when the queue is empty, and this is the one idle wait
    // counted.
    terminal_extra_hook(hook_event, 1);
    EXPECT_EQ(headless_idle_waits, 1);

    headless_post_close(sub.window);
    terminal_extra_hook(hook_delay, 10); // the delay keeps events flowing
    EXPECT_FALSE(events_pending());
}

TEST_F(GameWindows, SubWindowCloseBoxOnlyHides) {
    setting("Term-1", "Visible", 1);
    make();
    front_end_window& sub = front_end_windows[1];
    headless_post_close(sub.window);
    events_process_pending();
    EXPECT_EQ(sub.visible, 0);
    EXPECT_FALSE(sub.window->shown);
    // The menu command that hides a window clears its window_terms entry; the close box leaves the
    // entry in place.
    EXPECT_EQ(window_terms[1], &sub.terminal); // still drawn while hidden
}

// Sub-windows are put behind the main window whether shown or not. One with PositionFix is left
// out, so its behind stays null.
TEST_F(GameWindows, ActiveMainWindowStacksSubWindowsBehindIt) {
    setting("Term-2", "PositionFix", 1);
    make();
    headless_post_activate(main.window, true);
    events_process_pending();
    for (int i = 1; i < front_end_window_count; i++)
        EXPECT_EQ(front_end_windows[i].window->behind, i == 2 ? nullptr : main.window) << i;
}

TEST_F(GameWindows, MainWindowResize) {
    setting("Term-1", "Visible", 1);
    make();
    front_end_window& sub = front_end_windows[1];
    // Pixels that do not fill a cell are dropped: (807 - 2) / 8 gives 100 columns and (459 - 2) /
    // 15 gives 30 rows.
    headless_post_resize(main.window, 2 + 100 * 8 + 5, 2 + 30 * 15 + 7, window_state_restored);
    events_process_pending();
    EXPECT_EQ(main.columns, 100);
    EXPECT_EQ(main.rows, 30);
    EXPECT_EQ(main.terminal.width, 100);
    EXPECT_EQ(main.terminal.height, 30);
    EXPECT_EQ(main_normal_columns, 100);
    EXPECT_EQ(current_term, &main.terminal);

    // One margin is taken off, not two: 962 - 2 is exactly 120 cells, while 962 - 4 would give
    // 119.
    headless_post_resize(main.window, 2 + 120 * 8, 2 + 40 * 15, window_state_maximised);
    events_process_pending();
    EXPECT_EQ(main.columns, 120);
    EXPECT_EQ(main_normal_columns, 100); // the normal size stays
    EXPECT_EQ(main_normal_rows, 30);

    // Minimising hides the sub-windows but leaves the grid at 120 columns, so no text is lost to a
    // smaller terminal.
    headless_post_resize(main.window, main.window->width, main.window->height, window_state_minimised);
    events_process_pending();
    EXPECT_FALSE(sub.window->shown);
    EXPECT_EQ(main.columns, 120);
    headless_post_resize(main.window, main.window->width, main.window->height, window_state_restored);
    events_process_pending();
    // Restoring brings back the sub-windows whose visible flag is set, so minimising must not
    // clear that flag.
    EXPECT_TRUE(sub.window->shown);
    EXPECT_FALSE(front_end_windows[2].window->shown); // never visible
}

TEST_F(GameWindows, ResizeKeepsTheTerminalWithinItsLimits) {
    make();
    front_end_window& sub = front_end_windows[6];
    // The minimum set at creation is 162 x 48, far above the size posted next.
    window_set_min_client_size(sub.window, 1, 1);
    headless_post_resize(sub.window, 3, 3, window_state_restored);
    events_process_pending();
    // (3 - 1) / 8 is 0, which is raised to 1; the 300 cells asked for below are cut to 255.
    EXPECT_EQ(sub.columns, 1);
    EXPECT_EQ(sub.rows, 1);
    headless_post_resize(sub.window, 1 + 300 * 8, 1 + 300 * 15, window_state_restored);
    events_process_pending();
    EXPECT_EQ(sub.columns, 255);
    EXPECT_EQ(sub.rows, 255);
    EXPECT_EQ(sub.terminal.width, 255);
}

TEST_F(GameWindows, SubWindowResizeRedrawsEverySubWindow) {
    make();
    front_end_window& sub = front_end_windows[2];
    // Cleared first, so that the bits found afterwards come from this resize.
    player.window_flags = 0;
    headless_post_resize(sub.window, 1 + 40 * 8 + 1, 1 + 10 * 15 + 1, window_state_restored);
    events_process_pending();
    EXPECT_EQ(sub.columns, 40);
    EXPECT_EQ(sub.rows, 10);
    EXPECT_EQ(sub.terminal.width, 40);
    EXPECT_EQ(current_term, &main.terminal); // the current terminal comes back
    // Every bit is set, which asks for a redraw of whatever the sub-windows show.
    EXPECT_EQ(player.window_flags, 0xFFFFFFFFu);
    EXPECT_EQ(sub.resizing_guard, 0);

    player.window_flags = 0;
    // Width 326 gives (326 - 1) / 8 = 40 and height 154 gives (154 - 1) / 15 = 10, the grid it
    // already has, so no redraw is requested.
    headless_post_resize(sub.window, 1 + 40 * 8 + 5, 1 + 10 * 15 + 3, window_state_restored);
    events_process_pending();
    EXPECT_EQ(player.window_flags, 0u); // the same cells: nothing to do
}

TEST_F(GameWindows, InvalidatedWindowIsDrawnAgain) {
    make();
    term_put_string_at(0, 0, -1, 1, "abc");
    term_refresh();
    // The refresh above has already drawn the text once; without this the count would be 2.
    headless_draws.clear();
    window_invalidate(main.window);
    window_invalidate(main.window); // one paint for both
    events_process_pending();
    auto texts = draws(headless_draw_text);
    ASSERT_FALSE(texts.empty());
    int drawn = 0;
    // Counts the paints, not the glyphs: a paint draws either the run beginning with "abc" or one
    // glyph at a time, and each way adds one here.
    for (const headless_draw& d : texts) drawn += d.text.find("abc") == 0 || d.text == "a";
    EXPECT_EQ(drawn, 1);
}

// With cells 10 wide the client width is 80 * 10 + 4 = 804, and the size report gives (804 - 2) /
// 10 = 80 columns again. The outer width adds 8 for the frame.
TEST_F(GameWindows, CellSizeChangeResizesTheWindow) {
    make();
    main.cell_width = 10;
    compute_window_size(&main);
    apply_window_size(&main);
    EXPECT_EQ(main.window->width, 80 * 10 + 4);
    EXPECT_EQ(main.columns, 80); // the same cells after the size report
    EXPECT_EQ(main.outer_width, 80 * 10 + 4 + 8);
    EXPECT_TRUE(main.window->paint_pending);
}

TEST_F(GameWindows, ReactRecomputesColoursThroughGamma) {
    make();
    saved_globals kept{colour_table};
    colour_table[11] = {0, 100, 50, 25};
    react_to_settings();
    // The last three table values are packed with the third lowest: 25 is 0x19, 50 is 0x32 and 100
    // is 0x64, under a fixed high byte of 0x02.
    EXPECT_EQ(window_colour_table[11], 0x02193264u);
    gamma_setting = 512;
    // The table has to be rebuilt before react_to_settings(), which reads the corrected values
    // from it.
    make_gamma_table();
    react_to_settings();
    EXPECT_EQ(window_colour_table[11],
              0x02000000u | uint32_t(gamma_table[25]) << 16 | uint32_t(gamma_table[50]) << 8 | gamma_table[100]);
    // Guards the check above, which would also pass without any correction if the table mapped
    // values to themselves.
    EXPECT_NE(gamma_table[100], 100);
}

TEST_F(GameWindows, ReactAppliesSoundGraphicsAndSizes) {
    make();
    // The wanted flags are requests; react_to_settings() tries to meet them and the active flags
    // show what came of it.
    sound_wanted = 1;
    graphics_wanted = 1;
    front_end_windows[3].columns = 60;
    react_to_settings();
    EXPECT_EQ(sound_active, 1);
    EXPECT_EQ(sound_config_loaded, 1);
    // No graf folder here: the tile set cannot be read.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "ビットマップ '8X8.BMP' を読み込めません。(タイルのフォルダが決まっていません)");
    EXPECT_EQ(logged[1], "グラフィックスを初期化できません!");
    // The failed request is withdrawn as well, so the next call does not try to read the tiles
    // again.
    EXPECT_EQ(graphics_wanted, 0);
    EXPECT_EQ(graphics_mode, 0);
    // The terminal follows the window's column count, and the current terminal is put back after
    // the resize.
    EXPECT_EQ(front_end_windows[3].terminal.width, 60);
    EXPECT_EQ(current_term, &main.terminal);
    sound_wanted = 0;
    react_to_settings();
    EXPECT_EQ(sound_active, 0);
}

TEST_F(GameWindows, TurningTilesOffForgetsTheirMask) {
    make();
    // A mode that differs from the wanted 0 makes the call switch tiles off. No tile set is read
    // on the way, so nothing is logged.
    graphics_mode = 2; // as with the masked 16 x 16 set in force
    masked_tiles = 1;
    graphics_wanted = 0;
    react_to_settings();
    EXPECT_EQ(graphics_mode, 0);
    EXPECT_EQ(masked_tiles, 0);
    EXPECT_TRUE(logged.empty());
}

// A change of tile mode puts every display glyph back to the data files' glyph
// for the new mode; without a change the glyphs stay as they are.
TEST_F(GameWindows, TileModeChangeRestoresTheDefaultVisuals) {
    make();
    kind_info kinds[2] = {};
    kinds[1].attr = 4;
    kinds[1].char_ = '!';
    kinds[1].display_attr = 9;
    kinds[1].display_char = '?';
    // Declared after the local array, so it is destroyed first and the global pointer is restored
    // before the array goes away.
    saved_globals kept{kind_info_array, kind_info_count};
    kind_info_array = kinds;
    kind_info_count = 2;

    react_to_settings(); // no change of mode
    EXPECT_EQ(kinds[1].display_attr, 9);
    // Mode 1 against a wanted 0 is the change; the glyph 9 '?' then gives way to the data files' 4
    // '!'.
    graphics_mode = 1;
    graphics_wanted = 0;
    react_to_settings();
    EXPECT_EQ(kinds[1].display_attr, 4);
    EXPECT_EQ(kinds[1].display_char, '!');
}

} // namespace
