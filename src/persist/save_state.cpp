#include "persist/save_state.h"

uint8_t save_is_current = 0;
