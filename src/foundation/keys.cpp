/*
 * Delivers single keys from the terminal's queue, with macros expanded and trigger sequences that
 * no macro claimed swallowed. wait_key takes pending keymap keys first and otherwise loops over
 * read_key_expanding_macros, which puts a macro's action back at the front of the queue, closed by
 * key_macro_end. macro_in_progress spans the reading of that action. The one-shot bytes are set
 * before a call of wait_key and cleared whenever it returns, so a caller sets them again for each
 * key.
 */
#include "foundation/keys.h"

#include <cstring>

#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"

// A pattern and its action share an index below macro_count. Both are copies made by define_macro,
// which frees an action when it replaces it.
char* macro_patterns[macro_max];
char* macro_actions[macro_max];
int16_t macro_count = 0;
// Nonzero for each byte that begins a pattern, so a key that starts no macro is passed on without
// a search.
uint8_t macro_first_keys[256];
char macro_key_buffer[macro_key_buffer_size];

const char* pending_keymap_keys = nullptr;
uint8_t macro_in_progress = 0;
uint8_t trigger_in_progress = 0;
uint8_t discard_pending_keys = 0;
void (*key_wait_hook)() = nullptr;
uint8_t key_raw_mode = 0;
uint8_t key_scan_mode = 0;
uint8_t awaiting_command_key = 0;

namespace {

// Every return of wait_key comes through here, so a mode never leaks into the next read.
void clear_one_shot_bytes() {
    key_raw_mode = 0;
    key_scan_mode = 0;
    discard_pending_keys = 0;
    awaiting_command_key = 0;
}

// Poll once without waiting; true with a key taken off the queue.
bool poll_key(uint8_t* out) {
    char c;
    if (term_get_key(&c, false, true) != 0) return false;
    *out = static_cast<uint8_t>(c);
    return true;
}

bool queue_is_empty_after_poll() {
    char c;
    // Only looks: the key stays in the queue for the read that follows.
    return term_get_key(&c, false, false) != 0;
}

uint8_t take_key_waiting() {
    char c;
    term_get_key(&c, true, true);
    return static_cast<uint8_t>(c);
}

bool pattern_starts_with(const char* pattern, const char* keys, int n) {
    // strncmp stops at a 0 byte common to both texts, so the length test is needed to refuse a
    // pattern shorter than n when the keys hold a 0.
    return std::strncmp(pattern, keys, n) == 0 && std::strlen(pattern) >= static_cast<size_t>(n);
}

int find_macro_starting_with(const char* keys, int n) {
    if (!macro_first_keys[static_cast<uint8_t>(keys[0])]) return -1;
    for (int i = 0; i < macro_count; ++i) {
        if (pattern_starts_with(macro_patterns[i], keys, n)) return i;
    }
    return -1;
}

int find_longer_macro(const char* keys, int n) {
    for (int i = 0; i < macro_count; ++i) {
        if (pattern_starts_with(macro_patterns[i], keys, n) && macro_patterns[i][n] != '\0') return i;
    }
    return -1;
}

// The longest pattern that keys[0..n) begins with; a later macro wins a tie.
int find_longest_macro_match(const char* keys, int n) {
    int best = -1;
    int best_len = 0;
    for (int i = 0; i < macro_count; ++i) {
        int len = static_cast<int>(std::strlen(macro_patterns[i]));
        if (len > n || len < best_len) continue;
        if (std::memcmp(macro_patterns[i], keys, len) != 0) continue;
        best = i;
        best_len = len;
    }
    return best;
}

// Pushes keys[from..to) to the front of the queue, last first, so that they
// are read in order. False when the queue refused one.
bool push_back_keys(const char* keys, int from, int to) {
    for (int i = to - 1; i >= from; --i) {
        if (term_push_key_front(keys[i]) != 0) return false;
    }
    return true;
}

} // namespace

