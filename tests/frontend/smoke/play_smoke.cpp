// Starts a copy of the game program on the display, as a player would, and
// drives it with synthetic keys.
//
//   qv_play_smoke start PROGRAM LIB WORK SHOT
//       copies PROGRAM and the LIB tree (with the xtra folders of the front end
//       added when missing) into WORK, starts the copy, waits for
//       the idle prompt, saves the window as the PNG file SHOT, quits through
//       the File menu (Alt+F, then X) and checks the settings file written.
//       The prompt counts as shown when its cells hold the very pixels of its
//       text drawn by the main window's font (as the settings file there gives
//       it) into a reference surface, and the rest of its row is blank.
//   qv_play_smoke font PROGRAM LIB WORK SHOT
//       the same start with a settings file giving the main window another
//       face, cell and weight, drawn by runs.
//   qv_play_smoke big PROGRAM LIB WORK SHOT
//       the same start with a settings file asking for windows far larger than
//       the screen (255 x 255 cells of a 128-pixel font): the program must come
//       up, save the screen as SHOT and end through the File menu with status 0.
//   qv_play_smoke birth PROGRAM LIB WORK SHOT
//       the same start, then File -> New and a whole character birth with
//       key presses: each screen is waited for by a text of its own drawn as
//       the window's font draws it, and saved as SHOT with the screen's name
//       before its ".png"; after the opening story the character stands in
//       the town (saved as "town"), steps onto the staircase and goes down
//       (saved as "dungeon"), then saves and quits with control-X, and the
//       program ends with status 0. A second start opens the save through
//       File -> Open (the dialog's location typed in), and the level comes
//       back as it was left: rows 1 to 23 of the window hold the very pixels
//       of the "dungeon" picture (saved as "opened").
//   qv_play_smoke sound PROGRAM LIB WORK SHOT
//       the same start with sound on in the settings file: the title music
//       plays from the start, and the program must say nothing of its sound
//       on the way (run it with SDL_AUDIODRIVER=dummy where there is no sound
//       device).
//   qv_play_smoke tiles PROGRAM LIB WORK SHOT
//       the birth run with sound on in the settings file; on the first level
//       the 8x8, 16x16 and 24x24 tiles and then none are chosen through the
//       menu, each picture saved with "tiles-" and the set's name, and the
//       program must say nothing of trouble (run it with SDL_AUDIODRIVER=dummy
//       where there is no sound device).
//   qv_play_smoke menus PROGRAM LIB WORK SHOT
//       a character born as in the birth run; in the town the screen saved
//       with ')' as text and loaded back with '(' (the very pixels again),
//       saved as HTML, the character dump written from the sheet; then every
//       menu item but the movie's and the tile sets (the tiles run has them)
//       chosen, each screen or dialog saved with "menu-" and its name; last
//       the desktop session ends, which saves and ends the program, and the
//       save opens again as it was left.
//   qv_play_smoke movie PROGRAM LIB WORK SHOT
//       the birth run with a recording on the first level: ']' offers the
//       movie file (saved as "movie-name"), two steps are recorded and ']'
//       stops ("movie-recorded"); after the quit a second start plays the
//       movie through File -> ムービー ("movie-dialog", "movie-playing"), and
//       the program ends with status 0 when the movie is over.
//   qv_play_smoke nolib PROGRAM WORK SHOT
//       starts a copy with no lib folder beside it, waits for the error box,
//       saves it as SHOT, closes it and checks the exit status and the message.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/sjis.h"
#include "frontend/game_windows.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "reference_text.h"
#include "platform/text_convert.h"
#include "screens/colours.h"

namespace fs = std::filesystem;

namespace {

Display* display = nullptr;
pid_t child = -1;
int child_status = -1;
bool child_ended = false;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "qv_play_smoke: %s\n", why.c_str());
    if (child > 0 && !child_ended) kill(child, SIGKILL);
    std::exit(1);
}

void pause_ms(int ms) { usleep(useconds_t(ms) * 1000); }

bool poll_child() {
    if (child_ended) return true;
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
        child_ended = true;
        child_status = status;
    }
    return child_ended;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void start(const fs::path& program, const fs::path& work) {
    fs::path err = work / "stderr.txt";
    child_ended = false;
    child_status = -1;
    child = fork();
    if (child < 0) fail("cannot fork");
    if (child == 0) {
        FILE* f = std::freopen(err.c_str(), "w", stderr);
        (void)f;
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

std::string window_name(Window w) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, w, net_name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success && data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

// A shown top-level window whose title passes the test, waited for; ends
// the test when the program ends first or nothing comes.
template <class Wanted>
Window wait_for_window_where(Wanted wanted, const std::string& what, int seconds) {
    for (int tries = 0; tries < seconds * 10; tries++) {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n && !found; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
                    wanted(window_name(children[i])))
                    found = children[i];
            }
            if (children) XFree(children);
        }
        if (found) return found;
        if (poll_child()) fail("the program ended before its " + what + " showed");
        pause_ms(100);
    }
    fail("no " + what + " within " + std::to_string(seconds) + " s");
}

Window wait_for_window(const std::string& title, int seconds) {
    return wait_for_window_where([&](const std::string& name) { return name == title; }, "window '" + title + "'",
                                 seconds);
}

using image = pixel_image;

image capture(Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a)) fail("the window went away");
    XImage* xi = XGetImage(display, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!xi) fail("cannot read the window's pixels");
    image im;
    im.width = a.width;
    im.height = a.height;
    im.pixels.resize(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            im.pixels[size_t(y) * size_t(a.width) + size_t(x)] = uint32_t(XGetPixel(xi, x, y)) & 0xFFFFFF;
    XDestroyImage(xi);
    return im;
}

