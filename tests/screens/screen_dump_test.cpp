/*
 * Drives the commands that write the screen as text or HTML and load the text back, on a headless
 * 80 by 24 terminal with the user folder moved into a temporary tree. Keys have to be queued
 * before a command starts, because the command reads them while it runs. What happened is then
 * read from the written file, from the message log and from the cells the terminal recorded at
 * each wait for a key. A test that opens a smaller terminal draws on that one and makes the
 * fixture's terminal current again before it returns.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/colour_codes.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "player/player_record.h"
#include "screens/colours.h"
#include "screens/screen_dump.h"
#include "support/headless_term.h"
#include "support/ordinary_user.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

struct ScreenDump : testing::Test {
    headless_scope screen{80, 24};
    temp_tree tree;
    // Built before SetUp runs, so it sees the values from before the fixture changes them. Members
    // are destroyed in reverse order, so it also goes first, while the tree and the terminal still
    // exist.
    saved_globals kept{user_dir, game_under_way, use_color, screen_borrowed, screen_save_depth,
                       player.skip_more_prompts, quick_messages};

    void SetUp() override {
        tree.use_folder(user_dir, "user");
        game_under_way = 1;
        use_color = 1;
        screen_borrowed = 0;
        screen_save_depth = 0;
        quick_messages = 1;
        // With an empty log, the newest message in a test is one that the test itself caused, and
        // a count of 0 means nothing was said.
        clear_message_log();
    }

    // The next command, as the game starts it: "-続く-" prompts are shown again.
    void command() { player.skip_more_prompts = 0; }

    // A screen with every colour, a Shift_JIS pair, the wall glyph and a
    // blank run in colour 0.
    void draw_sample_screen() {
        term_clear_screen();
        // Rows start at 1 because row 0 gets its own text below. The glyphs run from '!' (33) to
        // 'z' (122), so the pattern never produces a blank or the wall glyph 127 by itself.
        for (int y = 1; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                term_queue_cell(x, y, uint8_t((x + y) % 16), char('!' + (x * 7 + y) % 90), 0, 0);
        // Five double-width characters fill ten cells, columns 10 to 19 of row 5, which is why the
        // checks below take substr(10, 10).
        term_put_string_at(10, 5, -1, colour_yellow, "ダンジョン");
        term_queue_cell(3, 7, colour_light_white, char(127), 0, 0);
        term_erase_cells(40, 9, 10);
        term_put_string_at(0, 0, -1, colour_white, "top line");
        term_refresh();
    }

    // A file that was never written reads as empty text, and the test of the refused dump relies
    // on that.
    std::string file(const char* name) { return read_whole_file(tree.path(std::string("user/") + name)); }
    std::string last_message() { return message_text_by_age(0); }
};

// Cuts at each newline and drops it. "a\n\n" gives "a" and "", so a blank line at the end is still
// counted, while the final newline itself adds no further line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // Text after the last newline still counts as a line: "a\nb" gives two.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

TEST_F(ScreenDump, TextDumpLoadsBackCellByCell) {
    draw_sample_screen();
    // A copy, since the terminal's own cells are wiped before the dump is loaded.
    const std::vector<headless_cell> drawn = screen->cells;
    headless_type(screen, "yn "); // a snapshot, not in HTML
    save_screen_dump_command();
    EXPECT_EQ(headless_row(screen, 5).substr(10, 10), "ダンジョン"); // the screen is back

    const std::vector<std::string> lines = split_lines(file("dump.txt"));
    ASSERT_EQ(lines.size(), 50u);
    for (int y = 0; y < 24; ++y) {
        EXPECT_EQ(lines[y].size(), 80u) << "text row " << y; // the last column too
        EXPECT_EQ(lines[25 + y].size(), 80u) << "colour row " << y;
    }
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[49], "");
    EXPECT_EQ(lines[5].substr(10, 10), "ダンジョン");
    // There is one colour letter per cell, not per character, so the five double-width characters
    // need ten letters.
    EXPECT_EQ(lines[25 + 5].substr(10, 10), "yyyyyyyyyy");
    EXPECT_EQ(lines[25 + 7][3], 'W');

    // Wiped first, so that cells which match afterwards can only have come from the file.
    term_clear_screen();
    term_refresh();
    // Saving may have recorded waits too; without this, back() could show a screen from before the
    // load.
    screen->cells_at_waits.clear();
    headless_type(screen, " ");
    command();
    load_screen_dump_command();
    ASSERT_FALSE(screen->cells_at_waits.empty());
    // What the player sees at the prompt: the top line holds the message.
    const std::vector<headless_cell>& loaded = screen->cells_at_waits.back();
    // Cells are stored row by row, so column 3 of row 7 is at 7 * 80 + 3 = 563.
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const headless_cell a = drawn[y * 80 + x], b = loaded[y * 80 + x];
            ASSERT_TRUE(a.attr == b.attr && a.ch == b.ch) << "cell " << x << "," << y;
        }
    EXPECT_EQ(last_message(), "ファイルに書き出された画面(記念撮影)をロードしました。");
    EXPECT_EQ(screen_borrowed, 0);
}

TEST_F(ScreenDump, NoOtherKeyWritesAndAnExistingDumpIsKeptUnlessReplaced) {
    draw_sample_screen();
    headless_type(screen, "x");
    save_screen_dump_command();
    term_refresh();
    EXPECT_FALSE(file("dump.txt").size());
    // The sample put "top line" in this row. The question takes the row over, and another key
    // leaves it blank instead of bringing the old text back.
    EXPECT_EQ(headless_row(screen, 0), "");

    tree.write("user/dump.txt", "mine\n");
    // The third key answers the question about the existing file; that question comes only after
    // the kind of dump is settled.
    headless_type(screen, "ynn"); // text, then keep the file
    save_screen_dump_command();
    EXPECT_EQ(file("dump.txt"), "mine\n");
    headless_type(screen, "yny"); // text, then replace it
    save_screen_dump_command();
    // Exactly 50 lines also shows that the old line is gone: a dump appended to it would give 51.
    EXPECT_EQ(split_lines(file("dump.txt")).size(), 50u);
}

TEST_F(ScreenDump, HtmlWithoutTemplate) {
    // From here on drawing goes to this terminal of twelve cells, small enough to spell out the
    // whole expected page. The tree holds no htmldump.prf, so the built-in head and foot are used.
    headless_scope small(6, 2);
    term_clear_screen();
    term_put_string_at(0, 0, -1, colour_white, "a&");
    term_put_string_at(2, 0, -1, colour_red, "<>");
    term_queue_cell(4, 0, colour_red, 'z', 0, 0);
    term_queue_cell(5, 0, colour_red, 'q', 0, 0); // the last column too
    // The colour decides how glyph 127 is written: '%' in light white and '#' in red. The control
    // character 31 becomes '.'.
    term_queue_cell(0, 1, colour_light_white, char(127), 0, 0);
    term_queue_cell(1, 1, colour_red, char(127), 0, 0);
    term_queue_cell(2, 1, colour_red, char(31), 0, 0);
    // Takes columns 3 and 4. Column 5 stays an untouched blank and comes out as a white run of its
    // own.
    term_put_string_at(3, 1, -1, colour_green, "目");
    write_screen_html(tree.path("user/s.html").c_str(), 0);

    // Builds the opening tag from colour_table, so the expected page follows whatever colours the
    // table holds.
    auto font = [](int c) {
        char text[40];
        std::snprintf(text, sizeof text, "<font color=\"#%02x%02x%02x\">", colour_table[c].red,
                      colour_table[c].green, colour_table[c].blue);
        return std::string(text);
    };
    // A font is closed only when a cell of another colour comes. The red run therefore takes in
    // "<>", 'z', 'q' and also the newline between the rows. No newline follows the last row.
    const std::string expected = std::string("<html><head>\n") +
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n" +
        "</head><body text=\"#ffffff\" bgcolor=\"#000000\">\n<pre>" +
        font(colour_white) + "a&amp;</font>" + font(colour_red) + "&lt;&gt;zq\n" +
        "</font>" + font(colour_light_white) + "%</font>" + font(colour_red) + "#." + "</font>" +
        font(colour_green) + "目" + "</font>" + font(colour_white) + " </font>" + "</pre>\n</body>\n</html>\n\n";
    EXPECT_EQ(file("s.html"), expected);
    // small is destroyed when the test returns, so the fixture's terminal has to be the current
    // one before that.
    term_make_current(&screen->term);
}

TEST_F(ScreenDump, HtmlTemplateSections) {
    headless_scope small(2, 1);
    term_clear_screen();
    term_put_string_at(0, 0, -1, colour_white, "x");
    // Both cells are white, the drawn 'x' and the blank after it, so they share one font.
    const std::string body = "<font color=\"#ffffff\">x </font>";
    // Gives white a known value, so that body can spell the colour out.
    colour_table[colour_white] = {0, 0xff, 0xff, 0xff};
    struct case_row {
        const char* name;
        const char* tmpl;
        std::string expected;
    };
    // Text before HEADER_START is dropped, and a marker is recognised by how its line begins: the
    // 'x' after "FOOTER_START:" does no harm and is not copied. A template's footer is followed by
    // one more newline, hence "<f>\n\n". A section that is missing falls back to the built-in one.
    const case_row rows[] = {
        {"both sections", "junk\nHEADER_START:\n<h>\nHEADER_END:\nFOOTER_START:x\n<f>\nFOOTER_END:\n",
         "<h>\n" + body + "<f>\n\n"},
        // No end: the header runs to the file's end, the footer section follows in it.
        {"header without end", "HEADER_START:\n<h>\nFOOTER_START:\n<f>\nFOOTER_END:\n",
         "<h>\nFOOTER_START:\n<f>\nFOOTER_END:\n" + body + "<f>\n\n"},
        {"footer missing", "HEADER_START:\n<h>\nHEADER_END:\n", "<h>\n" + body + "</pre>\n</body>\n</html>\n\n"},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.name);
        tree.write("user/htmldump.prf", row.tmpl);
        write_screen_html(tree.path("user/t.html").c_str(), 0);
        EXPECT_EQ(file("t.html"), row.expected);
    }
    term_make_current(&screen->term);
}

TEST_F(ScreenDump, HtmlNamesStayInTheUserFolder) {
    draw_sample_screen();
    headless_type(screen, "\r"); // the default name
    command();
    ask_html_dump_name();
    EXPECT_NE(file("screen.html").find("ダンジョン"), std::string::npos);
    EXPECT_EQ(last_message(), "画面(記念撮影)をファイルに書き出しました。");

    // Out of the folder: refused.
    headless_type(screen, "../out.html\r ");
    command();
    ask_html_dump_name();
    struct stat st;
    // Seen from the user folder, "../out.html" would land in the tree's root, so that is where the
    // file must be absent.
    EXPECT_NE(stat(tree.path("out.html").c_str(), &st), 0);
    EXPECT_EQ(last_message(), "'../out.html'という名前のファイルは作れません。");

    // An absolute path only after the player confirms it.
    const std::string outside = tree.path("abs.html");
    // The path lies beside the user folder but still inside the temporary tree. The key after the
    // return answers the question: 'n' here, 'y' in the second round.
    headless_type(screen, outside + "\rn");
    command();
    ask_html_dump_name();
    EXPECT_NE(stat(outside.c_str(), &st), 0);
    headless_type(screen, outside + "\ry");
    command();
    ask_html_dump_name();
    EXPECT_EQ(stat(outside.c_str(), &st), 0);
}

// A user folder the player may not write: each kind of dump says that its
// file could not be opened, and none is written.
TEST_F(ScreenDump, ADumpIntoAReadOnlyFolderSaysItCouldNotBeOpened) {
    // The two commands have the same signature, so a function pointer lets one loop run both with
    // their own keys and file name.
    struct dump_case {
        const char* what;
        void (*command)();
        const char* keys;
        const char* name;
    };
    const dump_case cases[] = {
        {"text", save_screen_dump_command, "yn ", "dump.txt"},
        {"HTML", ask_html_dump_name, "\r ", "screen.html"},
    };
    for (const dump_case& c : cases) {
        SCOPED_TRACE(c.what);
        draw_sample_screen();
        // Assigned, not added to: this process never reads the script, so the keys of the case
        // before are still in it.
        screen->script = c.keys; // the keys are read in the child only
        screen->script_pos = 0;
        command();
        const std::string told = std::string("ファイル ") + tree.path("user/") + c.name + " を開けませんでした。";
        // The block runs in a child process, so whatever run_as_ordinary_user changes there ends
        // with the child. 42 means that the message was right and no file appeared, 43 that either
        // failed. _Exit runs no destructors, so the child does not tear down the fixture that the
        // parent still uses.
        EXPECT_EXIT(
            {
                run_as_ordinary_user(tree.root());
                c.command();
                struct stat st;
                const bool written = stat(tree.path(std::string("user/") + c.name).c_str(), &st) == 0;
                std::_Exit(last_message() == told && !written ? 42 : 43);
            },
            testing::ExitedWithCode(42), "");
    }
}

TEST_F(ScreenDump, BrokenDumpsAreReportedWithTheirLine) {
    const std::string row79(79, 'a');
    const std::string letters80(80, 'r');
    struct case_row {
        const char* name;
        std::string text;
        const char* message; // null: loaded without complaint
    };
    const case_row rows[] = {
        {"text only", row79 + "\n" + row79 + "\n", "の 3 行目が壊れています(色の部分がありません)。"},
        {"colour rows missing", row79 + "\n" + row79 + "\n\n" + letters80 + "\n",
         "の 5 行目が壊れています(色の行が足りません)。"},
        {"a letter that names no colour", row79 + "\n\n" + "rr?r\n\n", "の 3 行目が壊れています(色でない文字があります)。"},
        {"a line far too long", std::string(5000, 'a') + "\n\nr\n\n", "の 1 行目が壊れています(行が長すぎます)。"},
        {"a shorter terminal's dump", row79 + "\n\n" + letters80 + "\n\n", nullptr},
        {"Windows' dump, a column short", row79 + "\n" + row79 + "\n\n" + letters80 + "\n" + letters80 + "\n\n",
         nullptr},
        {"binary bytes", std::string("\x81\0\xff\x1f", 4) + "\n\nrrrr\n\n", nullptr},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.name);
        tree.write("user/dump.txt", row.text);
        clear_message_log();
        screen->cells_at_waits.clear();
        // Two keys, enough for a wait at the complaint and another at the closing message.
        headless_type(screen, "  ");
        command();
        load_screen_dump_command();
        // This message comes even after a complaint: a broken dump still shows what could be read.
        // The complaint is then the older entry, at age 1.
        EXPECT_EQ(last_message(), "ファイルに書き出された画面(記念撮影)をロードしました。");
        const std::string complaint = message_log_count() > 1 ? message_text_by_age(1) : "";
        if (row.message) {
            EXPECT_NE(complaint.find("'dump.txt'"), std::string::npos) << complaint;
            EXPECT_NE(complaint.find(row.message), std::string::npos) << complaint;
        } else {
            EXPECT_EQ(complaint, "");
        }
        // The borrowed screen must be given back after a broken dump as well.
        EXPECT_EQ(screen_borrowed, 0);
    }
    // A shorter terminal's rows show in their colours (row 0 holds the
    // message at the prompt).
    tree.write("user/dump.txt", "ab\ncd\n\nrg\nbu\n\n");
    screen->cells_at_waits.clear();
    headless_type(screen, " ");
    command();
    load_screen_dump_command();
    ASSERT_FALSE(screen->cells_at_waits.empty());
    const std::vector<headless_cell>& seen = screen->cells_at_waits.back();
    // Index 80 is column 0 of row 1. The dump's second text row "cd" pairs with its second colour
    // row "bu", so 'c' is blue and 'd' umber; the cell after them stays blank.
    EXPECT_EQ(seen[80].ch, 'c');
    EXPECT_EQ(seen[80].attr, colour_blue);
    EXPECT_EQ(seen[81].ch, 'd');
    EXPECT_EQ(seen[81].attr, colour_umber);
    EXPECT_EQ(seen[82].ch, ' ');
}

TEST_F(ScreenDump, WiderTerminalsDumpShowsWhatFits) {
    headless_scope small(10, 3);
    // Two rows of 30 for a terminal 10 wide and 3 high: the first ten columns are shown and the
    // rest is dropped. Row 0 is under the message, so row 1, from index 10, is the one to check.
    const std::string text = std::string(30, 'x') + "\n" + std::string(30, 'y') + "\n\n" +
                             std::string(31, 'g') + "\n" + std::string(31, 'b') + "\n\n";
    tree.write("user/dump.txt", text);
    headless_type(small, "  ");
    command();
    load_screen_dump_command();
    ASSERT_FALSE(small->cells_at_waits.empty());
    const std::vector<headless_cell>& seen = small->cells_at_waits.back();
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(seen[10 + x].ch, 'y');
        EXPECT_EQ(seen[10 + x].attr, colour_blue);
    }
    EXPECT_EQ(seen[20].ch, ' '); // no rows past the dump's
    term_make_current(&screen->term);
}

TEST_F(ScreenDump, MissingDumpDoesNothing) {
    draw_sample_screen();
    load_screen_dump_command();
    // Without a file the command returns silently: no message and, below, no wait for a key.
    EXPECT_EQ(message_log_count(), 0);
    EXPECT_EQ(screen->cells_at_waits.size(), 0u);
}

} // namespace
