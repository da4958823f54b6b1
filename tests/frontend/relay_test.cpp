// The relay's sending side: the messages a run of cells becomes, the
// wrappers over the main terminal's hooks, the settings file, and a
// broadcast to a small receiver on the loopback interface, cut off cleanly
// when the ring overflows or the receiver goes away.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/time.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/term.h"
#include "frontend/movie_files.h"
#include "frontend/relay.h"
#include "support/headless_term.h"
#include "support/loopback_listener.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// The explicit length keeps the zero bytes that end the messages, where a plain C string would
// stop at the first one.
std::string bytes(const char* p, int n) { return std::string(p, size_t(n)); }

// Cells are passed with their counted size, so a zero byte inside them still reaches the encoder.
// A run that cannot be sent gives length 0 and so an empty string.
std::string encoded(int x, int y, const std::string& cells, uint8_t attr = 1) {
    char out[relay_text_run_room];
    const int k = encode_text_run(out, sizeof out, x, y, int(cells.size()), attr, cells.data());
    return bytes(out, k);
}

// Takes ints so that bytes above 0x7F can be listed without narrowing errors. Each call adds the
// zero that ends one message, so a stream of several messages is the sum of several calls.
std::string msg(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += char(v);
    s += '\0';
    return s;
}

// The position counts from 0 while the bytes in expected count from 1: x 5, y 2 goes out as 6, 3.
// Both texts are std::string because either may hold zero bytes.
struct encode_case {
    const char* what;
    int x, y;
    std::string cells;
    std::string expected;
};

TEST(Relay, RunsOfCellsBecomeTheirMessages) {
    // A run's length must stay within 127: 200 cells from x 3 go as 127 cells at column 4 and the
    // remaining 73 at column 4 + 127 = 131. The length counts cells and not bytes, so two
    // half-width katakana have length 2 though 0x8E doubles them to four bytes. Columns must fit
    // in one byte, so six cells from x 250, which would reach column 256, give nothing at all.
    const encode_case cases[] = {
        {"one cell", 0, 0, "@", msg({'s', 1, 1, 1, '@'})},
        {"a uniform run", 5, 2, "---", msg({'n', 6, 3, 3, 1, '-'})},
        {"200 cells in two runs", 3, 1, std::string(200, '#'),
         msg({'n', 4, 2, 127, 1, '#'}) + msg({'n', 131, 2, 73, 1, '#'})},
        {"a pair alone is text", 0, 0, "漢", msg({'t', 1, 1, 2, 1, 0xB4, 0xC1})},
        {"a uniform run of pairs is text", 0, 0, "ああ", msg({'t', 1, 1, 4, 1, 0xA4, 0xA2, 0xA4, 0xA2})},
        {"mixed text", 1, 1, "a漢b", msg({'t', 2, 2, 4, 1, 'a', 0xB4, 0xC1, 'b'})},
        {"half-width katakana after 0x8E", 0, 0, "\xB1\xB2", msg({'t', 1, 1, 2, 1, 0x8E, 0xB1, 0x8E, 0xB2})},
        {"a pair cut at the end goes as a blank", 0, 0, "ab\x82", msg({'t', 1, 1, 3, 1, 'a', 'b', ' '})},
        {"a lone lead byte as one cell", 0, 0, "\x82", msg({'s', 1, 1, 1, ' '})},
        {"no zero byte in a field", 0, 0, std::string("a\0b", 3), msg({'t', 1, 1, 3, 1, 'a', ' ', 'b'})},
        {"the last column", 254, 254, "x", msg({'s', 255, 255, 1, 'x'})},
        {"past the wire format's columns", 250, 0, "abcdef", ""},
    };
    for (const encode_case& c : cases) EXPECT_EQ(encoded(c.x, c.y, c.cells), c.expected) << c.what;
    // One cell has its own 's' message, so it does not count as a uniform run. Two equal bytes
    // that form one double-byte character must not count either, since an 'n' message repeats a
    // single-byte cell.
    EXPECT_FALSE(is_uniform_run("a", 1));
    EXPECT_FALSE(is_uniform_run("\x82\x82", 2));
    EXPECT_TRUE(is_uniform_run("zz", 2));
}

