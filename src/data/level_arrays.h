// The arrays start-up sizes from misc.txt and the start values the game
// relies on: the level's object and monster lists, the cave rows, the string
// table, the message log, the pack, the option words, the sub-window masks
// and the monster race allocation table.
#pragma once
#include <cstdint>

struct race_alloc_entry {
    int16_t race;
    uint8_t level;
    uint8_t base_chance;     // 100 / rarity
    uint8_t filtered_chance; // after the current race filter
    uint8_t draw_chance;     // after the level weighting of a draw
    uint8_t spare[2];
};

// race_alloc_count entries, in order of race level from entry 1; entry 0 and
// the entry of a race with rarity 0 stay all zero.
extern race_alloc_entry* race_alloc_table;
extern int16_t race_alloc_count;

// Each returns 0; running out of memory ends the program.
int init_other_arrays();
int init_allocation_tables();
