// Which contents each terminal shows, the names of the contents, and the
// refreshers that redraw a content into every terminal showing it.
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

// The grid whose objects the floor-items window lists: the player's, or the
// one being looked at.
extern int32_t floor_window_row;
extern int32_t floor_window_col;

// Adds the real time since play_time_mark to play_time_seconds (when the
// clock went forward) and moves the mark to now.
void bring_play_time_up_to_date();

// The window_flags bits shown by some terminal that exists.
uint32_t shown_window_contents();

// For each existing terminal, in order, whose mask has the bit: makes it
// current, draws (when draw is not null) and refreshes it, then makes the
// terminal that was current before current again.
void refresh_windows_showing(uint32_t bit, void (*draw)());

// One refresher per content, drawing it into each terminal that shows it,
// within the terminal's size.
void refresh_pack_windows();
void refresh_equipment_windows();
void refresh_spell_windows();
// Page 0 the character sheet, page 2 the stats and abilities; the play time
// is brought up to date first.
void refresh_character_windows(int page);
// The newest message on the bottom row and older ones above it; those of
// the current command in white, the rest in slate.
void refresh_message_windows();
void refresh_overhead_windows();
void refresh_dungeon_windows();
void refresh_monster_recall_windows(); // nothing is drawn while no race is tracked
void refresh_object_recall_windows();  // nor while no kind is
void refresh_floor_item_windows();
