/*
 * Maps the toolkit's keysyms to PC keyboard codes and to typed characters. find_key_code looks a
 * keysym up in a constant table, and toolkit_key_event joins the row found with the modifier bits
 * into a key_event. toolkit_key_character works without the table, so a keysym may have a
 * character but no row, as '!' does, or a row but no character, as an arrow key does. Nothing here
 * keeps state between calls.
 */
#include "platform/key_codes.h"

namespace {

// Virtual-key codes of the PC keyboard.
enum : uint8_t {
    // Letters and digits have no names here, as their virtual-key codes equal the ASCII codes of
    // the capitals and digits; the table writes them as 'Q' or '1'.
    vk_back = 0x08, vk_tab = 0x09, vk_clear = 0x0C, vk_return = 0x0D, vk_shift = 0x10,
    vk_control = 0x11, vk_menu = 0x12, vk_pause = 0x13, vk_capital = 0x14, vk_kana = 0x15,
    vk_kanji = 0x19, vk_escape = 0x1B, vk_convert = 0x1C, vk_nonconvert = 0x1D, vk_space = 0x20,
    vk_prior = 0x21, vk_next = 0x22, vk_end = 0x23, vk_home = 0x24, vk_left = 0x25, vk_up = 0x26,
    vk_right = 0x27, vk_down = 0x28, vk_select = 0x29, vk_execute = 0x2B, vk_snapshot = 0x2C,
    vk_insert = 0x2D, vk_delete = 0x2E, vk_help = 0x2F, vk_lwin = 0x5B, vk_rwin = 0x5C,
    // vk_numpad0 is the first of ten codes in a row: the table adds the digit, so keypad 7 is 0x60
    // + 7 = 0x67.
    vk_apps = 0x5D, vk_numpad0 = 0x60, vk_multiply = 0x6A, vk_add = 0x6B, vk_separator = 0x6C,
    // vk_f1 likewise starts a run of 24: F12 is 0x70 + 11 = 0x7B.
    vk_subtract = 0x6D, vk_decimal = 0x6E, vk_divide = 0x6F, vk_f1 = 0x70, vk_numlock = 0x90,
    vk_scroll = 0x91, vk_oem_1 = 0xBA, vk_oem_plus = 0xBB, vk_oem_comma = 0xBC,
    vk_oem_minus = 0xBD, vk_oem_period = 0xBE, vk_oem_2 = 0xBF, vk_oem_3 = 0xC0, vk_oem_4 = 0xDB,
    vk_oem_5 = 0xDC, vk_oem_6 = 0xDD, vk_oem_7 = 0xDE,
};

// Named keys first, then the main block by its unshifted US characters. The
// grey duplicates of keypad keys are the extended ones; the keypad's own keys
// are not, but for its Enter and divide.
constexpr key_code_row key_code_table[] = {
    {keysym_backspace, vk_back, 0x0E, 0},
    {keysym_tab, vk_tab, 0x0F, 0},
    {0xfe20, vk_tab, 0x0F, 0}, // shift-tab
    {0xff0b, vk_clear, 0x4C, 0},
    {keysym_return, vk_return, 0x1C, 0},
    {keysym_pause, vk_pause, 0x45, 0},
    {0xff14, vk_scroll, 0x46, 0}, // scroll lock
    {0xff15, vk_snapshot, 0x54, 0}, // system request (Alt with print screen)
    {keysym_escape, vk_escape, 0x01, 0},
    {keysym_home, vk_home, 0x47, 1},
    {keysym_left, vk_left, 0x4B, 1},
    {keysym_up, vk_up, 0x48, 1},
    {keysym_right, vk_right, 0x4D, 1},
    {keysym_down, vk_down, 0x50, 1},
    {keysym_page_up, vk_prior, 0x49, 1},
    {keysym_page_down, vk_next, 0x51, 1},
    {keysym_end, vk_end, 0x4F, 1},
    {0xff60, vk_select, 0x00, 0},
    {0xff61, vk_snapshot, 0x37, 1}, // print screen
    {0xff62, vk_execute, 0x00, 0},
    {keysym_insert, vk_insert, 0x52, 1},
    {keysym_delete, vk_delete, 0x53, 1},
    {0xff67, vk_apps, 0x5D, 1}, // the menu key
    {0xff6a, vk_help, 0x00, 0},
    {keysym_num_lock, vk_numlock, 0x45, 1},
    {keysym_kp_enter, vk_return, 0x1C, 1},
    {keysym_kp_home, vk_home, 0x47, 0},
    {keysym_kp_left, vk_left, 0x4B, 0},
    {keysym_kp_up, vk_up, 0x48, 0},
    {keysym_kp_right, vk_right, 0x4D, 0},
    {keysym_kp_down, vk_down, 0x50, 0},
    {keysym_kp_page_up, vk_prior, 0x49, 0},
    {keysym_kp_page_down, vk_next, 0x51, 0},
    {keysym_kp_end, vk_end, 0x4F, 0},
    {keysym_kp_begin, vk_clear, 0x4C, 0},
    {keysym_kp_insert, vk_insert, 0x52, 0},
    {keysym_kp_delete, vk_delete, 0x53, 0},
    {keysym_kp_multiply, vk_multiply, 0x37, 0},
    {keysym_kp_add, vk_add, 0x4E, 0},
    {keysym_kp_separator, vk_separator, 0x7E, 0},
    {keysym_kp_subtract, vk_subtract, 0x4A, 0},
    {keysym_kp_decimal, vk_decimal, 0x53, 0},
    {keysym_kp_divide, vk_divide, 0x35, 1},
    {keysym_kp_0 + 0, vk_numpad0 + 0, 0x52, 0},
    {keysym_kp_0 + 1, vk_numpad0 + 1, 0x4F, 0},
    {keysym_kp_0 + 2, vk_numpad0 + 2, 0x50, 0},
    {keysym_kp_0 + 3, vk_numpad0 + 3, 0x51, 0},
    {keysym_kp_0 + 4, vk_numpad0 + 4, 0x4B, 0},
    {keysym_kp_0 + 5, vk_numpad0 + 5, 0x4C, 0},
    {keysym_kp_0 + 6, vk_numpad0 + 6, 0x4D, 0},
    {keysym_kp_0 + 7, vk_numpad0 + 7, 0x47, 0},
    {keysym_kp_0 + 8, vk_numpad0 + 8, 0x48, 0},
    {keysym_kp_0 + 9, vk_numpad0 + 9, 0x49, 0},
    {keysym_f1 + 0, vk_f1 + 0, 0x3B, 0},
    {keysym_f1 + 1, vk_f1 + 1, 0x3C, 0},
    {keysym_f1 + 2, vk_f1 + 2, 0x3D, 0},
    {keysym_f1 + 3, vk_f1 + 3, 0x3E, 0},
    {keysym_f1 + 4, vk_f1 + 4, 0x3F, 0},
    {keysym_f1 + 5, vk_f1 + 5, 0x40, 0},
    {keysym_f1 + 6, vk_f1 + 6, 0x41, 0},
    {keysym_f1 + 7, vk_f1 + 7, 0x42, 0},
    {keysym_f1 + 8, vk_f1 + 8, 0x43, 0},
    {keysym_f1 + 9, vk_f1 + 9, 0x44, 0},
    {keysym_f1 + 10, vk_f1 + 10, 0x57, 0},
    {keysym_f1 + 11, vk_f1 + 11, 0x58, 0},
    {keysym_f1 + 12, vk_f1 + 12, 0x64, 0},
    {keysym_f1 + 13, vk_f1 + 13, 0x65, 0},
    {keysym_f1 + 14, vk_f1 + 14, 0x66, 0},
    {keysym_f1 + 15, vk_f1 + 15, 0x67, 0},
    {keysym_f1 + 16, vk_f1 + 16, 0x68, 0},
    {keysym_f1 + 17, vk_f1 + 17, 0x69, 0},
    {keysym_f1 + 18, vk_f1 + 18, 0x6A, 0},
    {keysym_f1 + 19, vk_f1 + 19, 0x6B, 0},
    {keysym_f1 + 20, vk_f1 + 20, 0x6C, 0},
    {keysym_f1 + 21, vk_f1 + 21, 0x6D, 0},
    {keysym_f1 + 22, vk_f1 + 22, 0x6E, 0},
    {keysym_f1 + 23, vk_f1 + 23, 0x76, 0},
    {keysym_shift_l, vk_shift, 0x2A, 0},
    {0xffe2, vk_shift, 0x36, 0},
    {keysym_control_l, vk_control, 0x1D, 0},
    {0xffe4, vk_control, 0x1D, 1},
    {0xffe5, vk_capital, 0x3A, 0}, // caps lock
    {keysym_alt_l, vk_menu, 0x38, 0},
    {0xffea, vk_menu, 0x38, 1},
    {0xfe03, vk_menu, 0x38, 1}, // AltGr
    {0xffeb, vk_lwin, 0x5B, 1},
    {0xffec, vk_rwin, 0x5C, 1},
    // The keys of a Japanese keyboard.
    {keysym_zenkaku_hankaku, vk_kanji, 0x29, 0},
    {0xff21, vk_kanji, 0x29, 0}, // kanji (shifted half/full width)
    {keysym_muhenkan, vk_nonconvert, 0x7B, 0},
    {keysym_henkan, vk_convert, 0x79, 0},
    {0xff25, vk_kana, 0x70, 0}, // hiragana
    {0xff26, vk_kana, 0x70, 0}, // katakana
    {0xff27, vk_kana, 0x70, 0}, // hiragana/katakana
    {0xff30, vk_capital, 0x3A, 0}, // eisu
    // The main block.
    {' ', vk_space, 0x39, 0},
    {'1', '1', 0x02, 0}, {'2', '2', 0x03, 0}, {'3', '3', 0x04, 0}, {'4', '4', 0x05, 0},
    {'5', '5', 0x06, 0}, {'6', '6', 0x07, 0}, {'7', '7', 0x08, 0}, {'8', '8', 0x09, 0},
    {'9', '9', 0x0A, 0}, {'0', '0', 0x0B, 0},
    {'-', vk_oem_minus, 0x0C, 0}, {'=', vk_oem_plus, 0x0D, 0},
    {'q', 'Q', 0x10, 0}, {'w', 'W', 0x11, 0}, {'e', 'E', 0x12, 0}, {'r', 'R', 0x13, 0},
    {'t', 'T', 0x14, 0}, {'y', 'Y', 0x15, 0}, {'u', 'U', 0x16, 0}, {'i', 'I', 0x17, 0},
    {'o', 'O', 0x18, 0}, {'p', 'P', 0x19, 0},
    {'[', vk_oem_4, 0x1A, 0}, {']', vk_oem_6, 0x1B, 0},
    {'a', 'A', 0x1E, 0}, {'s', 'S', 0x1F, 0}, {'d', 'D', 0x20, 0}, {'f', 'F', 0x21, 0},
    {'g', 'G', 0x22, 0}, {'h', 'H', 0x23, 0}, {'j', 'J', 0x24, 0}, {'k', 'K', 0x25, 0},
    {'l', 'L', 0x26, 0},
    {';', vk_oem_1, 0x27, 0}, {'\'', vk_oem_7, 0x28, 0}, {'`', vk_oem_3, 0x29, 0},
    {'\\', vk_oem_5, 0x2B, 0},
    {'z', 'Z', 0x2C, 0}, {'x', 'X', 0x2D, 0}, {'c', 'C', 0x2E, 0}, {'v', 'V', 0x2F, 0},
    {'b', 'B', 0x30, 0}, {'n', 'N', 0x31, 0}, {'m', 'M', 0x32, 0},
    {',', vk_oem_comma, 0x33, 0}, {'.', vk_oem_period, 0x34, 0}, {'/', vk_oem_2, 0x35, 0},
};

} // namespace

