#include "effects/pet_upkeep.h"

int32_t pet_alignment = 0;

int pet_upkeep_percent() { return 0; }

void release_pets_prompt() {}
