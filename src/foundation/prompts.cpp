/*
 * Asks the player for input on the terminal and turns keys into editing actions. The top-line
 * prompts share one path: close the message line, clear the top row, write the question, read
 * keys, clear the row again. Text entry runs through edit_line, which takes its keys from
 * read_key_with_special_keys, and that in turn recognises cursor keys by the macro trigger found
 * in macro_key_buffer after wait_key. The quantity prompt tries a typed count and a recorded
 * answer before it falls back on text entry.
 */
#include "foundation/prompts.h"

#include <cstdlib>
#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"

// Names keep their closing bracket so that one strcmp matches the whole rest of a trigger: "KP_8]"
// and "KP_Up]" both give special_key_up.
const special_key_name special_key_names[special_key_name_count] = {
    {"Down]", special_key_down, false},
    {"Left]", special_key_left, false},
    {"Right]", special_key_right, false},
    {"Up]", special_key_up, false},
    {"Page_Up]", special_key_page_up, false},
    {"Page_Down]", special_key_page_down, false},
    {"Home]", special_key_home, false},
    {"End]", special_key_end, false},
    {"KP_Down]", special_key_down, true},
    {"KP_Left]", special_key_left, true},
    {"KP_Right]", special_key_right, true},
    {"KP_Up]", special_key_up, true},
    {"KP_Page_Up]", special_key_page_up, true},
    {"KP_Page_Down]", special_key_page_down, true},
    {"KP_Home]", special_key_home, true},
    {"KP_End]", special_key_end, true},
    {"KP_2]", special_key_down, true},
    {"KP_4]", special_key_left, true},
    {"KP_6]", special_key_right, true},
    {"KP_8]", special_key_up, true},
    {"KP_9]", special_key_page_up, true},
    {"KP_3]", special_key_page_down, true},
    {"KP_7]", special_key_home, true},
    {"KP_1]", special_key_end, true},
};

namespace {

constexpr uint8_t default_text_colour = colour_yellow;
constexpr int edit_right_edge = 80;

struct escape_sequence {
    const char* text;
    int code;
};
constexpr escape_sequence escape_sequences[] = {
    {"A", special_key_up},      {"B", special_key_down},     {"C", special_key_right},
    {"D", special_key_left},    {"1~", special_key_home},    {"4~", special_key_end},
    {"5~", special_key_page_up}, {"6~", special_key_page_down},
};

void clear_top_line() {
    if (current_term) term_erase_cells(0, 0, 255);
}

// Closes the message line and writes the prompt on the cleared top line.
void show_prompt(const char* prompt) {
    show_message(nullptr);
    clear_top_line();
    if (current_term && prompt) term_put_string_at(0, 0, -1, colour_white, prompt);
}

// Clamps n to the text's end and moves the tail with its terminator: deleting 2 bytes at 1 from
// "abcde" moves 3 bytes, "de" and the null, leaving "ade".
void delete_bytes(char* buffer, int at, int n) {
    int length = static_cast<int>(std::strlen(buffer));
    if (at + n > length) n = length - at;
    if (n <= 0) return;
    std::memmove(buffer + at, buffer + at + n, length - at - n + 1);
}

// Puts the n bytes of ch at pos; what followed stays behind them as far as
// max_length allows, never cut inside a pair.
void insert_bytes(char* buffer, int max_length, int pos, const char* ch, int n) {
    // The tail is set aside because the new bytes overwrite it. The size suffices since edit_line
    // never allows more than edit_right_edge bytes.
    char tail[edit_right_edge + 2];
    copy_text_bounded(tail, buffer + pos, sizeof tail);
    std::memcpy(buffer + pos, ch, n);
    int room = max_length - pos - n;
    // With max_length 5, inserting X at 1 in "abcde" leaves room 3, so "bcd" is kept and the
    // result is "aXbcd".
    int keep = room > 0 ? sjis_cut_length(tail, room) : 0;
    std::memcpy(buffer + pos + n, tail, keep);
    buffer[pos + n + keep] = '\0';
}

bool is_katakana_byte(uint8_t b) {
    return b >= 0xA0 && b <= 0xDF;
}

bool is_printable_byte(uint8_t b) {
    return b >= 0x20 && b < 0x7F;
}

} // namespace

