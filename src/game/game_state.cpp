/*
 * Defines the play session's shared counters and flags, all zero at program start.
 */
#include "game/game_state.h"

int16_t command_repeat = 0;
int16_t resting_count = 0;
int16_t running_count = 0;
int32_t travel_steps_left = 0;
uint8_t playing_flag = 0;
uint8_t level_entry_recalc_flag = 0;
uint8_t level_in_play = 0;
int16_t leaving_quest_number = 0;
uint8_t awaiting_command = 0;