void save_png(const image& im, const fs::path& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, im.width, im.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < im.height; y++)
        std::memcpy(data + y * stride, &im.pixels[size_t(y) * size_t(im.width)], size_t(im.width) * 4);
    cairo_surface_mark_dirty(s);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) fail("cannot write " + path.string());
}

// The idle prompt as the system words it, at column 8 of row 23 in white.
const char idle_prompt_text[] = "[ファイル] メニューの [新規] または [開く] を選択してください。";
constexpr int prompt_column = 8, prompt_row = 23;
constexpr uint8_t prompt_attr = 1;
constexpr int main_margin = 2;

// The main window as the settings file in the work folder makes it: its size
// in cells, its font and how it lays out a run.
struct main_window_look {
    int columns = 80, rows = 24;
    platform_font* font = nullptr;
    run_layout layout{};
};

// Read with the game's own settings reader and font set-up, as the program
// does at its start: the cell is the font's.
main_window_look read_main_window_look(const fs::path& work) {
    std::snprintf(settings_file_path, sizeof settings_file_path, "%s",
                  (work / "quorvelinth.INI").c_str());
    set_window_defaults();
    load_settings();
    front_end_window& fe = front_end_windows[0];
    copy_text_bounded(fe.font_spec.face, fe.font_name ? fe.font_name : "", int(sizeof fe.font_spec.face));
    fe.font_spec.charset = font_charset_shift_jis;
    fe.font_spec.pitch = font_pitch_fixed;
    if (create_window_font(&fe) != 0) fail("no font can be made for the main window");
    main_window_look look;
    look.columns = fe.columns;
    look.rows = fe.rows;
    look.font = fe.font;
    look.layout = {fe.font_cell_width, fe.font_cell_height, fe.font_cell_width, fe.font_cell_height,
                   fe.bizarre != 0};
    return look;
}

// Where the prompt is on a picture of the main window: the menu bar over the
// client area, whose cells have two pixels of margin all round. The client
// area is never smaller than 80 x 24 cells with their margins and one pixel
// more in height, the smallest the window offers.
struct prompt_place {
    int left, top;           // the prompt's first cell
    int row_left, row_right; // the row's cells
};

prompt_place place_prompt(const image& im, const main_window_look& look) {
    const run_layout& l = look.layout;
    int client_height = std::max(look.rows * l.cell_height, 24 * l.cell_height + 1) + 2 * main_margin;
    int cells_top = im.height - client_height + main_margin;
    prompt_place p;
    p.row_left = main_margin;
    p.row_right = main_margin + look.columns * l.cell_width;
    p.left = main_margin + prompt_column * l.cell_width;
    p.top = cells_top + prompt_row * l.cell_height;
    return p;
}

// The prompt is shown when its cells match the reference and the cells before
// and after it on its row are blank. Sets wrong to the columns of the prompt
// that differ.
bool prompt_shown(const image& im, const main_window_look& look, const image& reference,
                  std::vector<int>* wrong) {
    const prompt_place p = place_prompt(im, look);
    const int height = look.layout.cell_height;
    *wrong = differing_cells(im, p.left, p.top, reference, look.layout, idle_prompt_text);
    int end = p.left + int(std::strlen(idle_prompt_text)) * look.layout.cell_width;
    return wrong->empty() && p.top >= 0 &&
           lit_pixels(im, p.row_left, p.top, p.left, p.top + height) == 0 &&
           lit_pixels(im, end, p.top, p.row_right, p.top + height) == 0;
}

void focus(Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(display, w, &a);
    int x, y;
    Window dummy;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), a.width / 2, a.height / 2, &x, &y, &dummy);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    pause_ms(200);
}

void key(KeySym sym, bool down) {
    KeyCode code = XKeysymToKeycode(display, sym);
    if (!code) fail("the display's keyboard has no key for a symbol");
    XTestFakeKeyEvent(display, code, down, CurrentTime);
    XSync(display, False);
    pause_ms(60);
}

void tap(KeySym sym) {
    key(sym, true);
    key(sym, false);
}

int wait_for_end(int seconds) {
    for (int tries = 0; tries < seconds * 10; tries++) {
        if (poll_child()) return child_status;
        pause_ms(100);
    }
    fail("the program did not end within " + std::to_string(seconds) + " s");
}

fs::path fresh_work(const fs::path& program, const fs::path& work) {
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    fs::path copy = work / "quorvelinth";
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all, fs::perm_options::add);
    return copy;
}

// SHOT with the word before its ".png".
fs::path picture_name(const fs::path& shot, const std::string& word) {
    fs::path name = shot;
    name.replace_filename(shot.stem().string() + "-" + word + shot.extension().string());
    return name;
}

