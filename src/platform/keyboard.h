// Keys pressed in a window, as the front end sees them: the virtual-key code,
// scan code and extended flag of the PC keyboard the game's trigger texts are
// written for, with the modifiers held (key_codes.h makes them from toolkit keys).
#pragma once
#include <cstdint>

struct key_event {
    uint8_t virtual_key; // 0 for a key the table does not know
    uint8_t scan_code;   // set-1 make code, 0 when the key has none
    uint8_t extended;    // the key is one of the duplicated (grey) keys
    uint8_t shift, control, alt;
};

// Modifier bits of a toolkit key press (key_codes.h, and the backends).
constexpr unsigned key_mod_shift = 1;
constexpr unsigned key_mod_control = 2;
constexpr unsigned key_mod_alt = 4;

// True when the keyboard in use is a Japanese one (it has the half/full-width
// key); the backends look at the keyboard map, once.
bool keyboard_is_japanese();
