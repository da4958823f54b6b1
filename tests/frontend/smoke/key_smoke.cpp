// Opens the game windows on a display, presses keys on the display's keyboard
// (the XTEST extension) over the main window and checks what the main
// terminal's key queue received: the GTK side of the key translation.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/key_input.h"
#include "frontend/window_settings.h"
#include "platform/events.h"
#include "platform/gtk/gtk_records.h"

namespace {

// The key is named by the symbol it has without modifiers, so shift 1 is XK_1 with Shift held and
// is expected to queue "!".
struct key_case {
    const char* what;
    std::vector<KeySym> held; // pressed first, released last
    KeySym key;
    const char* queued;
};

// Keys without a plain character queue 0x1F, the letters of the held modifiers, an x, a K for the
// keypad, two hex digits and a return: alt with keypad enter gives AxK1C between the two. Some
// literals are split after \x1F because a following C or A would be read as another hex digit of
// the escape.
const key_case key_cases[] = {
    {"grey left", {}, XK_Left, "\x1Fx4B\r"},
    {"keypad left without Num Lock", {}, XK_KP_Left, "\x1FxK4B\r"},
    {"keypad 5 without Num Lock", {}, XK_KP_Begin, "\x1FxK4C\r"},
    {"shift F1", {XK_Shift_L}, XK_F1, "\x1FSx3B\r"},
    {"control F5", {XK_Control_L}, XK_F5, "\x1F" "Cx3F\r"},
    {"alt x", {XK_Alt_L}, XK_x, "\x1F" "Ax2D\r"},
    {"alt shift 1: the key, not its symbol", {XK_Alt_L, XK_Shift_L}, XK_1, "\x1FSAx02\r"},
    {"a", {}, XK_a, "a"},
    {"shift a", {XK_Shift_L}, XK_a, "A"},
    {"shift 1", {XK_Shift_L}, XK_1, "!"},
    {"control a", {XK_Control_L}, XK_a, "\x01"},
    {"enter", {}, XK_Return, "\r"},
    {"escape", {}, XK_Escape, "\x1B"},
    {"keypad enter", {}, XK_KP_Enter, "\r"},
    {"alt keypad enter", {XK_Alt_L}, XK_KP_Enter, "\x1F" "AxK1C\r"},
    {"alt main enter", {XK_Alt_L}, XK_Return, "\x1F" "Ax1C\r"},
};

// A symbol that the keyboard lacks has key code 0 and is not sent, so its case fails on an empty
// queue. XSync waits until the server has handled the event, which keeps presses and releases in
// order.
void press(Display* d, KeySym sym, bool down) {
    KeyCode code = XKeysymToKeycode(d, sym);
    if (code) XTestFakeKeyEvent(d, code, down, CurrentTime);
    XSync(d, False);
}

// The bytes are read as unsigned, so one above 0x7F prints as two hex digits and not as a negative
// number.
std::string visible(const std::string& keys) {
    std::string out;
    char hex[8];
    for (unsigned char c : keys) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Empties the current terminal's ring from tail to head, wrapping at key_size. The loop below also
// uses it to throw away leftovers before a case.
std::string take_queued() {
    std::string keys;
    term_record* t = current_term;
    while (t->key_tail != t->key_head) {
        keys += t->key_queue[t->key_tail];
        t->key_tail = uint16_t((t->key_tail + 1) % t->key_size);
    }
    return keys;
}

} // namespace

int main(int argc, char** argv) {
    if (!platform_open(&argc, &argv)) {
        std::fprintf(stderr, "qv_key_smoke: no display (run it under xvfb-run -a)\n");
        return 2;
    }
    char settings[] = "/tmp/qv_key_smoke_XXXXXX";
    int fd = mkstemp(settings);
    if (fd >= 0) close(fd);
    // Only the unique name is kept. With no file behind it, the windows find no saved settings
    // there.
    std::remove(settings);
    std::strcpy(settings_file_path, settings);

    fill_key_flag_tables();
    init_window_colours();
    create_game_windows();
    front_end_window& main = front_end_windows[0];
    // take_queued reads current_term, so the main window's terminal has to be the current one.
    term_make_current(&main.terminal);
    platform_delay(200);

    GdkWindow* target = gtk_widget_get_window(main.window->window);
    Display* d = gdk_x11_display_get_xdisplay(gdk_window_get_display(target));
    int event, error, major, minor;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "qv_key_smoke: the display has no XTEST\n");
        return 2;
    }
    int x, y;
    gdk_window_get_origin(target, &x, &y);
    // On a bare display no window manager hands out the focus, so the pointer is moved 100 pixels
    // into the window and the focus set directly. The X server refuses focus to a window not yet
    // viewable, hence the delay before.
    XTestFakeMotionEvent(d, -1, x + 100, y + 100, CurrentTime);
    XSetInputFocus(d, gdk_x11_window_get_xid(target), RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    platform_delay(200);

    int failures = 0;
    for (const key_case& c : key_cases) {
        platform_delay(20);
        take_queued();
        for (KeySym k : c.held) press(d, k, true);
        press(d, c.key, true);
        press(d, c.key, false);
        // Modifiers are released in reverse order, as fingers would, and none stays down for the
        // next case.
        for (auto k = c.held.rbegin(); k != c.held.rend(); ++k) press(d, *k, false);
        platform_delay(50);
        std::string got = take_queued();
        if (got != c.queued) {
            std::fprintf(stderr, "qv_key_smoke: %s gave \"%s\", not \"%s\"\n", c.what,
                         visible(got).c_str(), visible(c.queued).c_str());
            failures++;
        }
    }
    destroy_game_windows();
    std::remove(settings);
    std::printf("qv_key_smoke: %d keys, %s\n", int(sizeof key_cases / sizeof key_cases[0]),
                failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
