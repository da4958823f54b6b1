// The town buildings as the building lines of the town file describe them:
// names, the six actions with their costs, and who counts as a member.
#pragma once
#include <cstdint>

#include "player/player_tables.h"

constexpr int building_count = 32;          // entrance features 128..159
constexpr int building_first_feature = 128; // building = feature - 128
constexpr int building_action_count = 6;
constexpr int building_name_size = 20;      // each text with its terminator
constexpr int building_action_name_size = 30;
constexpr int building_realm_slots = 3;     // entry 0 stays 0

struct building_record {
    char name[building_name_size];
    char owner_name[building_name_size];
    char owner_race[building_name_size];
    char action_name[building_action_count][building_action_name_size];
    int16_t member_cost[building_action_count];
    int16_t other_cost[building_action_count];
    char action_letter[building_action_count];
    int16_t action_code[building_action_count];        // the building action
    int16_t action_restriction[building_action_count];
    int16_t member_class[player_class_count];
    int16_t member_race[player_race_count];
    int16_t member_realm[building_realm_slots];
};

extern building_record building_list[building_count];

// Empties every building record; 0.
int reset_buildings();
