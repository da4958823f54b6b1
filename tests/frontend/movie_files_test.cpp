// The receiving side of the relay stream: movie files replayed at their
// recorded pace, broadcasts watched with their display delay, and bad
// streams (cut messages, counts past the screen, stray lead bytes, stamps
// far in the future, hook codes a sender never sends) that end the replay
// or the watch cleanly, with what came before them still drawn.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/movie_files.h"
#include "frontend/relay.h"
#include "persist/character_name.h"
#include "support/headless_term.h"
#include "support/loopback_listener.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/temp_tree.h"

namespace {

// Builds one message from its bytes and closes it with the zero byte that ends every message. The
// list holds ints so that bytes above 127, such as 0xE0, can be written without a narrowing error.
std::string msg(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += char(v);
    s += '\0';
    return s;
}

// Closes a message written as a literal. The literal is read only up to its first zero byte, so a
// zero inside it would cut it short.
std::string text(const char* t) { return std::string(t) + '\0'; }

// One frame: the cell at (x, 0), the frame's end and its stamp.
std::string frame(char c, long long stamp, int x = 0) {
    // Positions are sent counted from 1, since a zero byte would end the message. The length
    // depends on the stamp's digits: 6 bytes for the cell, 3 for the frame's end and 5 for "d100"
    // make 14, while a stamp of 10 makes 13. The offsets in the expected reports build on this.
    return msg({'s', x + 1, 1, 1, c}) + msg({'x', 7}) + "d" + std::to_string(stamp) + '\0';
}

class Replay : public ::testing::Test {
protected:
    // Declared first, so it is built before the messages, screen and tree and destroyed after
    // them. The globals are therefore noted before SetUp() changes them.
    saved_globals kept{relay_broadcasting, relay_watching, movie_recording, movie_playing, window_terms, log_hook,
                       user_dir, relay_milliseconds, relay_delay, relay_socket, player_base_name};
    saved_messages messages;
    headless_scope screen{80, 24};
    temp_tree tree;

    // The hooks are plain function pointers and cannot reach the fixture object, so what they
    // record is static. It outlives each test, which is why SetUp() clears it.
    static inline std::vector<std::string> logged;
    static inline int64_t clock_ms = 0;
    static inline std::vector<int64_t> frame_times; // the clock at each frame drawn
    static inline term_general_hook_fn window_hook = nullptr;

    static void capture(const char* t) { logged.push_back(t ? t : ""); }
    static int64_t test_clock() { return clock_ms; }
    // The pauses of the replay move the clock; each frame's end is noted.
    static int counting_hook(int code, int value) {
        // No real time passes: a pause only adds its milliseconds to the clock, which lets the
        // tests compare times exactly. Every code is still handed on to the window's own hook.
        if (code == hook_delay) clock_ms += value;
        if (code == hook_frame_done) frame_times.push_back(clock_ms);
        return window_hook(code, value);
    }

    void SetUp() override {
        logged.clear();
        frame_times.clear();
        clock_ms = 5000000;
        log_hook = capture;
        relay_milliseconds = test_clock;
        tree.use_folder(user_dir, "user");
        // Only the main window is left, so a stream draws into no other terminal.
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        // The window's own hook must be kept before it is replaced. In the other order window_hook
        // would be counting_hook itself, which would then call itself without end.
        window_hook = screen->term.general_hook;
        screen->term.general_hook = counting_hook;
    }
    void TearDown() override {
        // A failure report is held until this call tells it. Calling it here lets out one that is
        // still held while log_hook is the test's own capture, so it does not reach a later test.
        show_relay_failure();
        screen->term.general_hook = window_hook;
    }

