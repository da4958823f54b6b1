#include "foundation/keys.h"

#include <cstring>
#include <initializer_list>

#include "data/quests.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/front_end_services.h"
#include "game/game_state.h"
#include "persist/save_state.h"
#include "player/player_record.h"
#include "screens/options.h"
#include "world/level_state.h"

char* macro_patterns[macro_max];
char* macro_actions[macro_max];
int16_t macro_count = 0;
uint8_t macro_first_keys[256];
char macro_key_buffer[macro_key_buffer_size];

char* trigger_template = nullptr;
char trigger_modifier_chars[trigger_modifier_max + 1];
char* trigger_modifier_names[trigger_modifier_max];
int16_t trigger_count = 0;
char* trigger_names[trigger_max];
char* trigger_keys[trigger_max];
char* trigger_shift_keys[trigger_max];

const char* pending_keymap_keys = nullptr;
uint8_t macro_in_progress = 0;
uint8_t trigger_in_progress = 0;
uint8_t discard_pending_keys = 0;
uint8_t key_raw_mode = 0;
uint8_t key_scan_mode = 0;
uint8_t awaiting_command_key = 0;

namespace {

// The general hook of the current terminal; 1 when there is none to ask.
int send_hook(int code, int value) {
    term_record* t = current_term;
    if (!t || !t->general_hook) return 1;
    return t->general_hook(code, value);
}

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
    return term_get_key(&c, false, false) != 0;
}

uint8_t take_key_waiting() {
    char c;
    term_get_key(&c, true, true);
    return static_cast<uint8_t>(c);
}

