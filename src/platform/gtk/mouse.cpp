/*
 * Turns the pointer events of a window's drawing area into calls of its mouse handler, for the
 * left button and for movement. connect_mouse hooks up the callbacks with the platform_window as
 * their data, and each passes its event on through report.
 */
#include "platform/gtk/gtk_records.h"

namespace {

void report(platform_window* w, mouse_action action, double x, double y) {
    if (w->handlers.mouse) w->handlers.mouse(w->handlers.data, action, int(x), int(y));
}

gboolean on_press(GtkWidget*, GdkEventButton* e, gpointer data) {
    // GTK sends a double click as an extra event after the plain presses; dropping it reports each
    // press once.
    if (e->type != GDK_BUTTON_PRESS || e->button != 1) return FALSE;
    report(static_cast<platform_window*>(data), mouse_left_down, e->x, e->y);
    return TRUE;
}

gboolean on_release(GtkWidget*, GdkEventButton* e, gpointer data) {
    if (e->button != 1) return FALSE;
    report(static_cast<platform_window*>(data), mouse_left_up, e->x, e->y);
    return TRUE;
}

gboolean on_motion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    report(static_cast<platform_window*>(data), mouse_move, e->x, e->y);
    return TRUE;
}

} // namespace

void connect_mouse(platform_window* w) {
    gtk_widget_add_events(w->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_BUTTON1_MOTION_MASK);
    g_signal_connect(w->area, "button-press-event", G_CALLBACK(on_press), w);
    g_signal_connect(w->area, "button-release-event", G_CALLBACK(on_release), w);
    g_signal_connect(w->area, "motion-notify-event", G_CALLBACK(on_motion), w);
}
