#include "game/level_feeling.h"

#include "world/level_state.h"

int compute_level_danger_feeling() { return current_depth == 0 ? 0 : 10; }
