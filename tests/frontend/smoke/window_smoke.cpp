// Opens the game windows on a display, draws a known screen of Japanese and
// ASCII text through the terminal hooks, saves the main window's surface (and
// Term-1's) as PNG files and checks their pixels: every text cell shows the
// glyphs of its text, as the same font draws them into a reference surface.
// This is done for several settings files: the default font, another face,
// size and weight, and cells grown larger than the font. In each, every
// character of code page 932 is drawn on a window as the toolkit draws that
// character's own layout, pixel for pixel.
//
//   qv_window_smoke [--hold] [main.png]
//
// With --hold the windows are made once from the settings file there is and
// stay open until the main window is closed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/menu_commands.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "platform/gtk/gtk_records.h"
#include "platform/image_file.h"
#include "platform/program_path.h"
#include "platform/surface.h"
#include "platform/text_convert.h"
#include "reference_text.h"

namespace {

struct text_line {
    int x, y;
    uint8_t attr;
    const char* text;
};

// The known screen of the main window.
constexpr text_line main_lines[] = {
    {2, 1, 1, "Quorvelinth 窓の試験"},
    {2, 3, 11, "ASCII 0123456789 abcdefghij"},
    {2, 5, 13, "日本語：地下迷宮へようこそ。"},
    {2, 7, 14, "ｱｲｳｴｵ ﾀﾞﾝｼﾞｮﾝ"},
    {8, 23, 1, "[ファイル] メニューの [新規] または [開く] を選択してください。"},
};
constexpr text_line cleared_line = {2, 9, 12, "XXXXXXXXXX"};
constexpr text_line term1_line = {1, 1, 9, "Term-1 一行で描く"};

// A settings file the windows are made from, and cells grown through the
// menu afterwards.
struct smoke_setup {
    const char* name; // added to the picture files' names; "" for the first
    const char* settings;
    int wider, taller;
};

constexpr smoke_setup setups[] = {
    // The default font; Term-1 drawn by runs rather than cell by cell.
    {"", "[Term-1]\nVisible=1\nBizarre=0\nNumCols=30\nNumRows=4\n", 0, 0},
    // Another face with a cell of its own, bold, drawn by runs; Term-1 one
    // character per cell in a larger font.
    {"large",
     "[Term-0]\nFont=DejaVu Sans Mono\nFontWid=11\nFontHgt=21\nFontWgt=700\nBizarre=0\n"
     "[Term-1]\nVisible=1\nFontHgt=19\nNumCols=30\nNumRows=4\n",
     0, 0},
    // Cells larger than the font: every glyph centred in its cell.
    {"wide",
     "[Term-0]\nFontHgt=17\nBizarre=0\n[Term-1]\nVisible=1\nBizarre=0\nNumCols=30\nNumRows=4\n", 3, 4},
};

bool closed = false;
int failures = 0;
const char* setup_name = "default"; // of the setup being checked

void fail(const std::string& what, int x, int y) {
    std::fprintf(stderr, "qv_window_smoke: %s: %s at cell (%d, %d)\n", setup_name, what.c_str(), x, y);
    failures++;
}

pixel_rect cell_rect(const front_end_window& fe, int x, int y, int n) {
    int left = fe.margin_left + x * fe.cell_width, top = fe.margin_top + y * fe.cell_height;
    return {left, top, left + n * fe.cell_width, top + fe.cell_height};
}

// How many pixels of the rectangle pass the test.
template <class Test>
int count(const pixel_image& im, const pixel_rect& r, Test test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            if (test(im.at(x, y))) n++;
    return n;
}

bool lit(uint32_t p) { return p != 0; }
bool bright(uint32_t p) { return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 160; }
bool yellowish(uint32_t p) { return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) < 96; }

// Every character of the line shows its glyphs: some pixels in its cells, and
// the very pixels the window's font draws for it.
void check_line(const pixel_image& im, const front_end_window& fe, const text_line& line) {
    int x = line.x;
    for (const char* p = line.text; *p;) {
        uint8_t b = uint8_t(*p);
        int n = is_sjis_lead(b) ? 2 : 1;
        bool blank = b == ' ' || (n == 2 && b == 0x81 && uint8_t(p[1]) == 0x40);
        if (!blank && count(im, cell_rect(fe, x, line.y, n), lit) == 0)
            fail("a text cell is empty", x, line.y);
        x += n;
        p += n;
    }
    const run_layout layout = {fe.cell_width, fe.cell_height, fe.font_cell_width, fe.font_cell_height,
                               fe.bizarre != 0};
    pixel_image reference = reference_run(fe.font, layout, line.text, attribute_colour(line.attr));
    if (lit_pixels(reference, 0, 0, reference.width, reference.height) == 0) {
        fail("the font draws nothing for the line", line.x, line.y);
        return;
    }
    const pixel_rect at = cell_rect(fe, line.x, line.y, 1);
    std::vector<int> wrong = differing_cells(im, at.left, at.top, reference, layout, line.text);
    if (!wrong.empty())
        fail("glyphs differ from the font's in the cells " + column_list(wrong) + " of the line",
             line.x, line.y);
}