// A broadcast in the test process: the ring made, the wrappers over a
// headless main terminal.
class Broadcast : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, after the screen that window_terms points into
    // and the folder that xtra_dir names.
    saved_globals kept{relay_broadcasting, relay_watching, movie_recording, movie_playing, window_terms, log_hook,
                       xtra_dir, relay_milliseconds};
    headless_scope screen{80, 24};
    temp_tree tree;
    // The terminal record as it was before any wrapper went in; hooks_are_the_windows compares
    // against it.
    term_record original{};

    // Static because the log hook gets only the text and no fixture. It would carry lines over
    // from one test to the next if SetUp did not empty it.
    static inline std::vector<std::string> logged;
    static void capture(const char* text) { logged.push_back(text ? text : ""); }

    void SetUp() override {
        logged.clear();
        log_hook = capture;
        tree.use_folder(xtra_dir, "xtra");
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        // Must be copied before broadcast() installs the wrappers, or the comparison would take
        // the wrappers for the window's own hooks.
        original = screen->term;
        ASSERT_EQ(reset_relay_queues(), 0);
        // A fixed clock makes the frame stamps predictable: 123456789 ms divided by 100 is
        // 1234567, the rest being dropped.
        relay_milliseconds = [] { return int64_t(123456789); };
    }
    // Runs before the members are destroyed, so the screen still exists when its hooks are put
    // back, and a late report still goes to capture.
    void TearDown() override {
        show_relay_failure();
        restore_term_hooks();
        close_relay_connection();
    }
    // Copies the queued bytes from the read position on, wrapping at the ring's end, and consumes
    // nothing, so the same bytes can still be sent afterwards.
    std::string ring() const {
        std::string s;
        for (size_t i = 0; i < relay_ring_fill; i++) s += relay_ring_buffer[(relay_ring_read + i) % relay_ring_size];
        return s;
    }
    bool hooks_are_the_windows() const {
        const term_record& t = screen->term;
        return t.text_hook == original.text_hook && t.wipe_hook == original.wipe_hook &&
               t.general_hook == original.general_hook && t.cursor_hook == original.cursor_hook &&
               t.big_cursor_hook == original.big_cursor_hook;
    }
    // Opens no connection. In a test that has none, whatever is drawn simply stays in the ring,
    // where ring() can look at it.
    void broadcast() {
        relay_broadcasting = 1;
        install_relay_term_hooks();
    }
    // Queued output as if a receiver had read nothing for a long time: the
    // ring is all but full, and a few frames more fill it.
    void fill_ring_nearly() {
        // One message is 7 bytes with its closing zero, so the filling stops just past the mark,
        // with a little under 8192 bytes free.
        const std::string run = msg({'n', 1, 1, 100, 1, '#'});
        while (relay_ring_fill < relay_ring_size - 8192) queue_relay_message(run.c_str());
    }
};

TEST_F(Broadcast, TheWrappersQueueWhatTheWindowDrawsAndStillDrawIt) {
    broadcast();
    EXPECT_FALSE(hooks_are_the_windows());
    term_put_string_at(2, 1, -1, 4, "剣");
    screen->term.current_plane->cursor_visible = 1;
    // An empty text draws nothing but leaves the cursor at the top left, which the 'c' message
    // below reports as 1, 1.
    term_put_string_at(0, 0, -1, 1, "");
    term_refresh();
    EXPECT_EQ(headless_row(screen, 1), "  剣") << "the window's own hook drew it";
    const std::string stream = ring();
    EXPECT_NE(stream.find(msg({'x', 4})), std::string::npos) << "the total erase's clear";
    EXPECT_NE(stream.find(msg({'t', 3, 2, 2, 4, 0xB7, 0xF5})), std::string::npos);
    EXPECT_NE(stream.find(msg({'c', 1, 1})), std::string::npos) << "the cursor at the top left";
    // Each frame ends with its stamp, in tenths of the millisecond clock.
    const std::string end = msg({'x', 7}) + "d1234567" + '\0';
    // Without this check a short stream would make the unsigned subtraction below wrap round, and
    // substr would throw.
    ASSERT_GE(stream.size(), end.size());
    EXPECT_EQ(stream.substr(stream.size() - end.size()), end);

    restore_term_hooks();
    EXPECT_TRUE(hooks_are_the_windows());
    EXPECT_EQ(relay_broadcasting, 0);
}