// settings: the settings file the program starts with; empty for none.
void run_start(const fs::path& program, const fs::path& lib, const fs::path& work, const fs::path& shot,
               const std::string& settings_text) {
    fs::path copy = fresh_work(program, work);
    fs::copy(lib, work / "lib", fs::copy_options::recursive);
    // The front end's own folders, which a data fixture may leave out.
    for (const char* folder : {"graf", "sound", "music"}) fs::create_directories(work / "lib" / "xtra" / folder);
    fs::path settings = work / "quorvelinth.INI";
    if (!settings_text.empty()) std::ofstream(settings, std::ios::binary) << settings_text;
    const main_window_look look = read_main_window_look(work);
    const image reference =
        reference_run(look.font, look.layout, idle_prompt_text, attribute_colour(prompt_attr));
    if (lit_pixels(reference, 0, 0, reference.width, reference.height) == 0)
        fail("the main window's font draws nothing for the prompt");
    start(copy, work);

    Window main = wait_for_window("Quorvelinth", 60);
    bool shown = false;
    image im;
    std::vector<int> wrong;
    for (int tries = 0; tries < 600 && !shown; tries++) {
        if (poll_child()) fail("the program ended during start-up: " + read_file(work / "stderr.txt"));
        im = capture(main);
        shown = prompt_shown(im, look, reference, &wrong);
        if (!shown) pause_ms(100);
    }
    if (!shown) {
        save_png(im, shot);
        save_png(reference, picture_name(shot, "prompt"));
        std::string why = wrong.empty() ? "its row holds more" : "cells " + column_list(wrong) + " differ";
        fail("the idle prompt did not show within 60 s (" + why + "); the window is in " + shot.string() +
             ", the prompt as it must look in " + picture_name(shot, "prompt").string());
    }
    pause_ms(300);
    save_png(capture(main), shot);

    if (read_file(settings) != settings_text) fail("the settings file was written before the end");
    focus(main);
    key(XK_Alt_L, true);
    tap(XK_f);
    key(XK_Alt_L, false);
    pause_ms(500);
    tap(XK_x);
    int status = wait_for_end(30);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program did not end with status 0: " + read_file(work / "stderr.txt"));
    std::string ini = read_file(settings);
    if (ini.find("[Term-0]") == std::string::npos || ini.find("NumCols=80") == std::string::npos)
        fail("the settings file lacks the main window's section: " + ini);
    const std::string height = "FontHgt=" + std::to_string(front_end_windows[0].font_spec.height) + "\n";
    if (ini.find(height) == std::string::npos) fail("the settings file lost the main window's font: " + ini);
    if (settings_text.find("Sound=1") != std::string::npos) {
        const std::string err = read_file(work / "stderr.txt");
        if (err.find(reinterpret_cast<const char*>(u8"音なし")) != std::string::npos ||
            err.find("quorvelinth:") != std::string::npos)
            fail("the program reported trouble with its sound: " + err);
        if (ini.find("Sound=1") == std::string::npos) fail("the sound setting was lost: " + ini);
    }
    std::printf("qv_play_smoke: prompt shown in cells of %d x %d pixels, %s saved, quit through the menu, "
                "%s written; ok\n",
                look.layout.cell_width, look.layout.cell_height, shot.c_str(), settings.c_str());
}

void run_big(const fs::path& program, const fs::path& lib, const fs::path& work, const fs::path& shot) {
    fs::path copy = fresh_work(program, work);
    fs::copy(lib, work / "lib", fs::copy_options::recursive);
    for (const char* folder : {"graf", "sound", "music"}) fs::create_directories(work / "lib" / "xtra" / folder);
    std::ofstream(work / "quorvelinth.INI") << "[Term-0]\nFontHgt=128\nNumCols=255\nNumRows=255\n"
                                               "[Term-1]\nVisible=1\nFontWid=128\nFontHgt=128\n"
                                               "NumCols=255\nNumRows=255\n";
    start(copy, work);
    Window main = wait_for_window("Quorvelinth", 60);
    for (int tries = 0; tries < 30; tries++) {
        if (poll_child()) fail("the program ended during start-up: " + read_file(work / "stderr.txt"));
        pause_ms(100);
    }
    save_png(capture(DefaultRootWindow(display)), shot); // the window runs off the screen
    focus(main);
    key(XK_Alt_L, true);
    tap(XK_f);
    key(XK_Alt_L, false);
    pause_ms(500);
    tap(XK_x);
    int status = wait_for_end(30);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program with windows larger than the screen did not end with status 0: " +
             read_file(work / "stderr.txt"));
    std::printf("qv_play_smoke: windows larger than the screen, %s saved, quit through the menu; ok\n",
                shot.c_str());
}

void run_nolib(const fs::path& program, const fs::path& work, const fs::path& shot) {
    fs::path copy = fresh_work(program, work);
    start(copy, work);
    Window box = wait_for_window(reinterpret_cast<const char*>(u8"エラー！"), 60);
    pause_ms(300);
    save_png(capture(box), shot);
    focus(box);
    tap(XK_Escape);
    int status = wait_for_end(30);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 0)
        fail("a start without lib ended with status 0");
    std::string err = read_file(work / "stderr.txt");
    std::string expected = reinterpret_cast<const char*>(u8"必要なディレクトリ[") + (work / "lib").string() +
                           reinterpret_cast<const char*>(u8"/]が見あたりません。");
    if (err.find(expected) == std::string::npos) fail("the message is not the missing lib's: " + err);
    std::printf("qv_play_smoke: error box shown (%s), exit status %d; ok\n", shot.c_str(),
                WEXITSTATUS(status));
}

// A text the game draws at a cell of the main window, in its attribute.
struct text_check {
    const char* screen; // the name its picture is saved under
    int column, row;
    uint8_t attr;
    const char* text;
};

// Where the text's first cell is on a picture of the main window.
void place_text(const image& im, const main_window_look& look, int column, int row, int* left, int* top) {
    const run_layout& l = look.layout;
    int client_height = std::max(look.rows * l.cell_height, 24 * l.cell_height + 1) + 2 * main_margin;
    *left = main_margin + column * l.cell_width;
    *top = im.height - client_height + main_margin + row * l.cell_height;
}