    // Runs a stream through a real file from opening to end. movie_playing is set by the opening
    // and must be cleared by the loop, however the stream ends. The ASSERT leaves only this
    // helper, not the test that called it.
    void play(const std::string& stream) {
        tree.write("user/test.dvm", stream);
        ASSERT_TRUE(open_movie_for_playback(tree.path("user/test.dvm").c_str()));
        EXPECT_EQ(movie_playing, 1);
        run_movie_playback_loop();
        EXPECT_EQ(movie_playing, 0);
    }
    std::string row0() const { return headless_row(screen, 0); }
    std::string last_log() const { return logged.empty() ? "" : logged.back(); }
};

struct stream_case {
    const char* what;
    std::string stream;
    std::string shown; // row 0 at the end
    std::string report; // part of what the player is told; "" for nothing
};

TEST_F(Replay, BadStreamsEndTheReplayWithWhatCameBeforeThemDrawn) {
    const std::string good = frame('A', 100); // 14 bytes
    // Nearly every stream begins with the good frame, so a fault right behind it is reported at
    // byte 14 and the A must stay on screen. A run at position 201 with 127 cells would cover
    // columns 200 to 326. The pair 0xA4 0xA2 needs two cells, so a count of 1 splits it. Cells
    // reach the screen only with a stamp, which is why the C after the last stamp is missing.
    const stream_case cases[] = {
        {"a good frame", good, "A", ""},
        {"a message cut off by the end of the file", good + "s\x02\x01\x01", "A",
         "ムービーファイルの 14 バイト目のメッセージが途中で終わっています。"},
        {"a run past the last column", good + msg({'n', 201, 1, 127, 1, '#'}) + frame('B', 101, 1), "A",
         "14 バイト目のメッセージが壊れています(画面の外です)"},
        {"a text run past the last column", good + msg({'t', 250, 1, 8, 1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), "A",
         "(画面の外です)"},
        {"a text message without its text", good + msg({'t', 2, 1, 8, 1}), "A", "(長さが合いません)"},
        {"a wipe past the last column", good + msg({'w', 200, 1, 200}), "A", "(画面の外です)"},
        {"a stray lead byte as a cell", good + msg({'s', 2, 1, 1, 0x82}), "A", "(文字が壊れています)"},
        {"a stray lead byte as a run", good + msg({'n', 2, 1, 3, 1, 0xE0}), "A", "(文字が壊れています)"},
        {"text with more bytes than cells", good + msg({'t', 2, 1, 2, 1, 'a', 'b', 'c'}), "A",
         "(文字が壊れています)"},
        {"text with fewer bytes than cells", good + msg({'t', 2, 1, 9, 1, 'a', 'b'}), "A", "(文字が壊れています)"},
        {"EUC text with a dangling lead byte", good + msg({'t', 2, 1, 2, 1, 'a', 0xA4}), "A",
         "(文字が壊れています)"},
        {"EUC text with a pair split by the count", good + msg({'t', 2, 1, 1, 1, 0xA4, 0xA2}), "A",
         "(文字が壊れています)"},
        {"a cursor message cut short", good + msg({'c', 1}), "A", "(長さが合いません)"},
        {"a zero position byte ends the message early", good + msg({'s'}) + text("\x01\x01" "A"), "A",
         "(長さが合いません)"},
        {"a message longer than the buffer", good + std::string(1100, 'a'), "A", "14 バイト目のメッセージが長すぎます"},
        {"a stamp that is no number", good + text("d12x"), "A", "(時刻が読めません)"},
        {"a stamp of eleven digits", good + text("d12345678901"), "A", "(時刻が読めません)"},
        {"an empty stamp", good + text("d"), "A", "(時刻が読めません)"},
        {"hook codes never sent are skipped", good + msg({'x', 15}) + msg({'x', 2}) + msg({'x', 11}) + frame('B', 101, 1),
         "AB", ""},
        {"unknown types and empty messages are skipped", good + text("z\x01\x01") + std::string(1, '\0') + frame('B', 101, 1),
         "AB", ""},
        {"a message after the last stamp is not drawn", good + msg({'s', 3, 1, 1, 'C'}), "A", ""},
        {"an empty file", "", "", ""},
    };
    for (const stream_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one screen and one log, so both are emptied first; otherwise an A left
        // by the case before could pass for this one's.
        logged.clear();
        term_clear_screen();
        term_refresh();
        play(c.stream);
        EXPECT_EQ(row0(), c.shown);
        if (c.report.empty()) {
            EXPECT_TRUE(logged.empty()) << last_log();
        } else {
            // Exactly one report is expected: a bad stream is not reported again when the replay
            // ends.
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find(c.report), std::string::npos) << logged[0];
        }
        EXPECT_TRUE(screen->music.empty()) << "no music was stopped or started by the stream";
    }
}

// Stamps count tenths of a second, so 7000 to 7030 is a pause of 3000 ms and 7031 comes 100 ms
// later. The first stamp only sets the starting point; its size causes no wait.
TEST_F(Replay, AMovieKeepsItsPausesAndItsFirstFrameComesAtOnce) {
    const int64_t start = clock_ms;
    play(frame('A', 7000) + frame('B', 7030, 1) + frame('C', 7031, 2));
    EXPECT_EQ(row0(), "ABC");
    // The view's own refresh, then the three frames.
    ASSERT_EQ(frame_times.size(), 4u);
    EXPECT_EQ(frame_times[1], start);
    EXPECT_EQ(frame_times[2] - start, 3000);
    EXPECT_EQ(frame_times[3] - start, 3100);
}

// The gap from A to B is cut down to frame_gap_limit tenths, and C, stamped 99, adds no wait. The
// whole replay thus takes that one limit, times 100 for milliseconds.
TEST_F(Replay, AFarFutureStampHoldsTheReplayOnlyAMinute) {
    const int64_t start = clock_ms;
    play(frame('A', 100) + frame('B', 2147483647, 1) + frame('C', 99, 2));
    EXPECT_EQ(row0(), "ABC") << "a stamp from the past counts as the moment before";
    EXPECT_EQ(clock_ms - start, frame_gap_limit * 100);
}

TEST_F(Replay, AKeyEndsTheReplay) {
    // The key is queued before the replay starts, so it is already waiting when the loop first
    // looks for one. The huge second stamp would otherwise hold the replay far longer than the
    // second allowed below.
    headless_press(screen, "q");
    play(frame('A', 100) + frame('B', 9999999999LL, 1));
    EXPECT_EQ(row0(), "");
    EXPECT_LT(clock_ms - 5000000, 1000);
}

// Ten cells from position 121 fill columns 120 to 129, which needs a width of 130. The wipe at
// position 30 touches row 29 and needs a height of 30, although it draws no characters.
TEST_F(Replay, TextBeyondTheViewWidensIt) {
    play(msg({'t', 121, 1, 10, 3, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}) + msg({'x', 7}) + text("d5") +
         msg({'w', 1, 30, 2}) + msg({'x', 7}) + text("d6"));
    EXPECT_EQ(screen->term.width, 130);
    EXPECT_EQ(screen->term.height, 30);
    uint8_t a;
    char c;
    ASSERT_EQ(term_read_cell(129, 0, &a, &c), 0);
    EXPECT_EQ(c, 'j');
    EXPECT_EQ(a, 3);
    headless_resize(screen, 80, 24);
}

// The text arrives in EUC and is kept in Shift_JIS. Its five bytes fill four cells: 漢 takes two, a
// takes one, and 0x8E 0xB1, a half-width kana in EUC, becomes the single byte 0xB1. The count of 4
// is therefore one of cells, not of bytes sent.
TEST_F(Replay, CellsDrawnAreKeptForARepaint) {
    play(msg({'t', 1, 3, 4, 2, 0xB4, 0xC1, 'a', 0x8E, 0xB1}) + msg({'n', 1, 4, 3, 5, '='}) + msg({'x', 7}) + text("d1"));
    EXPECT_EQ(headless_row(screen, 2), "漢a\xB1");
    EXPECT_EQ(headless_row(screen, 3), "===");
    // The window forgets what it showed; a repaint draws it from the plane.
    for (headless_cell& c : screen->cells) c = headless_cell{0, ' '};
    // Nothing is sent again here, so the text and attributes checked below can only come from what
    // the terminal kept.
    term_repaint_rect(0, 0, 79, 23);
    EXPECT_EQ(headless_row(screen, 2), "漢a\xB1");
    EXPECT_EQ(headless_row(screen, 3), "===");
    EXPECT_EQ(headless_cell_at(screen, 0, 2).attr, 2);
    EXPECT_EQ(headless_cell_at(screen, 2, 3).attr, 5);
}

// A movie that cannot be opened is reported once with its path, and movie_playing stays 0, so no
// replay is taken to be running.
TEST_F(Replay, AMovieThatIsNotThereIsNamed) {
    EXPECT_FALSE(open_movie_for_playback(tree.path("user/none.dvm").c_str()));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("/user/none.dvm]を開けません。"), std::string::npos) << logged[0];
    EXPECT_EQ(movie_playing, 0);
}

