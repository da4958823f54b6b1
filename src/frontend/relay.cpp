/*
 * Turns drawing on the main terminal into short zero-ended messages, used alike for a broadcast
 * and for a movie file. Wrapper hooks stand in front of the terminal's own: they encode what can
 * be sent, hand it to queue_relay_message and then pass the call on. The queue writes to the movie
 * while one is recording, and for a broadcast, a watch or a replay to a ring buffer, which
 * send_queued_relay_bytes empties into the socket while broadcasting. open_relay_connection reads
 * the settings and resets the queues before it connects. Failures met while queueing are only
 * noted, and shown from the sending step.
 */
#include "frontend/relay.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/movie_files.h"
#include "platform/tcp_connection.h"

uint8_t relay_broadcasting = 0;
uint8_t relay_watching = 0;

// Allocated by reset_relay_queues and then kept for later runs. The fill stays below the ring's
// size, so equal read and write positions mean an empty ring, never a full one.
char* relay_ring_buffer = nullptr;
size_t relay_ring_write = 0;
size_t relay_ring_read = 0;
size_t relay_ring_fill = 0;

// -1 while there is no connection.
int relay_socket = -1;
char relay_server[relay_server_size] = "";
int relay_port = -1;
int relay_delay = 50;

namespace {

// The key readers of the base send the queue through its hook; filled before
// main, so that every program holding this sender has it in place.
[[maybe_unused]] const bool relay_sender_handed_in = (relay_send_hook = send_queued_relay_bytes, true);

// The monotonic clock does not jump when the system time is set, so the gaps between frame stamps
// stay true.
int64_t steady_milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The main terminal's own hooks while the wrappers stand in for them.
struct saved_hook_set {
    term_general_hook_fn general;
    term_cursor_hook_fn cursor;
    term_cursor_hook_fn big_cursor;
    term_wipe_hook_fn wipe;
    term_text_hook_fn text;
};
saved_hook_set saved{};
// Set only while the wrappers are installed; it guards against installing them twice.
term_record* wrapped_term = nullptr;

// A failure noted inside a drawing hook, waiting to be shown.
char pending_failure[160] = "";

constexpr const char* overflow_text = "送受信バッファが溢れました。サーバとの接続を切断します。";
constexpr const char* playback_overflow_text = "ムービーを再生するためのバッファが溢れました。再生を終えます。";
constexpr const char* disconnected_text = "サーバとの接続が切断されました。";

// A cell position as the wire format carries it.
bool sendable_place(int x, int y) { return x >= 0 && y >= 0 && x <= 254 && y <= 254; }

// The broadcast is over for good; a recording under way keeps the wrappers.
void end_broadcast(const char* why) {
    if (!movie_recording) restore_term_hooks();
    relay_broadcasting = 0;
    close_relay_connection();
    note_relay_failure(why);
}

// Position fields travel one higher than they are, so that column or row 0 does not read as the
// end of the message. A wipe that does not fit is dropped whole, not clipped: from x = 250 a width
// of 5 goes, a width of 6 does not.
void wipe_message(int x, int y, int n) {
    if (!sendable_place(x, y) || n < 1 || x + n > 255) return;
    const char m[] = {'w', char(x + 1), char(y + 1), char(n), 0};
    queue_relay_message(m);
}

int cursor_message(char type, int x, int y) {
    if (!sendable_place(x, y)) return 0;
    const char m[] = {type, char(x + 1), char(y + 1), 0};
    return queue_relay_message(m);
}

// Shift_JIS cells as EUC-JP: a pair as its EUC pair, half-width katakana
// after 0x8E, ASCII as it is; anything EUC cannot carry, and a lead byte
// without its partner, goes as '?' (or a space for a cut pair), one
// character per cell as before. The length written, out terminated.
int cells_to_euc(const char* text, int n, char* out) {
    // Output can be twice as long as the input, since each half-width katakana cell becomes two
    // bytes; out needs room for 2 * n + 1.
    int k = 0;
    for (int i = 0; i < n;) {
        const uint8_t b = uint8_t(text[i]);
        if (b >= 0x01 && b < 0x80) {
            out[k++] = char(b);
            i++;
        } else if (b >= 0xA1 && b <= 0xDF) {
            out[k++] = char(0x8E);
            out[k++] = char(b);
            i++;
        } else if (is_sjis_lead(b) && i + 1 < n && text[i + 1] != 0) {
            char pair[3] = {text[i], text[i + 1], 0};
            sjis_to_euc_in_place(pair);
            const uint8_t e1 = uint8_t(pair[0]), e2 = uint8_t(pair[1]);
            // Both bytes must land in the EUC range after conversion; otherwise two marks go out,
            // so the pair still covers two cells.
            if (e1 >= 0xA1 && e1 <= 0xFE && e2 >= 0xA1 && e2 <= 0xFE) {
                out[k++] = pair[0];
                out[k++] = pair[1];
            } else {
                out[k++] = '?';
                out[k++] = '?';
            }
            i += 2;
        } else {
            out[k++] = is_sjis_lead(b) ? ' ' : '?';
            i++;
        }
    }
    out[k] = 0;
    return k;
}

} // namespace

