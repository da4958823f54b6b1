// Whole games on the shipped data that are recorded with ']' or broadcast
// to a receiver on the loopback interface, then replayed or watched in this
// process: every frame the game drew is drawn again, cell by cell.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "frontend/movie_files.h"
#include "frontend/relay.h"
#include "lib/session_child.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// Birth (a male Dwarf Warrior named Mov, as rolled), then walking about, the
// character sheet and back.
const std::string birth_keys = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Mov\r" + "\r" + " ";
const std::string play_keys = "4466" "2288" "C\x1b" "1379" "\x12" "44";

std::string child_keys;
std::string frames_path;

// Every cell of a screen as attribute and character bytes.
std::string cells_of(const headless_window* w) {
    std::string s;
    for (const headless_cell& c : w->cells) {
        s += char(c.attr);
        s += c.ch;
    }
    return s;
}

// In the child: the screen at the end of each frame that goes into the
// stream, appended to the frames file.
void note_frame(headless_window* w) {
    if (!movie_recording && !relay_broadcasting) return;
    FILE* f = std::fopen(frames_path.c_str(), "ab");
    const std::string cells = cells_of(w);
    std::fwrite(cells.data(), 1, cells.size(), f);
    std::fclose(f);
}

int scripted_key(int used) {
    if (used < static_cast<int>(child_keys.size())) return static_cast<uint8_t>(child_keys[used]);
    // Everything broadcast goes out before the child ends.
    for (int i = 0; i < 2000 && relay_broadcasting && relay_ring_fill; i++) {
        send_queued_relay_bytes();
        usleep(1000);
    }
    return -1;
}

std::vector<std::string> split_frames(const std::string& bytes) {
    const size_t size = 80 * 24 * 2;
    std::vector<std::string> out;
    for (size_t at = 0; at + size <= bytes.size(); at += size) out.push_back(bytes.substr(at, size));
    return out;
}

// The view in this process: frames as they end.
headless_window* view = nullptr;
term_general_hook_fn view_hook = nullptr;
std::vector<std::string> view_frames;
int64_t view_clock = 0;
int view_general(int code, int value) {
    if (code == hook_frame_done) view_frames.push_back(cells_of(view));
    if (code == hook_delay) view_clock += value;
    return view_hook(code, value);
}
int64_t view_milliseconds() { return view_clock; }

class RecordedGame : public ::testing::Test {
protected:
    saved_globals kept{relay_broadcasting, relay_watching, movie_recording, movie_playing, window_terms,
                       relay_milliseconds, relay_delay, relay_socket};
    temp_tree tree;

    void SetUp() override {
        started_lib::get();
        frames_path = tree.path("frames");
        session_child_detail::frame_watcher = note_frame;
        view_frames.clear();
    }
    void TearDown() override { session_child_detail::frame_watcher = nullptr; }

    void run_child() {
        session_report r{};
        std::string why;
        int no_counts[8] = {};
        ASSERT_TRUE(run_session_child(scripted_key, 0, 1700000000, 120, &no_counts, &r, &why)) << why;
        EXPECT_EQ(r.ended, 2) << r.quit_text;
    }
    // A view of the game's size in this process, made current.
    void open_view(headless_scope& screen) {
        view = screen;
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        term_make_current(&screen->term);
        view_hook = screen->term.general_hook;
        screen->term.general_hook = view_general;
    }
    void expect_same_frames(const std::vector<std::string>& drawn) {
        ASSERT_GT(drawn.size(), 10u) << "the game drew its frames";
        // The view's own first frame is its empty screen.
        ASSERT_EQ(view_frames.size(), drawn.size() + 1);
        for (size_t i = 0; i < drawn.size(); i++) ASSERT_EQ(view_frames[i + 1], drawn[i]) << "frame " << i;
    }
};

TEST_F(RecordedGame, AMovieReplaysEveryFrameTheGameDrew) {
    char movie_path[1024];
    join_path(movie_path, sizeof movie_path, user_dir, "Mov.dvm");
    const std::string movie = movie_path;
    std::remove(movie.c_str());
    child_keys = birth_keys + "]\r" + play_keys + "]";
    run_child();
    const std::vector<std::string> drawn = split_frames(read_whole_file(frames_path));
    ASSERT_FALSE(read_whole_file(movie).empty());

    headless_scope screen(80, 24);
    open_view(screen);
    view_clock = 0;
    relay_milliseconds = view_milliseconds;
    ASSERT_TRUE(open_movie_for_playback(movie.c_str()));
    run_movie_playback_loop();
    screen->term.general_hook = view_hook;
    expect_same_frames(drawn);
    std::remove(movie.c_str());
}

// A listening socket on 127.0.0.1 with its port.
struct loopback_listener {
    int fd = -1, port = 0;
    loopback_listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), length) != 0 || listen(fd, 1) != 0) return;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
    }
    ~loopback_listener() { close(fd); }
};

TEST_F(RecordedGame, ABroadcastIsWatchedFrameByFrame) {
    tree.use_folder(xtra_dir, "xtra");
    // The receiver takes everything the game sends until the game is gone.
    loopback_listener receiver;
    ASSERT_GT(receiver.port, 0);
    tree.write("xtra/send.prf", format_shared("server: 127.0.0.1\nport: %d\n", receiver.port));
    // The thread runs while the game's process is forked off: it allocates
    // nothing, so that no lock of the allocator can be held at the fork.
    static char received[16 << 20];
    size_t received_size = 0;
    // The fork waits until the thread is parked in accept: a thread still
    // starting up may hold a lock of the sanitizer's runtime that the child
    // would then wait on for ever.
    std::atomic<bool> reader_started{false};
    std::thread reading([&] {
        reader_started = true;
        const int peer = accept(receiver.fd, nullptr, nullptr);
        ssize_t n;
        while (received_size < sizeof received &&
               (n = recv(peer, received + received_size, sizeof received - received_size, 0)) > 0)
            received_size += size_t(n);
        close(peer);
    });
    while (!reader_started) usleep(1000);
    usleep(100000);
    testing::internal::CaptureStdout();
    relay_broadcasting = 1;
    const int connected = open_relay_connection("send.prf");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(connected, 0);
    child_keys = birth_keys + play_keys;
    run_child();
    // The child had the connection; this process lets go of it too.
    close_relay_connection();
    relay_broadcasting = 0;
    reading.join();
    const std::string stream(received, received_size);
    const std::vector<std::string> drawn = split_frames(read_whole_file(frames_path));
    ASSERT_FALSE(stream.empty());

    // A relay in this process hands the stream to a watcher.
    loopback_listener relay;
    tree.write("xtra/watch.prf", format_shared("server: 127.0.0.1\nport: %d\ndelay: 0\n", relay.port));
    std::thread sending([&] {
        const int peer = accept(relay.fd, nullptr, nullptr);
        for (size_t at = 0; at < stream.size();) {
            const ssize_t n = send(peer, stream.data() + at, stream.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += size_t(n);
        }
        close(peer);
    });
    headless_scope screen(80, 24);
    open_view(screen);
    relay_watching = 1;
    testing::internal::CaptureStdout();
    const int watching = open_relay_connection("watch.prf");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(watching, 0);
    run_watch_loop();
    sending.join();
    screen->term.general_hook = view_hook;
    expect_same_frames(drawn);
}

} // namespace
