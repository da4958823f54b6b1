// Monster rooms: an 11 x 25 room around an inner walled chamber packed with
// monsters of one theme. A nest fills its chamber with a mix of up to 64
// races; a pit ranks 8 races in rings from the weakest at the walls to the
// strongest in the middle. The theme comes from a weighted table for each.
#pragma once
#include <cstdint>

#include "monsters/race_choice.h"

// One theme: the races it admits and, for the clone themes, the routine
// that first chooses the race (or symbol) the filter then admits.
struct nest_pit_kind {
    const char* name; // null ends the table
    race_filter filter;
    void (*prepare)();
    int16_t min_depth;
    int16_t chance;
};
extern const nest_pit_kind nest_kind_table[];
extern const nest_pit_kind pit_kind_table[];

// The choice of the clone themes' preparation.
extern int16_t nest_chosen_race;
extern uint8_t nest_chosen_symbol;

// A theme of the table for current_depth, commonest right at its minimum
// depth; null when none may appear.
const nest_pit_kind* pick_nest_kind(const nest_pit_kind* table);

bool build_nest();
bool build_pit();
