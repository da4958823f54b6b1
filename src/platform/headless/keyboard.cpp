/*
 * Turns a simulated key press into handler calls: key_down first, then typed_text if key_down did
 * not take the key and it has a character.
 */
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"

bool headless_japanese_keyboard = false;

bool keyboard_is_japanese() { return headless_japanese_keyboard; }

bool headless_key_press(platform_window* w, uint32_t keysym, unsigned modifiers) {
    key_event key;
    if (!toolkit_key_event(keysym, modifiers, &key)) {
        // A key outside the table still reaches key_down, with the zeroed event that
        // toolkit_key_event left and the modifiers filled in here.
        key.shift = (modifiers & key_mod_shift) != 0;
        key.control = (modifiers & key_mod_control) != 0;
        key.alt = (modifiers & key_mod_alt) != 0;
    }
    if (w->handlers.key_down && w->handlers.key_down(w->handlers.data, key)) return true;
    int c = toolkit_key_character(keysym, modifiers);
    // Zero counts as a character (Ctrl+@ gives it), so the text goes out with a length of 1 and no
    // terminator.
    if (c >= 0 && w->handlers.typed_text) {
        char ch = char(c);
        w->handlers.typed_text(w->handlers.data, &ch, 1);
    }
    return false;
}

void headless_type_text(platform_window* w, const std::string& text) {
    if (!text.empty() && w->handlers.typed_text)
        w->handlers.typed_text(w->handlers.data, text.data(), int(text.size()));
}
