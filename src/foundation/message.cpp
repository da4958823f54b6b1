/*
 * Shows messages on the top row of the screen and keeps a log of them. show_message settles the
 * pending line through wait_more_prompt, logs the text while the game is under way, then draws it,
 * in pieces if it is wider than the row. Logging folds a repeat into the newest entry and
 * otherwise stores an offset in a ring of slots and, unless a recent text can be shared, the bytes
 * in a ring of texts. push_screen and pop_screen close the pending line before they touch the
 * screen.
 */
#include "foundation/message.h"

#include <cstdarg>
#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"

namespace {
uint8_t own_skip_flag = 0;
uint16_t own_message_count = 0;
} // namespace

uint8_t* more_prompts_skipped = &own_skip_flag;
uint16_t* messages_since_command_count = &own_message_count;
bool (*hit_points_low_hook)() = nullptr;
void (*message_window_hook)() = nullptr;

int message_column = 0;
uint8_t message_on_top_line = 0;

int screen_save_depth = 0;
uint8_t screen_borrowed = 0;

uint16_t message_log_offsets[message_log_slots];
char message_log_text[message_log_text_size];
uint16_t message_log_oldest = 0;
uint16_t message_log_next = 0;
uint16_t message_log_head = 0;
uint16_t message_log_limit = message_log_text_size;

