/*
 * Defines the animation delay, which starts at 2, a pause of 8 milliseconds.
 */
#include "persist/awaited_globals.h"

uint8_t base_delay_factor = 2;
