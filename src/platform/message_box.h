// Modal message boxes.
#pragma once

struct platform_window;

// Shows text (Shift_JIS) under caption with a warning icon, over owner or
// without one, until the user closes it.
void message_box_show(platform_window* owner, const char* caption, const char* text);
