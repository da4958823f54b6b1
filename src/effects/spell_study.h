// What the character knows of the spells of its realms.
#pragma once
#include <cstdint>

// One mask per realm (index 0 the first realm); bit s is spell s: learned,
// cast successfully at least once, or learned and then forgotten. Saved.
extern uint32_t spells_learned[2];
extern uint32_t spells_worked[2];
extern uint32_t spells_forgotten[2];
