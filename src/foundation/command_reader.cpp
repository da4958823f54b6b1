/*
 * Turns typed, queued or menu keys into one command in command_code, with a repeat count in
 * command_count_typed. read_next_command loops, resolving count, prefixes and keymap, until a
 * nonzero key stands for itself; the keys of an action go through the same loop. The finished
 * command is checked against worn inscriptions, and a refusal turns it into a space.
 * repeat_last_command belongs after that: it swaps 'n' for the recorded command or starts a new
 * record, to which answers are appended.
 */
#include "foundation/command_reader.h"

#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/command_menu.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"

char* keymap_tables[keyset_count][256];
char keymap_action_buffer[keymap_action_buffer_size];
repeat_queue_record repeat_queue;
const char* (*worn_inscription_hook)(int slot) = nullptr;

namespace {

constexpr int first_equipment_slot = 24;
constexpr int equipment_slot_count = 12;
constexpr int count_limit = 1000; // a digit at or above this makes the count 9999
constexpr char counted_commands[] = "TBDoc+"; // tunnel, bash, disarm, open, close, alter

const char* keymap_action(uint8_t key) {
    return keymap_tables[active_keyset()][key];
}

void clear_top_line() {
    if (current_term) term_erase_cells(0, 0, 255);
}

// Erases first, so that a shorter text leaves no tail of a longer one, as when backspace turns 120
// into 12.
void show_on_top_line(const char* text) {
    clear_top_line();
    if (current_term) term_put_string_at(0, 0, -1, colour_white, text);
}

bool is_digit(uint8_t k) {
    return k >= '0' && k <= '9';
}

// Digits after the '0': returns the key that ended the count.
uint8_t read_count_digits() {
    int count = 0;
    show_on_top_line("回数: ");
    for (;;) {
        uint8_t k = wait_key();
        if (is_digit(k)) {
            // Below the limit a digit gives at most 999 * 10 + 9 = 9999, which fits int16_t.
            // Typing 12345 reaches 1234, then the 5 rings the bell and makes it 9999.
            if (count >= count_limit) {
                error_bell();
                count = 9999;
            } else {
                count = count * 10 + (k - '0');
            }
        } else if (k == 8 || k == 127) {
            count /= 10;
        } else {
            command_count_typed = static_cast<int16_t>(count);
            return k;
        }
        char text[32];
        format_into(text, sizeof text, "回数: %d", count);
        show_on_top_line(text);
    }
}

// A key read behind a one-line prompt, without the prompt's ESC meaning.
uint8_t read_key_after(const char* prompt) {
    show_message(nullptr);
    show_on_top_line(prompt);
    uint8_t k = wait_key();
    clear_top_line();
    return k;
}

// The key whose action is just the command; the command itself when none.
uint8_t key_for_command(uint8_t command) {
    const char one[2] = {static_cast<char>(command), '\0'};
    for (int k = 0; k < 256; ++k) {
        const char* action = keymap_tables[active_keyset()][k];
        if (action && std::strcmp(action, one) == 0) return static_cast<uint8_t>(k);
    }
    return command;
}

void check_worn_inscriptions(uint8_t command) {
    // Inscriptions are matched by the key pressed, not by the command behind it: with the action
    // "l" on key 'x', command 'l' is guarded by ^x. If several keys have that action, the lowest
    // key code counts.
    const uint8_t key = key_for_command(command);
    for (int slot = first_equipment_slot; slot < first_equipment_slot + equipment_slot_count; ++slot) {
        const char* inscription = worn_inscription_hook ? worn_inscription_hook(slot) : nullptr;
        if (!inscription || !*inscription) continue;
        if (!confirm_by_inscription(inscription, key)) command_code = ' ';
    }
}

} // namespace

int active_keyset() {
    return rogue_like_commands ? 1 : 0;
}

