/*
 * Records the stream of relay messages to a file, and plays such a stream back from a file or a
 * live connection. Received bytes gather in receive_buffer; whole messages are checked and copied
 * to the relay ring, and each 'd' message also puts a stamp in timing_queue. draw_due_frame waits
 * for the oldest stamp to fall due, then draws the ring's messages up to the next 'd', so ring and
 * queue must advance in step. Watching and replaying share this state. When input ends or turns
 * bad, the frames already queued are still drawn.
 */
#include "frontend/movie_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/relay.h"
#include "persist/character_name.h"
#include "platform/tcp_connection.h"
#include "screens/debug_wish.h"
#include "screens/player_files.h"
#include "screens/redraw_command.h"

uint8_t movie_recording = 0;
uint8_t movie_playing = 0;

namespace {

// What the ']' prompt adds to the character's name.
constexpr const char* movie_suffix = ".dvm";

FILE* movie_file = nullptr;
char movie_path[1024] = "";
int playback_fd = -1;

// A circular queue in which equal indices mean empty, so it holds at most timing_queue_size - 1
// stamps.
int64_t timing_queue[timing_queue_size];
int timing_write = 0;
int timing_read = 0;
// Local clock minus stream clock: a frame is due once the local time less this offset reaches its
// stamp.
int64_t display_offset = 0;
int64_t last_lag = 0;
bool movie_offset_set = false;
// The stamps as they came and as they are kept, for bounding the gaps.
bool stamp_seen = false;
int64_t last_raw_stamp = 0;
int64_t last_kept_stamp = 0;

// Between reads the buffer starts at a message boundary and holds at most one unfinished message,
// unless a bad one stopped the parsing.
char receive_buffer[receive_buffer_size];
int receive_fill = 0;
// Bytes of the stream before the buffer's first byte, for naming a bad one.
long long stream_offset = 0;

bool timing_empty() { return timing_write == timing_read; }

// Adds up the gaps between raw stamps, each held between 0 and frame_gap_limit, so kept stamps
// never run backwards and long pauses shrink. Raw stamps 100, 90, 95 are kept as 100, 100, 105 if
// the limit is at least 5.
int64_t bounded_stamp(int64_t raw) {
    if (!stamp_seen) {
        stamp_seen = true;
        last_raw_stamp = last_kept_stamp = raw;
        return raw;
    }
    int64_t gap = raw - last_raw_stamp;
    if (gap < 0) gap = 0;
    if (gap > frame_gap_limit) gap = frame_gap_limit;
    last_raw_stamp = raw;
    last_kept_stamp += gap;
    return last_kept_stamp;
}

// False when the queue is full after it.
bool append_stamp(int64_t stamp) {
    // The stamp is stored even when it takes the last slot. The indices are then equal and the
    // queue would read as empty, so a caller that gets false must end the stream or move
    // timing_read.
    timing_queue[timing_write] = stamp;
    timing_write = (timing_write + 1) % timing_queue_size;
    return timing_write != timing_read;
}

// ---- One message, checked whole -------------------------------------------

enum class check_result { keep, skip, bad };

// A message taken apart: place, count and attribute as the type has them, the
// cells as Shift_JIS (for 's', 'n' and 't'), or the hook code, or the stamp.
struct relay_message {
    char type;
    // Zero-based, while the message carries each position plus one, because a zero byte would end
    // it.
    int x, y, count;
    uint8_t attr;
    // Not terminated; only the first count bytes are set.
    char cells[256];
    int code;
    int64_t stamp;
};

// EUC-JP text of a 't' message back into Shift_JIS cells: exactly count of
// them, or false.
bool euc_to_cells(const uint8_t* e, int length, int count, char* out) {
    // Counts cells, not bytes: 'A', 0x8E 0xB1, 0xA4 0xA2 is 5 bytes of EUC-JP but 4 cells, 'A',
    // 0xB1 and the pair 0x82 0xA0.
    int k = 0;
    for (int i = 0; i < length;) {
        if (k >= count) return false;
        const uint8_t b = e[i];
        if (b < 0x80) {
            out[k++] = char(b);
            i++;
        } else if (b == 0x8E) {
            // Half-width katakana: 0x8E only announces it, and the byte after it is already the
            // Shift_JIS code.
            if (i + 1 >= length || e[i + 1] < 0xA1 || e[i + 1] > 0xDF) return false;
            out[k++] = char(e[i + 1]);
            i += 2;
        } else if (b >= 0xA1 && b <= 0xFE) {
            // A pair needs both its bytes in the text and two free cells, so no character is split
            // at the end of the run.
            if (i + 1 >= length || e[i + 1] < 0xA1 || e[i + 1] > 0xFE || k + 2 > count) return false;
            char pair[3] = {char(b), char(e[i + 1]), 0};
            euc_to_sjis_in_place(pair);
            // The converted pair is checked again, since store_cells takes a lead byte and the
            // cell after it as one character.
            if (!is_sjis_lead(uint8_t(pair[0])) || sjis_char_length(pair) != 2) return false;
            out[k++] = pair[0];
            out[k++] = pair[1];
            i += 2;
        } else {
            return false;
        }
    }
    // Text that is too short is refused as well, because the drawing code reads exactly count
    // cells.
    return k == count;
}

// Why a message is bad, for the report; null while none is.
const char* bad_reason = nullptr;

check_result bad(const char* why) {
    bad_reason = why;
    return check_result::bad;
}

constexpr const char* wrong_length = "長さが合いません";
constexpr const char* outside_screen = "画面の外です";
constexpr const char* broken_text = "文字が壊れています";
constexpr const char* broken_stamp = "時刻が読めません";

// m holds length bytes before its zero. Unknown types and hook codes other
// than the three a sender sends are skipped, as a newer sender's may be.
check_result check_message(const char* m, int length, relay_message* out) {
    // Positions, counts and attributes may exceed 127, so they are read as unsigned bytes.
    const uint8_t* u = reinterpret_cast<const uint8_t*>(m);
    if (length < 1) return check_result::skip;
    out->type = m[0];
    // A byte of 6 means column 5. No byte before the terminator is zero, so a position that was
    // sent cannot come out negative.
    out->x = length > 1 ? u[1] - 1 : 0;
    out->y = length > 2 ? u[2] - 1 : 0;
    out->count = 1;
    switch (m[0]) {
    case 's':
        if (length != 5) return bad(wrong_length);
        out->attr = u[3];
        out->cells[0] = m[4];
        // One cell cannot hold a two-byte character, so a lead byte alone is broken text.
        if (is_sjis_lead(u[4])) return bad(broken_text);
        return check_result::keep;
    case 'n':
        if (length != 6) return bad(wrong_length);
        out->count = u[3];
        out->attr = u[4];
        // Keeps the run within the 255 columns that grow_view_terminal can provide; a count of at
        // most 255 also fits in cells.
        if (out->x + out->count > 255) return bad(outside_screen);
        if (is_sjis_lead(u[5])) return bad(broken_text);
        std::memset(out->cells, m[5], size_t(out->count));
        return check_result::keep;
    case 't':
        // Type, column, row, count, attribute and at least one byte of text.
        if (length < 6) return bad(wrong_length);
        out->count = u[3];
        out->attr = u[4];
        if (out->x + out->count > 255) return bad(outside_screen);
        if (!euc_to_cells(u + 5, length - 5, out->count, out->cells)) return bad(broken_text);
        return check_result::keep;
    case 'w':
        if (length != 4) return bad(wrong_length);
        out->count = u[3];
        if (out->x + out->count > 255) return bad(outside_screen);
        return check_result::keep;
    case 'c':
    case 'C':
        return length == 3 ? check_result::keep : bad(wrong_length);
    case 'x':
        if (length != 2) return bad(wrong_length);
        // Hook codes travel plus one too, so that code 0 does not end the message.
        out->code = u[1] - 1;
        return out->code == hook_clear || out->code == hook_cursor_visible || out->code == hook_frame_done
                   ? check_result::keep
                   : check_result::skip;
    case 'd': {
        // The sender's clock in tenths: ten digits at most.
        if (length < 2 || length > 11) return bad(broken_stamp);
        // Ten digits can reach 9999999999, more than 32 bits hold.
        int64_t v = 0;
        for (int i = 1; i < length; i++) {
            if (m[i] < '0' || m[i] > '9') return bad(broken_stamp);
            v = v * 10 + (m[i] - '0');
        }
        out->stamp = v;
        return check_result::keep;
    }
    default:
        return check_result::skip;
    }
}

// Takes the whole messages at the front of the receive buffer: each is
// checked, its stamp noted, and it is queued for drawing. 0; -1 with a note
// when one was bad, too long or could not be kept.
int take_received_messages(bool movie) {
    int start = 0;
    int result = 0;
    while (start < receive_fill) {
        const char* m = static_cast<const char*>(std::memchr(receive_buffer + start, 0, size_t(receive_fill - start)));
        // Without a zero the rest is an unfinished message; it stays in the buffer until the next
        // read completes it.
        if (!m) break;
        const int length = int(m - (receive_buffer + start));
        relay_message parsed;
        const check_result c = check_message(receive_buffer + start, length, &parsed);
        if (c == check_result::bad) {
            char text[160];
            format_into(text, sizeof text, "%sの %lld バイト目のメッセージが壊れています(%s)。",
                        movie ? "ムービーファイル" : "受信したデータ", stream_offset + start, bad_reason);
            note_relay_failure(text);
            result = -1;
            break;
        }
        if (c == check_result::keep) {
            // Queued before its stamp is noted, so a failure here leaves no stamp waiting for a
            // 'd' that the ring lacks. Skipped messages never enter the ring.
            if (queue_relay_message(receive_buffer + start) < 0) {
                result = -1;
                break;
            }
            if (parsed.type == 'd') {
                const int64_t stamp = bounded_stamp(parsed.stamp);
                if ((movie ? note_movie_stamp(stamp) : note_watch_stamp(stamp)) < 0) {
                    result = -1;
                    break;
                }
            }
        }
        start += length + 1;
    }
    // Also done after a failure: the messages before the bad one are consumed. The offset grows by
    // the same amount, so a fault 40 bytes into the buffer after 100 consumed bytes is reported at
    // 140.
    std::memmove(receive_buffer, receive_buffer + start, size_t(receive_fill - start));
    receive_fill -= start;
    stream_offset += start;
    // A full buffer after compaction holds one message with no end in sight. Reading on would ask
    // for zero bytes, and a result of 0 is taken as the end of the input.
    if (result == 0 && receive_fill == receive_buffer_size) {
        char text[160];
        format_into(text, sizeof text, "%sの %lld バイト目のメッセージが長すぎます。",
                    movie ? "ムービーファイル" : "受信したデータ", stream_offset);
        note_relay_failure(text);
        result = -1;
    }
    return result;
}

// ---- Drawing -------------------------------------------------------------

// The next message of the ring into m (with its zero) and its length before
// the zero; -1 when the ring holds none (what is left is then dropped).
int take_ring_message(char* m) {
    // m needs room for receive_buffer_size bytes. The message leaves the ring together with its
    // zero.
    int k = 0;
    while (relay_ring_fill > 0 && k < receive_buffer_size) {
        const char b = relay_ring_buffer[relay_ring_read];
        relay_ring_read = (relay_ring_read + 1) % relay_ring_size;
        relay_ring_fill--;
        m[k] = b;
        if (b == 0) return k;
        k++;
    }
    relay_ring_read = relay_ring_write;
    relay_ring_fill = 0;
    return -1;
}

bool fits(const term_record* t, int x, int y, int count) {
    // The whole run must lie on one row of the terminal; nothing is wrapped or cut.
    return x >= 0 && y >= 0 && count >= 1 && x + count <= t->width && y < t->height;
}

// The cells drawn go into the current plane too, so that a repaint shows them.
void store_cells(term_record* t, int x, int y, int count, uint8_t attr, const char* cells) {
    screen_record* s = t->current_plane;
    for (int i = 0; i < count; i++) {
        uint8_t a = attr;
        // For cells 0x82 0xA0 'A' at column 10, column 10 is marked as first half, 11 as second
        // half and 12 gets the plain attribute. The extra i++ steps over the second half.
        if (i + 1 < count && is_sjis_lead(uint8_t(cells[i]))) {
            s->attr_rows[y][x + i] = attr | attr_pair_first;
            s->char_rows[y][x + i] = cells[i];
            s->tile_attr_rows[y][x + i] = 0;
            s->tile_char_rows[y][x + i] = 0;
            i++;
            a = attr | attr_pair_second;
        }
        s->attr_rows[y][x + i] = a;
        s->char_rows[y][x + i] = cells[i];
        s->tile_attr_rows[y][x + i] = 0;
        s->tile_char_rows[y][x + i] = 0;
    }
}

void draw_message(const char* m, int length) {
    relay_message r;
    // The ring holds raw messages, so each is parsed again here, which also turns 't' text back
    // into Shift_JIS.
    if (check_message(m, length, &r) != check_result::keep) return;
    term_record* t = current_term;
    if (!t) return;
    // Only the colour bits are taken from the sender; store_cells sets the pair marks itself from
    // the text.
    const uint8_t colour = r.attr & attr_colour_mask;
    switch (r.type) {
    case 's':
    case 'n':
    case 't':
        grow_view_terminal(r.x, r.y, r.count);
        // Growing is capped at 255 and may not reach the size asked for, so the terminal is
        // fetched again and the run tested before a hook or the plane is touched.
        t = current_term;
        if (!fits(t, r.x, r.y, r.count)) return;
        t->text_hook(r.x, r.y, r.count, colour, r.cells);
        store_cells(t, r.x, r.y, r.count, colour, r.cells);
        return;
    case 'w': {
        grow_view_terminal(r.x, r.y, r.count);
        t = current_term;
        if (!fits(t, r.x, r.y, r.count)) return;
        t->wipe_hook(r.x, r.y, r.count);
        char blanks[256];
        // A wipe is stored as blanks, or a repaint would bring the old text back. The count is at
        // most 255, so the array suffices.
        std::memset(blanks, t->blank_char, sizeof blanks);
        store_cells(t, r.x, r.y, r.count, t->blank_attr, blanks);
        return;
    }
    case 'c':
    case 'C':
        grow_view_terminal(r.x, r.y, 1);
        t = current_term;
        if (!fits(t, r.x, r.y, 1)) return;
        if (r.type == 'c')
            t->cursor_hook(r.x, r.y);
        else
            t->big_cursor_hook(r.x, r.y);
        return;
    case 'x':
        if (r.code == hook_clear) term_clear_screen();
        term_send_request(r.code, 0);
        return;
    default:
        return;
    }
}

// A key from the viewer ends a watch or a replay.
bool viewer_wants_out() {
    char key;
    return term_get_key(&key, false, true) == 0;
}

void close_playback_file() {
    if (playback_fd >= 0) close_fd(playback_fd);
    // Lets the function be called again when nothing is open.
    playback_fd = -1;
}

void start_view_screen() {
    term_clear_screen();
    term_refresh();
    term_send_request(hook_react, 0);
}

// ---- Recording -------------------------------------------------------------

void stop_recording(const char* why) {
    // Cleared first, so that record_movie_bytes ignores whatever is still sent while the recording
    // shuts down.
    movie_recording = 0;
    // A broadcast uses the same hooks, so they stay in place while one is running.
    if (!relay_broadcasting) restore_term_hooks();
    // Buffered bytes may fail to reach the disk only at the close, so its result counts as a write
    // error. A reason passed in is reported instead of it.
    const bool closed = movie_file && close_stream(movie_file) == 0;
    movie_file = nullptr;
    if (why) {
        note_relay_failure(why);
    } else if (!closed) {
        show_message("ムービーファイルを最後まで書けませんでした。");
    }
}

constexpr const char* write_failed = "ムービーファイルに書き込めません。録画を終えます。";

} // namespace

