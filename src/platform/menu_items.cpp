/*
 * Walks the flat item list once with a depth counter: submenu, command, end runs 1, 1, 0 and
 * passes, while a command or end at depth 0 fails.
 */
#include "platform/menu.h"

bool menu_items_nest(const menu_item_spec* items, int count) {
    int depth = 0;
    for (int i = 0; i < count; i++) {
        switch (items[i].kind) {
        case menu_item_submenu:
            depth++;
            break;
        case menu_item_end:
            if (depth == 0) return false;
            depth--;
            break;
        case menu_item_separator:
            break;
        case menu_item_command:
        case menu_item_check:
            if (depth == 0) return false;
            break;
        }
    }
    return depth == 0;
}
