// What the player's pets cost and what they say of the player.
#pragma once
#include <cstdint>

// The race levels of the good pets less those of the evil ones, at the last
// upkeep computation; the bonus calculation takes it as the player's alignment.
// Stays 0 until pets are counted.
extern int32_t pet_alignment;