void read_next_command(int mode) {
    command_code = 0;
    command_count_typed = 0;
    command_direction = 0;

    uint8_t key;
    for (;;) {
        if (queued_command) {
            show_message(nullptr);
            key = static_cast<uint8_t>(queued_command & 0xFF);
            queued_command = 0;
        } else {
            message_on_top_line = 0;
            *more_prompts_skipped = auto_more;
            awaiting_command_key = 1;
            key = wait_key();
            // The menu opens only when the key has no action in the active keyset, so a keymap on
            // Enter or x comes first.
            if (mode == 0 && command_menu && (key == '\r' || key == '\n' || key == 'x' || key == 'X') &&
                !keymap_action(key)) {
                key = static_cast<uint8_t>(show_command_menu());
            }
        }
        clear_top_line();

        if (key == '0') {
            // A count can already stand here when the key after it started an action with a count
            // of its own; the first one wins. Typing 05 and then a key with the action "012T"
            // gives 5, not 12.
            const int16_t earlier = command_count_typed;
            key = read_count_digits();
            if (command_count_typed == 0) command_count_typed = 99;
            if (earlier) command_count_typed = earlier;
            if (key == '\r' || key == '\n' || key == ' ') {
                char k;
                if (!prompt_key("コマンド: ", &k)) {
                    command_count_typed = 0;
                    continue;
                }
                key = static_cast<uint8_t>(k);
            }
        }

        if (key == '\\') {
            key = read_key_after("コマンド: ");
            // A non-null pending_keymap_keys makes the lookup below pass this key through as it
            // is; keys already waiting there stay in place.
            if (!pending_keymap_keys) pending_keymap_keys = "";
        } else if (key == '^') {
            key = read_key_after("CTRL: ");
            if (key != key_escape) key &= 0x1F;
        }

        const char* action = keymap_action(key);
        // While keys are pending nothing is looked up, so the keys of an action are not expanded
        // in turn. Copying the action lets its table entry change during the replay; one over 255
        // bytes is cut.
        if (action && !pending_keymap_keys) {
            std::strncpy(keymap_action_buffer, action, keymap_action_buffer_size - 1);
            keymap_action_buffer[keymap_action_buffer_size - 1] = '\0';
            pending_keymap_keys = keymap_action_buffer;
            continue;
        }
        // Zero must not leave the loop: strchr below would match it with the terminator of
        // counted_commands and set a count of 99.
        if (key != 0) break;
    }

    command_code = key;
    if (command_count_typed == 0 && std::strchr(counted_commands, static_cast<char>(key))) {
        command_count_typed = 99;
    }
    if (mode == 1) {
        if (key == 'm' || key == 'p') command_code = 'g';
        else if (key == 's') command_code = 'd';
    }

    check_worn_inscriptions(static_cast<uint8_t>(command_code));
    clear_top_line();
}

bool confirm_by_inscription(const char* inscription, uint8_t key) {
    bool confirmed = true;
    for (const char* p = inscription; p && *p;) {
        if (*p == '^') {
            const uint8_t next = static_cast<uint8_t>(p[1]);
            if (next && (next == key || next == '*') && !ask_yes_no("本当ですか? ")) confirmed = false;
            ++p;
            continue;
        }
        // Steps by whole characters, because the second byte of a Shift_JIS pair can equal '^'
        // (0x5E). A length of 0 still moves one byte, so the loop ends.
        const int n = sjis_char_length(p);
        p += n ? n : 1;
    }
    return confirmed;
}

int keymap_action_digit(uint8_t key) {
    const char* action = keymap_action(key);
    int digit = 0;
    // Later digits overwrite earlier ones: the action "12" gives 2.
    for (const char* p = action; p && *p; ++p) {
        if (*p >= '0' && *p <= '9') digit = *p - '0';
    }
    return digit;
}

// Moving position along with count keeps them equal while a new record grows, so next_repeat_value
// returns false until 'n' rewinds it.
void record_repeat_value(int value) {
    if (repeat_queue.count >= repeat_queue_max) return;
    repeat_queue.values[repeat_queue.count++] = value;
    repeat_queue.position++;
}

bool next_repeat_value(int* out_value) {
    if (repeat_queue.position < 0 || repeat_queue.position >= repeat_queue.count) return false;
    *out_value = repeat_queue.values[repeat_queue.position++];
    return true;
}

void repeat_last_command() {
    if (command_code == 'n') {
        // Takes values[0] as the command and leaves position at 1, on the first recorded answer.
        // With an empty record command_code stays 'n'.
        repeat_queue.position = 0;
        int recorded;
        if (next_repeat_value(&recorded)) command_code = static_cast<int16_t>(recorded);
        return;
    }
    // These keys keep the old record, and so does a command refused through an inscription, which
    // arrives as a space.
    if (command_code == '\r' || command_code == '\n' || command_code == key_escape || command_code == ' ') return;
    repeat_queue.position = 0;
    repeat_queue.count = 0;
    record_repeat_value(command_code);
}
