#include "effects/pet_upkeep.h"

int32_t pet_alignment = 0;