// A name on the command line stands for a movie as the ']' prompt names one:
// the file of that name in the user folder (an absolute path as it is), or,
// without such a file, the name with ".dvm"; a name that is neither is kept
// as given, for the report.
TEST_F(Replay, ACommandLineNameFindsTheMovieTheRecordingPromptNamed) {
    // Empty files are enough, because only their existence decides the path. With both "both" and
    // "both.dvm" present the exact name wins, and "away/far" shows that ".dvm" is also tried for
    // an absolute path.
    tree.write("user/film.dvm", "");
    tree.write("user/both", "");
    tree.write("user/both.dvm", "");
    tree.write("away/far.dvm", "");
    struct name_case {
        std::string name, path;
    };
    const name_case cases[] = {
        {"film", "user/film.dvm"},
        {"film.dvm", "user/film.dvm"},
        {"both", "user/both"},
        {"gone", "user/gone"},
        {"gone.dvm", "user/gone.dvm"},
        {tree.path("away/far"), "away/far.dvm"},
    };
    for (const name_case& c : cases) {
        char path[1024];
        movie_path_for_name(c.name.c_str(), path, sizeof path);
        EXPECT_EQ(path, tree.path(c.path)) << c.name;
    }
}

// Stamps of a watched broadcast: each frame is shown the delay after it
// was drawn, plus the lag of the latest stamp.
TEST_F(Replay, AWatcherHoldsFramesBackByTheDelayAndTheLatestLag) {
    // Times are in tenths. A arrives at 2000 with stamp 1000, a lag of 1000, so it is due at 1000
    // + 1000 + 50 = 2050. B arrives at 2030 with stamp 1010, which raises the lag to 1020 and
    // moves A to 1000 + 1020 + 50 = 2070 and B to 1010 + 1020 + 50 = 2080. Each due time is tested
    // one tenth early and then exactly.
    ASSERT_EQ(reset_relay_queues(), 0);
    relay_watching = 1;
    relay_delay = 50;
    // Plays the part of the receiver: the frame's messages are queued first and its stamp is noted
    // after them, so a frame that falls due has its cells waiting in the queue.
    auto arrive = [](int64_t now_tenths, char c, int x, int64_t stamp) {
        clock_ms = now_tenths * 100;
        queue_relay_message(msg({'s', x + 1, 1, 1, c}).c_str());
        queue_relay_message(("d" + std::to_string(stamp)).c_str());
        return note_watch_stamp(stamp);
    };
    auto at = [](int64_t now_tenths) {
        clock_ms = now_tenths * 100;
        return draw_due_frame();
    };
    ASSERT_EQ(arrive(2000, 'A', 0, 1000), 0);
    EXPECT_FALSE(at(2049));
    ASSERT_EQ(arrive(2030, 'B', 1, 1010), 0) << "20 tenths more lag";
    EXPECT_FALSE(at(2069)) << "the later lag pushes the first frame back too";
    EXPECT_TRUE(at(2070));
    EXPECT_EQ(row0(), "A");
    EXPECT_FALSE(at(2079));
    EXPECT_TRUE(at(2080));
    EXPECT_EQ(row0(), "AB");
    EXPECT_FALSE(at(9999)) << "nothing left";
    relay_watching = 0;
}

