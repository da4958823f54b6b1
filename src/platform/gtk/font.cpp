/*
 * Turns a font description into a Pango context and description with a fixed character cell
 * measured from the font that Pango really finds. The glyph map starts empty, and font_destroy
 * releases whatever has gathered in it. Pending texts hold bare pointers to their fonts, so they
 * have to be drawn before a font's records go.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/font.h"
#include "platform/gtk/gtk_records.h"
#include "platform/text_convert.h"

namespace {

// Where an asked-for face is missing, the Japanese monospace font installed
// with the game stands in, then whatever the desktop calls monospace.
constexpr const char* fallback_families = "IPAGothic,monospace";
constexpr int default_height = 15;

} // namespace

platform_font* font_create(const font_description& d) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (!map) return nullptr;

    // The face may fill its array without a terminator, so a copy is cut at the last byte before
    // it is converted.
    char face[sizeof d.face];
    std::copy(d.face, d.face + sizeof face, face);
    face[sizeof face - 1] = 0;
    std::string families = sjis_to_utf8(face);
    // A comma would start another family of our list.
    families.erase(std::remove(families.begin(), families.end(), ','), families.end());
    // Pango tries the families in order: "MS Gothic" becomes "MS Gothic,IPAGothic,monospace", and
    // an empty face leaves just the fallbacks.
    families = families.empty() ? fallback_families : families + "," + fallback_families;

    // The sign of the height makes no difference: -16 and 16 give the same size, and 0 asks for
    // the default.
    int height = d.height == 0 ? default_height : std::abs(d.height);
    auto* f = new platform_font{};
    f->context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(f->context, options);
    cairo_font_options_destroy(options);

    f->description = pango_font_description_new();
    pango_font_description_set_family(f->description, families.c_str());
    // An absolute size is in pixels, not points, so the desktop's resolution doesn't change the
    // cell.
    pango_font_description_set_absolute_size(f->description, double(height) * PANGO_SCALE);
    int weight = d.weight <= 0 ? 400 : std::clamp(int(d.weight), 100, 1000);
    pango_font_description_set_weight(f->description, PangoWeight(weight));

    PangoFont* font = pango_font_map_load_font(map, f->context, f->description);
    if (!font) {
        // The record was made zeroed, so font_destroy copes with it half filled.
        font_destroy(f);
        return nullptr;
    }
    PangoFontMetrics* m = pango_font_get_metrics(font, pango_language_from_string("ja"));
    // Pango's units are rounded up to whole pixels: a digit 7.5 pixels wide is 7680 units, and
    // (7680 + 1023) / 1024 gives 8.
    int natural_width = (pango_font_metrics_get_approximate_digit_width(m) + PANGO_SCALE - 1) /
                        PANGO_SCALE;
    int natural_height =
        (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m) + PANGO_SCALE - 1) /
        PANGO_SCALE;
    pango_font_metrics_unref(m);
    g_object_unref(font);

    natural_width = std::max(natural_width, 1);
    f->cell_height = std::max(natural_height, 1);
    f->cell_width = d.width > 0 ? int(d.width) : natural_width;
    // With a natural width of 8, an asked-for width of 10 gives a scale of 1.25; without one the
    // scale is 1.
    f->x_scale = double(f->cell_width) / natural_width;
    return f;
}

void font_destroy(platform_font* f) {
    if (!f) return;
    // Texts still waiting to be drawn in it are drawn now.
    draw_all_pending_texts();
    // A glyph without a font is drawn by its layout, so the font may be null here while the layout
    // is released each time.
    for (auto& [code, glyph] : f->glyphs) {
        if (glyph.font) cairo_scaled_font_destroy(glyph.font);
        g_object_unref(glyph.layout);
    }
    if (f->description) pango_font_description_free(f->description);
    if (f->context) g_object_unref(f->context);
    delete f;
}

void font_cell_size(const platform_font* f, int* width, int* height) {
    *width = f->cell_width;
    *height = f->cell_height;
}