int64_t (*relay_milliseconds)() = steady_milliseconds;

int64_t relay_tenths_now() { return relay_milliseconds() / 100; }

// The first failure is kept until it is shown; later ones are dropped, as they tend to follow from
// it.
void note_relay_failure(const char* text) {
    if (!pending_failure[0]) copy_text_bounded(pending_failure, text, sizeof pending_failure);
}

void note_relay_disconnected() { note_relay_failure(disconnected_text); }

void show_relay_failure() {
    if (!pending_failure[0]) return;
    char text[sizeof pending_failure];
    // The slot is emptied before the text is shown, so a nested call does not show it again and a
    // failure noted meanwhile is not wiped out.
    std::memcpy(text, pending_failure, sizeof text);
    pending_failure[0] = 0;
    log_message(text);
}

// A leading pair byte rules a run out: 0x81 0x81 is one full-width character, not two equal cells.
bool is_uniform_run(const char* text, int count) {
    if (count <= 1 || is_sjis_lead(uint8_t(text[0]))) return false;
    for (int i = 1; i < count; i++)
        if (text[i] != text[0]) return false;
    return true;
}

// Writes one or more complete messages into out and returns their total length with the
// terminators, or 0 when the run cannot be sent. The attribute must not be zero, because it would
// end the message early; relay_text_hook turns such runs into wipes.
int encode_text_run(char* out, int size, int x, int y, int n, uint8_t attr, const char* text) {
    if (!sendable_place(x, y) || n < 1 || x + n > 255 || size < relay_text_run_room) return 0;
    // No field may hold a zero: a stray zero cell goes as a blank.
    char cells[256];
    for (int i = 0; i < n; i++) cells[i] = text[i] ? text[i] : ' ';
    cells[n] = 0;
    const char c1 = char(x + 1), r1 = char(y + 1), a = char(attr);
    int k = 0;
    if (n == 1) {
        // Half of a pair cannot stand alone, so it goes as a blank. Other single cells go as their
        // raw byte, without the EUC conversion.
        const char ch = is_sjis_lead(uint8_t(cells[0])) ? ' ' : cells[0];
        const char m[] = {'s', c1, r1, a, ch, 0};
        std::memcpy(out, m, sizeof m);
        return int(sizeof m);
    }
    if (is_uniform_run(cells, n)) {
        for (int done = 0; done < n;) {
            // Long runs are split into parts of at most 127 cells: 200 cells from x = 0 become 127
            // with column byte 1 and 73 with column byte 128.
            const int part = n - done > 127 ? 127 : n - done;
            const char m[] = {'n', char(x + done + 1), r1, char(part), a, cells[0], 0};
            std::memcpy(out + k, m, sizeof m);
            k += int(sizeof m);
            done += part;
        }
        return k;
    }
    out[0] = 't';
    out[1] = c1;
    out[2] = r1;
    // The count is in cells, not in the bytes that follow, which may be more after conversion.
    out[3] = char(n);
    out[4] = a;
    return 5 + cells_to_euc(cells, n, out + 5) + 1;
}

