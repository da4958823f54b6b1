// Gaining, losing and restoring the character's experience.
#pragma once
#include <cstdint>

// Adds experience; while it stays below the highest reached (drained), that
// highest grows by a fifth of the gain. Then the level follows.
void add_player_exp(int32_t amount);
// Takes away experience, never below 0; then the level follows.
void remove_player_exp(int32_t amount);

// Drained experience back to the highest reached, with the message that life
// returns; false when none was drained.
bool restore_drained_exp();