// Scans the table from the top and gives the first match, or null. The row is constant data that
// lasts as long as the program, so the caller may keep the pointer and must not free it.
const key_code_row* find_key_code(uint32_t keysym) {
    // The table lists letters unshifted, so a capital is folded first: 'Q' (0x51) becomes 'q'
    // (0x71) and finds the same key. Other shifted characters are not folded: '!' does not lead to
    // the row of '1'.
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    for (const key_code_row& row : key_code_table)
        if (row.keysym == keysym) return &row;
    return nullptr;
}

// The event is cleared before the lookup, so a caller that gets false holds a zeroed event and not
// leftovers. headless_key_press relies on this and adds the modifiers itself.
bool toolkit_key_event(uint32_t keysym, unsigned modifiers, key_event* out) {
    *out = key_event{};
    const key_code_row* row = find_key_code(keysym);
    if (!row) return false;
    out->virtual_key = row->virtual_key;
    out->scan_code = row->scan_code;
    // Tells apart keys that share both other codes: Enter on the main block and on the keypad are
    // both 0x0D with scan code 0x1C, and only the keypad's is extended.
    out->extended = row->extended;
    // The flags come from the caller's bits, not from the key: pressing a shift key gives
    // vk_shift, but sets this flag only if the bit is in modifiers.
    out->shift = (modifiers & key_mod_shift) != 0;
    out->control = (modifiers & key_mod_control) != 0;
    out->alt = (modifiers & key_mod_alt) != 0;
    return true;
}