bool pattern_starts_with(const char* pattern, const char* keys, int n) {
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

// Bounded output of the key-text converters: an item is written whole or not
// at all, and once one does not fit nothing more is written.
struct text_writer {
    char* dest;
    int size;
    int length = 0;
    bool cut = false;

    bool put(const char* text, int n) {
        if (cut) return false;
        if (length + n > size - 1) {
            cut = true;
            return false;
        }
        std::memcpy(dest + length, text, n);
        length += n;
        return true;
    }
    bool put(const char* text) { return put(text, static_cast<int>(std::strlen(text))); }
    bool put_byte(uint8_t b) {
        char c = static_cast<char>(b);
        return put(&c, 1);
    }
    void finish() { dest[length] = '\0'; }
};

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive (ASCII letters only) comparison of n bytes; stops at the
// first difference, so a shorter text is never read past its terminator.
bool equal_ignoring_case(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

int modifier_count() {
    int n = static_cast<int>(std::strlen(trigger_modifier_chars));
    return n < trigger_modifier_max ? n : trigger_modifier_max;
}

// Just past the ']' that closes a bracket text, stepping over Shift_JIS pairs;
// null when the text ends first.
const char* skip_bracket_text(const char* s) {
    while (*s && *s != ']') {
        if (is_sjis_lead(static_cast<uint8_t>(*s)) && s[1]) s += 2;
        else ++s;
    }
    return *s ? s + 1 : nullptr;
}

// "\[" has been read; s follows the '['. Writes the trigger's key sequence and
// returns where the conversion goes on, or null when the text ended.
const char* trigger_name_to_keys(text_writer& w, const char* s) {
    if (!trigger_template) return skip_bracket_text(s);

    bool named[trigger_modifier_max] = {};
    int modifiers = modifier_count();
    for (bool matched = true; matched;) {
        matched = false;
        for (int i = 0; i < modifiers; ++i) {
            const char* name = trigger_modifier_names[i];
            if (!name || !*name) continue; // an empty name would match forever
            int n = static_cast<int>(std::strlen(name));
            if (equal_ignoring_case(s, name, n)) {
                named[i] = true;
                s += n;
                matched = true;
                break;
            }
        }
    }

    int found = -1;
    int name_length = 0;
    for (int i = 0; i < trigger_count; ++i) {
        const char* name = trigger_names[i];
        if (!name) continue;
        int n = static_cast<int>(std::strlen(name));
        if (equal_ignoring_case(s, name, n) && s[n] == ']') {
            found = i;
            name_length = n;
            break;
        }
    }

    if (found < 0) {
        const char* after = skip_bracket_text(s);
        if (!after) return nullptr;
        w.put("\x1F\r");
        return after;
    }

    bool shift = false;
    for (int i = 0; i < modifiers; ++i) {
        if (named[i] && trigger_modifier_chars[i] == 'S') shift = true;
    }
    const char* key_text = trigger_keys[found];
    if (shift && trigger_shift_keys[found]) key_text = trigger_shift_keys[found];
    if (!key_text) key_text = "";

    // The sequence goes in whole or not at all: half a sequence would swallow
    // the keys after it.
    int start = w.length;
    w.put_byte(key_trigger_start);
    for (const char* t = trigger_template; *t; ++t) {
        if (*t == '#') {
            w.put(key_text);
        } else if (*t == '&') {
            for (int i = 0; i < modifiers; ++i) {
                if (named[i]) w.put(&trigger_modifier_chars[i], 1);
            }
        } else {
            w.put(t, 1);
        }
    }
    w.put("\r");
    if (w.cut) w.length = start;
    return s + name_length + 1;
}

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

int decimal_digit_value(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// keys follow a 0x1F. When they form a sequence of the template naming a known
// trigger, writes its bracket text and sets *after past the 0x0D.
bool trigger_to_printable(text_writer& w, const char* keys, const char** after) {
    if (!trigger_template) return false;
    bool seen[trigger_modifier_max] = {};
    int modifiers = modifier_count();
    const char* key_text = keys;
    int key_length = 0;
    const char* q = keys;
    for (const char* t = trigger_template; *t; ++t) {
        if (*t == '&') {
            for (;;) {
                if (!*q) break;
                const char* m = static_cast<const char*>(std::memchr(trigger_modifier_chars, *q, modifiers));
                if (!m) break;
                seen[m - trigger_modifier_chars] = true;
                ++q;
            }
        } else if (*t == '#') {
            key_text = q;
            while (*q && *q != '\r') ++q;
            key_length = static_cast<int>(q - key_text);
        } else {
            if (*q != *t) return false;
            ++q;
        }
    }
    if (*q != '\r') return false;

    int found = -1;
    for (int i = 0; i < trigger_count && found < 0; ++i) {
        for (const char* k : {trigger_keys[i], trigger_shift_keys[i]}) {
            if (k && static_cast<int>(std::strlen(k)) == key_length &&
                equal_ignoring_case(k, key_text, key_length)) {
                found = i;
                break;
            }
        }
    }
    if (found < 0 || !trigger_names[found]) return false;

    int start = w.length;
    w.put("\\[");
    for (int i = 0; i < modifiers; ++i) {
        if (seen[i] && trigger_modifier_names[i]) w.put(trigger_modifier_names[i]);
    }
    w.put(trigger_names[found]);
    w.put("]");
    if (w.cut) w.length = start;
    *after = q + 1;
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
            send_hook(hook_delay, pause);
        }
        if (!got) break;
    }

    int match = find_longest_macro_match(buffer, length);
    if (match < 0) {
        if (!push_back_keys(buffer, 0, length)) return 0;
        return take_key_waiting();
    }

    const char* action = macro_actions[match];
    int pattern_length = static_cast<int>(std::strlen(macro_patterns[match]));
    if (!push_back_keys(buffer, pattern_length, length)) return 0;
    macro_in_progress = 1;
    if (term_push_key_front(static_cast<char>(key_macro_end)) != 0) return 0;
    push_back_keys(action, 0, static_cast<int>(std::strlen(action)));
    return 0;
}

uint8_t wait_key() {
    if (pending_keymap_keys && *pending_keymap_keys && !discard_pending_keys) {
        uint8_t k = static_cast<uint8_t>(*pending_keymap_keys++);
        clear_one_shot_bytes();
        return k;
    }
    pending_keymap_keys = nullptr;

    if (discard_pending_keys) {
        macro_in_progress = 0;
        trigger_in_progress = 0;
        if (current_term) term_flush_keys();
    }

    term_record* entry_term = current_term;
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
        if (key_scan_mode && !key_raw_mode) {
            if (queue_is_empty_after_poll()) {
                k = 0;
                break;
            }
        }

        if (!idled && queue_is_empty_after_poll()) {
            idled = true;
            if (entry_term && entry_term != main_term) {
                term_make_current(entry_term);
                term_refresh();
                term_make_current(main_term);
            } else {
                term_refresh();
            }
            save_is_current = 0;
            interrupt_count = 0;
        }

        if (key_raw_mode) {
            if (!key_scan_mode) {
                k = take_key_waiting();
                break;
            }
            k = 0;
            for (int step = 1; step <= 9; ++step) {
                if (poll_key(&k)) break;
                send_hook(hook_delay, step * 10);
            }
            break;
        }

        k = read_key_expanding_macros();
        if (k == key_none) continue;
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

void drain_key_buffer() {
    if (!macro_in_progress) return;
    uint8_t k;
    while (poll_key(&k)) {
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
    macro_first_keys[static_cast<uint8_t>(pattern[0])] = 1;
    return 0;
}

bool printable_to_keys(char* dest, int size, const char* text) {
    if (!dest || size <= 0) return false;
    text_writer w{dest, size};
    const char* s = text ? text : "";
    while (*s && !w.cut) {
        char c = *s;
        if (c == '^') {
            if (!s[1]) break;
            w.put_byte(static_cast<uint8_t>(s[1]) & 0x1F);
            s += 2;
            continue;
        }
        if (c != '\\') {
            w.put(s, 1);
            ++s;
            continue;
        }

        // An escape cut short by the end of the text ends the conversion.
        char e = s[1];
        if (!e) break;
        s += 2;
        switch (e) {
        case 'e': w.put_byte(27); break;
        case 'b': w.put_byte(8); break;
        case 'n': w.put_byte(10); break;
        case 'r': w.put_byte(13); break;
        case 't': w.put_byte(9); break;
        case 's': w.put_byte(32); break;
        case '\\': w.put_byte('\\'); break;
        case '^': w.put_byte('^'); break;
        case 'x':
            if (!s[0] || !s[1]) {
                s = "";
                break;
            }
            w.put_byte(static_cast<uint8_t>(hex_digit_value(s[0]) * 16 + hex_digit_value(s[1])));
            s += 2;
            break;
        case '0':
        case '1':
        case '2':
        case '3':
            if (!s[0] || !s[1]) {
                s = "";
                break;
            }
            w.put_byte(static_cast<uint8_t>(
                ((e - '0') * 64 + decimal_digit_value(s[0]) * 8 + decimal_digit_value(s[1])) % 256));
            s += 2;
            break;
        case '[': {
            const char* after = trigger_name_to_keys(w, s);
            s = after ? after : "";
            break;
        }
        default: break; // both characters are dropped
        }
    }
    w.finish();
    return !w.cut;
}

bool keys_to_printable(char* dest, int size, const char* keys) {
    if (!dest || size <= 0) return false;
    text_writer w{dest, size};
    const char* k = keys ? keys : "";
    while (*k && !w.cut) {
        uint8_t c = static_cast<uint8_t>(*k);
        if (c == key_trigger_start) {
            const char* after = nullptr;
            if (trigger_to_printable(w, k + 1, &after)) {
                k = after;
                continue;
            }
        }
        ++k;
        switch (c) {
        case 8: w.put("\\b"); continue;
        case 9: w.put("\\t"); continue;
        case 10: w.put("\\n"); continue;
        case 13: w.put("\\r"); continue;
        case 27: w.put("\\e"); continue;
        case 32: w.put("\\s"); continue;
        case '\\': w.put("\\\\"); continue;
        case '^': w.put("\\^"); continue;
        default: break;
        }
        if (c < 32) {
            char pair[2] = {'^', static_cast<char>(c + 64)};
            w.put(pair, 2);
        } else if (c > 126) {
            char hex[5];
            format_into(hex, sizeof hex, "\\x%02X", c);
            w.put(hex, 4);
        } else {
            w.put_byte(c);
        }
    }
    w.finish();
    return !w.cut;
}

void error_bell() {
    if (current_term) term_refresh();
    if (ring_bell) send_hook(hook_bell, 0);
    discard_pending_keys = 1;
}

int play_sound(int sound_number) {
    if (!sound_active) return 1;
    return send_hook(hook_sound, sound_number);
}

void play_music(int music_number) {
    if (sound_active) send_hook(hook_music, music_number);
}

namespace {

// Music entries of the front end's music configuration.
enum : int {
    music_town = 1,
    music_dungeon = 4,
    music_abyss = 5,
    music_quest = 6,
    music_zairos = 7,
    music_gorzath = 8,
};

bool on_taken_quest_level(int quest) {
    if (!quest_list || quest >= quest_count) return false;
    return quest_list[quest].status == quest_status_taken && quest_list[quest].level == current_depth;
}

} // namespace

void choose_place_music() {
    if (on_taken_quest_level(2)) play_music(music_gorzath);
    else if (on_taken_quest_level(1)) play_music(music_zairos);
    else if (player.current_quest_index != 0) play_music(music_quest);
    else if (current_depth >= 20) play_music(music_abyss);
    else if (current_depth >= 1) play_music(music_dungeon);
    else if (current_depth == 0) play_music(music_town);
}
