#include "persist/awaited_globals.h"

uint8_t base_delay_factor = 2;
uint32_t spare_seed = 0;
