/*
 * Builds a window's menu bar from a flat list in which a submenu entry opens a level and an end
 * entry closes it. menu_bar_attach makes the titles and notes which stretch of the list each menu
 * covers; fill_menu turns that stretch into widgets when the menu shows or an item is looked up by
 * id. Choices run back through on_activate to the command handler, which gets the id. The widgets
 * themselves hold the enabled and checked states, so the public functions read and set them there.
 */
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gtk/gtk_records.h"
#include "platform/menu.h"
#include "platform/text_convert.h"

// The bar's menus are made with their items the first time each opens: the
// start makes only the bar and its titles.
struct gtk_menu_bar {
    GtkWidget* bar;
    menu_handlers handlers;
    // Commands and check items by id; separators and submenus aren't entered. Of two items with
    // the same id, the one made last is found.
    std::unordered_map<int, GtkWidget*> items;
    // Set while the program ticks an item, which the toolkit would take as a choice.
    bool ticking;
    // The items as given, their captions kept.
    std::vector<menu_item_spec> specs;
    // Copies under the same index as specs, so that menus filled later don't lean on the caller's
    // strings.
    std::vector<std::string> captions;
    struct bar_menu {
        GtkWidget* menu;
        size_t first, end; // its items in specs, between its submenu and its end
        bool filled;
    };
    std::vector<bar_menu> menus;
};

namespace {

// "&" marks the mnemonic for Windows, "_" for the toolkit.
std::string toolkit_caption(const std::string& caption) {
    // Converted first, because the second byte of a Shift_JIS character can equal "_"; in UTF-8 no
    // byte of a longer character looks like ASCII.
    std::string utf8 = sjis_to_utf8(caption.c_str());
    std::string out;
    for (size_t i = 0; i < utf8.size(); i++) {
        char c = utf8[i];
        if (c == '&') {
            // A doubled "&" is a plain one, and a plain "_" has to be doubled for the toolkit:
            // "&Save_as && quit" becomes "_Save__as & quit".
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

// What an item's activate signal carries. Each connection owns its link, and free_link deletes it
// when the connection goes.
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

// Puts the items of one of the bar's menus into it, submenus and all.
void fill_menu(gtk_menu_bar* bar, gtk_menu_bar::bar_menu& m) {
    if (m.filled) return;
    m.filled = true;
    // The menus now open, innermost last; new items go into the last one. A submenu entry pushes
    // its menu and an end entry pops it. The end of the bar's own menu lies outside first to end,
    // so m.menu stays at the bottom throughout.
    std::vector<GtkWidget*> shells = {m.menu};
    for (size_t i = m.first; i < m.end; i++) {
        const menu_item_spec& spec = bar->specs[i];
        GtkWidget* shell = shells.back();
        GtkWidget* item = nullptr;
        switch (spec.kind) {
        case menu_item_submenu: {
            item = gtk_menu_item_new_with_mnemonic(toolkit_caption(bar->captions[i]).c_str());
            GtkWidget* sub = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
            gtk_widget_show_all(item);
            shells.push_back(sub);
            // Goes on to the next entry of the list, past the code after the switch: submenus and
            // separators get no activate handler and no id.
            continue;
        }
        case menu_item_end:
            shells.pop_back();
            continue;
        case menu_item_separator:
            item = gtk_separator_menu_item_new();
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
            gtk_widget_show(item);
            continue;
        case menu_item_command:
            item = gtk_menu_item_new_with_mnemonic(toolkit_caption(bar->captions[i]).c_str());
            break;
        case menu_item_check:
            item = gtk_check_menu_item_new_with_mnemonic(toolkit_caption(bar->captions[i]).c_str());
            break;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
        gtk_widget_show_all(item);
        g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), new item_link{bar, spec.id},
                              free_link, GConnectFlags(0));
        bar->items[spec.id] = item;
    }
}

// Holds an index and not a pointer to the bar_menu, since the vector may move its elements while
// menu_bar_attach is still adding menus.
struct menu_link {
    gtk_menu_bar* bar;
    size_t index;
};

void free_menu_link(gpointer data, GClosure*) { delete static_cast<menu_link*>(data); }

// A menu of the bar opens: its items are made the first time, then their
// states are set.
void on_menu_show(GtkWidget*, gpointer data) {
    auto* link = static_cast<menu_link*>(data);
    // Filled before the opening handler is called, so that the handler finds the items whose
    // states it sets.
    fill_menu(link->bar, link->bar->menus[link->index]);
    if (link->bar->handlers.opening) link->bar->handlers.opening(link->bar->handlers.data);
}

// Gives null for a window without a bar or an unknown id, which the callers turn into no action or
// false. An id not found at first has every menu filled before it is given up.
GtkWidget* find_item(const platform_window* w, int id) {
    if (!w || !w->menu_bar) return nullptr;
    auto found = w->menu_bar->items.find(id);
    if (found != w->menu_bar->items.end()) return found->second;
    // An item of a menu not opened yet is made with it.
    for (gtk_menu_bar::bar_menu& m : w->menu_bar->menus) fill_menu(w->menu_bar, m);
    found = w->menu_bar->items.find(id);
    return found == w->menu_bar->items.end() ? nullptr : found->second;
}

} // namespace

bool menu_bar_attach(platform_window* w, const menu_item_spec* items, int count,
                     const menu_handlers& handlers) {
    // A window takes one bar. The nesting is checked before anything is made, because the search
    // for a menu's end below doesn't test the list's length.
    if (!w || w->menu_bar || !menu_items_nest(items, count)) return false;
    // The bar is packed into w->box, which exists only once the toolkit's window is made.
    make_toolkit_window(w);
    auto* bar = new gtk_menu_bar{};
    bar->handlers = handlers;
    bar->specs.assign(items, items + count);
    for (int i = 0; i < count; i++) bar->captions.emplace_back(items[i].caption ? items[i].caption : "");
    bar->bar = gtk_menu_bar_new();
    // The bar's own titles; each menu's items wait until it opens.
    for (size_t i = 0; i < bar->specs.size(); i++) {
        if (bar->specs[i].kind == menu_item_separator) {
            GtkWidget* line = gtk_separator_menu_item_new();
            gtk_menu_shell_append(GTK_MENU_SHELL(bar->bar), line);
            gtk_widget_show(line);
            continue;
        }
        size_t end = i + 1;
        // Finds the entry after this menu's own end. For a submenu at 0, a command at 1 and an end
        // at 2, the loop leaves end at 3: the menu's items run from 1 up to but not including 2,
        // and i is set to 2 so that the outer loop goes on at 3.
        for (int depth = 1; depth > 0; end++) {
            if (bar->specs[end].kind == menu_item_submenu) depth++;
            if (bar->specs[end].kind == menu_item_end) depth--;
        }
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(toolkit_caption(bar->captions[i]).c_str());
        GtkWidget* sub = gtk_menu_new();
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar->bar), item);
        gtk_widget_show(item);
        bar->menus.push_back({sub, i + 1, end - 1, false});
        g_signal_connect_data(sub, "show", G_CALLBACK(on_menu_show), new menu_link{bar, bar->menus.size() - 1},
                              free_menu_link, GConnectFlags(0));
        i = end - 1;
    }