// A port of -1 means that no usable one was found; a delay of 50 is the default.
struct settings_case {
    const char* what;
    const char* text;
    int result;
    const char* server;
    int port, delay;
};

TEST_F(Broadcast, TheSettingsFileNeedsAServerAndAPort) {
    // The rows share the same globals, so each read has to start afresh: the third row expects 50
    // again after the second has set 7. The longest delay, 6000, is ten minutes in tenths of a
    // second, the unit of the frame stamps.
    const settings_case cases[] = {
        {"both", "server: relay.example\nport: 8080\n", 0, "relay.example", 8080, 50},
        {"the delay", "server:localhost\nport:23\ndelay:7\n", 0, "localhost", 23, 7},
        {"other lines are ignored", "# relay\nserver: h \nname: x\nport: 1\n", 0, "h", 1, 50},
        {"a delay of hours is cut to ten minutes", "server: h\nport: 9\ndelay: 999999\n", 0, "h", 9, 6000},
        {"a delay that is no number keeps the default", "server: h\nport: 9\ndelay: soon\n", 0, "h", 9, 50},
        {"no port", "server: h\n", -1, "h", -1, 50},
        {"no server", "port: 80\n", -1, "", 80, 50},
        {"a port out of range", "server: h\nport: 70000\n", -1, "h", -1, 50},
        {"a port that is no number", "server: h\nport: 80x\n", -1, "h", -1, 50},
        {"port zero", "server: h\nport: 0\n", -1, "h", -1, 50},
    };
    for (const settings_case& c : cases) {
        tree.write("xtra/relay.prf", c.text);
        EXPECT_EQ(read_relay_settings("relay.prf"), c.result) << c.what;
        EXPECT_STREQ(relay_server, c.server) << c.what;
        EXPECT_EQ(relay_port, c.port) << c.what;
        EXPECT_EQ(relay_delay, c.delay) << c.what;
    }
    EXPECT_EQ(read_relay_settings("missing.prf"), -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_relay_connection("missing.prf"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrong prf file\n");
}

// What the connection brings, until it has brought size bytes or a second
// has passed without any.
std::string drain(int fd, size_t size) {
    // TCP may deliver the bytes in pieces, hence the loop. On a timeout or a closed connection it
    // returns what has come so far, and the caller's comparison then shows what is missing.
    std::string got;
    char buffer[65536];
    while (got.size() < size) {
        timeval wait{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, size_t(n));
    }
    return got;
}

// The connection to the receiver on 127.0.0.1, its report kept off the output.
bool connect_to(const loopback_listener& receiver) {
    // The folder lasts only for this call, which is enough because the settings are read while the
    // connection is being opened.
    temp_tree settings;
    settings.use_folder(xtra_dir, "xtra");
    settings.write("xtra/relay.prf", format_shared("server: 127.0.0.1\nport: %d\n", receiver.port));
    testing::internal::CaptureStdout();
    const int result = open_relay_connection("relay.prf");
    testing::internal::GetCapturedStdout();
    return result == 0;
}

TEST_F(Broadcast, AGameIsSentToAReceiverOnTheLoopbackInterface) {
    for (const char* host : {"127.0.0.1", "localhost", "::1"}) {
        SCOPED_TRACE(host);
        loopback_listener receiver(std::strchr(host, ':') ? AF_INET6 : AF_INET);
        // A machine without IPv6 skips the last host, but a missing IPv4 loopback fails the test.
        if (receiver.listener < 0) {
            ASSERT_STREQ(host, "::1") << "no IPv4 loopback";
            continue;
        }
        tree.write("xtra/relay.prf", format_shared("server: %s\nport: %d\n", host, receiver.port));
        testing::internal::CaptureStdout();
        ASSERT_EQ(open_relay_connection("relay.prf"), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("server = ") + host + "\nport = " + std::to_string(receiver.port) + "\n");
        const int peer = receiver.take();
        ASSERT_GE(peer, 0);
        broadcast();
        term_put_string_at(0, 5, -1, 1, format_shared("放送中 %s", host));
        term_refresh();
        // Taken before the key is asked for, since that sends the ring's contents and leaves it
        // empty.
        const std::string queued = ring();
        ASSERT_FALSE(queued.empty());
        char key;
        term_get_key(&key, false, true); // every look at the keys sends
        EXPECT_EQ(relay_ring_fill, 0u);
        EXPECT_EQ(drain(peer, queued.size()), queued);
        close(peer);
        // The next host needs the window's own hooks and a closed connection to start from.
        restore_term_hooks();
        close_relay_connection();
    }
}

TEST_F(Broadcast, AFullRingEndsTheBroadcastAndTheGameGoesOn) {
    loopback_listener receiver;
    ASSERT_TRUE(connect_to(receiver));
    const int peer = receiver.take();
    broadcast();
    for (int y = 1; y < 24; y++) term_put_string_at(0, y, -1, 1, std::string(80, char('a' + y)).c_str());
    // The receiver reads nothing and nothing is sent: frame after frame
    // fills the ring.
    fill_ring_nearly();
    int frames = 0;
    while (relay_broadcasting && frames < 10000) {
        // Forces the whole screen out again. Otherwise a refresh would send only the changed
        // counter and the ring would fill far more slowly. The limit of 10000 frames keeps a
        // missed overflow from hanging the test.
        screen->term.total_erase = 1;
        term_put_string_at(0, 0, -1, 1, format_shared("%d", frames++));
        term_refresh();
    }
    EXPECT_EQ(relay_broadcasting, 0);
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(hooks_are_the_windows());
    EXPECT_EQ(relay_socket, -1);
    EXPECT_TRUE(logged.empty()) << "nothing is shown inside a drawing hook";
    // The overflow is noticed while drawing, so its report waits until the next look at the keys.
    char key;
    term_get_key(&key, false, true);
    EXPECT_EQ(logged, std::vector<std::string>{"送受信バッファが溢れました。サーバとの接続を切断します。"});
    term_put_string_at(0, 0, -1, 1, "続き");
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0).substr(0, 4), "続き");
    close(peer);
}

