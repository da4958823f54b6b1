// Giving every monster whose energy has run down its turn, when it is near
// enough to the player, or hurt, to act at all.
#pragma once
#include <cstdint>

// 1 << (30 - the player's stealth), set at the start of every pass: from 1
// at stealth 30 to 2^30 at stealth 0. A sleeping monster wakes a little when
// the cube of its draw is at most this.
extern uint32_t player_noise;

// Set when something audible happens out of the player's sight; cleared at
// the start of every pass and reported by the world tick.
extern uint8_t heard_noise_flag;

// Every monster whose energy counter is at or below the threshold, from the
// highest index down, spends a turn's energy (100, or a normal draw around
// it with ironman_velnokar) and then takes its turn unless it is 100 or more
// grids away, or out of hearing, sight and the noise flow and unhurt this
// game turn. Monsters born during the pass below the acting one skip it
// once. The pass stops when play ends, the character dies or the level is
// left; the monster recall window is refreshed when what it shows changed.
void run_monster_turns(int threshold);
