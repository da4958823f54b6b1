// What the player's pets cost and what they say of the player.
#pragma once
#include <cstdint>

// The race levels of the good pets less those of the evil ones, at the last
// upkeep computation; the bonus calculation takes it as the player's alignment.
// Stays 0 until pets are counted.
extern int32_t pet_alignment;

// The mana the pets take each tick, in percent of the regeneration (0..1000).
// Pets are not counted yet: 0.
int pet_upkeep_percent();
// Asks which pets to let go when they cost more than the player can give.
// Not built yet: releases none.
void release_pets_prompt();
