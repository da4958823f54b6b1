// Toolkit keys (X keysyms, which GTK's key values are) turned into the keys of
// the PC keyboard that the game's trigger texts name: virtual-key code, scan
// code and extended flag, and the character a key types. Both backends use it.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// The keysyms the table and the tests name.
constexpr uint32_t keysym_backspace = 0xff08;
constexpr uint32_t keysym_tab = 0xff09;
constexpr uint32_t keysym_return = 0xff0d;
constexpr uint32_t keysym_pause = 0xff13;
constexpr uint32_t keysym_escape = 0xff1b;
constexpr uint32_t keysym_home = 0xff50;
constexpr uint32_t keysym_left = 0xff51;
constexpr uint32_t keysym_up = 0xff52;
constexpr uint32_t keysym_right = 0xff53;
constexpr uint32_t keysym_down = 0xff54;
constexpr uint32_t keysym_page_up = 0xff55;
constexpr uint32_t keysym_page_down = 0xff56;
constexpr uint32_t keysym_end = 0xff57;
constexpr uint32_t keysym_insert = 0xff63;
constexpr uint32_t keysym_delete = 0xffff;
constexpr uint32_t keysym_num_lock = 0xff7f;
constexpr uint32_t keysym_kp_enter = 0xff8d;
constexpr uint32_t keysym_kp_home = 0xff95;
constexpr uint32_t keysym_kp_left = 0xff96;
constexpr uint32_t keysym_kp_up = 0xff97;
constexpr uint32_t keysym_kp_right = 0xff98;
constexpr uint32_t keysym_kp_down = 0xff99;
constexpr uint32_t keysym_kp_page_up = 0xff9a;
constexpr uint32_t keysym_kp_page_down = 0xff9b;
constexpr uint32_t keysym_kp_end = 0xff9c;
constexpr uint32_t keysym_kp_begin = 0xff9d; // keypad 5 without Num Lock
constexpr uint32_t keysym_kp_insert = 0xff9e;
constexpr uint32_t keysym_kp_delete = 0xff9f;
constexpr uint32_t keysym_kp_multiply = 0xffaa;
constexpr uint32_t keysym_kp_add = 0xffab;
constexpr uint32_t keysym_kp_separator = 0xffac;
constexpr uint32_t keysym_kp_subtract = 0xffad;
constexpr uint32_t keysym_kp_decimal = 0xffae;
constexpr uint32_t keysym_kp_divide = 0xffaf;
constexpr uint32_t keysym_kp_0 = 0xffb0; // .. keysym_kp_0 + 9
constexpr uint32_t keysym_f1 = 0xffbe;   // .. keysym_f1 + 23 for F24
constexpr uint32_t keysym_shift_l = 0xffe1;
constexpr uint32_t keysym_control_l = 0xffe3;
constexpr uint32_t keysym_alt_l = 0xffe9;
constexpr uint32_t keysym_zenkaku_hankaku = 0xff2a;
constexpr uint32_t keysym_muhenkan = 0xff22;
constexpr uint32_t keysym_henkan = 0xff23;

// One toolkit key and the PC key it stands for.
struct key_code_row {
    uint32_t keysym;
    uint8_t virtual_key;
    uint8_t scan_code;
    uint8_t extended;
};

// The row of the keysym; null when the table has none. Printable keys are
// listed as their unshifted character on a US layout (and A-Z as a-z).
const key_code_row* find_key_code(uint32_t keysym);

// The key event of a press of the keysym with the modifiers (key_mod_* bits);
// false, with the event zeroed, when the table does not know the key.
bool toolkit_key_event(uint32_t keysym, unsigned modifiers, key_event* out);

// The byte that the press types, as Windows' character message carries it
// (Control with a letter gives its control code, Return 0x0D, Escape 0x1B...);
// -1 when it types none: Alt is held, or the key has no ASCII character.
int toolkit_key_character(uint32_t keysym, unsigned modifiers);
