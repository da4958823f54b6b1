// The macro and keymap menu (command '@'): loads preference files, writes
// the macros and the keymaps of the active keyset into them, and shows,
// makes and removes macros and keymaps.
#pragma once

void macro_menu_command();
