/*
 * Defines the play session's shared state, all zero until it is set.
 */
#include "foundation/shared_flags.h"

uint8_t game_under_way = 0;
int16_t interrupt_count = 0;
int16_t command_code = 0;
int16_t command_count_typed = 0;
int16_t command_direction = 0;
int16_t queued_command = 0;
uint8_t save_is_current = 0;
