/*
 * Puts Shift_JIS text on the desktop's clipboard as UTF-8; a null text is set as an empty one.
 */
#include "platform/clipboard.h"
#include "platform/gtk/gtk_records.h"
#include "platform/text_convert.h"

bool clipboard_set_text(const char* text) {
    if (!gtk_platform_opened) return false;
    GtkClipboard* c = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!c) return false;
    std::string utf8 = sjis_to_utf8(text ? text : "");
    gtk_clipboard_set_text(c, utf8.c_str(), int(utf8.size()));
    return true;
}