void record_movie_bytes(const char* data, size_t n) {
    if (!movie_recording || !movie_file) return;
    // A short write ends the recording at once.
    if (std::fwrite(data, 1, n, movie_file) != n) stop_recording(write_failed);
}

void toggle_movie_recording() {
    if (movie_recording) {
        stop_recording(nullptr);
        show_message("録画を終了しました。");
        return;
    }
    char name[81];
    format_into(name, sizeof name, "%s%s", player_base_name, movie_suffix);
    show_message(nullptr);
    if (!prompt_text("ムービー記録ファイル: ", name, 80) || !name[0]) return;
    char path[1024];
    if (!player_output_place(name, path, sizeof path)) return;
    struct stat st;
    int fd;
    if (stat(path, &st) == 0) {
        char question[1100];
        format_into(question, sizeof question, "現存するファイルに上書きしますか? (%s)", path_for_display(path).text);
        if (!ask_yes_no(question)) return;
        fd = open_file_fd(path, O_WRONLY | O_TRUNC);
    } else {
        // O_EXCL makes the open fail if the file has appeared since stat, so nothing is
        // overwritten without the question above.
        fd = open_file_fd(path, O_WRONLY | O_CREAT | O_EXCL);
    }
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        // When fdopen fails the descriptor is still ours to close; when it succeeds the stream
        // owns it.
        if (fd >= 0) close_fd(fd);
        show_message("ファイルを開けません！");
        return;
    }
    movie_file = f;
    copy_text_bounded(movie_path, path, sizeof movie_path);
    // The file and this flag must be set before the hooks and the redraw, as record_movie_bytes
    // discards data without them and the opening screen would be missing.
    movie_recording = 1;
    if (!relay_broadcasting) install_relay_term_hooks();
    // The movie begins with a whole screen.
    redraw_all_terms();
}

