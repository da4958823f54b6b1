// The one character's record. Only the fields the foundation reads so far;
// the rest joins in declared order with the player subsystem.
#pragma once
#include <cstdint>

struct player_record {
    int16_t surface_row; // where the player reappears when the surface is rebuilt; 0,0 unset
    int16_t surface_col;

    uint8_t race;   // row of player_race_table
    uint8_t class_; // row of player_class_table
    uint8_t realm1; // magic realms (realm_names), 0 none
    uint8_t realm2;

    int16_t level; // 1..50
    int16_t current_town_index; // town the player is in or last visited

    int16_t current_quest_index; // quest whose level the player is on, 0 none

    int16_t max_hp;
    int16_t hp; // below 0 is death

    int16_t timed_blind; // turns of blindness left, 0 sees

    uint8_t search_mode; // searching mode is on

    int16_t light_radius; // radius of the carried light

    // Pending work (bits in player/pending_work.h).
    uint32_t notice_flags;
    uint32_t update_flags;
    uint32_t redraw_flags;
    uint32_t window_flags;

    uint8_t autoregister_present; // the auto-pickup file has a registered section

    uint8_t leaving_dungeon; // came up from the dungeon onto the surface

    uint8_t skip_more_prompts;       // more-prompts are skipped until the next command
    uint16_t messages_since_command; // messages logged since the last command
};

extern player_record player;

// Beside the record.
constexpr int player_name_size = 32;
extern char player_name[player_name_size]; // also the base of per-character file names
extern uint8_t wizard_mode;
extern uint32_t game_turn; // game-turn counter
