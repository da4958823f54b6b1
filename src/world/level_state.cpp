#include "world/level_state.h"

int16_t current_depth = 0;