uint8_t read_key_expanding_macros() {
    uint8_t k;
    if (macro_in_progress) {
        // Actions are not expanded again.
        if (!poll_key(&k)) {
            macro_in_progress = 0;
            return 0;
        }
        if (k == key_macro_end) macro_in_progress = 0;
        return k;
    }

    k = take_key_waiting();
    if (k == key_macro_end) {
        macro_in_progress = 0;
        return k;
    }
    // The bytes inside a trigger sequence are not tried as macro starts, so wait_key can drop them
    // up to the end of the sequence.
    if (trigger_in_progress) return k;

    char* buffer = macro_key_buffer;
    int length = 0;
    buffer[length++] = static_cast<char>(k);
    buffer[length] = '\0';
    if (find_macro_starting_with(buffer, length) < 0) return k;

    // Collect while a longer pattern may still match, waiting 1+2+...+9 ms for
    // each further key.
    while (length < macro_key_buffer_size - 1 && find_longer_macro(buffer, length) >= 0) {
        bool got = false;
        for (int pause = 1; pause <= 9; ++pause) {
            uint8_t next;
            if (poll_key(&next)) {
                buffer[length++] = static_cast<char>(next);
                buffer[length] = '\0';
                got = true;
                break;
            }
            term_send_request(hook_delay, pause);
        }
        if (!got) break;
    }

    int match = find_longest_macro_match(buffer, length);
    if (match < 0) {
        // Nothing matched in full, so all keys go back and only the first is handed out
        // unexpanded. The others are tried as macro starts in later calls.
        if (!push_back_keys(buffer, 0, length)) return 0;
        return take_key_waiting();
    }

    const char* action = macro_actions[match];
    int pattern_length = static_cast<int>(std::strlen(macro_patterns[match]));
    // What is pushed last is read first. With pattern "ab", action "xy" and "abc" collected
    // because of another pattern "abcd", the queue then reads x, y, the end byte, c.
    if (!push_back_keys(buffer, pattern_length, length)) return 0;
    macro_in_progress = 1;
    if (term_push_key_front(static_cast<char>(key_macro_end)) != 0) return 0;
    push_back_keys(action, 0, static_cast<int>(std::strlen(action)));
    // 0 means no key yet: wait_key goes round again and reads the first key of the action.
    return 0;
}

uint8_t wait_key() {
    // Keymap keys are returned as they stand, without macro or trigger handling and without a
    // screen refresh.
    if (pending_keymap_keys && *pending_keymap_keys && !discard_pending_keys) {
        uint8_t k = static_cast<uint8_t>(*pending_keymap_keys++);
        clear_one_shot_bytes();
        return k;
    }
    pending_keymap_keys = nullptr;

    if (discard_pending_keys) {
        // The flush also removes the bytes that would have ended a macro or trigger, so both
        // states must be reset with it.
        macro_in_progress = 0;
        trigger_in_progress = 0;
        if (current_term) term_flush_keys();
    }

    term_record* entry_term = current_term;
    // Keys are read with the first window current, while the cursor and the refresh belong to the
    // window that was current on entry.
    term_record* main_term = window_terms[0] ? window_terms[0] : entry_term;
    if (!main_term) {
        clear_one_shot_bytes();
        return 0;
    }
    uint8_t entry_cursor = entry_term ? entry_term->current_plane->cursor_visible : 0;
    if (entry_term && !key_scan_mode && (!awaiting_command_key || hilite_player || screen_borrowed)) {
        entry_term->current_plane->cursor_visible = 1;
    }

    term_make_current(main_term);

    uint8_t k = 0;
    bool idled = false;
    for (;;) {
        // A scan without raw mode does not wait: an empty queue gives 0 at once.
        if (key_scan_mode && !key_raw_mode) {
            if (queue_is_empty_after_poll()) {
                k = 0;
                break;
            }
        }

        // Done at most once per call, when the queue is first found empty; keys already waiting
        // are read without redrawing the screen.
        if (!idled && queue_is_empty_after_poll()) {
            idled = true;
            if (entry_term && entry_term != main_term) {
                term_make_current(entry_term);
                term_refresh();
                term_make_current(main_term);
            } else {
                term_refresh();
            }
            if (key_wait_hook) key_wait_hook();
            save_is_current = 0;
            interrupt_count = 0;
        }

        if (key_raw_mode) {
            if (!key_scan_mode) {
                k = take_key_waiting();
                break;
            }
            // poll_key leaves k alone when it fails, so 0 remains if no key comes within 10 + 20 +
            // ... + 90 = 450 ms.
            k = 0;
            for (int step = 1; step <= 9; ++step) {
                if (poll_key(&k)) break;
                term_send_request(hook_delay, step * 10);
            }
            break;
        }

        k = read_key_expanding_macros();
        if (k == key_none) continue;
        // Any byte outside 0x21..0x7F ends a trigger sequence and is swallowed with it; the
        // closing 0x0D is such a byte. This test has to come before the ones below, which would
        // drop the byte but leave the trigger open.
        if (trigger_in_progress && (k <= 0x20 || k >= 0x80)) {
            trigger_in_progress = 0;
            continue;
        }
        if (k == key_macro_end) continue;
        if (k == key_trigger_start) {
            trigger_in_progress = 1;
            continue;
        }
        if (trigger_in_progress) continue;
        if (k == 0) continue;
        break;
    }

    // Hooks may have resized the terminal: its plane is read afresh.
    if (entry_term) {
        term_make_current(entry_term);
        entry_term->current_plane->cursor_visible = entry_cursor;
    }
    clear_one_shot_bytes();
    return k;
}

