#include "player/player_record.h"

player_record player{};
