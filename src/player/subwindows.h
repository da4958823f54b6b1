// Which contents each terminal shows, and the names of the contents.
#pragma once
#include <cstdint>

constexpr int subwindow_term_count = 8; // the main window and Term-1..Term-7
constexpr int subwindow_content_count = 32;

// Per terminal, the window_flags bits of the contents it shows.
extern uint32_t subwindow_masks[subwindow_term_count];
// Per terminal, the bits that have a content at all (set at start-up).
extern uint32_t subwindow_allowed_masks[subwindow_term_count];

// Per window_flags bit, the content's name in the window-flag editor; null
// for a bit without content.
extern const char* const subwindow_content_names[subwindow_content_count];
