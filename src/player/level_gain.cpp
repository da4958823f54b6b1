#include "player/level_gain.h"

void check_player_level() {}