// Returns 0 when the message was taken or nobody wants it, -1 when there is no ring or it
// overflowed. An overflow ends the broadcast or the watch instead of dropping one message.
int queue_relay_message(const char* message) {
    // The terminator is counted too, since it is what separates messages in the ring and in the
    // movie.
    const size_t n = std::strlen(message) + 1;
    if (movie_recording) {
        record_movie_bytes(message, n);
        if (!relay_broadcasting) return 0;
    }
    if (!relay_broadcasting && !relay_watching && !movie_playing) return 0;
    if (!relay_ring_buffer) return -1;
    // Equality is refused as well: a completely full ring would have equal positions and look
    // empty.
    if (relay_ring_fill + n >= relay_ring_size) {
        if (relay_broadcasting) {
            end_broadcast(overflow_text);
        } else {
            note_relay_failure(relay_watching ? overflow_text : playback_overflow_text);
            relay_watching = 0;
            close_relay_connection();
        }
        return -1;
    }
    // A message may wrap: with 3 bytes left before the end, a 5-byte message puts 3 there and 2 at
    // the front, and the write position becomes 2.
    size_t first = relay_ring_size - relay_ring_write;
    if (first > n) first = n;
    std::memcpy(relay_ring_buffer + relay_ring_write, message, first);
    std::memcpy(relay_ring_buffer, message + first, n - first);
    relay_ring_write = (relay_ring_write + n) % relay_ring_size;
    relay_ring_fill += n;
    return 0;
}

void send_queued_relay_bytes() {
    show_relay_failure();
    while (relay_broadcasting && relay_ring_fill > 0) {
        // A zero timeout keeps the game from waiting on a slow connection; what is not sent stays
        // queued for the next call.
        if (tcp_wait_writable(relay_socket, 0) != 1) return;
        // One send takes only a contiguous stretch. When the data wraps, this pass goes to the end
        // of the buffer and the next starts at the front.
        const size_t end = relay_ring_read < relay_ring_write ? relay_ring_write : relay_ring_size;
        const long sent = tcp_send(relay_socket, relay_ring_buffer + relay_ring_read, end - relay_ring_read);
        if (sent == 0) return;
        if (sent < 0) {
            end_broadcast(disconnected_text);
            show_relay_failure();
            return;
        }
        // A send may take only part of the stretch, even part of a message, so the positions move
        // by the bytes actually sent.
        relay_ring_read = (relay_ring_read + size_t(sent)) % relay_ring_size;
        relay_ring_fill -= size_t(sent);
    }
}

void install_relay_term_hooks() {
    term_record* t = window_terms[0];
    // A second installation would save the wrappers as the terminal's own hooks, and each would
    // then call itself without end.
    if (!t || wrapped_term) return;
    saved = {t->general_hook, t->cursor_hook, t->big_cursor_hook, t->wipe_hook, t->text_hook};
    wrapped_term = t;
    t->general_hook = relay_xtra_hook;
    t->cursor_hook = relay_cursor_hook;
    t->big_cursor_hook = relay_big_cursor_hook;
    t->wipe_hook = relay_wipe_hook;
    t->text_hook = relay_text_hook;
}

void restore_term_hooks() {
    // The saved hooks stay known: a wrapper that ends the broadcast still
    // hands its own call on.
    if (term_record* t = wrapped_term) {
        t->general_hook = saved.general;
        t->cursor_hook = saved.cursor;
        t->big_cursor_hook = saved.big_cursor;
        t->wipe_hook = saved.wipe;
        t->text_hook = saved.text;
        wrapped_term = nullptr;
    }
    // The connection stays open here; end_broadcast closes it.
    relay_broadcasting = 0;
}

int relay_text_hook(int x, int y, int n, uint8_t attr, const char* text) {
    if (n > 0 && n <= 255) {
        if (attr == 0) {
            // A zero attribute cannot travel: black text shows as blank cells.
            wipe_message(x, y, n);
        } else {
            char out[relay_text_run_room];
            const int k = encode_text_run(out, sizeof out, x, y, n, attr, text);
            // A split run holds several messages back to back, so the loop steps from one
            // terminator to the next.
            for (int i = 0; i < k; i += int(std::strlen(out + i)) + 1) queue_relay_message(out + i);
        }
    }
    return saved.text ? saved.text(x, y, n, attr, text) : 0;
}

int relay_wipe_hook(int x, int y, int n) {
    wipe_message(x, y, n);
    return saved.wipe ? saved.wipe(x, y, n) : 0;
}

int relay_xtra_hook(int code, int value) {
    if (code == hook_clear || code == hook_cursor_visible || code == hook_frame_done) {
        // The code is sent one higher for the same reason as positions: a zero would end the
        // message.
        const char m[] = {'x', char(code + 1), 0};
        queue_relay_message(m);
        if (code == hook_frame_done) {
            // The Windows clock: milliseconds in 32 bits, in tenths.
            char stamp[16];
            // 123456 ms gives "d1234". The 32-bit count starts again from 0 after about 49.7 days,
            // so the largest stamp is d42949672, which fits the buffer.
            std::snprintf(stamp, sizeof stamp, "d%lu",
                          static_cast<unsigned long>(uint32_t(relay_milliseconds()) / 100));
            queue_relay_message(stamp);
        }
    }
    return saved.general ? saved.general(code, value) : -1;
}