// ---- Timing ---------------------------------------------------------------

void reset_timing_queue() {
    // The offset and the gap bounding start afresh too, so the next stamp is taken as the first of
    // a new stream.
    timing_write = timing_read = 0;
    timing_queue[0] = 0;
    display_offset = last_lag = 0;
    movie_offset_set = false;
    stamp_seen = false;
    last_raw_stamp = last_kept_stamp = 0;
}

int note_watch_stamp(int64_t stamp) {
    const int64_t now = relay_tenths_now();
    // Must be read before append_stamp changes the queue.
    const bool was_empty = timing_empty();
    if (was_empty) {
        // The frame falls due relay_delay after it arrives: at clock 1000 with delay 20 and stamp
        // 300 the offset is 720, so it is drawn at 1020.
        display_offset = now + relay_delay - stamp;
        last_lag = now - stamp;
    }
    if (!append_stamp(stamp)) {
        note_relay_failure("描画タイミングキューが溢れました。サーバとの接続を切断します。");
        relay_watching = 0;
        close_relay_connection();
        return -1;
    }
    // Follows a change in transit time. Continuing the example, stamp 310 arriving at 1015 raises
    // the lag from 700 to 705 and the offset to 725, so it is due at 1035. Frames already waiting
    // shift as well.
    if (!was_empty && now - stamp != last_lag) {
        display_offset += (now - stamp) - last_lag;
        last_lag = now - stamp;
    }
    return 0;
}

