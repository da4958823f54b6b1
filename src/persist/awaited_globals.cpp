#include "persist/awaited_globals.h"

uint8_t base_delay_factor = 2;
uint8_t mana_warning_level = 3;
uint32_t spare_seed = 0;