// Waits until the text is shown as the font draws it, then saves the window
// as the screen's picture.
void wait_for_text(Window main, const main_window_look& look, const text_check& c, const fs::path& shot,
                   const fs::path& work) {
    const image reference = reference_run(look.font, look.layout, c.text, attribute_colour(c.attr));
    image im;
    std::vector<int> wrong;
    for (int tries = 0; tries < 300; tries++) {
        if (poll_child()) fail(std::string("the program ended before the screen '") + c.screen +
                               "': " + read_file(work / "stderr.txt"));
        im = capture(main);
        int left, top;
        place_text(im, look, c.column, c.row, &left, &top);
        wrong = differing_cells(im, left, top, reference, look.layout, c.text);
        if (wrong.empty()) {
            pause_ms(200);
            save_png(capture(main), picture_name(shot, c.screen));
            return;
        }
        pause_ms(100);
    }
    save_png(im, picture_name(shot, c.screen));
    fail(std::string("the screen '") + c.screen + "' did not show within 30 s (cells " + column_list(wrong) +
         " differ); the window is in " + picture_name(shot, c.screen).string());
}

// Keys as the player presses them: letters, digits and space by themselves,
// Enter as Return, shifted symbols with Shift, control keys with Control.
void press_keys(const std::string& keys) {
    for (char k : keys) {
        if (k == '\r') {
            tap(XK_Return);
        } else if (k == ' ') {
            tap(XK_space);
        } else if (k == '>') {
            key(XK_Shift_L, true);
            tap(XK_greater);
            key(XK_Shift_L, false);
        } else if (k == 27) {
            tap(XK_Escape);
        } else if (k >= 1 && k <= 26) {
            key(XK_Control_L, true);
            tap(KeySym('a' + k - 1));
            key(XK_Control_L, false);
        } else {
            // A symbol of a shifted key, as ')' or 'C', is typed with Shift.
            const KeySym sym = KeySym(static_cast<unsigned char>(k));
            const KeyCode code = XKeysymToKeycode(display, sym);
            const bool shifted = code && XkbKeycodeToKeysym(display, code, 0, 0) != sym;
            if (shifted) key(XK_Shift_L, true);
            tap(sym);
            if (shifted) key(XK_Shift_L, false);
        }
        pause_ms(100);
    }
}

// Once play begins the game's colours are those of the tree's colour.prf;
// the references are drawn in them too.
void take_colours_of(const fs::path& lib) {
    std::ifstream in(lib / "pref" / "colour.prf");
    std::string line;
    while (std::getline(in, line)) {
        int index, kind, red, green, blue;
        if (std::sscanf(line.c_str(), "V:%d:%d:%d:%d:%d", &index, &kind, &red, &green, &blue) != 5) continue;
        if (index < 0 || index >= 16) continue;
        colour_table[index].red = uint8_t(red);
        colour_table[index].green = uint8_t(green);
        colour_table[index].blue = uint8_t(blue);
    }
}

// Pixels that differ between two pictures of the same window.
int differing_pixels(const image& a, const image& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) n += a.pixels[i] != b.pixels[i];
    return n;
}

// On the first level: each tile set chosen through オプション → グラフィックス
// by its letter, the window saved once it shows the map in tiles, and text
// again at the end.
void switch_tile_sets(Window main, const fs::path& shot, const fs::path& work) {
    const image text = capture(main);
    const struct {
        KeySym letter;
        const char* name;
        bool tiles;
    } sets[] = {{XK_o, "8x8", true}, {XK_a, "16x16", true}, {XK_w, "24x24", true}, {XK_n, "none", false}};
    image last = text;
    for (const auto& set : sets) {
        focus(main);
        key(XK_Alt_L, true);
        tap(XK_o);
        key(XK_Alt_L, false);
        pause_ms(300);
        tap(XK_g);
        pause_ms(300);
        tap(set.letter);
        image im;
        bool changed = false;
        for (int tries = 0; tries < 100 && !changed; tries++) {
            if (poll_child()) fail(std::string("the program ended at the ") + set.name + " tiles: " +
                                   read_file(work / "stderr.txt"));
            pause_ms(100);
            im = capture(main);
            changed = differing_pixels(im, last) > 500;
        }
        save_png(im, picture_name(shot, std::string("tiles-") + set.name));
        if (!changed) fail(std::string("the map did not change to the ") + set.name + " tiles");
        last = im;
    }
}

// A dialog of the program's: a shown window that is neither the main window
// nor a sub-window.
Window wait_for_dialog(int seconds) {
    return wait_for_window_where(
        [](const std::string& name) { return name != "Quorvelinth" && name.rfind("Term-", 0) != 0; }, "dialog",
        seconds);
}

// The rows first..last of the main window's cells whose pixels differ
// between two pictures of it.
std::vector<int> differing_rows(const image& a, const image& b, const main_window_look& look, int first, int last) {
    std::vector<int> rows;
    if (a.width != b.width || a.height != b.height) {
        for (int row = first; row <= last; row++) rows.push_back(row);
        return rows;
    }
    for (int row = first; row <= last; row++) {
        int left, top;
        place_text(a, look, 0, row, &left, &top);
        bool same = true;
        for (int y = top; y < top + look.layout.cell_height && same; y++)
            for (int x = left; x < left + look.columns * look.layout.cell_width && same; x++)
                same = a.pixels[size_t(y) * size_t(a.width) + size_t(x)] ==
                       b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
        if (!same) rows.push_back(row);
    }
    return rows;
}

