// Table maxima from misc.txt (M: lines). Zero until misc.txt is read.
#pragma once
#include <cstdint>

extern uint16_t feature_info_count;
extern uint16_t kind_info_count;
extern uint16_t artifact_info_count;
extern uint16_t ego_info_count;
extern uint16_t race_info_count;
extern uint16_t vault_info_count;

// m_info always holds one record per class.
constexpr uint16_t magic_info_count = 6;

// Towns (town 0 has no stores) and the level's list sizes.
extern uint16_t town_count;
extern uint16_t object_list_capacity;
extern uint16_t monster_list_capacity;