// Every character of code page 932 that has a Unicode form, one byte or two.
std::vector<std::string> every_character() {
    std::vector<std::string> all;
    std::string utf8;
    for (int b = 0x21; b <= 0xDF; b++) {
        if (b == 0x7F || (b >= 0x80 && b <= 0xA0)) continue;
        all.emplace_back(1, char(b));
    }
    for (int lead = 0x81; lead <= 0xFC; lead++) {
        if (!is_sjis_lead(uint8_t(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; trail++) {
            if (trail == 0x7F) continue;
            const char pair[2] = {char(lead), char(trail)};
            utf8.clear();
            if (sjis_to_utf8(pair, 2, utf8)) all.emplace_back(pair, 2);
        }
    }
    return all;
}

// The characters drawn one by one in a grid of slots two font cells wide,
// each clipped to its own font cells: through the window's text output, and
// as the toolkit draws a layout of the character alone into a surface of our
// own. Both must be the same, pixel for pixel.
void check_every_glyph(const front_end_window& fe) {
    const platform_font* font = fe.font;
    if (!font) {
        fail("the main window has no font", 0, 0);
        return;
    }
    const int fw = fe.font_cell_width, fh = fe.font_cell_height;
    constexpr int per_row = 48, rows = 24;
    const int width = per_row * 2 * fw, height = rows * fh;
    const uint32_t colour = 0xFFFFFF;
    const std::vector<std::string> all = every_character();
    int differing = 0;
    std::string first_differing;
    for (size_t start = 0; start < all.size(); start += per_row * rows) {
        const size_t end = std::min(all.size(), start + per_row * rows);
        platform_window* w = window_create(window_kind_tool, "glyphs", 0, 0, width, height, window_handlers{});
        cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(reference);
        for (size_t i = start; i < end; i++) {
            const std::string& c = all[i];
            const int n = int(c.size());
            const int x = int((i - start) % per_row) * 2 * fw, y = int((i - start) / per_row) * fh;
            const pixel_rect clip = {x, y, x + n * fw, y + fh};
            surface_text(w, font, x, y, clip, colour, nullptr, c.data(), n, fw);

            std::string utf8;
            sjis_to_utf8(c.data(), n, utf8);
            PangoLayout* layout = pango_layout_new(font->context);
            pango_layout_set_font_description(layout, font->description);
            pango_layout_set_text(layout, utf8.c_str(), int(utf8.size()));
            cairo_save(cr);
            cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
            cairo_clip(cr);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_translate(cr, x, y);
            if (font->x_scale != 1.0) cairo_scale(cr, font->x_scale, 1.0);
            cairo_move_to(cr, 0, 0);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
            g_object_unref(layout);
        }
        cairo_destroy(cr);
        cairo_surface_flush(reference);
        const unsigned char* data = cairo_image_surface_get_data(reference);
        const int stride = cairo_image_surface_get_stride(reference);
        for (size_t i = start; i < end; i++) {
            const int n = int(all[i].size());
            const int x0 = int((i - start) % per_row) * 2 * fw, y0 = int((i - start) / per_row) * fh;
            bool same = true;
            for (int y = y0; y < y0 + fh && same; y++) {
                for (int x = x0; x < x0 + n * fw && same; x++) {
                    uint32_t expected;
                    std::memcpy(&expected, data + y * stride + x * 4, 4);
                    same = surface_pixel(w, x, y) == (expected & 0xFFFFFF);
                }
            }
            if (!same && differing++ == 0) first_differing = sjis_to_utf8(all[i].c_str());
        }
        cairo_surface_destroy(reference);
        window_destroy(w);
    }
    if (differing)
        fail(std::to_string(differing) + " of " + std::to_string(all.size()) +
                 " characters differ from their layouts, the first " + first_differing,
             0, 0);
}

bool read_back(const platform_window* w, const std::string& path, pixel_image& im) {
    if (!surface_save_png(w, path.c_str())) {
        std::fprintf(stderr, "qv_window_smoke: cannot write %s\n", path.c_str());
        return false;
    }
    if (!image_read_png(path.c_str(), &im.width, &im.height, &im.pixels)) {
        std::fprintf(stderr, "qv_window_smoke: cannot read back %s\n", path.c_str());
        return false;
    }
    return true;
}

void put(const text_line& line) { term_put_string_at(line.x, line.y, -1, line.attr, line.text); }

// out with the word before its ".png": main.png and "large" give main-large.png.
std::string picture_name(const std::string& out, const std::string& word) {
    if (word.empty()) return out;
    std::string name = out;
    size_t dot = name.rfind(".png");
    name.insert(dot == std::string::npos ? name.size() : dot, "-" + word);
    return name;
}

// Makes the windows from the settings file, draws the known screen, saves the
// pictures and checks them; false when a picture cannot be written or read.
bool run_setup(const smoke_setup* setup, const std::string& out) {
    if (setup) std::ofstream(settings_file_path, std::ios::binary | std::ios::trunc) << setup->settings;
    create_game_windows();
    front_end_window& main = front_end_windows[0];
    front_end_window& term1 = front_end_windows[1];
    for (int i = 0; setup && i < setup->wider; i++) handle_menu_command(240);
    for (int i = 0; setup && i < setup->taller; i++) handle_menu_command(260);
    terminal_extra_hook(hook_flush, 0);

    term_make_current(&main.terminal);
    for (const text_line& line : main_lines) put(line);
    put(cleared_line);
    term_queue_cell(2, 11, 1, char(0x7F), 0, 0); // a wall block
    term_refresh();
    term_erase_cells(cleared_line.x, cleared_line.y, 10);
    current_term->current_plane->cursor_visible = 1;
    current_term->current_plane->cursor_x = 2;
    current_term->current_plane->cursor_y = 13;
    term_refresh();

    if (window_terms[1]) {
        term_make_current(&term1.terminal);
        put(term1_line);
        term_refresh();
        term_make_current(&main.terminal);
    }
    terminal_extra_hook(hook_delay, 100); // lets the windows map and paint
    terminal_extra_hook(hook_flush, 0);

    const std::string name = setup ? setup->name : "";
    setup_name = name.empty() ? "default" : setup->name;
    const std::string main_png = picture_name(out, name);
    pixel_image im;
    if (!read_back(main.window, main_png, im)) return false;
    for (const text_line& line : main_lines) check_line(im, main, line);
    if (count(im, cell_rect(main, 2, 1, 1), bright) == 0) fail("white text has no white", 2, 1);
    if (count(im, cell_rect(main, 2, 3, 1), yellowish) == 0) fail("yellow text has no yellow", 2, 3);
    if (count(im, cell_rect(main, cleared_line.x, cleared_line.y, 10), lit) != 0)
        fail("a cleared cell is not empty", cleared_line.x, cleared_line.y);
    if (count(im, cell_rect(main, 40, 15, 1), lit) != 0) fail("an unused cell is not empty", 40, 15);
    // Only a window drawing cell by cell draws the wall block; one output over
    // a run leaves it to the font.
    const bool cell_by_cell = main.bizarre || main.cell_width != main.font_cell_width ||
                              main.cell_height != main.font_cell_height;
    if (cell_by_cell && count(im, cell_rect(main, 2, 11, 1), [](uint32_t p) { return p == 0x8C7A66; }) == 0)
        fail("the wall block has no pattern", 2, 11);
    if (count(im, cell_rect(main, 2, 13, 1), [](uint32_t p) { return p == cursor_brush; }) == 0)
        fail("the cursor has no frame", 2, 13);

    check_every_glyph(main);

    const std::string term1_png = picture_name(out, name.empty() ? "term1" : name + "-term1");
    if (!window_terms[1]) {
        fail("Term-1 is not shown", 0, 0);
    } else {
        pixel_image im1;
        if (!read_back(term1.window, term1_png, im1)) return false;
        check_line(im1, term1, term1_line);
    }

    std::printf("qv_window_smoke: %s: main window %d x %d cells of %d x %d pixels (font %d x %d), %s%s\n",
                setup_name, main.columns, main.rows, main.cell_width,
                main.cell_height, main.font_cell_width, main.font_cell_height, main_png.c_str(),
                window_terms[1] ? (", " + term1_png).c_str() : "");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool hold = false;
    std::string out = "window_smoke.png";
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--hold") == 0)
            hold = true;
        else
            out = argv[i];
    }
    if (!platform_open(&argc, &argv)) {
        std::fprintf(stderr, "qv_window_smoke: no display (run it under xvfb-run -a)\n");
        return 2;
    }

    std::string program;
    if (!program_path(program)) program = "qv_window_smoke";
    make_settings_file_path(program.c_str());
    init_window_colours();
    main_window_close_action = [] { closed = true; };

    if (hold) {
        if (!run_setup(nullptr, out)) return 1;
        while (!closed) events_process_one(true);
        save_settings();
        destroy_game_windows();
        return failures ? 1 : 0;
    }
    for (const smoke_setup& setup : setups) {
        bool ok = run_setup(&setup, out);
        destroy_game_windows();
        if (!ok) return 1;
    }
    std::remove(settings_file_path);
    std::printf("qv_window_smoke: %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