// Starts the copy and waits for its idle prompt, saved under the name.
Window start_to_idle_prompt(const fs::path& copy, const fs::path& work, const fs::path& shot,
                            const main_window_look& look, const char* name) {
    start(copy, work);
    Window main = wait_for_window("Quorvelinth", 60);
    wait_for_text(main, look, {name, prompt_column, prompt_row, prompt_attr, idle_prompt_text}, shot, work);
    return main;
}

// The File menu's item by its letter.
void choose_from_file_menu(Window main, KeySym letter) {
    focus(main);
    key(XK_Alt_L, true);
    tap(XK_f);
    key(XK_Alt_L, false);
    pause_ms(500);
    tap(letter);
}

// The file dialog that opens, saved under the name, given the file by typing
// its location.
void choose_in_dialog(const char* location, const fs::path& shot, const char* name) {
    Window dialog = wait_for_dialog(30);
    pause_ms(1000);
    save_png(capture(dialog), picture_name(shot, name));
    focus(dialog);
    key(XK_Control_L, true);
    tap(XK_l);
    key(XK_Control_L, false);
    pause_ms(300);
    press_keys(location);
}

// The second start of the birth run: File -> Open with the save's name typed
// into the dialog's location, the level checked against the picture taken
// before the quit, then save and quit again.
void open_saved_game(const fs::path& copy, const fs::path& work, const fs::path& shot, const main_window_look& look,
                     const image& left_in_dungeon, const text_check& place = {"opened", 70, 23, 2, "地下 1 階"},
                     const char* left_picture = "dungeon") {
    if (!fs::exists(work / "lib" / "save" / "smoke")) fail("the quit left no save file lib/save/smoke");
    Window main = start_to_idle_prompt(copy, work, shot, look, "idle-again");
    choose_from_file_menu(main, XK_o);
    choose_in_dialog("smoke\r", shot, "open-dialog");
    wait_for_text(main, look, place, shot, work);
    pause_ms(500);
    const std::vector<int> rows = differing_rows(left_in_dungeon, capture(main), look, 1, 23);
    if (!rows.empty())
        fail("the opened game's screen differs from the one saved in rows " + column_list(rows) + "; see " +
             picture_name(shot, left_picture).string() + " and " + picture_name(shot, place.screen).string());

    press_keys("\x18");
    wait_for_text(main, look, {"quit-again", 40, 0, 1, "リターンキーか ESC キーを押して下さい。"}, shot, work);
    press_keys("\x1b");
    const int status = wait_for_end(30);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program did not end with status 0 after the second quit: " + read_file(work / "stderr.txt"));
}

// On the first level: ']' offers the movie file, a step is recorded, a few
// seconds pass and another step, then ']' stops the recording. A monster
// met on the way can fill the message line, and the key after the step
// would then only dismiss its -続く-: ESC does that, and else nothing.
void record_movie(Window main, const main_window_look& look, const fs::path& shot, const fs::path& work) {
    press_keys("]");
    wait_for_text(main, look, {"movie-name", 0, 0, 1, "ムービー記録ファイル:"}, shot, work);
    press_keys("\r4");
    pause_ms(3000);
    press_keys("6\x1b\x1b]");
    wait_for_text(main, look, {"movie-recorded", 0, 0, 1, "録画を終了しました。"}, shot, work);
}

// A start that plays the movie back through File -> ムービー: the dialog
// starts in lib/user, the replay shows the level as it was recorded, and the
// program ends with status 0 when the movie is over.
void play_recorded_movie(const fs::path& copy, const fs::path& work, const fs::path& shot,
                         const main_window_look& look) {
    if (!fs::exists(work / "lib" / "user" / "smoke.dvm")) fail("the recording left no movie lib/user/smoke.dvm");
    Window main = start_to_idle_prompt(copy, work, shot, look, "idle-movie");
    choose_from_file_menu(main, XK_m);
    choose_in_dialog("smoke.dvm\r", shot, "movie-dialog");
    wait_for_text(main, look, {"movie-playing", 70, 23, 2, "地下 1 階"}, shot, work);
    const int status = wait_for_end(60);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program did not end with status 0 after the movie: " + read_file(work / "stderr.txt"));
}

// The birth screens from File -> New to the opening story, and the keys
// pressed on each.
struct birth_step {
    text_check shown;
    const char* keys;
};
const birth_step birth_steps[] = {
    {{"sex", 10, 10, 1, "性別を選んで下さい (a-b) '*'でランダム, '='で初期オプション設定:"}, "b"},
    {{"race", 10, 10, 1, "種族を選んで下さい (a-i) ('='初期オプション設定):"}, "e"},
    {{"class", 10, 10, 1, "職業を選んで下さい (a-f) ('='初期オプション設定):"}, "a"},
    {{"quests", 5, 15, 1, "追加クエストの数 (5以下)"}, "2\r"},
    {{"review", 2, 23, 1, "['r'で次の数値, Enterでこの数値に決定]"}, "r"},
    {{"reroll", 2, 23, 1, "['r'で次の数値, 'p'で前の数値, Enterでこの数値に決定]"}, "\r"},
    {{"history", 20, 11, 13, "(キャラクターの生い立ち - 編集モード)"}, "smoke\r"},
    {{"name", 0, 0, 1, "キャラクタの名前を入力して下さい:"}, "smoke\r"},
    {{"confirm", 14, 23, 1, "[ 'Q' で中断, 'S' で初めから, Enter でゲーム開始 ]"}, "\r"},
    {{"story", 10, 5, 1, "冥王ゴルザスが虚空より舞い戻った！"}, " "},
};

