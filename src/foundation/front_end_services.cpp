/*
 * Starts the relay hook as null and both flags as 0.
 */
#include "foundation/front_end_services.h"

void (*relay_send_hook)() = nullptr;
uint8_t sound_active = 0;
uint8_t graphics_mode = 0;
