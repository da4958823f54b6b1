// Globals the save file stores whose owners are still being built: the
// animation delay of the options. It moves to its owner's header when that
// lands, and this file goes.
#pragma once
#include <cstdint>

extern uint8_t base_delay_factor;  // animation pauses last its cube in milliseconds (0..9)