namespace {

constexpr int top_line_text_max = 1000; // longer texts are not shown at all
constexpr int log_text_max = 8192;      // longer texts are not logged
constexpr int log_entry_max = 80;       // longer texts become several entries
constexpr int repeat_count_max = 1000;  // a repeat counted this often starts a new entry
constexpr int share_distance_max = message_log_text_size / 2;
constexpr uint16_t slot_mask = message_log_slots - 1;
const char more_prompt[] = "-続く-";

constexpr uint8_t more_prompt_colour = colour_light_blue;

bool hit_points_low() { return hit_points_low_hook && hit_points_low_hook(); }

// The break point of a piece among the first message_width bytes: a pair is
// never split, and a long run without a space breaks after 20 bytes.
int choose_break_point(const char* t) {
    // Each candidate overwrites the one before, so the rightmost wins: a space at 40 followed by
    // 31 letters gives 71, since the letters pass 20 at byte 61.
    int split = message_width;
    int ordinary = 0;
    for (int i = 0; i < message_width; ++i) {
        uint8_t c = static_cast<uint8_t>(t[i]);
        if (is_sjis_lead(c)) {
            split = i;
            ++i;
        } else if (c == ' ') {
            split = i;
            ordinary = 0;
        } else if (++ordinary > 20) {
            split = i;
        }
    }
    // show_message moves on by split - 1 bytes, so a split under 2 would leave its loop in place.
    return split < 2 ? message_width : split;
}

// Drops the oldest messages up to the newest one whose text starts in [low, high).
void drop_messages_with_text_in(int low, int high) {
    // Slots run from oldest to newest, so last ends at the newest hit. Everything older goes with
    // it, even texts outside the range, because the kept slots must stay one unbroken run.
    int last = -1;
    for (uint16_t slot = message_log_oldest & slot_mask; slot != (message_log_next & slot_mask);
         slot = (slot + 1) & slot_mask) {
        int offset = message_log_offsets[slot];
        if (offset >= low && offset < high) last = slot;
    }
    if (last >= 0) message_log_oldest = static_cast<uint16_t>((last + 1) & slot_mask);
}

void take_next_slot(uint16_t offset) {
    uint16_t slot = message_log_next & slot_mask;
    message_log_offsets[slot] = offset;
    message_log_next = (slot + 1) & slot_mask;
    // next equal to oldest means an empty log, so a full ring gives up its oldest slot and holds
    // at most 2047.
    if (message_log_next == (message_log_oldest & slot_mask)) {
        message_log_oldest = (message_log_oldest + 1) & slot_mask;
    }
}

// The number after a repeat mark, capped well above the repeat limit.
int read_repeat_count(const char* digits) {
    int n = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        n = n * 10 + (*digits - '0');
        if (n > 1000000) return 1000000;
    }
    return n;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// One entry of at most 80 bytes (a merged repeat adds its count).
void log_one_entry(const char* text) {
    char merged[log_entry_max + 32];
    const char* t = text;

    if (message_log_count() > 0) {
        const char* newest = message_text_by_age(0);
        const char* mark = nullptr;
        for (const char* p = newest; *p;) {
            if (is_sjis_lead(static_cast<uint8_t>(*p)) && p[1]) {
                p += 2;
                continue;
            }
            if (*p == '<' && is_digit(p[1])) {
                mark = p;
                break;
            }
            ++p;
        }
        // For "You miss. <3x>" mark is at byte 10, so the base length is 9 and repeats is 3;
        // another "You miss." is stored as "You miss. <4x>".
        size_t newest_length = std::strlen(newest);
        if (!mark || newest_length >= 6) {
            size_t base_length = newest_length;
            int repeats = 1;
            if (mark) {
                // The mark is " <%dx>": the text ends before its space.
                base_length = mark > newest ? static_cast<size_t>(mark - newest - 1) : 0;
                repeats = read_repeat_count(mark + 1);
            }
            if (repeats < repeat_count_max && std::strlen(t) == base_length &&
                std::memcmp(newest, t, base_length) == 0) {
                // Stepping next back lets the merged text take over the newest slot. The count
                // since the last command does not grow for a repeat, but becomes at least 1.
                message_log_next = (message_log_next - 1) & slot_mask;
                format_into(merged, sizeof merged, "%s <%dx>", t, repeats + 1);
                t = merged;
                if (*messages_since_command_count == 0) *messages_since_command_count = 1;
            } else {
                ++*messages_since_command_count;
            }
        }
    }

    // A recent identical text is shared rather than written again.
    int held = message_log_count();
    int tries = held / 4 < 64 ? held / 4 : 64;
    for (int i = 0; i < tries; ++i) {
        uint16_t slot = (message_log_next - 1 - i) & slot_mask;
        if (slot == (message_log_oldest & slot_mask)) break;
        int offset = message_log_offsets[slot];
        if (offset >= message_log_text_size) continue;
        // The distance back from the head around the ring: head 100 and offset 32700 give 168. A
        // text far behind is closer to being overwritten, and dropping it would also drop the new
        // message sharing it and everything older.
        int behind = (message_log_head - offset + message_log_text_size) % message_log_text_size;
        if (behind > share_distance_max) continue;
        if (std::strcmp(message_log_text + offset, t) == 0) {
            take_next_slot(static_cast<uint16_t>(offset));
            return;
        }
    }

    // Texts never wrap: one that would reach the end starts a new pass at 0.
    // The last byte of the ring is thus never written and stays a terminator.
    int n = static_cast<int>(std::strlen(t));
    int head = message_log_head;
    if (head + n + 1 >= message_log_text_size) {
        drop_messages_with_text_in(head, message_log_text_size);
        // Limit 0 makes the new pass treat the ring as old text, so its writes first drop the
        // messages they run over.
        if (message_log_limit >= head) message_log_limit = 0;
        head = 0;
    }
    // No kept message has text between head and limit. A write past the limit extends it to the
    // end of the old text it lands in: 10 bytes written at 0 over a text whose terminator is at
    // byte 20 give limit 21, and messages starting at 0 to 20 are dropped.
    if (head + n + 1 > message_log_limit) {
        int limit = head + n + 1;
        while (limit < message_log_text_size && message_log_text[limit - 1] != '\0') ++limit;
        message_log_limit = static_cast<uint16_t>(limit);
        drop_messages_with_text_in(head, limit);
    }
    take_next_slot(static_cast<uint16_t>(head));
    std::memcpy(message_log_text + head, t, n + 1);
    message_log_head = static_cast<uint16_t>(head + n + 1);
}

} // namespace

// The mask handles a wrapped ring because the slot count is a power of two: oldest 2040 and next 5
// give 13.
int message_log_count() {
    return (message_log_next - message_log_oldest) & slot_mask;
}

// The result points into the text ring, so messages logged later may overwrite it.
const char* message_text_by_age(int k) {
    if (k < 0 || k >= message_log_count()) return "";
    int offset = message_log_offsets[(message_log_next - 1 - k) & slot_mask];
    if (offset >= message_log_text_size) return "";
    return message_log_text + offset;
}

// A limit of the full size says that the ring holds no old text, so the first pass drops nothing.
void clear_message_log() {
    std::memset(message_log_offsets, 0, sizeof message_log_offsets);
    std::memset(message_log_text, 0, sizeof message_log_text);
    message_log_oldest = 0;
    message_log_next = 0;
    message_log_head = 0;
    message_log_limit = message_log_text_size;
}

