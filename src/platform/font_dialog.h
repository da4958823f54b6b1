// Choosing a screen font.
#pragma once
#include "platform/font.h"

struct platform_window;

// Modal over owner, offering fixed-pitch fonts and starting from the description;
// true with the chosen face, height and weight in it (width 0), false when
// cancelled.
bool font_dialog_choose(platform_window* owner, font_description* description);
