// The paging text viewer (help tree, spoiler files and the temporary files of
// the knowledge screens) and the help command.
//
// Files may hold control lines, never shown: "***** [k] name" links key k to
// another file and makes the file a menu, "***** <tag>" names the next line so
// that "file#tag" opens there. "[[[[" with a colour letter and a terminator
// draws the text up to the terminator in that colour.
#pragma once

// Shows the file under the caption (null: found in the help folder, then the
// info folder, under a caption of its own); false when the player asked to
// leave every viewer. The line and mode are not used.
bool view_text_file(const char* name, const char* caption, int line, int mode);

// Draws one shown line at row with its colour switches, every occurrence of
// highlight (lowered; null or empty: none) in yellow, and erases the rest of
// the row.
void draw_viewer_line(const char* text, int row, const char* highlight);

// Shows the help file "jhelp.hlp" with the screen kept and given back.
void help_command();
