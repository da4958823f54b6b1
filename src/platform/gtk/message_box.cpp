/*
 * Shows a modal warning box and waits until the user dismisses it, or prints the same words to
 * standard error while gtk_platform_opened is false.
 */
#include <cstdio>
#include <string>

#include "platform/gtk/gtk_records.h"
#include "platform/message_box.h"
#include "platform/text_convert.h"

void message_box_show(platform_window* owner, const char* caption, const char* text) {
    std::string c = sjis_to_utf8(caption ? caption : "");
    std::string t = sjis_to_utf8(text ? text : "");
    if (!gtk_platform_opened) {
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
        return;
    }
    // The message is a printf format, so the text goes through "%s": a percent sign in it would
    // otherwise be read as a conversion.
    GtkWidget* box = gtk_message_dialog_new(owner ? GTK_WINDOW(owner->window) : nullptr,
                                            GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK,
                                            "%s", t.c_str());
    gtk_window_set_title(GTK_WINDOW(box), c.c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}
