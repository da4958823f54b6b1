// A menu bar above a window's client area. Items are named by number; captions
// are Shift_JIS with "&" before the letter that opens or chooses the item with
// the keyboard ("&&" is an ampersand).
#pragma once

struct platform_window;

enum menu_item_kind : int {
    menu_item_command, // a plain item
    menu_item_check,   // an item that can carry a tick
    menu_item_separator,
    menu_item_submenu, // the items that follow, up to its menu_item_end, open from it
    menu_item_end,
};

struct menu_item_spec {
    menu_item_kind kind;
    int id; // 0 for separators, submenus and ends
    const char* caption;
};

struct menu_handlers {
    void* data;
    // The menu bar is about to open one of its menus: set the items' states now.
    void (*opening)(void* data);
    // The user chose an enabled item.
    void (*command)(void* data, int id);
};

// Whether count items nest as a menu bar's: every submenu closed by its own
// end, and no command, check item or end straight on the bar.
bool menu_items_nest(const menu_item_spec* items, int count);

// Puts a menu bar made of count items on the window (before it is first shown;
// the client area keeps its size). False when the items do not nest properly or
// the window already has one.
bool menu_bar_attach(platform_window* w, const menu_item_spec* items, int count,
                     const menu_handlers& handlers);
// Items the menu bar does not have are ignored, and read as disabled, unticked.
void menu_item_set_enabled(platform_window* w, int id, bool enabled);
void menu_item_set_checked(platform_window* w, int id, bool checked);
bool menu_item_is_enabled(const platform_window* w, int id);
bool menu_item_is_checked(const platform_window* w, int id);
