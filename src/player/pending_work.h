// Names of the pending-work bits in the player record's four words. Only the
// bits used so far; the dispatchers come with the player subsystem.
#pragma once
#include <cstdint>

// window_flags
constexpr uint32_t window_messages = 0x40;