TEST_F(Replay, AFullTimingQueueEndsTheWatch) {
    ASSERT_EQ(reset_relay_queues(), 0);
    relay_watching = 1;
    // The bound of one more than the queue's size ends the loop even if the queue never reports
    // itself full; the checks below would then fail instead of the test hanging.
    int result = 0, stamps = 0;
    while (result == 0 && stamps < timing_queue_size + 1) result = note_watch_stamp(++stamps);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(stamps, timing_queue_size) << "the queue holds one stamp less than its size";
    EXPECT_EQ(relay_watching, 0);
    // The overflow itself only ends the watch; its report reaches the log through this call.
    show_relay_failure();
    EXPECT_EQ(last_log(), "描画タイミングキューが溢れました。サーバとの接続を切断します。");
}

// A watch over a connection: everything sent before the sender left is
// still drawn and the watcher is told the connection ended, whether the
// server closed it or reset it; a bad message ends it with its own report.
TEST_F(Replay, AWatchDrawsWhatArrivedBeforeTheConnectionEnded) {
    struct watch_case {
        const char* what;
        std::string stream;
        bool reset; // the server resets the connection instead of closing it
        std::string shown, report;
    };
    // Expected for a close and a reset alike. A bad message must give its own report instead, and
    // its offset of 13 is the length of the frame before it, whose stamp has two digits.
    const std::string ended = "サーバとの接続が切断されました。";
    const watch_case cases[] = {
        {"two frames, then the server closes", frame('A', 10) + frame('B', 11, 1), false, "AB", ended},
        {"a frame, then the server resets", frame('A', 10), true, "A", ended},
        {"a bad message", frame('A', 10) + msg({'n', 250, 1, 100, 1, '#'}) + frame('B', 11, 1), false, "A",
         "受信したデータの 13 バイト目のメッセージが壊れています(画面の外です)。"},
    };
    for (const watch_case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        term_clear_screen();
        term_refresh();
        int pair[2];
        loopback_listener server;
        if (c.reset) {
            pair[0] = server.connect_here();
            pair[1] = server.take();
            ASSERT_GE(pair[0], 0);
            ASSERT_GE(pair[1], 0);
            // A linger time of zero makes close() reset a TCP connection instead of ending it in
            // the normal way. The other cases need no reset, so a local socket pair serves them.
            const linger abort_at_close{1, 0};
            setsockopt(pair[1], SOL_SOCKET, SO_LINGER, &abort_at_close, sizeof abort_at_close);
        } else {
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        }
        // The whole stream is written and the sending end closed before the watch starts, so no
        // second thread is needed. This works only while a stream fits the socket's buffer, which
        // the check on the written size confirms.
        ASSERT_EQ(write(pair[1], c.stream.data(), c.stream.size()), ssize_t(c.stream.size()));
        close(pair[1]);
        ASSERT_EQ(reset_relay_queues(), 0);
        // The watch takes over this end of the connection and must leave relay_socket at -1, so
        // the test does not close it itself.
        relay_socket = pair[0];
        relay_watching = 1;
        relay_delay = 0;
        run_watch_loop();
        EXPECT_EQ(relay_watching, 0);
        EXPECT_EQ(relay_socket, -1);
        EXPECT_EQ(row0(), c.shown);
        // The entire log is compared, so a second report after the first would fail the case.
        EXPECT_EQ(logged, std::vector<std::string>{c.report});
    }
}

