// State of the save writer that the lower layers read.
#pragma once
#include <cstdint>

// Set by a successful save; the key reader clears it once it waits for a key.
extern uint8_t save_is_current;
