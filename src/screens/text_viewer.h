// The paging text viewer and the help command. The viewer is only its entry
// point so far: it shows nothing yet.
#pragma once

// Shows the file under the caption (null: the file's own); false when the
// player asked to leave every viewer. The line and mode are not used.
bool view_text_file(const char* name, const char* caption, int line, int mode);

// Shows the help file "jhelp.hlp" with the screen kept and given back.
void help_command();
