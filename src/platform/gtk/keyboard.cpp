/*
 * Turns the window's key signals into calls of the program's key_down and typed_text handlers. A
 * press goes to key_down first, then, unless Alt is held, to the input method, and what both leave
 * is turned into a character here. Text the input method composes comes back through its commit
 * signal. Both ways end in deliver_text, so typed_text gets Shift_JIS however the text was made.
 * The toolkit's window must exist before connect_keyboard is called.
 */
#include <string>

#include "platform/gtk/gtk_records.h"
#include "platform/key_codes.h"
#include "platform/text_convert.h"

// The table's keysyms are the toolkit's key values.
static_assert(keysym_left == GDK_KEY_Left && keysym_kp_begin == GDK_KEY_KP_Begin &&
              keysym_kp_0 == GDK_KEY_KP_0 && keysym_f1 + 23 == GDK_KEY_F24 &&
              keysym_delete == GDK_KEY_Delete && keysym_zenkaku_hankaku == GDK_KEY_Zenkaku_Hankaku &&
              keysym_kp_separator == GDK_KEY_KP_Separator && keysym_num_lock == GDK_KEY_Num_Lock);

namespace {

unsigned modifiers_of(guint state) {
    unsigned m = 0;
    if (state & GDK_SHIFT_MASK) m |= key_mod_shift;
    if (state & GDK_CONTROL_MASK) m |= key_mod_control;
    if (state & GDK_MOD1_MASK) m |= key_mod_alt;
    return m;
}

// The key value of the key without any modifier, in the first group: what a
// shifted symbol or a letter of another script is on a plain keyboard.
guint base_keyval(const GdkEventKey* e) {
    GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(e->window));
    guint base = 0;
    if (!gdk_keymap_translate_keyboard_state(map, e->hardware_keycode, GdkModifierType(0), 0,
                                             &base, nullptr, nullptr, nullptr))
        return 0;
    return base;
}

// A commit can bring several characters at once, so the handler gets a length. The bytes belong to
// the string passed in and last only for the call.
void deliver_text(platform_window* w, const std::string& sjis) {
    if (!sjis.empty() && w->handlers.typed_text)
        w->handlers.typed_text(w->handlers.data, sjis.data(), int(sjis.size()));
}

gboolean on_key_press(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    unsigned mods = modifiers_of(e->state);

    key_event key;
    bool known = false;
    // Printable ASCII values skip this lookup because they change with Shift: on a US layout
    // Shift+1 arrives as "!" (0x21), and base_keyval brings back "1" (0x31), the key itself. Other
    // values, such as the arrows, are looked up as they come, and by their base only when that
    // fails.
    if (e->keyval < 0x20 || e->keyval > 0x7E) known = toolkit_key_event(e->keyval, mods, &key);
    if (!known) {
        guint base = base_keyval(e);
        if (base) known = toolkit_key_event(base, mods, &key);
    }
    if (!known) {
        key.shift = (mods & key_mod_shift) != 0;
        key.control = (mods & key_mod_control) != 0;
        key.alt = (mods & key_mod_alt) != 0;
    }
    // Every key is reported, an unknown one as virtual key 0, as Windows does.
    if (w->handlers.key_down && w->handlers.key_down(w->handlers.data, key)) return TRUE;
    // With Alt the toolkit opens the menus, as Windows does.
    if (mods & key_mod_alt) return FALSE;
    // A key the input method takes has its text delivered by on_commit, so going on from here
    // would type it twice.
    if (w->input_method && gtk_im_context_filter_keypress(w->input_method, e)) return TRUE;

    int c = toolkit_key_character(e->keyval, mods);
    if (c >= 0) {
        deliver_text(w, std::string(1, char(c)));
        return TRUE;
    }
    gunichar u = gdk_keyval_to_unicode(e->keyval);
    // Characters beyond ASCII that a layout gives directly, without composing. With Control held
    // the key is left to the toolkit instead.
    if (u >= 0x80 && !(mods & key_mod_control)) {
        char utf8[8];
        // At most 6 bytes are written, without a terminator, so the length goes along to the
        // conversion.
        int n = g_unichar_to_utf8(u, utf8);
        std::string sjis;
        utf8_to_sjis(utf8, n, sjis);
        deliver_text(w, sjis);
        return TRUE;
    }
    return FALSE;
}

// Input methods follow releases as well as presses; the program itself isn't told of them.
gboolean on_key_release(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    return w->input_method && gtk_im_context_filter_keypress(w->input_method, e);
}

void on_commit(GtkIMContext*, const gchar* text, gpointer data) {
    std::string sjis;
    utf8_to_sjis(text, int(std::char_traits<char>::length(text)), sjis);
    deliver_text(static_cast<platform_window*>(data), sjis);
}

// The widget has its GdkWindow only once realised, so the input method can't be given it in
// connect_keyboard.
void on_realize(GtkWidget* widget, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    if (w->input_method) gtk_im_context_set_client_window(w->input_method, gtk_widget_get_window(widget));
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    if (w->input_method) gtk_im_context_focus_in(w->input_method);
    // FALSE lets the toolkit's own focus handling run as well.
    return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    if (w->input_method) gtk_im_context_focus_out(w->input_method);
    return FALSE;
}

} // namespace

void connect_keyboard(platform_window* w) {
    w->input_method = gtk_im_multicontext_new();
    // Each connection carries w as a bare pointer, so the record must last as long as signals can
    // arrive.
    g_signal_connect(w->input_method, "commit", G_CALLBACK(on_commit), w);
    g_signal_connect(w->window, "realize", G_CALLBACK(on_realize), w);
    g_signal_connect(w->window, "key-press-event", G_CALLBACK(on_key_press), w);
    g_signal_connect(w->window, "key-release-event", G_CALLBACK(on_key_release), w);
    g_signal_connect(w->window, "focus-in-event", G_CALLBACK(on_focus_in), w);
    g_signal_connect(w->window, "focus-out-event", G_CALLBACK(on_focus_out), w);
}

void release_keyboard(platform_window* w) {
    if (!w->input_method) return;
    gtk_im_context_set_client_window(w->input_method, nullptr);
    g_object_unref(w->input_method);
    // The null makes the window's handlers pass the input method by, and a second release do
    // nothing.
    w->input_method = nullptr;
}

bool keyboard_is_japanese() {
    static int known = -1;
    // The first call settles the answer for the rest of the run, so it belongs after
    // platform_open, when there is a display to ask. A keyboard counts as Japanese when some key
    // of its map gives Zenkaku_Hankaku.
    if (known < 0) {
        GdkDisplay* d = gtk_platform_opened ? gdk_display_get_default() : nullptr;
        GdkKeymapKey* keys = nullptr;
        gint n = 0;
        known = d && gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(d),
                                                       GDK_KEY_Zenkaku_Hankaku, &keys, &n) && n > 0;
        g_free(keys);
    }
    return known == 1;
}
