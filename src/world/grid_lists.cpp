#include "world/grid_lists.h"

int16_t view_rows[view_capacity];
int16_t view_cols[view_capacity];
int16_t view_count = 0;

int16_t player_light_rows[player_light_capacity];
int16_t player_light_cols[player_light_capacity];
int16_t player_light_count = 0;

int16_t monster_light_rows[monster_light_capacity];
int16_t monster_light_cols[monster_light_capacity];
int16_t monster_light_count = 0;

int16_t temp_rows[temp_capacity];
int16_t temp_cols[temp_capacity];
int16_t temp_count = 0;
