// The whole level scaled down into one terminal, and the map command that
// shows it (and marks objects by their auto-pickup rules).
#pragma once

// Draws the level into the current terminal inside a frame from screen
// column 12, merging the grids of each cell by their priority, and the
// names of the objects the rule display marks at the left. (*cy, *cx) is
// the player's cell, counted from the frame's corner; both 0, with nothing
// drawn, on a terminal too small to hold a map.
void draw_reduced_map(int* cy, int* cx);

// The map command: the reduced map until a key; with auto-pickup rules
// loaded, 'M', 'K' and 'N' mark the objects to pick up, destroy or leave.
void view_whole_map();
