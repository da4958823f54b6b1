// The paging text viewer. Only the entry point so far: it shows nothing yet.
#pragma once

// Shows the file under the caption (null: the file's own); false when the
// player asked to leave every viewer. The line and mode are not used.
bool view_text_file(const char* name, const char* caption, int line, int mode);