int read_key_with_special_keys(int mode) {
    // Emptied first, so that text found here after wait_key belongs to this key and not to an
    // earlier one.
    macro_key_buffer[0] = '\0';
    const uint8_t key = wait_key();
    if (!macro_key_buffer[0]) return key;

    // A one-key macro: the editor wants the key, not its action.
    if (macro_in_progress && std::strlen(macro_key_buffer) == 1) {
        const uint8_t typed = static_cast<uint8_t>(macro_key_buffer[0]);
        drain_key_buffer();
        macro_key_buffer[0] = '\0';
        return typed;
    }

    char text[512];
    keys_to_printable(text, sizeof text, macro_key_buffer);
    // Example: "\[shift-Up]" loses its prefix, sets 0x100 and matches "Up]", giving 0xF004 + 0x100
    // = 0xF104. Prefixes may come in either order.
    if (text[0] == '\\' && text[1] == '[') {
        const char* s = text + 2;
        int modifiers = 0;
        for (;;) {
            if (std::strncmp(s, "shift-", 6) == 0) {
                modifiers |= special_key_shift;
                s += 6;
            } else if (std::strncmp(s, "control-", 8) == 0) {
                modifiers |= special_key_control;
                s += 8;
            } else {
                break;
            }
        }
        // edit_line passes mode 0, so keypad names are skipped there and the plain key from
        // wait_key is returned instead.
        const bool keypad_counts = numpad_as_cursorkey && mode != 0;
        for (const special_key_name& k : special_key_names) {
            if (k.keypad && !keypad_counts) continue;
            if (std::strcmp(s, k.name) == 0) {
                drain_key_buffer();
                macro_key_buffer[0] = '\0';
                return k.code + modifiers;
            }
        }
    }
    if (text[0] == '\\' && text[1] == 'e' && text[2] == '[') {
        for (const escape_sequence& e : escape_sequences) {
            if (std::strcmp(text + 3, e.text) == 0) {
                // The rest of the macro's action would reach the editor as typing.
                drain_key_buffer();
                macro_key_buffer[0] = '\0';
                return e.code;
            }
        }
    }
    macro_key_buffer[0] = '\0';
    return key;
}

bool edit_line(char* buffer, int max_length) {
    term_record* t = current_term;
    if (!t || !buffer) return false;
    int x = t->current_plane->cursor_x;
    const int y = t->current_plane->cursor_y;
    if (x >= edit_right_edge) x = 0;
    int length = max_length < 1 ? 1 : max_length;
    // Starting at column 70 with max_length 20 leaves 10 columns, and a longer default is cut to
    // that between characters.
    if (x + length > edit_right_edge) length = edit_right_edge - x;
    buffer[sjis_cut_length(buffer, length)] = '\0';

    // While the default is untouched it is shown in its own colour and the first typed character
    // replaces it; moving or deleting keeps it for editing.
    bool untouched = true;
    int pos = static_cast<int>(std::strlen(buffer));
    for (;;) {
        term_erase_cells(x, y, length);
        term_put_string_at(x, y, -1, untouched ? default_text_colour : colour_white, buffer);
        // Erasing zero cells only puts the cursor at the editing position.
        term_erase_cells(x + pos, y, 0);

        const int key = read_key_with_special_keys(0);
        // Codes 2, 6 and 4 are Control-B, Control-F and Control-D, alternatives to left, right and
        // delete.
        if (key == special_key_left || key == 2) {
            untouched = false;
            pos = sjis_previous_char_start(buffer, pos);
        } else if (key == special_key_right || key == 6) {
            untouched = false;
            if (buffer[pos]) pos += sjis_step_length(buffer + pos);
        } else if (key == 8) {
            untouched = false;
            if (pos > 0) {
                int start = sjis_previous_char_start(buffer, pos);
                delete_bytes(buffer, start, pos - start);
                pos = start;
            }
        } else if (key == 127 || key == 4) {
            untouched = false;
            if (buffer[pos]) delete_bytes(buffer, pos, sjis_step_length(buffer + pos));
        } else if (key == '\r' || key == '\n') {
            return true;
        } else if (key == key_escape) {
            buffer[0] = '\0';
            return false;
        } else if (key & special_key_bits) {
            // Other cursor and function keys mean nothing here.
        } else {
            char ch[2] = {static_cast<char>(key), 0};
            int n = 1;
            bool usable = true;
            if (is_sjis_lead(static_cast<uint8_t>(key))) {
                // The second byte of a pair may equal an ordinary character such as a backslash,
                // so it is read raw and straight from wait_key, not through the special-key
                // reader.
                key_raw_mode = 1;
                ch[1] = static_cast<char>(wait_key());
                n = 2;
                usable = ch[1] != 0;
            } else if (!is_printable_byte(static_cast<uint8_t>(key)) &&
                       !is_katakana_byte(static_cast<uint8_t>(key))) {
                usable = false;
            }
            if (usable && untouched) {
                buffer[0] = '\0';
                pos = 0;
            }
            // Only the cursor position counts: in a full field, typing in the middle pushes
            // characters off the end, while typing at the end rings.
            if (usable && pos + n <= length) {
                insert_bytes(buffer, length, pos, ch, n);
                pos += n;
                untouched = false;
            } else {
                error_bell();
            }
        }
    }
}