int relay_cursor_hook(int x, int y) {
    cursor_message('c', x, y);
    return saved.cursor ? saved.cursor(x, y) : 0;
}

int relay_big_cursor_hook(int x, int y) {
    cursor_message('C', x, y);
    return saved.big_cursor ? saved.big_cursor(x, y) : 0;
}

namespace {

// A decimal number of at most nine digits, blanks around it allowed; false
// for anything else.
bool parse_setting_number(const char* text, int* out) {
    while (*text == ' ') text++;
    int value = 0, digits = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        // Nine digits stay below the limit of a 32-bit int, so the sum cannot overflow.
        if (++digits > 9) return false;
        value = value * 10 + (*text - '0');
    }
    while (*text == ' ') text++;
    if (digits == 0 || *text) return false;
    *out = value;
    return true;
}

} // namespace

int read_relay_settings(const char* file_name) {
    // Defaults come first, so nothing from an earlier file survives when this one is missing or
    // incomplete.
    relay_port = -1;
    relay_server[0] = 0;
    relay_delay = 50;
    char path[1024];
    if (!file_name || join_path(path, sizeof path, xtra_dir, file_name) < 0) return -1;
    FILE* f = open_file_stream(path);
    if (!f) return -1;
    char line[1024];
    int r;
    while ((r = read_text_line(f, line, sizeof line)) != text_line_end) {
        if (std::strncmp(line, "server:", 7) == 0) {
            const char* s = line + 7;
            while (*s == ' ') s++;
            copy_text_bounded(relay_server, s, sizeof relay_server);
            for (size_t k = std::strlen(relay_server); k > 0 && relay_server[k - 1] == ' ';) relay_server[--k] = 0;
        } else if (std::strncmp(line, "port:", 5) == 0) {
            int port;
            // A bad or out-of-range port resets it to -1, even after a good line, and the whole
            // read then fails.
            relay_port = parse_setting_number(line + 5, &port) && port >= 1 && port <= 65535 ? port : -1;
        } else if (std::strncmp(line, "delay:", 6) == 0) {
            int delay;
            // An unreadable delay leaves the value as it was; one that is too large is cut to the
            // limit.
            if (parse_setting_number(line + 6, &delay)) relay_delay = delay > relay_delay_limit ? relay_delay_limit : delay;
        }
    }
    close_stream(f);
    return relay_port > 0 && relay_server[0] ? 0 : -1;
}

// Empties the ring, the timing queue and the receive buffer together, so no bytes or stamps of an
// earlier run mix with the new one. -1 when the ring cannot be allocated.
int reset_relay_queues() {
    relay_ring_write = relay_ring_read = relay_ring_fill = 0;
    reset_timing_queue();
    reset_receive_buffer();
    if (!relay_ring_buffer) relay_ring_buffer = static_cast<char*>(std::malloc(relay_ring_size));
    return relay_ring_buffer ? 0 : -1;
}

// Returns 0 once connected, otherwise -1 with the reason on standard output. The broadcasting and
// watching flags are left to the caller.
int open_relay_connection(const char* file_name) {
    if (read_relay_settings(file_name) < 0) {
        std::printf("Wrong prf file\n");
        return -1;
    }
    if (reset_relay_queues() < 0) {
        std::printf("Malloc error\n");
        return -1;
    }
    std::printf("server = %s\nport = %d\n", relay_server, relay_port);
    // An earlier connection is closed before its descriptor is overwritten.
    close_relay_connection();
    const tcp_connect_result r = tcp_connect(relay_server, relay_port, &relay_socket);
    if (r == tcp_bad_host) {
        std::printf("Bad hostname\n");
    } else if (r == tcp_no_socket) {
        std::printf("Can't create socket\n");
    } else if (r == tcp_no_connect) {
        std::printf("Can't connect %s port %d\n", relay_server, relay_port);
    }
    std::fflush(stdout);
    return r == tcp_connected ? 0 : -1;
}

void close_relay_connection() {
    tcp_close(relay_socket);
    relay_socket = -1;
}
