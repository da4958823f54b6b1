// The full redraw of every window (Ctrl-R; the front end asks for it after a
// change of tiles).
#pragma once

// Asks the front end to take up changed settings, recomputes and redraws
// everything of the main screen and the sub-windows, adds up the play time
// and repaints every terminal from scratch.
void redraw_all_terms();