bool prompt_text(const char* prompt, char* buffer, int max_length) {
    show_prompt(prompt);
    bool accepted = edit_line(buffer, max_length);
    clear_top_line();
    return accepted;
}

bool ask_yes_no(const char* prompt) {
    char text[78];
    // At most 70 + 6 characters and the terminator, 77 of the 78 bytes.
    format_into(text, sizeof text, "%.70s[y/n] ", prompt ? prompt : "");
    show_prompt(text);
    bool answer = false;
    for (;;) {
        uint8_t k = wait_key();
        if (k == key_escape || k == 'n' || k == 'N') break;
        if (k == 'y' || k == 'Y') {
            answer = true;
            break;
        }
        error_bell();
    }
    clear_top_line();
    return answer;
}

bool prompt_key(const char* prompt, char* out_key) {
    show_prompt(prompt);
    uint8_t k = wait_key();
    clear_top_line();
    if (out_key) *out_key = static_cast<char>(k);
    return k != key_escape;
}

int prompt_quantity(const char* prompt, int maximum) {
    if (command_count_typed) {
        int amount = command_count_typed < maximum ? command_count_typed : maximum;
        // Used up here, so the next quantity prompt does not take the same count.
        command_count_typed = 0;
        return amount;
    }

    int recorded;
    if (maximum != 1 && next_repeat_value(&recorded)) {
        // The recorded answer may come from a larger maximum: 10 recorded with 4 available gives
        // 4.
        if (recorded > maximum) recorded = maximum;
        if (recorded < 0) recorded = 0;
        return recorded;
    }

    char question[80];
    if (!prompt) {
        format_into(question, sizeof question, "いくつですか (1-%d, 'a'全て): ", maximum);
        prompt = question;
    }
    // Enter alone accepts 1; six digits at most keep atoi within int.
    char answer[80] = "1";
    if (!prompt_text(prompt, answer, 6)) return 0;

    int amount;
    const char c = answer[0];
    // A leading letter takes everything. Otherwise, with maximum 5, "12" gives 5, and "-3" or an
    // empty answer gives 0.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        amount = maximum;
    } else {
        amount = std::atoi(answer);
        if (amount > maximum) amount = maximum;
        if (amount < 0) amount = 0;
    }
    // Counts typed beforehand returned above and are not recorded.
    if (amount > 0) record_repeat_value(amount);
    return amount;
}

void prompt_any_key() {
    term_record* t = current_term;
    if (!t) return;
    term_erase_cells(0, 23, 255);
    if (t->width > 26 && t->height > 23) {
        term_put_string_at(26, 23, -1, colour_white, "[ 何かキーを押して下さい ]");
    }
    wait_key();
    if (current_term) term_erase_cells(0, 23, 255);
}
