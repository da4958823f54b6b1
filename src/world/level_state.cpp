#include "world/level_state.h"

int16_t level_height = 0;
int16_t level_width = 0;
int16_t current_depth = 0;
int16_t generation_depth = 0;
int16_t monster_making_level = 0;
int16_t object_making_level = 0;
int16_t player_row = 0;
int16_t player_col = 0;
uint8_t level_ready = 0;
int16_t panel_top_row = 0;
int16_t panel_left_column = 0;
int16_t panel_bottom_row = -1;
int16_t panel_right_column = -1;
int16_t panel_row_shift = 0;
int16_t panel_column_shift = 0;