TEST_F(Replay, RecordingAsksBeforeOverwritingAFile) {
    copy_text_bounded(player_base_name, "Bot", player_base_name_size);
    tree.write("user/Bot.dvm", "old");
    // Enter accepts the offered name "Bot.dvm" and n declines to overwrite it. Keys are queued
    // before the call because the prompts read them while it runs.
    headless_type(screen, "\rn");
    toggle_movie_recording();
    EXPECT_EQ(movie_recording, 0);
    EXPECT_EQ(read_whole_file(tree.path("user/Bot.dvm")), "old");
    ASSERT_GE(screen->screens_at_waits.size(), 2u);
    EXPECT_NE(screen->screens_at_waits[0].find("ムービー記録ファイル: Bot.dvm"), std::string::npos);
    EXPECT_NE(screen->screens_at_waits[1].find("現存するファイルに上書きしますか? ("), std::string::npos)
        << screen->screens_at_waits[1];

    headless_type(screen, "\x1b");
    toggle_movie_recording();
    EXPECT_EQ(movie_recording, 0) << "escape at the name";

    // Seven backspaces erase the offered "Bot.dvm", one for each character. The new name lies in a
    // folder that does not exist, so opening the file fails and the player is told so on row 0.
    headless_type(screen, std::string(7, '\b') + "none/x.dvm\r");
    toggle_movie_recording();
    EXPECT_EQ(movie_recording, 0);
    term_refresh();
    EXPECT_EQ(row0(), "ファイルを開けません！");
}

// Two ways out of the user folder are tried, both leading to the same out.dvm beside it. A
// relative name climbing up is refused outright, while an absolute path is allowed only after a
// question, answered here with n.
TEST_F(Replay, RecordingStaysInTheUserFolderUnlessAskedToLeaveIt) {
    copy_text_bounded(player_base_name, "Bot", player_base_name_size);
    headless_type(screen, std::string(7, '\b') + "../out.dvm\r");
    toggle_movie_recording();
    EXPECT_EQ(movie_recording, 0);
    // A result other than 0 means that the file does not exist.
    EXPECT_NE(access(tree.path("out.dvm").c_str(), F_OK), 0);
    bool refused = false;
    for (const std::string& s : screen->screens_at_waits)
        if (s.find("という名前のファイルは作れません。") != std::string::npos) refused = true;
    EXPECT_TRUE(refused) << "a name climbing out of the user folder is refused";

    // Emptied so that the last screen checked below belongs to the second attempt.
    screen->screens_at_waits.clear();
    const std::string outside = tree.path("out.dvm");
    headless_type(screen, std::string(7, '\b') + outside + "\rn");
    toggle_movie_recording();
    EXPECT_EQ(movie_recording, 0);
    EXPECT_NE(access(tree.path("out.dvm").c_str(), F_OK), 0) << "declining the question writes nothing";
    ASSERT_FALSE(screen->screens_at_waits.empty());
    EXPECT_NE(screen->screens_at_waits.back().find("ユーザー・フォルダの外"), std::string::npos);
}

} // namespace
