/*
 * Lets the user pick a fixed-pitch font in the toolkit's chooser, starting from the description
 * passed in. The choice is turned back into the game's terms: a Shift_JIS face, a height in pixels
 * and a weight. The description changes only when true is returned, so a cancel leaves it as it
 * was apart from nothing else to undo.
 */
#include <string>

#include "platform/font_dialog.h"
#include "platform/gtk/gtk_records.h"
#include "platform/text_convert.h"

namespace {

// The chooser asks this for each face and lists those that get TRUE; proportional fonts would not
// sit in a grid of equal cells.
gboolean fixed_pitch_only(const PangoFontFamily* family, const PangoFontFace*, gpointer) {
    return pango_font_family_is_monospace(const_cast<PangoFontFamily*>(family));
}

} // namespace

bool font_dialog_choose(platform_window* owner, font_description* d) {
    if (!gtk_platform_opened) return false;
    GtkWidget* dialog = gtk_font_chooser_dialog_new(nullptr, owner ? GTK_WINDOW(owner->window) : nullptr);
    GtkFontChooser* chooser = GTK_FONT_CHOOSER(dialog);
    gtk_font_chooser_set_filter_func(chooser, fixed_pitch_only, nullptr, nullptr);

    char face[sizeof d->face];
    for (size_t i = 0; i < sizeof face; i++) face[i] = d->face[i];
    face[sizeof face - 1] = 0;
    PangoFontDescription* start = pango_font_description_new();
    std::string family = sjis_to_utf8(face);
    pango_font_description_set_family(start, family.empty() ? "IPAGothic" : family.c_str());
    pango_font_description_set_absolute_size(start, double(d->height > 0 ? d->height : 15) * PANGO_SCALE);
    gtk_font_chooser_set_font_desc(chooser, start);
    pango_font_description_free(start);

    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        if (PangoFontDescription* f = gtk_font_chooser_get_font_desc(chooser)) {
            const char* name = pango_font_description_get_family(f);
            std::string sjis;
            if (name) utf8_to_sjis(name, int(std::char_traits<char>::length(name)), sjis);
            size_t n = 0;
            // Counts the bytes of whole characters that fit beside the terminator. With one byte
            // left and a two-byte character next, it stops there: half a character would spoil the
            // end of the name.
            while (n < sjis.size() && n < sizeof d->face - 1) {
                size_t step = is_sjis_lead(uint8_t(sjis[n])) ? 2 : 1;
                if (n + step > sizeof d->face - 1) break;
                n += step;
            }
            for (size_t i = 0; i < n; i++) d->face[i] = sjis[i];
            d->face[n] = 0;
            double size = double(pango_font_description_get_size(f)) / PANGO_SCALE;
            if (!pango_font_description_get_size_is_absolute(f)) {
                GdkScreen* screen = gdk_screen_get_default();
                double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
                // A size in points becomes pixels, at 72 points to the inch: 12 points at 96 dots
                // per inch give 16. The screen reports -1 when no resolution is set, and 96 then
                // stands in.
                size = size * (dpi > 0 ? dpi : 96.0) / 72.0;
            }
            d->height = size >= 1 ? int32_t(size + 0.5) : 15;
            // No width is asked for, so font_create takes the natural one of the new face.
            d->width = 0;
            d->weight = int32_t(pango_font_description_get_weight(f));
            pango_font_description_free(f);
            chosen = true;
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}
