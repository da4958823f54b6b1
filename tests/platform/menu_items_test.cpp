// Which item lists make a menu bar: the rule both backends hold their menu
// bars to before making anything.
#include <gtest/gtest.h>

#include <vector>

#include "platform/menu.h"

namespace {

constexpr menu_item_spec S = {menu_item_submenu, 0, "menu"};
constexpr menu_item_spec C = {menu_item_command, 1, "command"};
constexpr menu_item_spec T = {menu_item_check, 2, "check"};
constexpr menu_item_spec L = {menu_item_separator, 0, nullptr};
constexpr menu_item_spec E = {menu_item_end, 0, nullptr};

struct nesting_case {
    const char* what;
    std::vector<menu_item_spec> items;
    bool nests;
};

// A submenu opens a level and an end closes one. Commands and checks need an open level,
// separators do not, and the list must finish with none open: S C S C E reaches depth 2, closes
// one level and fails at depth 1.
const nesting_case nesting_cases[] = {
    {"no items", {}, true},
    {"two menus", {S, C, L, T, E, S, C, E}, true},
    {"a submenu in a menu", {S, C, S, T, E, C, E}, true},
    {"a separator on the bar", {S, C, E, L, S, C, E}, true},
    {"an empty menu", {S, E}, true},
    {"a command on the bar", {C, S, C, E}, false},
    {"a check item on the bar", {S, C, E, T}, false},
    {"an end on the bar", {S, C, E, E}, false},
    {"a menu left open", {S, C, S, C, E}, false},
};

TEST(MenuItems, OnlyItemsThatNestMakeABar) {
    for (const nesting_case& c : nesting_cases) {
        SCOPED_TRACE(c.what);
        // For the empty list data() may be null; the count of 0 goes with it, and the answer
        // expected is true.
        EXPECT_EQ(menu_items_nest(c.items.data(), int(c.items.size())), c.nests);
    }
}

} // namespace
