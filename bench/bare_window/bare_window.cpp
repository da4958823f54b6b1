// The yardstick of the start-up comparison (tools/compare_startup): about the
// least a GTK 3 program does to show what the game shows at its idle prompt.
// One window of 80 x 24 cells of IPA Gothic at the game's default height of
// 15 pixels, black, with the prompt line in white at column 8 of row 23.
//
// With QV_PROMPT_STAMP set in the environment it reports the paint that shows
// the prompt as the game does: once the paint that drew the window's area is
// over (here the frame clock's first), the display is synced, "prompt-shown:
// <microseconds of the monotonic clock>" goes to standard output and the
// program ends with status 0. With QV_START_TRACE set it writes the game's
// trace lines at the steps the two share, so that both starts can be compared
// step by step.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/start_trace.h"

namespace {

constexpr int columns = 80, rows = 24, margin = 2, font_height = 15;
constexpr int prompt_column = 8, prompt_row = 23;
const char* const prompt = reinterpret_cast<const char*>(u8"[ファイル] メニューの [新規] または [開く] を選択してください。");

GtkWidget* area = nullptr;
PangoLayout* layout = nullptr;
int cell_width = 8, cell_height = font_height;
unsigned frames_drawn = 0;

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, margin + prompt_column * cell_width, margin + prompt_row * cell_height);
    pango_cairo_show_layout(cr, layout);
    if (frames_drawn++ == 0) note_start_step("prompt drawn");
    return TRUE;
}

void on_after_paint(GdkFrameClock*, gpointer) {
    if (frames_drawn == 0) return;
    gdk_display_sync(gtk_widget_get_display(area));
    report_prompt_shown();
}

void on_realize(GtkWidget* window, gpointer) {
    g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(on_after_paint), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    note_start_step("main");
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "qv_bare_window: cannot open the display\n");
        return 1;
    }
    note_start_step("toolkit open");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare window");
    area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), area);

    // The cell as the game measures it: the font's digit width and its height.
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "IPAGothic,monospace");
    pango_font_description_set_absolute_size(font, double(font_height) * PANGO_SCALE);
    layout = gtk_widget_create_pango_layout(area, prompt);
    pango_layout_set_font_description(layout, font);
    PangoFontMetrics* m = pango_context_get_metrics(pango_layout_get_context(layout), font,
                                                    pango_language_from_string("ja"));
    cell_width = std::max(1, (pango_font_metrics_get_approximate_digit_width(m) + PANGO_SCALE - 1) / PANGO_SCALE);
    cell_height = std::max(1, (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m) +
                               PANGO_SCALE - 1) / PANGO_SCALE);
    pango_font_metrics_unref(m);
    pango_font_description_free(font);
    note_start_step("fonts");
    gtk_widget_set_size_request(area, columns * cell_width + 2 * margin, rows * cell_height + 2 * margin);

    g_signal_connect(area, "draw", G_CALLBACK(on_draw), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (std::getenv("QV_PROMPT_STAMP")) g_signal_connect(window, "realize", G_CALLBACK(on_realize), nullptr);
    note_start_step("main window");
    gtk_widget_show_all(window);
    note_start_step("main window shown");
    gtk_main();
    return 0;
}