// A copy of the program and its tree in work, started, and a character made
// through File -> New and every birth screen up to the opening story.
struct started_game {
    fs::path copy;
    main_window_look look;
    Window main;
};
started_game start_new_character(const fs::path& program, const fs::path& lib, const fs::path& work,
                                 const fs::path& shot, bool sound) {
    started_game g;
    g.copy = fresh_work(program, work);
    fs::copy(lib, work / "lib", fs::copy_options::recursive);
    for (const char* folder : {"graf", "sound", "music"}) fs::create_directories(work / "lib" / "xtra" / folder);
    if (sound) std::ofstream(work / "quorvelinth.INI", std::ios::binary) << "[Dravund]\nSound=1\n";
    g.look = read_main_window_look(work);
    g.main = start_to_idle_prompt(g.copy, work, shot, g.look, "idle");
    choose_from_file_menu(g.main, XK_n);
    for (const birth_step& step : birth_steps) {
        wait_for_text(g.main, g.look, step.shown, shot, work);
        press_keys(step.keys);
    }
    return g;
}

void run_birth(const fs::path& program, const fs::path& lib, const fs::path& work, const fs::path& shot,
               bool tiles_and_sound, bool movie = false) {
    const started_game g = start_new_character(program, lib, work, shot, tiles_and_sound);
    const fs::path& copy = g.copy;
    const main_window_look& look = g.look;
    const Window main = g.main;
    const birth_step steps[] = {
        // A new character arrives in the town just below its staircase down.
        {{"town", 71, 23, 1, "ロウェン"}, "8>"},
        {{"stairs", 0, 0, 1, "階段を下りて新たなる迷宮へと足を踏み入れた。"}, "\r"},
        {{"dungeon", 70, 23, 2, "地下 1 階"}, "\x18"},
        // The quit saves the character, then offers its rank.
        {{"saved", 0, 0, 1, "ゲームをセーブしています... 終了"}, ""},
        {{"quit", 40, 0, 1, "リターンキーか ESC キーを押して下さい。"}, "\x1b"},
    };
    image left_in_dungeon;
    for (const birth_step& step : steps) {
        if (std::strcmp(step.shown.screen, "town") == 0) take_colours_of(lib);
        wait_for_text(main, look, step.shown, shot, work);
        if (std::strcmp(step.shown.screen, "dungeon") == 0) {
            left_in_dungeon = capture(main);
            if (tiles_and_sound) switch_tile_sets(main, shot, work);
            if (movie) record_movie(main, look, shot, work);
        }
        press_keys(step.keys);
    }

    int status = wait_for_end(30);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program did not end with status 0 after the quit: " + read_file(work / "stderr.txt"));
    if (movie) {
        play_recorded_movie(copy, work, shot, look);
        std::printf("qv_play_smoke: a movie recorded with ']' on the first level played back through File -> ムービー\n");
    } else if (tiles_and_sound) {
        const std::string err = read_file(work / "stderr.txt");
        if (err.find("quorvelinth:") != std::string::npos) fail("the program reported trouble: " + err);
        std::printf("qv_play_smoke: the tile sets switched through the menu on the first level, with sound on\n");
    } else {
        open_saved_game(copy, work, shot, look, left_in_dungeon);
        std::printf("qv_play_smoke: the game saved, quit and opened again through File -> Open with the same screen\n");
    }
    std::printf("qv_play_smoke: a character made through every birth screen, the town and the first level, pictures %s; ok\n",
                picture_name(shot, "*").c_str());
}


// --- the menus, the dumps and the end of the session, in play ---

// The picture of the whole display, dialogs and sub-windows with it.
void save_display(const fs::path& shot, const std::string& name) {
    save_png(capture(DefaultRootWindow(display)), picture_name(shot, name));
}

// A menu of the bar opened by Alt and its letter, then the keys that walk to
// an item (letters of items; arrows from the first item, which the menu
// opens on; Return).
void choose_from_menu(Window main, KeySym menu, const std::vector<KeySym>& walk) {
    focus(main);
    // Out of the way of the menus, which would select what lies under it.
    XTestFakeMotionEvent(display, -1, DisplayWidth(display, DefaultScreen(display)) - 1,
                         DisplayHeight(display, DefaultScreen(display)) - 1, CurrentTime);
    XSync(display, False);
    key(XK_Alt_L, true);
    tap(menu);
    key(XK_Alt_L, false);
    pause_ms(400);
    for (KeySym k : walk) {
        tap(k);
        pause_ms(250);
    }
}

// The dialog a menu item opens, its picture saved under the name, focused
// for the keys that answer it.
Window dialog_from_menu(Window main, KeySym menu, const std::vector<KeySym>& walk, const fs::path& shot,
                        const std::string& name) {
    choose_from_menu(main, menu, walk);
    Window dialog = wait_for_dialog(30);
    pause_ms(800);
    save_png(capture(dialog), picture_name(shot, name));
    focus(dialog);
    return dialog;
}

// Waits until the main window's picture differs from before in more than a
// few pixels; the picture then.
image wait_for_change(Window main, const image& before, const std::string& what, const fs::path& work) {
    for (int tries = 0; tries < 100; tries++) {
        if (poll_child()) fail("the program ended at " + what + ": " + read_file(work / "stderr.txt"));
        pause_ms(100);
        image im = capture(main);
        if (differing_pixels(im, before) > 200) {
            pause_ms(300);
            return capture(main);
        }
    }
    fail("nothing changed on the screen at " + what);
}

