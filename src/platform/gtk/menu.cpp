#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gtk/gtk_records.h"
#include "platform/menu.h"
#include "platform/text_convert.h"

struct gtk_menu_bar {
    GtkWidget* bar;
    menu_handlers handlers;
    std::unordered_map<int, GtkWidget*> items;
    // Set while the program ticks an item, which the toolkit would take as a choice.
    bool ticking;
};

namespace {

// "&" marks the mnemonic for Windows, "_" for the toolkit.
std::string toolkit_caption(const char* caption) {
    std::string utf8 = sjis_to_utf8(caption ? caption : "");
    std::string out;
    for (size_t i = 0; i < utf8.size(); i++) {
        char c = utf8[i];
        if (c == '&') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
                out += '&';
                i++;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

struct item_link {
    gtk_menu_bar* bar;
    int id;
};

void on_activate(GtkMenuItem*, gpointer data) {
    auto* link = static_cast<item_link*>(data);
    if (link->bar->ticking || !link->bar->handlers.command) return;
    link->bar->handlers.command(link->bar->handlers.data, link->id);
}

void free_link(gpointer data, GClosure*) { delete static_cast<item_link*>(data); }

void on_menu_show(GtkWidget*, gpointer data) {
    auto* bar = static_cast<gtk_menu_bar*>(data);
    if (bar->handlers.opening) bar->handlers.opening(bar->handlers.data);
}

GtkWidget* find_item(const platform_window* w, int id) {
    if (!w || !w->menu_bar) return nullptr;
    auto found = w->menu_bar->items.find(id);
    return found == w->menu_bar->items.end() ? nullptr : found->second;
}

} // namespace

bool menu_bar_attach(platform_window* w, const menu_item_spec* items, int count,
                     const menu_handlers& handlers) {
    if (!w || w->menu_bar) return false;
    make_toolkit_window(w);
    auto* bar = new gtk_menu_bar{};
    bar->handlers = handlers;
    bar->bar = gtk_menu_bar_new();
    std::vector<GtkWidget*> shells = {bar->bar};
    bool ok = true;
    for (int i = 0; i < count && ok; i++) {
        const menu_item_spec& spec = items[i];
        GtkWidget* shell = shells.back();
        GtkWidget* item = nullptr;
        switch (spec.kind) {
        case menu_item_submenu: {
            item = gtk_menu_item_new_with_mnemonic(toolkit_caption(spec.caption).c_str());
            GtkWidget* sub = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
            if (shells.size() == 1) g_signal_connect(sub, "show", G_CALLBACK(on_menu_show), bar);
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
            shells.push_back(sub);
            continue;
        }
        case menu_item_end:
            if (shells.size() == 1) ok = false;
            else shells.pop_back();
            continue;
        case menu_item_separator:
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), gtk_separator_menu_item_new());
            continue;
        case menu_item_command:
            item = gtk_menu_item_new_with_mnemonic(toolkit_caption(spec.caption).c_str());
            break;
        case menu_item_check:
            item = gtk_check_menu_item_new_with_mnemonic(toolkit_caption(spec.caption).c_str());
            break;
        }
        if (shells.size() == 1) {
            // A command straight on the bar: not offered.
            g_object_ref_sink(item);
            g_object_unref(item);
            ok = false;
            break;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
        g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), new item_link{bar, spec.id},
                              free_link, GConnectFlags(0));
        bar->items[spec.id] = item;
    }
    if (!ok || shells.size() != 1) {
        g_object_ref_sink(bar->bar);
        g_object_unref(bar->bar);
        delete bar;
        return false;
    }

    gtk_box_pack_start(GTK_BOX(w->box), bar->bar, FALSE, FALSE, 0);
    gtk_widget_show_all(bar->bar);
    w->menu_bar = bar;
    // The client area keeps its size: the window grows by the bar.
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(bar->bar, &minimum, &natural);
    if (gtk_widget_get_realized(w->window)) {
        gtk_window_resize(GTK_WINDOW(w->window), w->width, w->height + natural);
    } else {
        int width = 0, height = 0;
        gtk_window_get_default_size(GTK_WINDOW(w->window), &width, &height);
        gtk_window_set_default_size(GTK_WINDOW(w->window), width, height + natural);
    }
    return true;
}

void release_menu_bar(platform_window* w) {
    delete w->menu_bar; // the widgets go with the window
    w->menu_bar = nullptr;
}

void menu_item_set_enabled(platform_window* w, int id, bool enabled) {
    if (GtkWidget* item = find_item(w, id)) gtk_widget_set_sensitive(item, enabled);
}

void menu_item_set_checked(platform_window* w, int id, bool checked) {
    GtkWidget* item = find_item(w, id);
    if (!item || !GTK_IS_CHECK_MENU_ITEM(item)) return;
    w->menu_bar->ticking = true;
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), checked);
    w->menu_bar->ticking = false;
}

bool menu_item_is_enabled(const platform_window* w, int id) {
    GtkWidget* item = find_item(w, id);
    return item && gtk_widget_get_sensitive(item);
}

bool menu_item_is_checked(const platform_window* w, int id) {
    GtkWidget* item = find_item(w, id);
    return item && GTK_IS_CHECK_MENU_ITEM(item) &&
           gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
}
