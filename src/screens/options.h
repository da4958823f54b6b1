// Option variables (bytes, true when set). The option table that names, pages
// and saves them is built with the options screen; until then each starts at
// its default here.
#pragma once
#include <cstdint>

extern uint8_t quick_messages;  // any key dismisses the more-prompt
extern uint8_t auto_more;       // messages never wait at the more-prompt
extern uint8_t ring_bell;       // errors ring the bell
extern uint8_t use_color;       // draw in colour
extern uint8_t fresh_message;   // refresh after every message
extern uint8_t hilite_player;   // keep the cursor shown while a command is awaited
extern uint8_t prompt_hitpoint; // low hit points make quick_messages wait anyway
extern uint8_t rogue_like_commands; // the roguelike keyset's keymaps are active
extern uint8_t command_menu;        // Enter opens the command menu
extern uint8_t numpad_as_cursorkey; // keypad keys move the cursor in editors

// Low hit-point warning, in tenths of the maximum (1..9).
extern uint8_t hitpoint_warning_level;
