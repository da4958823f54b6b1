// The visual menu (command '%'), which edits the display colour and character
// of monster races, object kinds and terrain features and writes them as
// "R:", "K:" and "F:" preference lines, and the colour menu (command '&'),
// which edits the colour table and writes it as "V:" lines.
#pragma once

void visual_menu_command();

// The names of a feature's three light levels, standard, lit and dark.
extern const char* const light_level_names[3];
void colour_menu_command();

// Draws the visual menu, and "コマンド: " with the subtitle (none: null).
void draw_visual_menu(const char* subtitle);

// One step of a numeric value of the editors: a control key asks for the new
// number (0..count - 1, decimal, 0x hexadecimal or 0 octal; another number
// leaves the value) and gives false when that prompt is cancelled; an
// upper-case letter steps down by one, any other key up by one, modulo count.
bool ask_cycle_value(int key, int* value, int count);
