/*
 * Gives each option byte its starting value, which matches that option's default_value in the
 * option table.
 */
#include "screens/options.h"

uint8_t quick_messages = 1;
uint8_t auto_more = 0;
uint8_t ring_bell = 0;
uint8_t use_color = 1;
uint8_t fresh_message = 0;
uint8_t hilite_player = 1;
uint8_t prompt_hitpoint = 1;
uint8_t rogue_like_commands = 1;
uint8_t command_menu = 1;
uint8_t numpad_as_cursorkey = 1;

uint8_t hitpoint_warning_level = 3;
