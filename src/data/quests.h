// The quest records read from the quest definitions.
#pragma once
#include <cstdint>

struct quest_record {
    int16_t status; // 0 untaken, 1 taken; other values belong to the quest code
    int16_t type;
    char name[60];  // 59 bytes and the terminator
    int16_t level;  // dungeon level of the quest
    int16_t race;   // target race
    int16_t current_count; // monsters killed so far
    int16_t wanted_count;  // monsters to kill
    int16_t artifact;      // quest artifact, 0 none
    int16_t monster_count; // monsters placed
    uint8_t flags;
    uint8_t completion_level; // set by the quest code
};

constexpr int16_t quest_status_taken = 1;
constexpr int16_t quest_status_completed = 2;
constexpr int16_t quest_status_reported = 3; // completed and reported; the surface closes it
constexpr int16_t quest_status_finished = 4; // completed and closed
constexpr int16_t quest_status_failed = 5;
constexpr int16_t quest_status_failed_reported = 6; // the giver heard of it, or the level loop closed it
// Kill the target race on the quest's level; a random quest does the same.
constexpr int16_t quest_type_kill = 1;
constexpr int16_t quest_type_random = 7;
// Kill a number of the target race at any depth; a number of any monsters;
// every hostile monster of the level.
constexpr int16_t quest_type_kill_number = 2;
constexpr int16_t quest_type_kill_any = 5;
constexpr int16_t quest_type_kill_all = 6;
// The quest completes without its message.
constexpr uint8_t quest_flag_silent = 0x01;
// The quest counts its monsters wherever they die: its level is not its own.
constexpr uint8_t quest_flag_not_the_levels_own = 0x02;
// Leaving the quest's level before it is done fails it.
constexpr uint8_t quest_flag_fails_on_leave = 0x04;

// quest_count records (misc.txt), zero-filled when made; null before.
extern quest_record* quest_list;
extern uint16_t quest_count;

// Makes quest_list with quest_count zeroed records (status 0), first
// releasing the list a previous start-up made; 0.
int init_quests();