int note_movie_stamp(int64_t stamp) {
    if (!movie_offset_set) {
        movie_offset_set = true;
        // The first frame is due at once and the others keep their spacing: stamp 500 at clock
        // 2000 gives offset 1500, so stamp 503 is due at 2003.
        display_offset = relay_tenths_now() - stamp;
    }
    // The replay draws every frame of a piece before reading on, so the
    // queue cannot fill; one that did would only lose its oldest stamps.
    if (!append_stamp(stamp)) timing_read = (timing_read + 1) % timing_queue_size;
    return 0;
}

// ---- Receiving --------------------------------------------------------------

void reset_receive_buffer() {
    receive_fill = 0;
    stream_offset = 0;
}

int receive_relay_data() {
    const long got = tcp_receive(relay_socket, receive_buffer + receive_fill, size_t(receive_buffer_size - receive_fill));
    // A closed connection and a failed read both end the watch, so they share one result.
    if (got <= 0) return -1;
    receive_fill += int(got);
    return take_received_messages(false);
}

int read_movie_chunk() {
    if (playback_fd < 0) return -1;
    ssize_t got;
    do {
        got = read(playback_fd, receive_buffer + receive_fill, size_t(receive_buffer_size - receive_fill));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // A file that ends on a message boundary stops quietly with -1; leftover bytes mean the
        // last message was cut off.
        if (got < 0 || receive_fill > 0) {
            char text[160];
            format_into(text, sizeof text, "ムービーファイルの %lld バイト目のメッセージが途中で終わっています。",
                        stream_offset);
            note_relay_failure(text);
        }
        return -1;
    }
    receive_fill += int(got);
    return take_received_messages(true);
}

