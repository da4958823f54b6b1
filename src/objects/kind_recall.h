// The object recall sub-window: the kind the player last looked at, and the
// spells of a book of the player's own realm.
#pragma once

// Draws the kind (0: nothing, the terminal blanked) into the current terminal.
void show_kind_in_subwindow(int kind);
