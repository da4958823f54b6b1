#include "game/game_state.h"

uint8_t game_under_way = 0;
int16_t interrupt_count = 0;
