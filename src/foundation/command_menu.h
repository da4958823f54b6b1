// The two-level command menu that Enter opens: nine categories, each a box of
// commands, shown over the map.
#pragma once
#include <cstdint>

struct command_menu_entry {
    uint8_t normal_key;    // the command in the normal keyset; 0 ends the group
    uint8_t roguelike_key; // the command in the roguelike keyset
    bool is_command;       // else the entry opens the group numbered normal_key
    const char* label;
};

constexpr int command_menu_groups = 10;
constexpr int command_menu_group_size = 10;
extern const command_menu_entry command_menu_table[command_menu_groups][command_menu_group_size];

// Where the map panel shows the player: the rows and columns from the panel's
// top left grid, handed in by the level's floor (level_state.cpp, before
// main); null, the player stands on that grid.
extern void (*player_panel_place_hook)(int* row, int* column);

// Entries shown for group: those before the first key of 0.
int command_menu_entry_count(int group);
// The chosen command's normal-keyset key, or 27 when the menu was left. Leaves
// an empty pending keymap text so that the answer is taken as it is.
int show_command_menu();
