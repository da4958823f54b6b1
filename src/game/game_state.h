// State of the play session that the lower layers read.
#pragma once
#include <cstdint>

// Set once the character exists and play begins; messages are logged only then.
extern uint8_t game_under_way;

// Interrupt presses since the key reader last went idle.
extern int16_t interrupt_count;
