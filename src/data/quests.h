// The quest records read from the quest definitions.
#pragma once
#include <cstdint>

struct quest_record {
    int16_t status; // 0 untaken, 1 taken; other values belong to the quest code
    int16_t type;
    char name[60];
    int16_t level; // dungeon level of the quest
    int16_t race;
    int16_t current_count;
    int16_t wanted_count;
    int16_t artifact;
    int16_t monster_count;
    uint8_t flags;
    uint8_t completion_level;
};

constexpr int16_t quest_status_taken = 1;

// quest_count records, zero-filled when made; null before.
extern quest_record* quest_list;
extern int16_t quest_count;
