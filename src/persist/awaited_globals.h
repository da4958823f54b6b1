// A global the save file stores whose owner is still being built: the
// animation delay of the options. It moves to the options' header when that
// lands, and this file goes.
#pragma once
#include <cstdint>

extern uint8_t base_delay_factor; // animation pauses last its cube in milliseconds (0..9)