// The session manager's request to save, as a desktop sends it when the user
// logs off: a WM_PROTOCOLS message naming WM_SAVE_YOURSELF.
void send_session_end(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_SAVE_YOURSELF", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, w, False, NoEventMask, &e);
    XSync(display, False);
}

// The texts in the file in this order.
void expect_in_order(const fs::path& file, const std::vector<std::string>& texts) {
    const std::string all = read_file(file);
    size_t at = 0;
    for (const std::string& t : texts) {
        const size_t found = all.find(t, at);
        if (found == std::string::npos)
            fail(file.string() + " lacks, or has out of order: " + sjis_to_utf8(t.c_str()));
        at = found + t.size();
    }
}

// The town in the main window again, after a menu command or a screen.
const text_check back_in_town = {"town-again", 71, 23, 1, "ロウェン"};

void run_menus(const fs::path& program, const fs::path& lib, const fs::path& work, const fs::path& shot) {
    const started_game g = start_new_character(program, lib, work, shot, false);
    const fs::path& copy = g.copy;
    const main_window_look& look = g.look;
    const Window main = g.main;
    take_colours_of(lib);
    wait_for_text(main, look, {"town", 71, 23, 1, "ロウェン"}, shot, work);
    // Files a player of the copied tree may have left would be asked about.
    const fs::path user = work / "lib" / "user";
    for (const char* name : {"dump.txt", "screen.html", "smoke.txt", "menu-shot.html"}) fs::remove(user / name);

    // The snapshot as text, taken with the question on the top line.
    press_keys(")");
    wait_for_text(main, look, {"dump-asked", 0, 0, 1, "記念撮影しますか？ [(y)es/(h)tml/(n)o]"}, shot, work);
    const image snapped = capture(main);
    press_keys("yn");
    wait_for_text(main, look, {"dump-written", 0, 0, 1, "画面(記念撮影)をファイルに書き出しました。"}, shot, work);
    press_keys(" 2");
    // Loaded back after a step: the very pixels of the screen it was taken of.
    press_keys("(");
    wait_for_text(main, look, {"dump-loaded", 0, 0, 1, "ファイルに書き出された画面(記念撮影)をロードしました。"}, shot,
                  work);
    const std::vector<int> rows = differing_rows(snapped, capture(main), look, 1, 23);
    if (!rows.empty())
        fail("the loaded snapshot differs from the screen it was taken of in rows " + column_list(rows) + "; see " +
             picture_name(shot, "dump-asked").string() + " and " + picture_name(shot, "dump-loaded").string());
    press_keys(" ");
    // As HTML under the name offered.
    press_keys(")h\r");
    wait_for_text(main, look, {"html-written", 0, 0, 1, "画面(記念撮影)をファイルに書き出しました。"}, shot, work);
    press_keys(" ");
    expect_in_order(user / "screen.html", {"<pre><font color=\"#", "ロウェン", "</pre>"});

    // The character dump from the sheet.
    press_keys("C");
    wait_for_text(main, look, {"sheet", 26, 1, 1, "名前  :"}, shot, work);
    press_keys("f");
    wait_for_text(main, look, {"dump-name", 0, 0, 1, "ファイルネーム:"}, shot, work);
    press_keys("\r");
    wait_for_text(main, look, {"dump-done", 0, 0, 1, "キャラクタ情報のファイルへの書き出しに成功しました。"}, shot, work);
    press_keys(" \x1b");
    wait_for_text(main, look, back_in_town, shot, work);
    expect_in_order(user / "smoke.txt", {"  [Quorvelinth 1.0.1 キャラクタ情報]", "名前  : smoke", "能力修正",
                                          "[クエスト情報]", "[その他の情報]", "[ キャラクタの装備 ]",
                                          "[ キャラクタの持ち物 ]"});

    // File: save, scores.
    choose_from_menu(main, XK_f, {XK_s});
    wait_for_text(main, look, {"menu-save", 0, 0, 1, "ゲームをセーブしています... 終了"}, shot, work);
    if (!fs::exists(work / "lib" / "save" / "smoke")) fail("File -> Save wrote no save file");
    press_keys(" ");
    image before = capture(main);
    choose_from_menu(main, XK_f, {XK_c});
    wait_for_change(main, before, "File -> Scores", work);
    save_display(shot, "menu-scores");
    press_keys("\x1b");
    wait_for_text(main, look, back_in_town, shot, work);
    press_keys(" ");

    // Window: a sub-window shown, kept on top, the main window's font dialog,
    // its cells wider and narrower again, the sub-window hidden.
    choose_from_menu(main, XK_w, {XK_v, XK_Down, XK_Return});
    pause_ms(800);
    save_display(shot, "menu-view-term1");
    choose_from_menu(main, XK_w, {XK_p, XK_Return});
    pause_ms(500);
    save_display(shot, "menu-keep-on-top");
    dialog_from_menu(main, XK_w, {XK_f, XK_Return}, shot, "menu-font");
    tap(XK_Escape);
    pause_ms(500);
    before = capture(main);
    choose_from_menu(main, XK_w, {XK_Down, XK_Down, XK_Down, XK_Right, XK_Return});
    wait_for_change(main, before, "the wider cells", work);
    save_display(shot, "menu-wider");
    choose_from_menu(main, XK_w, {XK_Down, XK_Down, XK_Down, XK_Down, XK_Right, XK_Return});
    pause_ms(800);
    choose_from_menu(main, XK_w, {XK_v, XK_Down, XK_Return});
    pause_ms(500);
    press_keys("\x12"); // the screen drawn again in full
    wait_for_text(main, look, back_in_town, shot, work);

    // Options: sound on and off, the wallpaper (none in this tree), its
    // chooser, the HTML dump through the save dialog, Low Priority on and off.
    choose_from_menu(main, XK_o, {XK_s});
    pause_ms(500);
    choose_from_menu(main, XK_o, {XK_s});
    pause_ms(500);
    dialog_from_menu(main, XK_o, {XK_b}, shot, "menu-wallpaper");
    tap(XK_Return);
    pause_ms(500);
    fs::copy_file(work / "lib" / "xtra" / "graf" / "8X8.BMP", work / "wall.bmp");
    dialog_from_menu(main, XK_o, {XK_o}, shot, "menu-choose-wallpaper");
    key(XK_Control_L, true);
    tap(XK_l);
    key(XK_Control_L, false);
    pause_ms(300);
    press_keys((work / "wall.bmp").string() + "\r");
    pause_ms(1500);
    save_display(shot, "menu-wallpaper-on");
    choose_from_menu(main, XK_o, {XK_b});
    pause_ms(500);
    dialog_from_menu(main, XK_o, {XK_h}, shot, "menu-html-dialog");
    press_keys("menu-shot.html\r");
    for (int tries = 0; tries < 50 && !fs::exists(user / "menu-shot.html"); tries++) pause_ms(100);
    expect_in_order(user / "menu-shot.html", {"<pre><font color=\"#", "ロウェン", "</pre>"});
    choose_from_menu(main, XK_o, {XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Return});
    pause_ms(300);
    choose_from_menu(main, XK_o, {XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Return});
    pause_ms(300);
    press_keys("\x12");
    wait_for_text(main, look, back_in_town, shot, work);

    // Help: the game's help, then the spoiler notice.
    // Alt and H is a key of the game's: the help menu lies left of the file
    // menu, round the bar.
    choose_from_menu(main, XK_f, {XK_Left, XK_g});
    wait_for_text(main, look, {"menu-help", 0, 23, 1, "[ 番号を入力して下さい( ESCで終了 ) ]"}, shot, work);
    press_keys("\x1b");
    wait_for_text(main, look, back_in_town, shot, work);
    dialog_from_menu(main, XK_f, {XK_Left, XK_s}, shot, "menu-spoilers");
    tap(XK_Return);
    pause_ms(500);

    // Down the stairs (a step above, then the one the birth put it below),
    // where the whole level shows on one screen; there logging off saves the
    // game as it stands and ends the program.
    press_keys("\x12" "88>");
    wait_for_text(main, look, {"stairs", 0, 0, 1, "階段を下りて新たなる迷宮へと足を踏み入れた。"}, shot, work);
    press_keys("\r");
    wait_for_text(main, look, {"logged-off", 70, 23, 2, "地下 1 階"}, shot, work);
    const image left = capture(main);
    fs::remove(work / "lib" / "save" / "smoke");
    send_session_end(main);
    const int status = wait_for_end(30);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program did not end with status 0 when the session ended: " + read_file(work / "stderr.txt"));
    open_saved_game(copy, work, shot, look, left, {"opened", 70, 23, 2, "地下 1 階"}, "logged-off");
    std::printf("qv_play_smoke: the dumps, every menu item but the movie's, and the end of the session; pictures %s; ok\n",
                picture_name(shot, "*").c_str());
}

