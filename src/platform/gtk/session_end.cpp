// The end of the desktop session on X11: a session manager that ends the
// session asks each window that lists WM_SAVE_YOURSELF among its protocols
// to save itself, by a WM_PROTOCOLS client message.
#include "platform/gtk/gtk_records.h"

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

namespace {

#ifdef GDK_WINDOWING_X11
GdkFilterReturn on_x_event(GdkXEvent* native, GdkEvent*, gpointer data) {
    auto* w = static_cast<platform_window*>(data);
    const XEvent* e = static_cast<const XEvent*>(native);
    if (e->type != ClientMessage || e->xclient.format != 32) return GDK_FILTER_CONTINUE;
    GdkDisplay* display = gtk_widget_get_display(w->window);
    if (e->xclient.message_type != gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS") ||
        Atom(e->xclient.data.l[0]) != gdk_x11_get_xatom_by_name_for_display(display, "WM_SAVE_YOURSELF"))
        return GDK_FILTER_CONTINUE;
    if (w->handlers.session_ending) w->handlers.session_ending(w->handlers.data);
    return GDK_FILTER_REMOVE;
}

// The toolkit sets the window's protocols when it makes the X window: the
// save request is added to them.
void on_realize(GtkWidget* widget, gpointer data) {
    GdkWindow* g = gtk_widget_get_window(widget);
    if (!g || !GDK_IS_X11_WINDOW(g)) return;
    GdkDisplay* display = gdk_window_get_display(g);
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Window xw = GDK_WINDOW_XID(g);
    const Atom save = gdk_x11_get_xatom_by_name_for_display(display, "WM_SAVE_YOURSELF");
    Atom* old = nullptr;
    int count = 0;
    if (!XGetWMProtocols(x, xw, &old, &count)) count = 0;
    Atom protocols[16];
    int n = 0;
    for (int i = 0; i < count && n < 15; ++i)
        if (old[i] != save) protocols[n++] = old[i];
    if (old) XFree(old);
    protocols[n++] = save;
    XSetWMProtocols(x, xw, protocols, n);
    gdk_window_add_filter(g, on_x_event, data);
}
#endif

} // namespace

void connect_session_end(platform_window* w) {
#ifdef GDK_WINDOWING_X11
    if (w->handlers.session_ending && GDK_IS_X11_DISPLAY(gtk_widget_get_display(w->window)))
        g_signal_connect_after(w->window, "realize", G_CALLBACK(on_realize), w);
#else
    (void)w;
#endif
}
