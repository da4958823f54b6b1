/*
 * Keeps a window's menu bar as a flat list of items with depths, and plays the user's part in
 * opening it and choosing from it. menu_bar_attach fills the list once per window; later calls
 * look items up by id. Choosing calls the opening routine first and the command routine after it.
 */
#include "platform/headless/headless_platform.h"

namespace {

headless_menu_item* find(platform_window* w, int id) {
    if (!w) return nullptr;
    // Only commands and check items match, so a submenu with the same id is passed over; of equal
    // ids the first wins.
    for (headless_menu_item& item : w->menu)
        if (item.id == id && (item.kind == menu_item_command || item.kind == menu_item_check))
            return &item;
    return nullptr;
}

} // namespace

bool menu_bar_attach(platform_window* w, const menu_item_spec* items, int count,
                     const menu_handlers& handlers) {
    // A refused list leaves the window untouched, as the new list is built aside and moved in only
    // when complete.
    if (!w || w->has_menu || !menu_items_nest(items, count)) return false;
    std::vector<headless_menu_item> menu;
    int depth = 0;
    // Submenus and the items that can be chosen, each at its depth.
    for (int i = 0; i < count; i++) {
        const menu_item_spec& spec = items[i];
        // An end steps back before the next item, and a submenu deepens only what follows it: a
        // submenu, a command, an end and a check item give entries at depths 0, 1 and 0.
        if (spec.kind == menu_item_end) depth--;
        if (spec.kind == menu_item_end || spec.kind == menu_item_separator) continue;
        menu.push_back({spec.kind, spec.id, spec.caption ? spec.caption : "", depth, true, false});
        if (spec.kind == menu_item_submenu) depth++;
    }
    w->menu = std::move(menu);
    w->menu_routines = handlers;
    w->has_menu = true;
    return true;
}

void menu_item_set_enabled(platform_window* w, int id, bool enabled) {
    if (headless_menu_item* item = find(w, id)) item->enabled = enabled;
}

void menu_item_set_checked(platform_window* w, int id, bool checked) {
    headless_menu_item* item = find(w, id);
    if (item && item->kind == menu_item_check) item->checked = checked;
}

bool menu_item_is_enabled(const platform_window* w, int id) {
    const headless_menu_item* item = headless_menu_find(w, id);
    return item && item->enabled;
}

bool menu_item_is_checked(const platform_window* w, int id) {
    const headless_menu_item* item = headless_menu_find(w, id);
    return item && item->checked;
}

const headless_menu_item* headless_menu_find(const platform_window* w, int id) {
    return find(const_cast<platform_window*>(w), id);
}

void headless_menu_open(platform_window* w) {
    if (!w || !w->has_menu) return;
    w->menu_openings++;
    if (w->menu_routines.opening) w->menu_routines.opening(w->menu_routines.data);
}

bool headless_menu_choose(platform_window* w, int id) {
    // Opening comes before the lookup because the opening routine may enable or disable items, and
    // the choice has to see the result.
    headless_menu_open(w);
    headless_menu_item* item = find(w, id);
    if (!item || !item->enabled) return false;
    // The mark of a check item is not flipped here; it changes through menu_item_set_checked.
    if (w->menu_routines.command) w->menu_routines.command(w->menu_routines.data, id);
    return true;
}