void read_raw_key_sequence(char* keys, int size) {
    // Makes the first wait_key flush old keys, so the sequence starts with a fresh one.
    discard_pending_keys = 1;
    key_raw_mode = 1;
    int length = 0;
    const char first = static_cast<char>(wait_key());
    if (size > 1) keys[length++] = first;
    for (;;) {
        // wait_key has cleared both modes, so they are set for each key. Together they end the
        // sequence at the first 450 ms pause.
        key_raw_mode = 1;
        key_scan_mode = 1;
        const char key = static_cast<char>(wait_key());
        if (!key) break;
        // Keys beyond the buffer are still read, so that they do not turn up later as input.
        if (length < size - 1) keys[length++] = key;
    }
    if (size > 0) keys[length] = '\0';
    // Left set on purpose for the next wait_key, which then flushes whatever arrives late.
    discard_pending_keys = 1;
}

void drain_key_buffer() {
    if (!macro_in_progress) return;
    uint8_t k;
    while (poll_key(&k)) {
        // Stops at the end byte, so that keys queued behind the macro survive.
        if (k == 0 || k == key_macro_end) break;
    }
    macro_in_progress = 0;
}

int lookup_macro_pattern(const char* pattern) {
    if (!pattern || !macro_first_keys[static_cast<uint8_t>(pattern[0])]) return -1;
    for (int i = 0; i < macro_count; ++i) {
        if (std::strcmp(macro_patterns[i], pattern) == 0) return i;
    }
    return -1;
}

int define_macro(const char* pattern, const char* action) {
    // An empty pattern would match before every key.
    if (!pattern || !action || !*pattern) return -1;
    // The lookup comes before the check for a full table, so a known pattern can still be given a
    // new action when no slot is left.
    int n = lookup_macro_pattern(pattern);
    if (n >= 0) {
        free_string(macro_actions[n]);
        macro_actions[n] = duplicate_string(action);
        return 0;
    }
    if (macro_count >= macro_max) return -1;
    n = macro_count++;
    macro_patterns[n] = duplicate_string(pattern);
    macro_actions[n] = duplicate_string(action);
    // Without this mark neither lookup_macro_pattern nor the key reader would find the new macro.
    macro_first_keys[static_cast<uint8_t>(pattern[0])] = 1;
    return 0;
}

