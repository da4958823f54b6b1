// The one character's record. Only the fields the foundation reads so far;
// the rest joins in declared order with the player subsystem.
#pragma once
#include <cstdint>

struct player_record {
    int16_t current_quest_index; // quest whose level the player is on, 0 none

    int16_t max_hp;
    int16_t hp; // below 0 is death

    // Pending work (bits in player/pending_work.h).
    uint32_t notice_flags;
    uint32_t update_flags;
    uint32_t redraw_flags;
    uint32_t window_flags;

    uint8_t skip_more_prompts;       // more-prompts are skipped until the next command
    uint16_t messages_since_command; // messages logged since the last command
};

extern player_record player;