// The indices are checked before the loop, which would not end with next out of range. The zero
// last byte makes a text at any accepted offset end inside the array.
bool message_log_is_valid() {
    if (message_log_oldest >= message_log_slots || message_log_next >= message_log_slots) return false;
    if (message_log_head >= message_log_text_size || message_log_limit > message_log_text_size) return false;
    if (message_log_text[message_log_text_size - 1] != '\0') return false;
    for (uint16_t slot = message_log_oldest; slot != message_log_next; slot = (slot + 1) & slot_mask) {
        if (message_log_offsets[slot] >= message_log_text_size) return false;
    }
    return true;
}

// A text of 200 single-byte characters becomes entries of 80, 80 and 40 bytes, each checked for a
// repeat on its own.
void add_to_message_log(const char* text) {
    if (!text) return;
    size_t n = std::strlen(text);
    if (n >= static_cast<size_t>(log_text_max)) return;
    while (n > static_cast<size_t>(log_entry_max)) {
        // Cut at 80 bytes, or 79 when byte 80 is the second of a pair.
        int i = 0;
        while (i < log_entry_max) {
            if (is_sjis_lead(static_cast<uint8_t>(text[i])) && text[i + 1]) i += 2;
            else ++i;
        }
        int cut = i > log_entry_max ? log_entry_max - 1 : log_entry_max;
        char part[log_entry_max + 1];
        std::memcpy(part, text, cut);
        part[cut] = '\0';
        log_one_entry(part);
        text += cut;
        n -= cut;
    }
    log_one_entry(text);
}

void wait_more_prompt(int column) {
    if (!current_term) return;
    if (*more_prompts_skipped) {
        term_erase_cells(0, 0, 255);
        return;
    }
    if (column < current_term->width) {
        term_put_string_at(column, 0, -1, use_color ? more_prompt_colour : colour_white, more_prompt);
    }
    for (;;) {
        uint8_t k = wait_key();
        if (k == key_escape) {
            *more_prompts_skipped = 1;
            break;
        }
        // With quick_messages any key will do, unless prompt_hitpoint is set and hit points are
        // low; then it takes Escape, space or Enter.
        if (quick_messages && !(prompt_hitpoint && hit_points_low())) break;
        if (k == ' ' || k == '\r' || k == '\n') break;
        term_refresh();
        if (ring_bell) term_send_request(hook_bell, 0);
        // wait_key clears this flag on return, so it is set again after each refused key; keys
        // already pending then cannot answer the prompt.
        discard_pending_keys = 1;
    }
    term_erase_cells(0, 0, 255);
}

// At column 30 a text of 42 bytes still fits beside the pending one, while 43 bring up the prompt
// first.
void show_message(const char* text) {
    int column = message_on_top_line ? message_column : 0;
    size_t length = text ? std::strlen(text) : 0;

    if (column != 0 && (!text || column + length > static_cast<size_t>(message_width))) {
        wait_more_prompt(column);
        message_on_top_line = 0;
        column = 0;
    }
    // Tested after the prompt, so a null or overlong text still closes the pending line.
    if (!text || length > static_cast<size_t>(top_line_text_max)) return;

    if (game_under_way) add_to_message_log(text);
    if (!current_term) return; // before the terminals exist: logged only

    // Pieces are cut in a copy: the caller's text may be a literal.
    char copy[top_line_text_max + 1];
    std::memcpy(copy, text, length + 1);
    char* t = copy;
    while (std::strlen(t) > static_cast<size_t>(message_width)) {
        int split = choose_break_point(t);
        term_put_string_at(0, 0, split, colour_white, t);
        wait_more_prompt(split + 1);
        // Steps back onto the last byte shown, which is then blanked, so the next piece starts
        // with a space.
        t += split - 1;
        *t = ' ';
    }

    if (column < current_term->width) {
        term_put_string_at(column, 0, -1, colour_white, t);
    }
    message_column = column + static_cast<int>(std::strlen(t));
    message_on_top_line = 1;
    if (message_window_hook) message_window_hook();
    if (fresh_message) term_refresh();
}

void show_message_fmt(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    format_into_va(buffer, sizeof buffer, format, args);
    va_end(args);
    show_message(buffer);
}

// The pending line is closed first so that the saved screen does not contain it. Calls may nest:
// the outermost one saves, and each needs its own pop_screen.
void push_screen() {
    show_message(nullptr);
    if (screen_save_depth == 0) term_save_screen();
    ++screen_save_depth;
    ++screen_borrowed;
}

// A message still pending on the borrowed screen is acknowledged before the restore can wipe it.
// The saved screen returns once the depth is back at 0.
void pop_screen() {
    show_message(nullptr);
    if (--screen_save_depth == 0) term_restore_screen();
    --screen_borrowed;
}
