// The desktop clipboard.
#pragma once

// Replaces the clipboard's contents with the terminated Shift_JIS text, as plain
// text; false, with the clipboard untouched, when it cannot be taken.
bool clipboard_set_text(const char* text);