    gtk_box_pack_start(GTK_BOX(w->box), bar->bar, FALSE, FALSE, 0);
    gtk_widget_show(bar->bar);
    w->menu_bar = bar;
    // The client area keeps its size: the window grows by the bar.
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(bar->bar, &minimum, &natural);
    // A realised window is resized from the client area's height: 400 and a bar of 25 give 425.
    // Before that only the default size counts, so the bar's height is added to it.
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
    // The links of the menu signals point at this record without owning it.
    delete w->menu_bar; // the widgets go with the window
    w->menu_bar = nullptr;
}

// Works for a menu that has never been opened too, as find_item makes its items.
void menu_item_set_enabled(platform_window* w, int id, bool enabled) {
    if (GtkWidget* item = find_item(w, id)) gtk_widget_set_sensitive(item, enabled);
}

void menu_item_set_checked(platform_window* w, int id, bool checked) {
    GtkWidget* item = find_item(w, id);
    if (!item || !GTK_IS_CHECK_MENU_ITEM(item)) return;
    // The toolkit emits activate within the call below when the tick changes, so the flag need be
    // up only around it.
    w->menu_bar->ticking = true;
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), checked);
    w->menu_bar->ticking = false;
}

// This is the item's own flag: an item in a disabled submenu still counts as enabled.
bool menu_item_is_enabled(const platform_window* w, int id) {
    GtkWidget* item = find_item(w, id);
    return item && gtk_widget_get_sensitive(item);
}

// A plain command has no tick and gives false, as an unknown id does.
bool menu_item_is_checked(const platform_window* w, int id) {
    GtkWidget* item = find_item(w, id);
    return item && GTK_IS_CHECK_MENU_ITEM(item) &&
           gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
}
