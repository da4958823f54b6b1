// Opens the game windows on a display, draws a known screen of Japanese and
// ASCII text through the terminal hooks, saves the main window's surface (and
// Term-1's) as PNG files and checks their pixels.
//
//   qv_window_smoke [--hold] [main.png]
//
// With --hold the windows stay open until the main window is closed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "platform/image_file.h"
#include "platform/profile_file.h"
#include "platform/program_path.h"
#include "platform/surface.h"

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

bool closed = false;
int failures = 0;

void fail(const char* what, int x, int y) {
    std::fprintf(stderr, "qv_window_smoke: %s at cell (%d, %d)\n", what, x, y);
    failures++;
}

struct image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

pixel_rect cell_rect(const front_end_window& fe, int x, int y, int n) {
    int left = fe.margin_left + x * fe.cell_width, top = fe.margin_top + y * fe.cell_height;
    return {left, top, left + n * fe.cell_width, top + fe.cell_height};
}

// How many pixels of the rectangle pass the test.
template <class Test>
int count(const image& im, const pixel_rect& r, Test test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            if (test(im.at(x, y))) n++;
    return n;
}

bool lit(uint32_t p) { return p != 0; }
bool bright(uint32_t p) { return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 160; }
bool yellowish(uint32_t p) { return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) < 96; }

// Every character of the line left some pixels in its cells.
void check_line(const image& im, const front_end_window& fe, const text_line& line) {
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
}

bool read_back(const platform_window* w, const char* path, image& im) {
    if (!surface_save_png(w, path)) {
        std::fprintf(stderr, "qv_window_smoke: cannot write %s\n", path);
        return false;
    }
    if (!image_read_png(path, &im.width, &im.height, &im.pixels)) {
        std::fprintf(stderr, "qv_window_smoke: cannot read back %s\n", path);
        return false;
    }
    return true;
}

void put(const text_line& line) { term_put_string_at(line.x, line.y, -1, line.attr, line.text); }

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

    char program[1024];
    if (!program_path(program, sizeof program)) std::strcpy(program, "qv_window_smoke");
    make_settings_file_path(program);
    if (!hold) {
        // A known start: Term-1 shown, drawn by runs rather than cell by cell.
        std::remove(settings_file_path);
        profile_write_int(settings_file_path, "Term-1", "Visible", 1);
        profile_write_int(settings_file_path, "Term-1", "Bizarre", 0);
        profile_write_int(settings_file_path, "Term-1", "NumCols", 30);
        profile_write_int(settings_file_path, "Term-1", "NumRows", 4);
    }

    init_window_colours();
    main_window_close_action = [] { closed = true; };
    create_game_windows();
    front_end_window& main = front_end_windows[0];
    front_end_window& term1 = front_end_windows[1];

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

    image im;
    if (!read_back(main.window, out.c_str(), im)) return 1;
    for (const text_line& line : main_lines) check_line(im, main, line);
    if (count(im, cell_rect(main, 2, 1, 1), bright) == 0) fail("white text has no white", 2, 1);
    if (count(im, cell_rect(main, 2, 3, 1), yellowish) == 0) fail("yellow text has no yellow", 2, 3);
    if (count(im, cell_rect(main, cleared_line.x, cleared_line.y, 10), lit) != 0)
        fail("a cleared cell is not empty", cleared_line.x, cleared_line.y);
    if (count(im, cell_rect(main, 40, 15, 1), lit) != 0) fail("an unused cell is not empty", 40, 15);
    if (count(im, cell_rect(main, 2, 11, 1), [](uint32_t p) { return p == 0x8C7A66; }) == 0)
        fail("the wall block has no pattern", 2, 11);
    if (count(im, cell_rect(main, 2, 13, 1), [](uint32_t p) { return p == cursor_brush; }) == 0)
        fail("the cursor has no frame", 2, 13);

    std::string out1 = out;
    size_t dot = out1.rfind(".png");
    out1.insert(dot == std::string::npos ? out1.size() : dot, "-term1");
    if (!window_terms[1]) {
        fail("Term-1 is not shown", 0, 0);
    } else {
        image im1;
        if (!read_back(term1.window, out1.c_str(), im1)) return 1;
        check_line(im1, term1, term1_line);
    }

    std::printf("qv_window_smoke: main window %d x %d cells of %d x %d pixels, %s%s; %s\n",
                main.columns, main.rows, main.cell_width, main.cell_height, out.c_str(),
                window_terms[1] ? (", " + out1).c_str() : "", failures ? "FAILED" : "ok");

    while (hold && !closed) events_process_one(true);
    save_settings();
    destroy_game_windows();
    return failures ? 1 : 0;
}
