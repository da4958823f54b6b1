/*
 * Runs the toolkit's modal file chooser for opening and saving: both public functions hand over to
 * run_dialog and differ only in its save flag. The dialog lives for a single call and is destroyed
 * whether or not a file was chosen. True comes back only with a whole path in out.
 */
#include <cstring>
#include <string>

#include "platform/file_dialog.h"
#include "platform/gtk/gtk_records.h"
#include "platform/text_convert.h"

namespace {

bool run_dialog(platform_window* owner, const file_dialog_spec& spec, bool save, char* out,
                int size) {
    if (!gtk_platform_opened || size <= 0) return false;
    // Emptied first, so that a cancel or a path that doesn't fit leaves an empty string and not
    // the caller's old text.
    out[0] = 0;
    std::string title = sjis_to_utf8(spec.title ? spec.title : "");
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.empty() ? nullptr : title.c_str(), owner ? GTK_WINDOW(owner->window) : nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (spec.pattern) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, sjis_to_utf8(spec.filter_name ? spec.filter_name : spec.pattern).c_str());
        gtk_file_filter_add_pattern(filter, spec.pattern);
        gtk_file_chooser_add_filter(chooser, filter);
    }
    if (spec.start_directory && spec.start_directory[0])
        gtk_file_chooser_set_current_folder(chooser, spec.start_directory);
    if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);

    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            std::string path = name;
            g_free(name);
            size_t slash = path.rfind('/');
            std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
            // Only the last component is searched for a dot, so one in a directory's name doesn't
            // count: with the extension "txt", /a.b/log becomes /a.b/log.txt.
            if (save && spec.default_extension && base.find('.') == std::string::npos)
                path += std::string(".") + spec.default_extension;
            // Strictly less, as the terminator needs a byte too: a size of 260 takes at most 259
            // bytes. A longer path is refused, since a cut one would name another file.
            if (path.size() < size_t(size)) {
                std::memcpy(out, path.c_str(), path.size() + 1);
                chosen = true;
            }
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

} // namespace

bool file_dialog_open(platform_window* owner, const file_dialog_spec& spec, char* out, int size) {
    return run_dialog(owner, spec, false, out, size);
}

bool file_dialog_save(platform_window* owner, const file_dialog_spec& spec, char* out, int size) {
    return run_dialog(owner, spec, true, out, size);
}