// Another face, its own cell and bold, drawn by runs rather than cell by cell.
const char font_settings[] =
    "[Term-0]\nFont=DejaVu Sans Mono\nFontWid=11\nFontHgt=21\nFontWgt=700\nBizarre=0\n";

// Sound and music on.
const char sound_settings[] = "[Dravund]\nSound=1\n";

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (!(((mode == "start" || mode == "font" || mode == "big" || mode == "birth" || mode == "sound" ||
            mode == "tiles" || mode == "menus" || mode == "movie") &&
           argc == 6) ||
          (mode == "nolib" && argc == 5))) {
        std::fprintf(stderr, "usage: qv_play_smoke start|font|big|birth|sound|tiles|menus|movie PROGRAM LIB WORK SHOT | "
                             "nolib PROGRAM WORK SHOT\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) fail("no display (run it under xvfb-run -a)");
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) fail("the display has no XTEST");
    // The reference glyphs are drawn with the game's own platform layer.
    if (!platform_open(&argc, &argv)) fail("the toolkit cannot open the display");
    if (mode == "start" || mode == "font" || mode == "sound")
        run_start(fs::absolute(argv[2]), fs::absolute(argv[3]), fs::absolute(argv[4]), fs::absolute(argv[5]),
                  mode == "font" ? font_settings : mode == "sound" ? sound_settings : "");
    else if (mode == "birth" || mode == "tiles" || mode == "movie")
        run_birth(fs::absolute(argv[2]), fs::absolute(argv[3]), fs::absolute(argv[4]), fs::absolute(argv[5]),
                  mode == "tiles", mode == "movie");
    else if (mode == "menus")
        run_menus(fs::absolute(argv[2]), fs::absolute(argv[3]), fs::absolute(argv[4]), fs::absolute(argv[5]));
    else if (mode == "big")
        run_big(fs::absolute(argv[2]), fs::absolute(argv[3]), fs::absolute(argv[4]), fs::absolute(argv[5]));
    else
        run_nolib(fs::absolute(argv[2]), fs::absolute(argv[3]), fs::absolute(argv[4]));
    XCloseDisplay(display);
    return 0;
}
