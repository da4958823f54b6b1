// The character at the start of a level, with every level reached before:
// experience gained then changes the level only when it crosses the next
// one, and never makes a new highest level (whose stat choice waits for a
// key and whose patron's reward draws).
#pragma once
#include <cstdint>

#include "player/level_gain.h"
#include "player/player_record.h"

inline void set_player_level(int level) {
    player.exp_factor = 100;
    player.level = static_cast<int16_t>(level);
    player.max_level = player_max_level;
    player.exp = player.max_exp = static_cast<int32_t>(player_exp_needed(level));
    player.exp_frac = 0;
}
