// What the player's pets cost, letting them go, and the orders they follow.
#pragma once
#include <cstdint>

// Results of the last upkeep computation: the pets, their levels (a unique
// counts ten times and 50 more), and the levels of the good pets less those
// of the evil ones, which the bonus calculation takes as the alignment.
extern int32_t pet_count;
extern int32_t pet_level_total;
extern int32_t pet_alignment;

// The share of mana regeneration the pets take, in percent (0..1000); also
// refreshes the three results above.
int pet_upkeep_percent();
// Asks about every pet in turn (or all at once) and lets the chosen ones go.
// A player who keeps them all simply goes on.
void release_pets_prompt();
// 'p': the order menu; it takes no game time.
void pet_orders_command();
