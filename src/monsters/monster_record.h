// One monster on the level, and the globals of the level's monster list.
#pragma once
#include <cstdint>

#include "data/maxima.h"

struct monster_record {
    int16_t race; // race_info index; 0 marks a free record
    uint8_t row;
    uint8_t column;
    int16_t hit_points;
    int16_t max_hit_points;
    int16_t sleep;  // 0 awake
    uint8_t speed;  // 110 normal
    int16_t energy; // lowered every game turn; the monster acts once it is low enough
    uint8_t fast;   // turns left of each timed state
    uint8_t slow;
    uint8_t stunned;
    uint8_t confused;
    uint8_t afraid;
    uint8_t invulnerable;
    uint8_t distance; // to the player, at most 255
    uint8_t state;    // transient bits (state_ below)
    uint32_t reserved; // reserved_ bits below; saved and restored
    uint8_t visible;   // 1 while the player sees it
    int16_t first_object; // first carried object, 0 none
    int16_t hurt_by_row;  // grid of whoever last hurt it this game turn
    int16_t hurt_by_column;
    uint32_t status; // lasting status and learned player defences
};

// Transient state bits. 0x02 is the working mark of the spells' area code.
constexpr uint8_t state_in_view = 0x01;
constexpr uint8_t state_area_mark = 0x02;
constexpr uint8_t state_born_this_pass = 0x10; // the runner skips it once
constexpr uint8_t state_hold_spells = 0x20;    // no spell before the player's next action
// Set together by detection; while any of 0x20, 0x40 and 0x80 is set
// somewhere, monster_marks_pending is set and the player's next actions
// clear them.
constexpr uint8_t state_detect_keep = 0x40;
constexpr uint8_t state_detected = 0x80;

// Bits of reserved. A monster that once held out against an obliteration
// holds out against every later one with a power.
constexpr uint32_t reserved_resisted_obliteration = 0x1;

// Lasting status bits; the others record player defences it has learned.
constexpr uint32_t status_angered = 0x200000; // a former pet or friend turned hostile
constexpr uint32_t status_clone = 0x400000;
constexpr uint32_t status_pet = 0x800000;
constexpr uint32_t status_friendly = 0x10000000;
// A pet or a friendly monster: on the player's side.
constexpr uint32_t ally_bits = status_pet | status_friendly;

// monster_list_capacity records (data/maxima.h), zero-filled at start-up;
// record 0 is never used, so index 0 means no monster everywhere.
extern monster_record* monster_list;
// One more than the highest index in use; 1 when the list is empty. Loops
// over the monsters run from 1 below it and skip free records.
extern int16_t monster_high_water;
extern int16_t live_monster_count;
// Live monsters whose race has MULTIPLY.
extern int16_t breeder_count;
// The record the last put_monster_at took, 0 when it failed.
extern int16_t last_placed_monster;
// The monster whose turn the runner is executing, 0 outside the runner.
extern int16_t acting_monster;
extern uint8_t monster_marks_pending;

// The monster standing on a grid of the cave: its record, or null for none,
// a grid outside the cave or an index outside the list.
monster_record* monster_at_grid(int row, int column);
// The live record at an index, or null. Inline: every step of every
// monster's turn asks it.
inline monster_record* live_monster(int index) {
    if (!monster_list || index <= 0 || index >= monster_list_capacity) return nullptr;
    monster_record& monster = monster_list[index];
    return monster.race != 0 ? &monster : nullptr;
}
