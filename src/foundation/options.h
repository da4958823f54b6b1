// Option variables (bytes, true when set), in the base so that every floor can
// read them. The option table that names, pages and saves them is the screens'
// (screens/option_table.h); each starts at its default here.
#pragma once
#include <cstdint>

extern uint8_t quick_messages;  // any key dismisses the more-prompt
extern uint8_t auto_more;       // messages never wait at the more-prompt
extern uint8_t ring_bell;       // errors ring the bell
extern uint8_t use_color;       // draw in colour
extern uint8_t fresh_message;   // refresh after every message
extern uint8_t hilite_player;   // keep the cursor shown while a command is awaited
extern uint8_t prompt_hitpoint; // low hit points make quick_messages wait anyway
extern uint8_t rogue_like_commands; // the roguelike keyset's keymaps are active
extern uint8_t command_menu;        // Enter opens the command menu
extern uint8_t numpad_as_cursorkey; // keypad keys move the cursor in editors

// Low hit-point and low-mana warnings, in tenths of the maximum (1..9).
extern uint8_t hitpoint_warning_level;
extern uint8_t mana_warning_level;
// Animation pauses last its cube in milliseconds (0..9).
extern uint8_t base_delay_factor;

// The rest of the options of the option table (screens/option_table.h), each
// starting at its default; then the cheat and autosave options.
extern uint8_t confirm_store;
extern uint8_t always_pickup;
extern uint8_t carry_query_flag;
extern uint8_t use_old_target;
extern uint8_t auto_destroy;
extern uint8_t confirm_stairs;
extern uint8_t easy_open;
extern uint8_t easy_floor;
extern uint8_t use_command;
extern uint8_t allow_debug_opts;
extern uint8_t over_exert;
extern uint8_t depth_in_feet;
extern uint8_t show_choices;
extern uint8_t player_symbols;
extern uint8_t skip_mutations;
extern uint8_t plain_descriptions;
extern uint8_t center_player;
extern uint8_t view_yellow_lite;
extern uint8_t view_bright_lite;
extern uint8_t view_granite_lite;
extern uint8_t view_special_lite;
extern uint8_t new_ascii_graphics;
extern uint8_t display_path;
extern uint8_t always_show_list;
extern uint8_t abbrev_extra;
extern uint8_t abbrev_all;
extern uint8_t exp_need;
extern uint8_t auto_scum;
extern uint8_t stack_force_notes;
extern uint8_t stack_force_costs;
extern uint8_t expand_look;
extern uint8_t expand_list;
extern uint8_t view_perma_grids;
extern uint8_t view_torch_grids;
extern uint8_t view_unsafe_grids;
extern uint8_t dungeon_align;
extern uint8_t dungeon_stair;
extern uint8_t last_words;
extern uint8_t speak_unique;
extern uint8_t ignore_unview;
extern uint8_t find_ignore_stairs;
extern uint8_t find_ignore_doors;
extern uint8_t find_ignore_trees;
extern uint8_t find_cut;
extern uint8_t find_examine;
extern uint8_t disturb_move;
extern uint8_t disturb_near;
extern uint8_t disturb_pets;
extern uint8_t disturb_panel;
extern uint8_t disturb_state;
extern uint8_t disturb_minor;
extern uint8_t disturb_other;
extern uint8_t alert_hitpoint;
extern uint8_t disturb_trap_detect;
extern uint8_t alert_trap_detect;
extern uint8_t view_reduce_lite;
extern uint8_t view_reduce_view;
extern uint8_t avoid_abort;
extern uint8_t flush_failure;
extern uint8_t flush_disturb;
extern uint8_t fresh_before;
extern uint8_t fresh_after;
extern uint8_t compress_savefile;
extern uint8_t ironman_shops;
extern uint8_t ironman_downward;
extern uint8_t ironman_autoscum;
extern uint8_t ironman_nightmare;
extern uint8_t terrain_streams;
extern uint8_t preserve_mode;
extern uint8_t autoroller;
extern uint8_t delay_autoroll;
extern uint8_t destroy_items;
extern uint8_t destroy_feeling;
extern uint8_t destroy_identify;
extern uint8_t leave_worth;
extern uint8_t leave_equip;
extern uint8_t leave_chest;
extern uint8_t flow_by_sound;
extern uint8_t flow_by_smell;
extern uint8_t smart_learn;
extern uint8_t smart_cheat;
extern uint8_t stupid_monsters;
extern uint8_t dump_abilities;
extern uint8_t dump_messages;
extern uint8_t take_notes;
extern uint8_t auto_notes;
extern uint8_t record_artifact;
extern uint8_t record_randart;
extern uint8_t record_unique;
extern uint8_t record_quest;
extern uint8_t stop_more;
extern uint8_t show_inven_graph;
extern uint8_t show_equip_graph;
extern uint8_t show_store_graph;
extern uint8_t show_details;
extern uint8_t small_levels;
extern uint8_t always_small_levels;
extern uint8_t empty_levels;
extern uint8_t ironman_small_levels;
extern uint8_t ironman_empty_levels;
extern uint8_t munchkin_death;
extern uint8_t ironman_rooms;
extern uint8_t ironman_velnokar;
extern uint8_t cheat_peek;
extern uint8_t cheat_hear;
extern uint8_t cheat_room;
extern uint8_t cheat_xtra;
extern uint8_t cheat_know;
extern uint8_t cheat_live;
extern uint8_t autosave_l;
extern uint8_t autosave_t;
// Game turns between the timed autosaves, 0 none.
extern uint16_t autosave_interval;

// The simple-monster mode: stupid_monsters, which ironman_velnokar overrides.
inline bool simple_monsters() { return stupid_monsters && !ironman_velnokar; }
