/*
 * Storage for the table maxima; at zero, a loop bounded by one does nothing.
 */
#include "data/maxima.h"

uint16_t feature_info_count = 0;
uint16_t kind_info_count = 0;
uint16_t artifact_info_count = 0;
uint16_t ego_info_count = 0;
uint16_t race_info_count = 0;
uint16_t vault_info_count = 0;
uint16_t town_count = 0;
uint16_t object_list_capacity = 0;
uint16_t monster_list_capacity = 0;
