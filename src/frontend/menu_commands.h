// The main window's menu bar: the file, window, option and help commands, the
// state of each item when a menu opens, and what each command does.
#pragma once
#include <cstdint>

struct platform_window;

// Item numbers.
enum : int {
    menu_new = 100,
    menu_open = 101,
    menu_save = 110,
    menu_scores = 120,
    menu_movie = 121,
    menu_exit = 130,
    menu_view_first = 200,      // 200 main window, 201..207 Term-1..Term-7
    menu_font_first = 210,      // 210..217
    menu_keep_on_top_first = 220, // 221..227 (220 unused: the main window)
    menu_wider_first = 240,     // 240..247
    menu_narrower_first = 250,  // 250..257
    menu_taller_first = 260,    // 260..267
    menu_shorter_first = 270,   // 270..277
    menu_tiles_none = 400,
    menu_tiles_8x8 = 401,
    menu_tiles_24x24 = 402,
    menu_tiles_16x16 = 403,
    menu_big_tiles = 409,
    menu_sound = 410,
    menu_low_priority = 420,
    menu_screen_saver = 430,
    menu_map = 440,
    menu_wallpaper = 450,
    menu_choose_wallpaper = 451,
    menu_save_html = 452,
    menu_help_general = 901,
    menu_help_spoilers = 902,
};

// The Low Priority item is ticked: the game runs at the lowest priority.
extern uint8_t low_priority;

// Puts the menu bar on the main window (before it is shown).
void attach_main_menu(platform_window* w);

// Enables, disables and ticks the items for the moment a menu opens.
void update_menu_state();

// Carries out a menu command, or refuses it with a warning box.
void handle_menu_command(int id);
