#include "frontend/key_input.h"

#include "foundation/sjis.h"
#include "foundation/term.h"

uint8_t drop_next_char = 0;
uint8_t special_key_table[256];
uint8_t alt_exempt_key_table[256];

namespace {

// Keys that always give a trigger sequence, by virtual-key code.
constexpr uint8_t special_key_list[] = {
    0x0C,                                     // clear
    0x13, 0x14,                               // pause, caps lock
    0x15, 0x17, 0x18, 0x19,                   // kana, junja, final, kanji
    0x1C, 0x1D, 0x1E, 0x1F,                   // convert, non-convert, accept, mode change
    0x21, 0x22, 0x23, 0x24,                   // page up, page down, end, home
    0x25, 0x26, 0x27, 0x28,                   // left, up, right, down
    0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, // select, print, execute, print screen, insert, delete, help
    0x5D,                                     // applications
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, // keypad 0-9
    0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,       // keypad * + separator - . /
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, // F1-F12
    0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, // F13-F24
    0x90, 0x91,                               // num lock, scroll lock
    0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, // attn .. PA1
    0,
};

// Keys left to the desktop even with Alt: escape, tab, space, the menus' letters
// F, W and O, the modifiers and the Windows keys.
constexpr uint8_t alt_exempt_key_list[] = {
    0x1B, 0x09, 0x20, 0x46, 0x57, 0x4F, 0x10, 0x11, 0x12, 0x5B, 0x5C,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0,
};

void fill(uint8_t* table, const uint8_t* list) {
    for (int i = 0; i < 256; i++) table[i] = 0;
    for (const uint8_t* k = list; *k; k++) table[*k] = 1;
}

// Room left in the current terminal's key queue.
int queue_room() {
    const term_record* t = current_term;
    return (int(t->key_tail) + t->key_size - t->key_head - 1) % t->key_size;
}

constexpr char hex_digits[] = "0123456789ABCDEF";

} // namespace

void fill_key_flag_tables() {
    fill(special_key_table, special_key_list);
    fill(alt_exempt_key_table, alt_exempt_key_list);
}

bool push_special_key(const key_event& key) {
    drop_next_char = key.alt ? 1 : 0;
    uint8_t vk = key.virtual_key;
    if (vk == 0 || !current_term) return false;
    if (!special_key_table[vk] && !(key.alt && !alt_exempt_key_table[vk])) return false;

    char sequence[12];
    int n = 0;
    sequence[n++] = char(0x1F);
    if (key.control) sequence[n++] = 'C';
    if (key.shift) sequence[n++] = 'S';
    if (key.alt) sequence[n++] = 'A';
    sequence[n++] = 'x';

    bool keypad = false;
    switch (vk) {
    case 0x0C: // clear, and the keys the keypad shares with the grey block
    case 0x21: case 0x22: case 0x23: case 0x24:
    case 0x25: case 0x26: case 0x27: case 0x28:
    case 0x2D: case 0x2E:
        keypad = !key.extended;
        break;
    case 0x60: case 0x61: case 0x62: case 0x63: case 0x64:
    case 0x65: case 0x66: case 0x67: case 0x68: case 0x69:
    case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6E:
        drop_next_char = 1;
        keypad = !key.extended;
        break;
    case 0x0D: // enter: the keypad's is the extended one
        keypad = key.extended;
        break;
    case 0x6F: // keypad divide
        drop_next_char = 1;
        keypad = key.extended;
        break;
    default:
        break;
    }
    if (keypad) sequence[n++] = 'K';
    sequence[n++] = hex_digits[key.scan_code >> 4];
    sequence[n++] = hex_digits[key.scan_code & 15];
    sequence[n++] = 0x0D;

    // Half a sequence would leave the key reader inside a trigger.
    if (queue_room() < n) return true;
    for (int i = 0; i < n; i++) term_push_key(sequence[i]);
    return true;
}

void push_typed_text(const char* text, int length) {
    if (drop_next_char) {
        drop_next_char = 0;
        return;
    }
    if (!current_term) return;
    for (int i = 0; i < length;) {
        uint8_t b = uint8_t(text[i]);
        int n = is_sjis_lead(b) && i + 1 < length ? 2 : 1;
        if (b == 0) {
            i++;
            continue;
        }
        if (queue_room() < n) return;
        for (int k = 0; k < n; k++) term_push_key(text[i + k]);
        i += n;
    }
}