// Gives the code of the character a key press types, or -1 for none. Callers must test for a
// negative value, since 0 is a real result. Shift is not looked at: the keysym is taken to be the
// shifted character already.
int toolkit_key_character(uint32_t keysym, unsigned modifiers) {
    // Tested first, so Ctrl and Alt held together type nothing either.
    if (modifiers & key_mod_alt) return -1;
    bool control = (modifiers & key_mod_control) != 0;
    if (keysym >= 0x20 && keysym <= 0x7E) {
        // Space is let through with Ctrl held; it lies below 0x40 and would otherwise end at the
        // -1 below.
        if (!control || keysym == ' ') return int(keysym);
        // Ctrl keeps the low five bits, so case makes no difference: 'c' (0x63) and 'C' (0x43)
        // both give 3, and '[' (0x5B) gives 0x1B, the same as Escape.
        if (keysym >= 0x40) return int(keysym & 0x1F);
        // Ctrl with a digit, or with punctuation below '@', types nothing.
        return -1;
    }
    switch (keysym) {
    case keysym_backspace:
        // Plain Backspace gives 0x08, the same as Ctrl+H; with Ctrl it gives 0x7F instead.
        return control ? 0x7F : 0x08;
    case keysym_tab:
    // Shift with Tab arrives as a keysym of its own but types the same tab, so a handler that must
    // tell the two apart has to look at the key event's shift flag.
    case 0xfe20:
        return 0x09;
    case keysym_return:
    case keysym_kp_enter:
        // Both Enter keys give a carriage return, or a line feed with Ctrl.
        return control ? 0x0A : 0x0D;
    case keysym_escape:
        return 0x1B;
    // Keypad keysyms lie outside the ASCII range tested above and need cases of their own. Ctrl
    // makes no difference to them: with it, the keypad's plus still types '+'.
    case keysym_kp_multiply:
        return '*';
    case keysym_kp_add:
        return '+';
    case keysym_kp_separator:
        return ',';
    case keysym_kp_subtract:
        return '-';
    case keysym_kp_decimal:
        return '.';
    case keysym_kp_divide:
        return '/';
    default:
        // The distance from keysym_kp_0 is added to '0', so keypad 7 gives 0x37. The keypad's
        // navigation keysyms, such as keysym_kp_home, are not in this range and type nothing.
        if (keysym >= keysym_kp_0 && keysym <= keysym_kp_0 + 9) return int('0' + (keysym - keysym_kp_0));
        return -1;
    }
}