TEST_F(Broadcast, AReceiverThatLeavesEndsTheBroadcast) {
    loopback_listener receiver;
    ASSERT_TRUE(connect_to(receiver));
    close(receiver.take());
    broadcast();
    char key;
    // The first send after the receiver has closed can still succeed, because the kernel learns of
    // the close only from the reply. The short sleep gives that reply time to arrive, and up to 50
    // tries are allowed.
    for (int i = 0; i < 50 && relay_broadcasting; i++) {
        term_put_string_at(0, 0, -1, 1, format_shared("%d", i));
        term_refresh();
        term_get_key(&key, false, true);
        usleep(1000);
    }
    EXPECT_EQ(relay_broadcasting, 0);
    EXPECT_TRUE(hooks_are_the_windows());
    EXPECT_EQ(logged, std::vector<std::string>{"サーバとの接続が切断されました。"});
}

TEST_F(Broadcast, ARecordingOutlivesTheBroadcast) {
    broadcast();
    relay_socket = -1;
    movie_recording = 1; // with no file: its bytes go nowhere
    for (int y = 0; y < 24; y++) term_put_string_at(0, y, -1, 1, std::string(80, char('a' + y)).c_str());
    fill_ring_nearly();
    // Only the overflow ends this loop, by clearing relay_broadcasting.
    while (relay_broadcasting) {
        screen->term.total_erase = 1;
        term_refresh();
    }
    EXPECT_FALSE(hooks_are_the_windows()) << "the recording keeps the wrappers";
    // Cleared before TearDown restores the hooks, since a running recording holds on to the
    // wrappers.
    movie_recording = 0;
}

TEST_F(Broadcast, NoConnectionToAPortNobodyListensOn) {
    // The listener is there only to obtain a port number; it goes at the end of the inner block,
    // so the connection is refused.
    int port;
    {
        loopback_listener gone;
        port = gone.port;
    }
    tree.write("xtra/relay.prf", format_shared("server: 127.0.0.1\nport: %d\n", port));
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_relay_connection("relay.prf"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't connect 127.0.0.1 port " + std::to_string(port)),
              std::string::npos);
    // The .invalid domain is reserved and never resolves, so the name lookup itself fails.
    tree.write("xtra/relay.prf", "server: no-such-host.invalid\nport: 80\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_relay_connection("relay.prf"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Bad hostname"), std::string::npos);
}

} // namespace