// ---- Drawing ----------------------------------------------------------------

void grow_view_terminal(int x, int y, int count) {
    term_record* t = current_term;
    if (!t) return;
    // The terminal only grows, each side on its own: at 80 by 24, a run of 5 cells at column 90 in
    // row 10 asks for 95 by 24.
    if (x + count <= t->width && y + 1 <= t->height) return;
    const int width = x + count > t->width ? x + count : t->width;
    const int height = y + 1 > t->height ? y + 1 : t->height;
    term_change_size(width > 255 ? 255 : width, height > 255 ? 255 : height);
}

bool draw_due_frame() {
    if (timing_empty()) return false;
    if (relay_tenths_now() - display_offset < timing_queue[timing_read]) return false;
    char m[receive_buffer_size];
    for (;;) {
        const int length = relay_ring_buffer ? take_ring_message(m) : -1;
        // The 'd' closes the frame and is consumed with it; an empty ring ends the frame too.
        if (length < 0 || (length > 0 && m[0] == 'd')) break;
        draw_message(m, length);
    }
    // One stamp goes per frame, even if the ring ran out, so callers looping until the queue is
    // empty do finish.
    timing_read = (timing_read + 1) % timing_queue_size;
    return true;
}

void run_watch_loop() {
    start_view_screen();
    while (!viewer_wants_out()) {
        // Due frames come before the socket, so a backlog is drawn without waiting for new data.
        if (draw_due_frame()) continue;
        if (relay_watching) {
            const int ready = tcp_wait_readable(relay_socket, 10000);
            if (ready > 0 && receive_relay_data() == 0) continue;
            // Reached when the wait failed or the data could not be taken; 0 only means that
            // nothing arrived in time.
            if (ready != 0) {
                // Closed, reset or broken: the watcher is told, as a
                // broadcaster is (a bad message has said so already).
                note_relay_disconnected();
                // The loop goes on in its other branch, which shows the queued frames at their
                // times and then leaves.
                relay_watching = 0;
                close_relay_connection();
                continue;
            }
            term_send_request(hook_flush, 0);
        } else {
            // What arrived before the end is still shown.
            if (timing_empty()) break;
            term_send_request(hook_flush, 0);
            term_send_request(hook_delay, 10);
        }
    }
    // A key press gets here with the connection still open.
    relay_watching = 0;
    close_relay_connection();
    show_relay_failure();
}

