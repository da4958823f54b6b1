// Dumps of the screen to a text or HTML file. Only the entry point so far:
// it offers nothing yet.
#pragma once

// Offers to save the screen as text or HTML.
void save_screen_dump_command();
