#include "player/player_bonuses.h"

void compute_player_bonuses() {}
