// One monster on the level, and the level's monster list.
#pragma once
#include <cstdint>

struct monster_record {
    int16_t race; // race_info index; 0 marks a free record
    uint8_t row;
    uint8_t column;
    int16_t hit_points;
    int16_t max_hit_points;
    int16_t sleep;  // 0 awake
    uint8_t speed;  // 110 normal
    int16_t energy;
    uint8_t fast;   // turns left of each timed state
    uint8_t slow;
    uint8_t stunned;
    uint8_t confused;
    uint8_t afraid;
    uint8_t invulnerable;
    uint8_t distance; // to the player, at most 255
    uint8_t state;    // transient bits (state_ below)
    uint32_t reserved; // kept 0; only saved and restored
    uint8_t visible;
    int16_t first_object; // first carried object, 0 none
    int16_t hurt_by_row;  // grid of whoever last hurt it this game turn
    int16_t hurt_by_column;
    uint32_t status; // lasting status and learned player defences
};

// monster_list_capacity records (data/maxima.h), zero-filled at start-up;
// record 0 is never used.
extern monster_record* monster_list;
// One more than the highest index in use; 1 when the list is empty.
extern int16_t monster_high_water;

// State bits set together by detection; while any is set somewhere,
// monster_marks_pending is set and the player's next action clears them.
constexpr uint8_t state_detect_keep = 0x40;
constexpr uint8_t state_detected = 0x80;
extern uint8_t monster_marks_pending;