bool open_movie_for_playback(const char* path) {
    close_playback_file();
    playback_fd = open_file_fd(path, O_RDONLY);
    if (playback_fd < 0) {
        log_formatted("ムービーファイル[%s]を開けません。", path_for_display(path).text);
        return false;
    }
    // The ring is the replay's now: a broadcast under way ends.
    if (relay_broadcasting) {
        restore_term_hooks();
        close_relay_connection();
    }
    relay_delay = 0;
    // The playing flag is set only after this succeeds; on failure the file is closed again.
    if (reset_relay_queues() < 0) {
        close_playback_file();
        log_message("ムービーを再生するためのメモリが足りません。");
        return false;
    }
    movie_playing = 1;
    return true;
}

void movie_path_for_name(const char* name, char* path, int size) {
    if (join_path(path, size, user_dir, name) != 0) return;
    struct stat st;
    // The name as typed wins if it exists. Otherwise the suffix is tried, and taken off again if
    // that file is missing too, so a later error shows what was typed.
    if (stat(path, &st) == 0 || text_ends_with(name, movie_suffix)) return;
    const size_t length = std::strlen(path);
    if (length + std::strlen(movie_suffix) >= size_t(size)) return;
    std::strcpy(path + length, movie_suffix);
    if (stat(path, &st) != 0) path[length] = '\0';
}

void run_movie_playback_loop() {
    start_view_screen();
    bool more = true;
    // After the last piece (or a bad one) the frames already read are drawn.
    while (more) {
        // One piece is read and all its stamped frames are drawn before the next read. Messages
        // after the piece's last 'd' wait in the ring for the stamp that completes them.
        more = read_movie_chunk() == 0;
        while (!timing_empty()) {
            if (viewer_wants_out()) {
                // Ends the outer loop as well, leaving the remaining frames undrawn.
                more = false;
                break;
            }
            if (draw_due_frame()) continue;
            term_send_request(hook_flush, 0);
            term_send_request(hook_delay, 100);
        }
    }
    close_playback_file();
    movie_playing = 0;
    show_relay_failure();
}
