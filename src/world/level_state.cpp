#include "world/level_state.h"

#include "foundation/command_menu.h"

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

namespace {

// The command menu of the base places its cursor on the player through its
// hook, filled before main.
void place_on_panel(int* row, int* column) {
    *row = player_row - panel_top_row;
    *column = player_col - panel_left_column;
}
[[maybe_unused]] const bool panel_place_handed_in = (player_panel_place_hook = place_on_panel, true);

} // namespace
